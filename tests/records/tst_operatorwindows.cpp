/*
 * Tests the operator list and its form, alone and inside the main frame, with a program started in
 * a temporary directory for each run. Some helpers write and read operators through a store of
 * their own, so that tests can compare what the windows show with what is on file. The list waits
 * while its form is open, so onNextForm() must queue the user's actions before the form is opened.
 * A RecordingPresenter takes the place of message boxes: replies go into answers, and messages are
 * read from shown. Tests share globals().user, the number of the current operator, 0 for none.
 */
#include "core/forms/browsepager.h"
#include "core/session/globals.h"
#include "core/session/languageswitch.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "listfixture.h"
#include "support/keytyping.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "widgets/frame/commandtable.h"
#include "widgets/frame/mainframe.h"
#include "widgets/frame/splashwindow.h"
#include "widgets/records/operatorform.h"
#include "widgets/records/operatorlistwindow.h"
#include "widgets/services/browsemodel.h"
#include "widgets/services/help.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using namespace t4e;

Q_DECLARE_METATYPE(t4e::Language)

namespace {

// A name is enough to make an operator; the other members then stay empty. phone holds the ten
// digits as one number, 6135551234 for (613) 555-1234, which does not fit into 32 bits. Zero means
// no telephone.
struct Operator
{
    QString name;
    QString givenName{};
    QString surname{};
    qint64 phone = 0;
    QString title{};
};

// Types into a field as a user does after tabbing into it: the old text is
// selected and replaced.
void typeInto(QLineEdit *editor, const QString &text)
{
    // QLineEdit selects its text on tab focus, but setFocus() changes nothing when the field has
    // the focus already, and selectAll() covers that case. With an empty text no key is typed, so
    // the old text stays in the field, selected.
    editor->setFocus(Qt::TabFocusReason);
    editor->selectAll();
    test::typeKeys(editor, text);
}

// The prompt whose mnemonic leads to `editor`.
QString promptOf(const QWidget &form, const QWidget *editor)
{
    // A label hands its mnemonic to its buddy, so the prompt is found by that link and not by its
    // position. If no label leads to the editor, the result is empty.
    for (const QLabel *label : form.findChildren<QLabel *>()) {
        if (label->buddy() == editor)
            return label->text();
    }
    return {};
}

// Where Tab goes from `widget`.
QWidget *nextTabStop(QWidget *widget)
{
    // The focus chain holds the window's other widgets too, such as labels, so those without
    // TabFocus in their policy are passed over. If the walk comes back to where it began, the
    // widget itself is returned and the loop ends.
    QWidget *next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

QStringList buttonTexts(const OperatorListWindow &list)
{
    QStringList texts;
    // A button the list lacks leaves a marker in its place, so the remaining texts still line up
    // with the expected ones.
    for (BrowseButton which : {BrowseButton::Insert, BrowseButton::Change, BrowseButton::Delete,
                               BrowseButton::Select, BrowseButton::Close})
        texts << (list.button(which) ? list.button(which)->text() : u"<none>"_s);
    return texts;
}

QString highlightedName(OperatorListWindow &list)
{
    // Without a highlighted row, as in an empty list, the name is empty.
    const Record *record = list.pager().currentRecord();
    return record ? record->clippedText(usr::USERNAME) : QString();
}

} // namespace

class TestOperatorWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textsFollowTheLanguage_data();
    void textsFollowTheLanguage();
    void operatorsAreInsertedThroughTheForm();
    void storeRefusalsKeepTheFormOpen();
    void zeroTelephoneIsBlankOnceLeft_data();
    void zeroTelephoneIsBlankOnceLeft();
    void closingTheListChoosesTheCurrentOperator_data();
    void closingTheListChoosesTheCurrentOperator();
    void contactGroupFollowsTheHighlight();
    void opensOnTheCurrentOperator();
    void frameCommandOpensTheListAndItsForm();
    void closingTheListWithItsFormOpen();
    void splashOpensTheListWhenThereIsNoOperator_data();
    void splashOpensTheListWhenThereIsNoOperator();

private:
    qint32 addOperator(const Operator &op);
    std::optional<Record> storedOperator(const QString &name);
    QStringList namesOnFile();
    std::unique_ptr<OperatorListWindow> openList();
    void onNextForm(OperatorListWindow &list, std::function<void(OperatorForm &)> action);
    void fillAndSave(OperatorForm &form, const Operator &op);
    QList<MessageId> messageNumbers() const;

    // Holds the work and config directories of one run; destroying the object deletes them with
    // their contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
};

void TestOperatorWindows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString config = m_dir->filePath(u"config"_s);
    QVERIFY(QDir().mkpath(config));
    // Must exist before startProgram(), so that a message shown during the start is recorded too.
    m_presenter = std::make_unique<test::RecordingPresenter>();
    QVERIFY(startProgram({m_dir->filePath(u"work"_s), config, {}}).ok);
}

void TestOperatorWindows::cleanup()
{
    m_presenter.reset();
    // Leaves the temporary directory before it is deleted. A directory that is the current one of
    // a process cannot be removed on Windows.
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

// Writes an operator without a window, in the two steps the store asks for: primeForInsert() gives
// a provisional record that already has its number, and update() replaces it with the filled-in
// copy. Returns that number. On failure it returns 0, which as a current operator means none, so a
// test that relies on the number will then fail in its comparisons.
qint32 TestOperatorWindows::addOperator(const Operator &op)
{
    RecordStore store(currentStoreLocations());
    RecordFile *users = store.open(FileLabel::Users);
    if (!users)
        return 0;
    const std::optional<Record> provisional = users->primeForInsert(u"2008"_s);
    if (!provisional)
        return 0;
    Record record = *provisional;
    record.setText(usr::USERNAME, op.name);
    record.setText(usr::CONTACTGIVENNAME, op.givenName);
    record.setText(usr::CONTACTSURNAME, op.surname);
    record.setNumber(usr::CONTACTPHONE, op.phone);
    record.setText(usr::CERTIFYTITLE, op.title);
    if (users->update(*provisional, record).outcome != UpdateOutcome::Written)
        return 0;
    return qint32(record.number(usr::AUTOINC));
}

// Reads through a new store, so the result is what is on file and not what an open window holds.
// The name is set in a blank record and read back from there, so that the key value has gone
// through the same field as a stored name.
std::optional<Record> TestOperatorWindows::storedOperator(const QString &name)
{
    RecordStore store(currentStoreLocations());
    RecordFile *users = store.open(FileLabel::Users);
    if (!users)
        return std::nullopt;
    Record key = users->blank();
    key.setText(usr::USERNAME, name);
    return users->fetch(*users->layout().key(u"KeyUserName"), {key.clippedText(usr::USERNAME)});
}

// The names come in the order of KeyUserName, so the expected lists in the tests are alphabetical
// whatever the order of insertion. At most 100 are read.
QStringList TestOperatorWindows::namesOnFile()
{
    RecordStore store(currentStoreLocations());
    RecordFile *users = store.open(FileLabel::Users);
    QStringList names;
    if (!users)
        return names;
    for (const Record &op : users->page({.key = users->layout().key(u"KeyUserName"), .limit = 100}))
        names << op.clippedText(usr::USERNAME);
    return names;
}

std::unique_ptr<OperatorListWindow> TestOperatorWindows::openList()
{
    std::unique_ptr<OperatorListWindow> list(OperatorListWindow::open());
    if (!list)
        return list;
    // The size limits how many rows a page of the list holds, and opensOnTheCurrentOperator()
    // counts on a page being shorter than its 34 rows.
    list->resize(520, 320);
    list->show();
    // QVERIFY returns without a value when it fails, so it cannot be used in a function that
    // returns the list. A warning is written in its place.
    if (!QTest::qWaitForWindowExposed(list.get()))
        qWarning("list not exposed");
    return list;
}

// Acts on the form the list opens next, from inside the list's wait for it,
// as the user does. A form the action leaves open is cancelled afterwards,
// so that the wait always ends.
void TestOperatorWindows::onNextForm(OperatorListWindow &list, std::function<void(OperatorForm &)> action)
{
    // The action may close the list and so lead to its deletion. The QPointer then turns null, and
    // the checks after the action do not touch a deleted window.
    QPointer<OperatorListWindow> watched = &list;
    // The queued call returns at once, and the action runs when the list's wait for its form
    // handles events. Therefore onNextForm() has to come before the trigger that opens the form,
    // and locals which the action takes by reference must live until that wait is over.
    QMetaObject::invokeMethod(
        &list,
        [this, watched, action = std::move(action)] {
            OperatorForm *form = watched ? watched->openForm() : nullptr;
            QVERIFY2(form, "no form open");
            // A QVERIFY or QCOMPARE that fails inside the action leaves the action alone. Control
            // comes back here, and a form still open is cancelled below, so a failed check does
            // not leave the test hanging.
            action(*form);
            if (watched && watched->openForm() && watched->openForm()->outcome() == FormOutcome::Open) {
                // Goes to the front, ahead of any answer the action put there and did not use up.
                m_presenter->answers.push_front(MessageButton::Yes); // "Changes will be lost!"
                watched->openForm()->cancel();
            }
        },
        Qt::QueuedConnection);
}

// Types the fields in their tab order and clicks OK. The save may be refused, so callers look at
// the form's outcome. An empty member types nothing and a zero phone is skipped; in both cases the
// field keeps the text it had.
void TestOperatorWindows::fillAndSave(OperatorForm &form, const Operator &op)
{
    typeInto(form.editorFor(usr::USERNAME), op.name);
    typeInto(form.editorFor(usr::CERTIFYTITLE), op.title);
    typeInto(form.editorFor(usr::CONTACTGIVENNAME), op.givenName);
    typeInto(form.editorFor(usr::CONTACTSURNAME), op.surname);
    if (op.phone != 0)
        typeInto(form.editorFor(usr::CONTACTPHONE), QString::number(op.phone));
    QTest::mouseClick(form.okButton(), Qt::LeftButton);
}

// Lists the messages in the order shown since shown was last emptied. Comparing the whole list
// also proves that no other message came along.
QList<MessageId> TestOperatorWindows::messageNumbers() const
{
    QList<MessageId> numbers;
    for (const MessageRequest &request : m_presenter->shown)
        numbers << request.number;
    return numbers;
}

// The picture is blank when zero: a telephone typed as zero shows blank once
// the cursor has left it, also for OK, where Tab goes from it, and when the
// cursor comes back to it.
void TestOperatorWindows::zeroTelephoneIsBlankOnceLeft_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("0") << u"0"_s;
    QTest::newRow("all ten digits zero") << u"0000000000"_s;
    // No digit follows after the old number is erased, so an emptied field has to be stored as
    // zero too.
    QTest::newRow("nothing typed") << QString();
}

void TestOperatorWindows::zeroTelephoneIsBlankOnceLeft()
{
    QFETCH(QString, typed);
    // Starts with a telephone on file, so that a blank field at the end is the effect of the
    // typing and not of the beginning.
    addOperator({u"Alain"_s, {}, {}, 6135551234});
    auto list = openList();
    QVERIFY(list);
    QString shown;
    onNextForm(*list, [&](OperatorForm &form) {
        // The checks on the focus below need an active window: QApplication::focusWidget() is null
        // as long as no window of the program has the focus.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QLineEdit *phone = form.editorFor(usr::CONTACTPHONE);
        QCOMPARE(phone->displayText(), u"(613) 555-1234"_s);
        // With an empty text typeInto() just selects the old number. The Delete key then erases
        // it, and the digits go into an empty field.
        typeInto(phone, QString());
        QTest::keyClick(phone, Qt::Key_Delete);
        test::typeKeys(phone, typed);
        QTest::keyClick(phone, Qt::Key_Tab);
        // The telephone is the last field in tab order, so Tab leads to OK. Leaving the field is
        // the moment at which a typed zero turns blank.
        QCOMPARE(QApplication::focusWidget(), form.okButton());
        shown = phone->displayText();
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Change));
    QCOMPARE(shown, QString());
    // Blank is a matter of display; what is stored is the number zero.
    QCOMPARE(storedOperator(u"Alain"_s)->number(usr::CONTACTPHONE), 0);

    // Tabbed into, the zero still shows blank until a key is typed.
    onNextForm(*list, [&](OperatorForm &form) {
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QLineEdit *phone = form.editorFor(usr::CONTACTPHONE);
        // The telephone follows the surname in tab order. Pressing Tab there gives it the focus by
        // the keyboard, as a user would, and not by a direct call.
        form.editorFor(usr::CONTACTSURNAME)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.editorFor(usr::CONTACTSURNAME), Qt::Key_Tab);
        QVERIFY(phone->hasFocus());
        shown = phone->displayText();
    });
    // Nothing was changed in this second form, and onNextForm() cancels it. As shown is still
    // empty at the end, an unchanged form closes without asking.
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Change));
    QCOMPARE(shown, QString());
    QVERIFY(m_presenter->shown.isEmpty());
}

// --- texts -------------------------------------------------------------------

void TestOperatorWindows::textsFollowTheLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("listTexts");    // title, heading, contact group
    QTest::addColumn<QStringList>("buttons");      // Insert, Change, Delete, Select, Close
    QTest::addColumn<QStringList>("formTitles");   // insert, change, view
    QTest::addColumn<QStringList>("prompts");      // in tab order
    QTest::addColumn<QStringList>("formControls"); // contact group, OK, Cancel

    QTest::newRow("English") << Language::English
                             << QStringList{u"Browse the Operators"_s, u"Operator"_s, u"Summary contact"_s}
                             << QStringList{u"&Insert"_s, u"&Change"_s, u"&Delete"_s, u"&Select"_s,
                                            u"Close"_s}
                             << QStringList{u"Adding An Operator"_s, u"Changing Operator Data"_s,
                                            u"View Record"_s}
                             << QStringList{u"&Operator"_s, u"Certification title"_s, u"Given name"_s,
                                            u"Surname"_s, u"Telephone"_s}
                             << QStringList{u"&Contact"_s, u"&OK"_s, u"Cancel"_s};
    QTest::newRow("French")
        << Language::French
        << QStringList{u"Parcourir les opérateurs"_s, u"Opérateur"_s, u"Liaison Sommaire"_s}
        << QStringList{u"&Insérer"_s, u"&Changer"_s, u"Suppri&mer"_s, u"&Sélectionner"_s, u"&Fermer"_s}
        << QStringList{u"Ajouter un opérateur"_s, u"Modification des données d'opérateur"_s,
                       u"Consultation de l'opérateur"_s}
        << QStringList{u"&Opérateur"_s, u"Titre d'attestation"_s, u"Prénom"_s, u"Nom de famille"_s,
                       u"Téléphone"_s}
        << QStringList{u"&Liaison"_s, u"&OK"_s, u"&Annuler"_s};
}

void TestOperatorWindows::textsFollowTheLanguage()
{
    QFETCH(Language, language);
    QFETCH(QStringList, listTexts);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, formTitles);
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, formControls);

    addOperator({u"Marie"_s});
    // The switch comes before any window is created; the list and the forms below are then all
    // built in the chosen language.
    if (language == Language::French)
        switchLanguage();
    auto list = openList();
    QVERIFY(list);
    // The window title, the column heading and the group title are gathered in one list, in the
    // order named at the listTexts column. The outer parentheses keep the commas inside the braces
    // from splitting the macro's arguments.
    QCOMPARE((QStringList{list->windowTitle(), list->model().headerData(0, Qt::Horizontal).toString(),
                          list->contactPanel()->title()}),
             listTexts);
    QCOMPARE(buttonTexts(*list), buttons);
    QCOMPARE(helpTopicOf(list->locator()), u"Operators.htm"_s);

    RecordStore store(currentStoreLocations());
    const std::optional<Record> marie = storedOperator(u"Marie"_s);
    QVERIFY(marie);
    QStringList titles;
    // Each request gets a new form, since the title depends on how the form was started. Insert
    // starts without a record, while Change and View are given one. Cancelling must succeed
    // without a question, as nothing was typed.
    for (FormRequest request : {FormRequest::Insert, FormRequest::Change, FormRequest::View}) {
        OperatorForm form(store);
        QVERIFY(form.start(request, request == FormRequest::Insert ? std::nullopt : marie));
        titles << form.windowTitle();
        QVERIFY(form.cancel());
    }
    QCOMPARE(titles, formTitles);

    // This form is never started: its prompts, button texts and tab order are there as soon as it
    // is built.
    OperatorForm form(store);
    QCOMPARE(helpTopicOf(form.editorFor(usr::CONTACTPHONE)), u"Operators.htm"_s);
    QStringList shownPrompts;
    for (int field :
         {usr::USERNAME, usr::CERTIFYTITLE, usr::CONTACTGIVENNAME, usr::CONTACTSURNAME, usr::CONTACTPHONE})
        shownPrompts << promptOf(form, form.editorFor(field));
    QCOMPARE(shownPrompts, prompts);
    QCOMPARE(
        (QStringList{form.contactGroup()->title(), form.okButton()->text(), form.cancelButton()->text()}),
        formControls);

    // The contact fields are the group's; the tab order is the order above.
    for (int field : {usr::CONTACTGIVENNAME, usr::CONTACTSURNAME, usr::CONTACTPHONE})
        QVERIFY(form.contactGroup()->isAncestorOf(form.editorFor(field)));
    QVERIFY(!form.contactGroup()->isAncestorOf(form.editorFor(usr::CERTIFYTITLE)));
    // Walks from the name to OK one tab stop at a time, so that an extra, missing or misplaced
    // stop fails at the step where it occurs.
    QWidget *stop = form.editorFor(usr::USERNAME);
    for (QWidget *next : std::initializer_list<QWidget *>{
             form.editorFor(usr::CERTIFYTITLE), form.editorFor(usr::CONTACTGIVENNAME),
             form.editorFor(usr::CONTACTSURNAME), form.editorFor(usr::CONTACTPHONE), form.okButton()}) {
        stop = nextTabStop(stop);
        QCOMPARE(stop, next);
    }
    QVERIFY(m_presenter->shown.isEmpty());
}

// --- the form ----------------------------------------------------------------

void TestOperatorWindows::operatorsAreInsertedThroughTheForm()
{
    auto list = openList();
    QVERIFY(list);
    QVERIFY(!list->button(BrowseButton::Change)->isEnabled()); // nothing to change yet

    const Operator marie{u"Marie Tremblay"_s, u"Marie"_s, u"Tremblay"_s, 6135551234, u"Treasurer"_s};
    const Operator alain{u"Alain"_s};
    // Alain is inserted after Marie but sorts before her. The highlight check after the second
    // round therefore shows that the list goes to the row just written and not simply to the last
    // one.
    for (const Operator &op : {marie, alain}) {
        onNextForm(*list, [this, op](OperatorForm &form) {
            QCOMPARE(form.windowTitle(), u"Adding An Operator"_s);
            // A new operator starts with blank fields and no telephone.
            QCOMPARE(form.editorFor(usr::USERNAME)->text(), QString());
            QCOMPARE(form.editorFor(usr::CONTACTPHONE)->displayText(), QString()); // blank for zero
            fillAndSave(form, op);
            QCOMPARE(form.outcome(), FormOutcome::Completed);
        });
        QVERIFY(test::triggerAndWait(*list, BrowseButton::Insert));
        QVERIFY(list->isEnabled());
        QCOMPARE(list->openForm(), nullptr);
        // The list shows the operator just written.
        QCOMPARE(highlightedName(*list), op.name);
    }
    QCOMPARE(namesOnFile(), (QStringList{u"Alain"_s, u"Marie Tremblay"_s}));
    QVERIFY(m_presenter->shown.isEmpty());

    const std::optional<Record> stored = storedOperator(marie.name);
    QVERIFY(stored);
    QCOMPARE(stored->clippedText(usr::CONTACTGIVENNAME), marie.givenName);
    QCOMPARE(stored->clippedText(usr::CONTACTSURNAME), marie.surname);
    QCOMPARE(stored->number(usr::CONTACTPHONE), marie.phone);
    QCOMPARE(stored->clippedText(usr::CERTIFYTITLE), marie.title);
    const std::optional<Record> plain = storedOperator(alain.name);
    QVERIFY(plain);
    // The form was given just a name for this operator, and the number fields, the form's own
    // telephone among them, must be stored as zero.
    for (int field : {usr::TAXOFFICE, usr::CONTACTPHONE, usr::FIRMPHONE})
        QCOMPARE(plain->number(field), qint64(0));

    // A name already on file is refused at the name; nothing is written.
    onNextForm(*list, [this, marie](OperatorForm &form) {
        fillAndSave(form, {marie.name, u"Other"_s});
        // Compared before the message itself is read: on a mismatch QCOMPARE leaves the action, so
        // shown[0] is used only when there is exactly one message.
        QCOMPARE(messageNumbers(), (QList<MessageId>{MessageId::DuplicateKey}));
        QCOMPARE(m_presenter->shown[0].title, u"Duplicate Key Error"_s);
        QCOMPARE(m_presenter->shown[0].text,
                 u"Adding this record creates a duplicate entry for the key: USR:KeyUserName"_s);
        QCOMPARE(form.outcome(), FormOutcome::Open);
        QVERIFY(form.isVisible());
        QCOMPARE(form.focusWidget(), form.editorFor(usr::USERNAME));

        // Another name is then taken, without leaving the form.
        m_presenter->shown.clear();
        typeInto(form.editorFor(usr::USERNAME), u"Marie T."_s);
        // accept() reports whether the record was saved: true here, false in
        // storeRefusalsKeepTheFormOpen(), where the store refuses it.
        QVERIFY(form.accept());
        QVERIFY(m_presenter->shown.isEmpty());
    });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Insert));
    // The refused attempt left nothing behind: of the two saves tried in that form, just the
    // second name is on file. Marie T. stands before Marie Tremblay because the full stop sorts
    // before the letter r.
    QCOMPARE(namesOnFile(), (QStringList{u"Alain"_s, u"Marie T."_s, u"Marie Tremblay"_s}));

    // A change keeps the operator's number; its own name is no duplicate.
    const qint32 number = qint32(storedOperator(u"Alain"_s)->number(usr::AUTOINC));
    // Change works on the highlighted row, so the locator has to bring the highlight to Alain
    // first; the last insert had left it on another operator.
    QTest::keyClicks(list->locator(), u"Al"_s);
    QCOMPARE(highlightedName(*list), u"Alain"_s);
    onNextForm(*list, [](OperatorForm &form) {
        QCOMPARE(form.windowTitle(), u"Changing Operator Data"_s);
        typeInto(form.editorFor(usr::CONTACTGIVENNAME), u"Alain"_s);
        QVERIFY(form.accept());
    });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Change));
    QCOMPARE(storedOperator(u"Alain"_s)->number(usr::AUTOINC), number);
    QCOMPARE(storedOperator(u"Alain"_s)->clippedText(usr::CONTACTGIVENNAME), u"Alain"_s);
    QVERIFY(m_presenter->shown.isEmpty());
}

void TestOperatorWindows::storeRefusalsKeepTheFormOpen()
{
    // A tax office outside 0 .. 99 (written by another program) cannot be
    // saved again: the store refuses it and the form stays open.
    addOperator({u"Marie"_s});
    // The value 150 is set in this copy alone, and the file still holds 0. The form is started
    // with the copy, and so meets a value that it would not have let through itself.
    Record tampered = *storedOperator(u"Marie"_s);
    tampered.setNumber(usr::TAXOFFICE, 150);
    RecordStore store(currentStoreLocations());
    OperatorForm form(store);
    QVERIFY(form.start(FormRequest::Change, tampered));
    typeInto(form.editorFor(usr::CERTIFYTITLE), u"Owner"_s);
    QVERIFY(!form.accept());
    QCOMPARE(messageNumbers(), (QList<MessageId>{MessageId::ValueOutOfRange}));
    QCOMPARE(m_presenter->shown[0].title, u"Range Error"_s);
    QCOMPARE(m_presenter->shown[0].text, u"The value of USR:TaxOffice must be in range 0 .. 99."_s);
    QCOMPARE(form.outcome(), FormOutcome::Open);
    const Record stored = *storedOperator(u"Marie"_s);
    // The title typed together with the bad value must not be on file either: a refused save
    // leaves the stored record as it was.
    QCOMPARE(stored.number(usr::TAXOFFICE), qint64(0));
    QCOMPARE(stored.clippedText(usr::CERTIFYTITLE), QString());

    // In French, the French texts.
    m_presenter->shown.clear();
    switchLanguage();
    OperatorForm french(store);
    QVERIFY(french.start(FormRequest::Change, tampered));
    // Nothing was typed in this form, yet the save is refused. The range is checked on the
    // record's value, whether or not the user changed it.
    QVERIFY(!french.accept());
    QCOMPARE(messageNumbers(), (QList<MessageId>{MessageId::ValueOutOfRange}));
    QCOMPARE(m_presenter->shown[0].text, u"La valeur de USR:TaxOffice doit se situer entre 0 .. 99."_s);
}

// --- choosing the current operator -------------------------------------------

void TestOperatorWindows::closingTheListChoosesTheCurrentOperator_data()
{
    // The rule behind the rows: Select makes the highlighted operator current. Any other ending
    // keeps the current operator if it is still on file. If there is none, or it was deleted, a
    // sole remaining operator becomes current, and with several left none is. With Alain and
    // Beatrice on file and Alain current, deleting Alain leaves one, so Beatrice becomes current
    // on closing. With Chantal there as well two would remain, and the current operator would be
    // 0.
    QTest::addColumn<QStringList>("operators");
    QTest::addColumn<QString>("currentBefore"); // empty: none
    QTest::addColumn<QString>("highlight");     // typed into the locator
    QTest::addColumn<QString>("action");        // select, close, close window, delete yes, delete no
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("currentAfter");
    QTest::addColumn<QStringList>("onFile");

    const QStringList three{u"Alain"_s, u"Beatrice"_s, u"Chantal"_s};
    const QStringList two{u"Alain"_s, u"Beatrice"_s};
    QTest::newRow("select makes the highlighted one current")
        << three << QString() << u"Be"_s << u"select"_s << true << u"Beatrice"_s << three;
    QTest::newRow("select replaces the current one")
        << three << u"Chantal"_s << u"Al"_s << u"select"_s << true << u"Alain"_s << three;
    QTest::newRow("close keeps the current one")
        << three << u"Chantal"_s << u"Al"_s << u"close"_s << false << u"Chantal"_s << three;
    QTest::newRow("close with several and none current")
        << three << QString() << u"Al"_s << u"close window"_s << false << QString() << three;
    QTest::newRow("a single operator becomes current without select")
        << QStringList{u"Alain"_s} << QString() << u"Al"_s << u"close"_s << false << u"Alain"_s
        << QStringList{u"Alain"_s};
    QTest::newRow("a single operator, the window closed")
        << QStringList{u"Alain"_s} << QString() << u"Al"_s << u"close window"_s << false << u"Alain"_s
        << QStringList{u"Alain"_s};
    QTest::newRow("deleting the current one leaves none current")
        << three << u"Alain"_s << u"Al"_s << u"delete yes"_s << false << QString()
        << QStringList{u"Beatrice"_s, u"Chantal"_s};
    QTest::newRow("deleting the current one, one left: it becomes current")
        << two << u"Alain"_s << u"Al"_s << u"delete yes"_s << false << u"Beatrice"_s
        << QStringList{u"Beatrice"_s};
    // The highlight is on Chantal while Alain is current, so the deletion must not touch the
    // current operator. What is left of the three names is the same as the list called two.
    QTest::newRow("deleting another keeps the current one")
        << three << u"Alain"_s << u"Ch"_s << u"delete yes"_s << false << u"Alain"_s << two;
    QTest::newRow("delete refused") << two << u"Alain"_s << u"Al"_s << u"delete no"_s << false << u"Alain"_s
                                    << two;
}

void TestOperatorWindows::closingTheListChoosesTheCurrentOperator()
{
    QFETCH(QStringList, operators);
    QFETCH(QString, currentBefore);
    QFETCH(QString, highlight);
    QFETCH(QString, action);
    QFETCH(bool, completed);
    QFETCH(QString, currentAfter);
    QFETCH(QStringList, onFile);

    QHash<QString, qint32> numbers;
    for (const QString &name : operators)
        numbers[name] = addOperator({name});
    // value() gives 0 for a name that is not in the hash, so the empty name in a data row turns
    // into 0, no current operator. The comparison with currentAfter at the end works the same way.
    const qint32 before = numbers.value(currentBefore);
    // Set before the list is opened, because the list goes to the current operator as it opens.
    SharedGlobals::instance().update([before](Globals &g) { g.user = before; });

    auto list = openList();
    QVERIFY(list);
    QSignalSpy finished(list.get(), &BrowseWindow::finished);
    QTest::keyClicks(list->locator(), highlight);
    // Guards what follows: had the locator missed, the wrong operator would be selected or
    // deleted.
    QVERIFY(highlightedName(*list).startsWith(highlight));

    if (action.startsWith(u"delete"_s)) {
        const bool yes = action == u"delete yes"_s;
        // The answer has to be in place before Delete is triggered, as the question is asked
        // during that call. Yes and No both lead to the same single question; only the effect
        // differs.
        m_presenter->answers = {yes ? MessageButton::Yes : MessageButton::No};
        QVERIFY(test::triggerAndWait(*list, BrowseButton::Delete));
        QCOMPARE(messageNumbers(), (QList<MessageId>{MessageId::ConfirmDelete}));
        // Until the list closes the current operator is left as it was.
        QCOMPARE(globals().user, before);
        QVERIFY(list->trigger(BrowseButton::Close));
    } else if (action == u"select"_s) {
        QVERIFY(list->trigger(BrowseButton::Select));
    } else if (action == u"close"_s) {
        QVERIFY(list->trigger(BrowseButton::Close));
    } else {
        // Closes the window itself, without the Close button. This must end the list in the same
        // way, as cancelled and with the same choice of the current operator.
        QVERIFY(list->close());
    }

    QVERIFY(!list->isVisible());
    // However the list ends, it says so exactly once; a second signal would make its owner react
    // twice.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toBool(), completed);
    QCOMPARE(globals().user, numbers.value(currentAfter));
    QCOMPARE(namesOnFile(), onFile);
}

// --- the contact panel and the opening -----------------------------------------

void TestOperatorWindows::contactGroupFollowsTheHighlight()
{
    // With no current operator the list opens on the first name, and Duvu's desk sorts before
    // Evening shift. The second operator has no contact data, so moving down to it must clear what
    // the panel showed for the first.
    addOperator({u"Duvu's desk"_s, u"Duvu"_s, u"Vur"_s, 6135551234, u"Treasurer"_s});
    addOperator({u"Evening shift"_s});
    auto list = openList();
    QVERIFY(list);
    QCOMPARE(list->contactPanel()->title(), u"Summary contact"_s);
    QVERIFY(list->contactPanel()->isVisible());

    // Reads the three labels anew at each call, so the same lambda serves before and after the
    // highlight moves.
    const auto shown = [&list] {
        return QStringList{list->contactName()->text(), list->contactPhone()->text(),
                           list->certifyTitle()->text()};
    };
    QCOMPARE(highlightedName(*list), u"Duvu's desk"_s);
    QCOMPARE(shown(), (QStringList{u"Duvu Vur"_s, u"(613) 555-1234"_s, u"Treasurer"_s}));

    QTest::keyClick(list->list(), Qt::Key_Down);
    QCOMPARE(highlightedName(*list), u"Evening shift"_s);
    // The panel joins given name and surname with a blank, so with both empty that one blank is
    // left. A zero telephone shows as an empty text.
    QCOMPARE(shown(), (QStringList{u" "_s, QString(), QString()}));

    QTest::keyClick(list->list(), Qt::Key_Up);
    QCOMPARE(shown(), (QStringList{u"Duvu Vur"_s, u"(613) 555-1234"_s, u"Treasurer"_s}));
}

void TestOperatorWindows::opensOnTheCurrentOperator()
{
    // More operators than a page holds, so that the current one is not on
    // the first page.
    QList<qint32> numbers;
    // The number is padded to two digits, 00 to 39, so that the order by name is also the order of
    // insertion. Without the padding Operator 10 would come before Operator 2.
    for (int i = 0; i < 40; ++i)
        numbers << addOperator({u"Operator %1"_s.arg(i, 2, 10, QChar(u'0'))});

    // numbers[33] belongs to the operator named Operator 33, the 34th in the list.
    SharedGlobals::instance().update([&numbers](Globals &g) { g.user = numbers[33]; });
    auto list = openList();
    QVERIFY(list);
    QCOMPARE(highlightedName(*list), u"Operator 33"_s);
    // A page of 34 or more rows could hold Operator 33 even when it starts at the first name, and
    // the test would then prove nothing.
    QVERIFY(list->pager().records().size() < 34);
    // The pager's current record and the table's current cell are separate things; both must be on
    // the same operator, or the user would see another row marked than the one the buttons act on.
    const QModelIndex row = list->list()->currentIndex();
    QCOMPARE(row.data().toString().trimmed(), u"Operator 33"_s);

    // With none current, the first.
    SharedGlobals::instance().update([](Globals &g) { g.user = 0; });
    auto first = openList();
    QCOMPARE(highlightedName(*first), u"Operator 00"_s);
}

// --- the frame -----------------------------------------------------------------

void TestOperatorWindows::frameCommandOpensTheListAndItsForm()
{
    const qint32 marie = addOperator({u"Marie"_s});
    MainFrame frame(defaultCommandTable());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(frame.commandCaption(Command::BrowseOperators), u"Operators"_s);

    // The command returns the MDI window around the list; the list itself is that window's widget.
    QMdiSubWindow *child = frame.runCommand(Command::BrowseOperators);
    QVERIFY(child);
    auto *list = qobject_cast<OperatorListWindow *>(child->widget());
    QVERIFY(list);
    QCOMPARE(list->windowTitle(), u"Browse the Operators"_s);

    // The menu item does the same: a second, independent list.
    frame.commandAction(Command::BrowseOperators)->trigger();
    QCOMPARE(frame.mdiArea()->subWindowList().size(), 2);
    // Closed, it makes the only operator current.
    QCOMPARE(globals().user, 0);
    // subWindowList() is in order of creation by default, so back() is the list the menu item
    // opened. Marie is the sole operator on file, so closing it without Select makes her current.
    QVERIFY(frame.mdiArea()->subWindowList().back()->close());
    QCOMPARE(globals().user, marie);
    // The closed window may be removed only when the event loop runs again, so the count is
    // checked repeatedly until it fits.
    QTRY_COMPARE(frame.mdiArea()->subWindowList().size(), 1);

    // The form opens as a child of the frame; the list waits, disabled, and
    // the toolbar starts no second form from it meanwhile.
    frame.mdiArea()->setActiveSubWindow(child);
    onNextForm(*list, [&frame, child, list](OperatorForm &form) {
        QMdiSubWindow *formWindow = frame.mdiArea()->currentSubWindow();
        QVERIFY(formWindow && formWindow != child);
        QCOMPARE(formWindow->widget(), &form);
        QCOMPARE(formWindow->windowTitle(), u"Adding An Operator"_s);
        QVERIFY(!list->isEnabled());
        // Brings the waiting list back to the front on purpose, because the toolbar acts on the
        // active window. Insert must be refused there, and the count stays at two: the list and
        // its one form.
        frame.mdiArea()->setActiveSubWindow(child);
        QVERIFY(!frame.pressToolbarButton(ToolbarCommand::Insert));
        QCOMPARE(frame.mdiArea()->subWindowList().size(), 2);

        typeInto(form.editorFor(usr::USERNAME), u"Paul"_s);
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    QVERIFY(frame.pressToolbarButton(ToolbarCommand::Insert));
    QTRY_VERIFY(list->isEnabled()); // the form has ended
    QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
    // When the form ends, the list's window must be the current one again, so that the toolbar has
    // its target back.
    QCOMPARE(frame.mdiArea()->currentSubWindow(), child);
    QVERIFY(list->isEnabled());
    QCOMPARE(highlightedName(*list), u"Paul"_s);
    QCOMPARE(namesOnFile(), (QStringList{u"Marie"_s, u"Paul"_s}));
    QVERIFY(m_presenter->shown.isEmpty());
}

void TestOperatorWindows::closingTheListWithItsFormOpen()
{
    addOperator({u"Marie"_s});
    addOperator({u"Paul"_s});
    MainFrame frame(defaultCommandTable());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The pointer turns null when the window is deleted, which is what the end of this test waits
    // for.
    QPointer<QMdiSubWindow> child = frame.runCommand(Command::BrowseOperators);
    QVERIFY(child);
    // A plain pointer into the window, so it must not be used once child has turned null.
    auto *list = qobject_cast<OperatorListWindow *>(child->widget());
    QSignalSpy finished(list, &BrowseWindow::finished);

    // Closing the list closes its form first; the user may keep the form,
    // and then the list stays too.
    onNextForm(*list, [this, child, &finished](OperatorForm &form) {
        typeInto(form.editorFor(usr::USERNAME), u"Zoe"_s);
        // Zoe has been typed, so the form has changes and asks before it is cancelled. The answer
        // No keeps it open, close() therefore returns false, and the list sends no finished
        // signal.
        m_presenter->answers = {MessageButton::No};
        QVERIFY(!child->close());
        QCOMPARE(messageNumbers(), (QList<MessageId>{MessageId::ConfirmCancel}));
        QCOMPARE(form.outcome(), FormOutcome::Open);
        QVERIFY(child->isVisible());
        QCOMPARE(finished.size(), 0);

        // With Yes the form is cancelled first and the list closes after it, although the Insert
        // call that opened the form has not returned yet.
        m_presenter->answers = {MessageButton::Yes};
        QVERIFY(child->close());
        QCOMPARE(form.outcome(), FormOutcome::Cancelled);
        QCOMPARE(finished.size(), 1);
        // Whatever the event loop deletes while the list still waits, its
        // window is not among it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The trigger() call below is still waiting inside the list. If the window were deleted
        // now, that call would go on in an object that no longer exists.
        QVERIFY(child);
    });
    QVERIFY(list->trigger(BrowseButton::Insert));
    // The list's window goes once the form has ended, not before.
    QVERIFY(child);
    QTRY_VERIFY(!child);
    QVERIFY(frame.mdiArea()->subWindowList().isEmpty());
    // Zoe is not on file: the name was typed into a form that was cancelled, and closing the list
    // does not save it.
    QCOMPARE(namesOnFile(), (QStringList{u"Marie"_s, u"Paul"_s}));
    QCOMPARE(globals().user, 0); // two on file, none chosen
}

void TestOperatorWindows::splashOpensTheListWhenThereIsNoOperator_data()
{
    QTest::addColumn<int>("operators");
    QTest::addColumn<bool>("listOpens");
    QTest::newRow("none on file") << 0 << true;
    QTest::newRow("one on file") << 1 << false;
}

void TestOperatorWindows::splashOpensTheListWhenThereIsNoOperator()
{
    QFETCH(int, operators);
    QFETCH(bool, listOpens);
    for (int i = 0; i < operators; ++i)
        addOperator({u"Operator %1"_s.arg(i)});

    MainFrame frame(defaultCommandTable());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // An hour is far longer than the test runs, so the splash does not end by itself and the click
    // is what closes it.
    frame.showSplash(std::chrono::hours(1));
    QPointer<SplashWindow> splash = frame.splash();
    QVERIFY(splash);
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QTest::mouseClick(splash, Qt::LeftButton);
    QCOMPARE(frame.splash(), nullptr);

    const QList<QMdiSubWindow *> children = frame.mdiArea()->subWindowList();
    // Closing the splash decides at once: without an operator on file the list opens as a child of
    // the frame, and with one no window does.
    QCOMPARE(children.size(), listOpens ? 1 : 0);
    if (listOpens) {
        auto *list = qobject_cast<OperatorListWindow *>(children[0]->widget());
        QVERIFY(list);
        // The list is empty in this case, and Insert is the way to a first operator, so the button
        // has to work although there is no row.
        QVERIFY(list->button(BrowseButton::Insert)->isEnabled());
    }
    QVERIFY(m_presenter->shown.isEmpty());
}

// The class uses Q_OBJECT inside a .cpp file, so the moc output is included after it. Without that
// the program would not link.
T4E_TEST_MAIN(TestOperatorWindows)
#include "tst_operatorwindows.moc"
