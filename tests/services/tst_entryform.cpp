/*
 * Drives a data entry form through real key presses and clicks, then checks three places: what the
 * editors show, which messages the presenter recorded, and what a fresh read of the record store
 * returns. A test builds a form over a store in its own folders, starts it with a request (insert,
 * change, delete or view), types, and ends it with accept or cancel. An insert puts a provisional
 * record in the file at the start, so a test can read the stored row before anything is saved.
 * Answers to questions are queued on the presenter before the step that asks them.
 */
#include "core/forms/dittomemory.h"
#include "core/session/globals.h"
#include "core/store/recordstore.h"
#include "support/keytyping.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"
#include "widgets/services/dropdownlist.h"
#include "widgets/services/entryform.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;
using namespace t4e;

// These enums travel inside a QVariant, both as columns of the data tables and as arguments caught
// by QSignalSpy. The macro has to stand at global scope, outside the t4e namespace.
Q_DECLARE_METATYPE(t4e::FormRequest)
Q_DECLARE_METATYPE(t4e::FormOutcome)

namespace {

const QString kUserForm = u"TestUserForm"_s;
const QString kRecipientForm = u"TestRecipientForm"_s;
// Each # stands for one digit. There are ten, so 6045551212 is displayed as (604) 555-1212.
const QString kPhone = u"P(###) ###-####PB"_s;

// Types into a field as a user does after tabbing into it: the old text
// is selected and replaced.
void typeInto(QLineEdit *editor, const QString &text)
{
    // Focus moves first, so the field that had it is left just as when a user tabs away, and that
    // can set off its check.
    editor->setFocus(Qt::TabFocusReason);
    editor->selectAll();
    test::typeKeys(editor, text);
}

// Takes any widget, because both the line editors and the drop-down list answer this key. The
// field must already have focus, since the recalled value goes to the current field.
void pressDitto(QWidget *editor)
{
    QTest::keyClick(editor, Qt::Key_Apostrophe, Qt::ControlModifier);
}

} // namespace

// QTest runs the private slots in the order declared, with init before and cleanup after each one,
// and once more for every row that a matching _data slot supplies. The helpers stand under plain
// private so that they are not run as tests.
class TestEntryForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textFieldsTakeOnlyWhatTheFieldHolds_data();
    void textFieldsTakeOnlyWhatTheFieldHolds();
    void refusedKeyIsExplainedAtTheField();
    void amountsBeyondTheFieldAreRefusedNeverWrapped_data();
    void amountsBeyondTheFieldAreRefusedNeverWrapped();
    void patternFieldsTakeDigitsOnly();
    void emptyPatternFieldShowsBlankAndTakesDigitsFromItsStart();
    void choicesAreStoredAsSoonAsPicked();
    void okStopsAtTheFirstFailingFieldInTabOrder();
    void hooksRunInTabOrderThenCompletionThenWrite();
    void completionFailureKeepsTheFormOpen();
    void leavingAFieldAcceptsIt();
    void cancelWritesNothingAndFreesTheNumber();
    void cancelOfAChangeAsksOnlyWhenSomethingChanged();
    void dittoRecallsTheLastSavedRecordOfTheSameKind();
    void conflictShowsTheirValuesAndDittoRecallsOwn();
    void vanishedRecordIsReported();
    void requestsTheFormDoesNotServe_data();
    void requestsTheFormDoesNotServe();
    void deleteAndView();
    void closingTheWindowIsCancel();
    void livesInAnMdiSubwindow();

private:
    // The store is built on the provider that the folders supply, so the folders must live longer
    // than the store.
    std::unique_ptr<test::StoreFolders> m_folders;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    std::unique_ptr<RecordStore> m_store;

    std::unique_ptr<EntryForm> userForm(RecordStore &store);
    std::unique_ptr<EntryForm> recipientForm();
    Record storedUser(const QString &name, qint64 office);
    QList<MessageId> messageNumbers() const;
};

void TestEntryForm::init()
{
    // The folders come first because the store's constructor asks them for its provider.
    m_folders = std::make_unique<test::StoreFolders>();
    m_presenter = std::make_unique<test::RecordingPresenter>();
    m_store = std::make_unique<RecordStore>(m_folders->provider());
    // The ditto memory is one instance for the whole process. Without forgetting both form kinds,
    // a record saved by an earlier test would be recalled here, and the check that a form with
    // nothing saved recalls nothing would depend on the order of tests.
    DittoMemory::instance().forget(kUserForm);
    DittoMemory::instance().forget(kRecipientForm);
    // Some tests switch to French and don't switch back, so the language and the message table are
    // set to English again before each test.
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = false; });
    MessageService::instance().installTable(Language::English);
}

// Releases in the reverse order of init, so the store goes while its folders still exist.
void TestEntryForm::cleanup()
{
    m_store.reset();
    m_presenter.reset();
    m_folders.reset();
}

// Operator names, the tax office with its 0 .. 99 check, a telephone
// number and a title typed in capitals.
std::unique_ptr<EntryForm> TestEntryForm::userForm(RecordStore &store)
{
    auto form = std::make_unique<EntryForm>(store, FileLabel::Users, kUserForm);
    form->addRow({u"Name"_s, u"Nom"_s}, form->bindField(usr::USERNAME, u"@s35"));
    form->addRow({u"Tax office"_s, u"Bureau"_s}, form->bindField(usr::TAXOFFICE, u"@n2"));
    form->addRow({u"Telephone"_s, u"Téléphone"_s}, form->bindField(usr::CONTACTPHONE, kPhone));
    // No picture is given here, so the limit of 22 characters seen in the tests comes from the
    // field itself. Letters become capitals as they are typed.
    form->addRow({u"Title"_s, u"Titre"_s}, form->bindField(usr::CERTIFYTITLE, {}, {.upperCase = true}));
    return form;
}

std::unique_ptr<EntryForm> TestEntryForm::recipientForm()
{
    auto form = std::make_unique<EntryForm>(*m_store, FileLabel::Employee, kRecipientForm);
    form->addRow({u"Name"_s, u"Nom"_s}, form->bindField(emp::NAME_01));
    // The nine digits are stored as a number, so a leading zero is not kept: 046454286 is stored
    // as 46454286.
    form->addRow({u"SIN"_s, u"NAS"_s}, form->bindField(emp::SIN_1, u"@P###-###-###PB"));
    // The picture has room for more than the field holds. The field's own width sets the limit:
    // seven digits, two of them decimals, so 99,999.99 is the largest amount taken.
    form->addRow({u"Box 15"_s, u"Case 15"_s}, form->bindField(emp::T4E_15_REGULARBENEFITS, u"@n12.2"));
    // The two lists match by position, and the drop-down counts its choices from 1: choice 1
    // stores 0 and choice 2 stores 1. A new record holds 0 and so opens on choice 1.
    form->addRow({u"Language"_s, u"Langue"_s},
                 form->bindChoice(emp::LANGUAGEISFRENCH, u"English|French", {qint64(0), qint64(1)}));
    return form;
}

// Writes a user without going through a form, so a test can start from an existing record. The
// returned copy carries the row id that later reads use.
Record TestEntryForm::storedUser(const QString &name, qint64 office)
{
    RecordFile *users = m_store->open(FileLabel::Users);
    const Record provisional = *users->primeForInsert(u"2008"_s);
    // The primed record is kept unchanged beside the edited copy, because update takes both: the
    // record as it was read and the record as it should become.
    Record user = provisional;
    user.setText(usr::USERNAME, name);
    user.setNumber(usr::TAXOFFICE, office);
    // On failure QCOMPARE runs a plain return, which does not compile in a function that returns a
    // value. The lambda gives it a void function to return from. The helper itself then carries
    // on, though the test is already marked as failed.
    [&] { QCOMPARE(users->update(provisional, user).outcome, UpdateOutcome::Written); }();
    m_store->close(FileLabel::Users);
    return user;
}

// Keeps the order in which the messages were shown, so a test can compare the whole sequence and
// catch an extra message as well as a missing one.
QList<MessageId> TestEntryForm::messageNumbers() const
{
    QList<MessageId> numbers;
    for (const MessageRequest &request : m_presenter->shown)
        numbers << request.number;
    return numbers;
}

void TestEntryForm::textFieldsTakeOnlyWhatTheFieldHolds_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("within the width") << int(usr::USERNAME) << u"Marie Tremblay"_s << u"Marie Tremblay"_s;
    // 24 characters are typed and the field holds 22, so the last two keys, "es", are refused and
    // the rest stays.
    QTest::newRow("beyond the width")
        << int(usr::CERTIFYTITLE) << u"Vice-president, finances"_s << u"VICE-PRESIDENT, FINANC"_s;
    // Only Ć and ć drop out. The letters ë and Œ and the euro sign lie outside ASCII too, but
    // Windows-1252 has them.
    QTest::newRow("Windows-1252 letters")
        << int(usr::USERNAME) << u"Zoë Ćurić Œuvre €"_s << u"Zoë uri Œuvre €"_s;
    QTest::newRow("capitals as typed") << int(usr::CERTIFYTITLE) << u"président"_s << u"PRÉSIDENT"_s;
    // The capital of the micro sign is Greek, which the file cannot hold.
    QTest::newRow("capital not in Windows-1252") << int(usr::CERTIFYTITLE) << u"µg"_s << u"µG"_s;
}

// The same expected text is compared twice, once in the editor and once in the record read back,
// so a character shown but lost on writing would fail the test.
void TestEntryForm::textFieldsTakeOnlyWhatTheFieldHolds()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    auto form = userForm(*m_store);
    QVERIFY(form->start(FormRequest::Insert));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    typeInto(form->editorFor(field), typed);
    QCOMPARE(form->editorFor(field)->text(), shown);

    QVERIFY(form->accept());
    // Reads the row from the file again instead of trusting the form's own record. The form still
    // gives its row id after it has been accepted.
    const Record saved = *m_store->open(FileLabel::Users)->fetchNumber(form->record().rowId());
    QCOMPARE(saved.clippedText(field), shown);
}

void TestEntryForm::refusedKeyIsExplainedAtTheField()
{
    // The language is switched before the form is built, so the whole test runs in French and the
    // tooltips are compared with French text.
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = true; });
    auto form = userForm(*m_store);
    QVERIFY(form->start(FormRequest::Insert));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));

    // The refused first key does not stop the second: x is taken, and the tooltip still explains
    // Ć, which was to stand at position 1.
    typeInto(form->editorFor(usr::USERNAME), u"Ćx"_s);
    QCOMPARE(form->editorFor(usr::USERNAME)->text(), u"x"_s);
    QCOMPARE(QToolTip::text(), u"Le caractère «\u00A0Ć\u00A0» (U+0106) à la position 1 ne peut pas être "
                               u"enregistré\u00A0: Windows-1252 ne le contient pas."_s);

    // A paste longer than the field is refused whole, never cut.
    QLineEdit *title = form->editorFor(usr::CERTIFYTITLE);
    typeInto(title, u"abc"_s);
    // This text has 28 characters, more than the 22 the field holds. Typed keys are refused one by
    // one, but a paste is taken or refused as a unit, so ABC stays as it was.
    QGuiApplication::clipboard()->setText(u"Directrice générale adjointe"_s);
    QTest::keyClick(title, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(title->text(), u"ABC"_s);
    QCOMPARE(QToolTip::text(), u"Ce champ contient au plus 22 caractères."_s);

    typeInto(form->editorFor(usr::TAXOFFICE), u"1a"_s);
    QCOMPARE(form->editorFor(usr::TAXOFFICE)->text(), u"1"_s);
    // The expected text comes from describeAmountError, not from a literal, so this pins the kind
    // of error and its limits (three whole digits, no decimals, no minus sign) and not the exact
    // wording.
    QCOMPARE(QToolTip::text(), describeAmountError(MoneyError::InvalidCharacter, 0, DecimalWidth{3, 0},
                                                   {.allowNegative = false}, Language::French));
}

void TestEntryForm::amountsBeyondTheFieldAreRefusedNeverWrapped_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("error"); // MoneyError, None when taken
    QTest::addColumn<qint64>("cents");

    // Seven digits of cents, 9999999, fill the field exactly. The comma is accepted because it
    // stands before a group of three.
    QTest::newRow("largest") << false << u"99,999.99"_s << int(MoneyError::None) << qint64(9999999);
    QTest::newRow("plain") << false << u"1234.5"_s << int(MoneyError::None) << qint64(123450);
    // Six digits before the decimal point are one more than the five the field has room for.
    QTest::newRow("one more digit") << false << u"100000"_s << int(MoneyError::TooLarge) << qint64(0);
    // 42949672.96 is 4294967296 cents, which is 2 to the power 32. Cut to 32 bits it would become
    // 0 and pass as a valid amount, so the check has to be made on the full value.
    QTest::newRow("would wrap a 32-bit count")
        << false << u"42949672.96"_s << int(MoneyError::TooLarge) << qint64(0);
    QTest::newRow("three decimals") << false << u"12.345"_s << int(MoneyError::TooManyPlaces) << qint64(0);
    // A comma must be followed by three digits before the decimal point; here only two follow.
    QTest::newRow("comma misplaced") << false << u"1,23.00"_s << int(MoneyError::MisplacedSeparator)
                                     << qint64(0);
    QTest::newRow("too large, in French") << true << u"123456789"_s << int(MoneyError::TooLarge) << qint64(0);
}

// Unlike the text fields, an amount field lets the faulty text be typed and judges it when OK is
// pressed. Both results share one body: the row's error column decides whether the form must have
// completed or stayed open.
void TestEntryForm::amountsBeyondTheFieldAreRefusedNeverWrapped()
{
    QFETCH(bool, french);
    QFETCH(QString, typed);
    QFETCH(int, error);
    QFETCH(qint64, cents);

    SharedGlobals::instance().update([french](Globals &g) { g.languageIsFrench = french; });
    auto form = recipientForm();
    QVERIFY(form->start(FormRequest::Insert));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QLineEdit *box = form->editorFor(emp::T4E_15_REGULARBENEFITS);
    typeInto(box, typed);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);

    RecordFile *recipients = m_store->open(FileLabel::Employee);
    // This can be read even when the entry was refused, because starting the insert already put a
    // provisional record in the file. Its amount is then still zero.
    const Record stored = *recipients->fetchNumber(form->record().rowId());
    if (MoneyError(error) == MoneyError::None) {
        QCOMPARE(form->outcome(), FormOutcome::Completed);
        QVERIFY(m_presenter->shown.isEmpty());
        QCOMPARE(stored.amount(emp::T4E_15_REGULARBENEFITS).cents(), cents);
        return;
    }
    QCOMPARE(form->outcome(), FormOutcome::Open);
    QCOMPARE(m_presenter->shown.size(), 1);
    const Language language = french ? Language::French : Language::English;
    // The second argument, 2, and the Decimal7_2 width give the limits of this field, so the
    // message must name the field's own range and not that of the wider picture.
    QCOMPARE(m_presenter->shown[0].text,
             describeAmountError(MoneyError(error), 2, widths::Decimal7_2, {}, language));
    QCOMPARE(m_presenter->shown[0].title, french ? u"Erreur de saisie"_s : u"Entry Error"_s);
    // The cursor is back in the field, which keeps what was typed; nothing was written.
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->text(), typed);
    QVERIFY(stored.amount(emp::T4E_15_REGULARBENEFITS).isZero());
}

void TestEntryForm::patternFieldsTakeDigitsOnly()
{
    auto form = recipientForm();
    QVERIFY(form->start(FormRequest::Insert));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QLineEdit *sin = form->editorFor(emp::SIN_1);
    // The letters, the hyphen and the space are skipped without ending the entry, so the digits
    // that remain, 123456789, fill the nine places in order.
    typeInto(sin, u"12a3-45x6 789"_s);
    QCOMPARE(sin->displayText(), u"123-456-789"_s);

    // Part of a number is refused; the digits typed stay.
    typeInto(sin, u"1234"_s);
    QVERIFY(!form->accept());
    QCOMPARE(m_presenter->shown.last().text, u"Type all 9 digits, or leave the field blank."_s);
    QCOMPARE(QApplication::focusWidget(), sin);
    // The digits typed so far keep their places, and the five still missing are shown as blanks
    // between the separators.
    QCOMPARE(sin->displayText(), u"123-4  -   "_s);

    typeInto(sin, u"046454286"_s);
    QVERIFY(form->accept());
    // The zero typed first counts towards the nine digits the check asks for, though the stored
    // number no longer shows it.
    QCOMPARE(m_store->open(FileLabel::Employee)->fetchNumber(form->record().rowId())->number(emp::SIN_1),
             qint64(46454286));
}

void TestEntryForm::emptyPatternFieldShowsBlankAndTakesDigitsFromItsStart()
{
    auto form = recipientForm();
    QVERIFY(form->start(FormRequest::Insert));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QLineEdit *sin = form->editorFor(emp::SIN_1);
    QCOMPARE(sin->displayText(), QString()); // blank for zero, no separators
    // A click at the far end of the empty field, then the digits.
    QTest::mouseClick(sin, Qt::LeftButton, {}, QPoint(sin->width() - 4, sin->height() / 2));
    QVERIFY(sin->hasFocus());
    QCOMPARE(sin->displayText(), QString()); // with the cursor too, until a key is typed
    test::typeKeys(sin, u"130692544"_s);
    QCOMPARE(sin->displayText(), u"130-692-544"_s);
    QVERIFY(form->accept());
    QCOMPARE(m_store->open(FileLabel::Employee)->fetchNumber(form->record().rowId())->number(emp::SIN_1),
             qint64(130692544));

    // Pasted through the Edit menu, which types no key: the digits take their
    // places as typed ones do.
    auto another = recipientForm();
    // A second form is needed because accepting ended the first one. It also begins with an empty
    // field, which is the state the paste has to handle.
    QVERIFY(another->start(FormRequest::Insert));
    another->show();
    QVERIFY(QTest::qWaitForWindowActive(another.get()));
    sin = another->editorFor(emp::SIN_1);
    sin->setFocus(Qt::MouseFocusReason);
    QCOMPARE(sin->displayText(), QString());
    QGuiApplication::clipboard()->setText(u"046454286"_s);
    sin->paste();
    QCOMPARE(sin->displayText(), u"046-454-286"_s);
    QVERIFY(another->accept());
    QCOMPARE(m_store->open(FileLabel::Employee)->fetchNumber(another->record().rowId())->number(emp::SIN_1),
             qint64(46454286));
}

void TestEntryForm::choicesAreStoredAsSoonAsPicked()
{
    // Declared outside the block so that it outlives the form, whose hook keeps a reference to it.
    QList<qint64> seenByHook;
    {
        auto form = recipientForm();
        // The hook reads the value from the record it is handed, so seeing 1 there proves that the
        // choice was stored before the hook was called.
        form->setFieldHook(emp::LANGUAGEISFRENCH, [&seenByHook](Record &record, int field) {
            seenByHook << record.number(field);
            return std::optional<FieldFailure>();
        });
        QVERIFY(form->start(FormRequest::Insert));
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto *language = qobject_cast<DropDownList *>(form->widgetFor(emp::LANGUAGEISFRENCH));
        QVERIFY(language);
        QCOMPARE(language->choice(), 1);
        language->setFocus();
        QTest::keyClick(language, Qt::Key_Down);
        QCOMPARE(form->record().number(emp::LANGUAGEISFRENCH), 1);
        // This must be checked before accept, because accepting runs the field hooks again and
        // would add to the list.
        QCOMPARE(seenByHook, QList<qint64>{1});
        QVERIFY(form->accept());
        QCOMPARE(m_store->open(FileLabel::Employee)
                     ->fetchNumber(form->record().rowId())
                     ->number(emp::LANGUAGEISFRENCH),
                 1);
    }

    // The ditto key recalls a choice too, and takes it at once.
    auto next = recipientForm();
    QVERIFY(next->start(FormRequest::Insert));
    next->show();
    QVERIFY(QTest::qWaitForWindowActive(next.get()));
    auto *language = qobject_cast<DropDownList *>(next->widgetFor(emp::LANGUAGEISFRENCH));
    // The new record starts from its own zero and not from the saved choice. Only the ditto key
    // brings choice 2 back.
    QCOMPARE(language->choice(), 1);
    language->setFocus();
    pressDitto(language);
    QCOMPARE(language->choice(), 2);
    QCOMPARE(next->record().number(emp::LANGUAGEISFRENCH), 1);
    // The recalled choice counts as a change, so cancelling may ask for confirmation. The answer
    // has to be waiting before cancel is called.
    m_presenter->answers = {MessageButton::Yes};
    QVERIFY(next->cancel());
}

// The telephone is filled in before the tax office on purpose. If the checks followed the order of
// typing, the telephone would be reported first.
void TestEntryForm::okStopsAtTheFirstFailingFieldInTabOrder()
{
    auto form = userForm(*m_store);
    QVERIFY(form->start(FormRequest::Insert));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    typeInto(form->editorFor(usr::USERNAME), u"Marie"_s);
    // Six of the ten digits, so this field fails as well and has to wait for its turn.
    typeInto(form->editorFor(usr::CONTACTPHONE), u"604555"_s);
    // 100 fits the three digits the editor takes but lies just outside the range 0 .. 99, and 99,
    // typed later, is the highest value that passes.
    typeInto(form->editorFor(usr::TAXOFFICE), u"100"_s);

    // The tax office comes before the telephone: its check speaks first.
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QCOMPARE(form->outcome(), FormOutcome::Open);
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown[0].number, MessageId::ValueOutOfRange);
    QCOMPARE(m_presenter->shown[0].text, u"The value of USR:TaxOffice must be in range 0 .. 99."_s);
    QCOMPARE(QApplication::focusWidget(), form->editorFor(usr::TAXOFFICE));

    typeInto(form->editorFor(usr::TAXOFFICE), u"99"_s);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QCOMPARE(m_presenter->shown.size(), 2);
    QCOMPARE(m_presenter->shown[1].text, u"Type all 10 digits, or leave the field blank."_s);
    QCOMPARE(QApplication::focusWidget(), form->editorFor(usr::CONTACTPHONE));

    typeInto(form->editorFor(usr::CONTACTPHONE), u"6045551212"_s);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QCOMPARE(form->outcome(), FormOutcome::Completed);
    QCOMPARE(m_presenter->shown.size(), 2);
    const Record saved = *m_store->open(FileLabel::Users)->fetchNumber(form->record().rowId());
    QCOMPARE(saved.clippedText(usr::USERNAME), u"Marie"_s);
    QCOMPARE(saved.number(usr::TAXOFFICE), 99);
    QCOMPARE(saved.number(usr::CONTACTPHONE), qint64(6045551212));
}

void TestEntryForm::hooksRunInTabOrderThenCompletionThenWrite()
{
    auto form = userForm(*m_store);
    QStringList calls;
    // Opened before the form starts and closed at the end, because the completion hook reads the
    // file through this pointer while accept is running.
    RecordFile *users = m_store->open(FileLabel::Users);
    // The hooks are registered in an order different from that of the rows, so the expected list
    // can only come out right if they run in tab order.
    for (int field : {usr::CERTIFYTITLE, usr::USERNAME, usr::CONTACTPHONE, usr::TAXOFFICE}) {
        form->setFieldHook(field, [&calls](Record &record, int accepted) -> std::optional<FieldFailure> {
            calls << record.layout().qualifiedField(accepted);
            return std::nullopt;
        });
    }
    form->setCompletionHook([&](Record &record) -> std::optional<FieldFailure> {
        // Every field is in the record, and nothing is written yet.
        calls << u"completion: "_s + record.clippedText(usr::USERNAME);
        const Record stored = *users->fetchNumber(record.rowId());
        calls << u"stored: "_s + stored.clippedText(usr::USERNAME);
        return std::nullopt;
    });
    QVERIFY(form->start(FormRequest::Insert));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    typeInto(form->editorFor(usr::USERNAME), u"Marie"_s);

    QVERIFY(form->accept());
    // The empty name after "stored: " is that of the provisional record: when the completion hook
    // runs, the form's record already says Marie but the file does not.
    QCOMPARE(calls, (QStringList{u"USR:USERNAME"_s, u"USR:TAXOFFICE"_s, u"USR:CONTACTPHONE"_s,
                                 u"USR:CERTIFYTITLE"_s, u"completion: Marie"_s, u"stored: "_s}));
    QCOMPARE(users->fetchNumber(form->record().rowId())->clippedText(usr::USERNAME), u"Marie"_s);
    m_store->close(FileLabel::Users);
}

void TestEntryForm::completionFailureKeepsTheFormOpen()
{
    auto form = userForm(*m_store);
    int completions = 0;
    // The title comes after the tax office in tab order, so the value set here must survive that
    // field's own turn. Text left over in an editor that was not refreshed would put the empty
    // title back.
    form->setFieldHook(usr::TAXOFFICE, [](Record &record, int) -> std::optional<FieldFailure> {
        // A check that sets another field: the form shows it.
        if (record.clippedText(usr::CERTIFYTITLE).isEmpty())
            record.setText(usr::CERTIFYTITLE, u"OWNER"_s);
        return std::nullopt;
    });
    form->setCompletionHook([&completions](Record &record) -> std::optional<FieldFailure> {
        ++completions;
        // A blank telephone is stored as 0, so 0 means that nothing was typed.
        if (record.number(usr::CONTACTPHONE) != 0)
            return std::nullopt;
        // The failure carries its text in both languages, and at names the field that should
        // receive the cursor.
        return FieldFailure::ownText({u"Telephone"_s, u"Téléphone"_s},
                                     {u"A telephone number is needed."_s, u"Il faut un numéro."_s})
            .at(usr::CONTACTPHONE);
    });
    QVERIFY(form->start(FormRequest::Insert));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    typeInto(form->editorFor(usr::USERNAME), u"Marie"_s);
    // Focus is placed on the name, so finding it on the telephone afterwards shows that the
    // failure moved it there.
    form->editorFor(usr::USERNAME)->setFocus();

    QVERIFY(!form->accept());
    QCOMPARE(completions, 1);
    QCOMPARE(form->editorFor(usr::CERTIFYTITLE)->text(), u"OWNER"_s);
    QCOMPARE(m_presenter->shown.last().text, u"A telephone number is needed."_s);
    QCOMPARE(QApplication::focusWidget(), form->editorFor(usr::CONTACTPHONE));
    // Read from the file: the provisional record still has an empty name, so the failed completion
    // check came before any write.
    QVERIFY(m_store->open(FileLabel::Users)
                ->fetchNumber(form->record().rowId())
                ->clippedText(usr::USERNAME)
                .isEmpty());

    // A field failing stops before the completion check.
    typeInto(form->editorFor(usr::TAXOFFICE), u"300"_s);
    QVERIFY(!form->accept());
    QCOMPARE(completions, 1);
    QCOMPARE(m_presenter->shown.last().text, u"Type a whole number from 0 to 255."_s);
}

// No OK is pressed here. The Tab key alone has to run the field's check, hold the cursor on
// failure and move the value into the record on success.
void TestEntryForm::leavingAFieldAcceptsIt()
{
    auto form = userForm(*m_store);
    QVERIFY(form->start(FormRequest::Insert));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QLineEdit *office = form->editorFor(usr::TAXOFFICE);
    typeInto(office, u"120"_s);
    QTest::keyClick(office, Qt::Key_Tab);
    // Lets work posted by the change of focus run before the messages and the focus are looked at.
    QCoreApplication::processEvents();
    QCOMPARE(messageNumbers(), (QList<MessageId>{MessageId::ValueOutOfRange}));
    QCOMPARE(QApplication::focusWidget(), office);
    QCOMPARE(office->text(), u"120"_s);

    // Still refused: leaving it again checks it again.
    QTest::keyClick(office, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(m_presenter->shown.size(), 2);

    typeInto(office, u"12"_s);
    QTest::keyClick(office, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(m_presenter->shown.size(), 2);
    QCOMPARE(QApplication::focusWidget(), form->editorFor(usr::CONTACTPHONE));
    // The record already holds 12 although the form is still open, so later hooks can rely on the
    // fields the user has left.
    QCOMPARE(form->record().number(usr::TAXOFFICE), 12);
}

void TestEntryForm::cancelWritesNothingAndFreesTheNumber()
{
    // This record takes number 1, so the insert that follows reserves number 2.
    storedUser(u"Existing"_s, 1);
    RecordFile *users = m_store->open(FileLabel::Users);
    QCOMPARE(users->count(), 1);

    auto form = userForm(*m_store);
    QVERIFY(form->start(FormRequest::Insert));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    const qint64 reserved = form->record().number(usr::AUTOINC);
    QCOMPARE(reserved, 2);
    QCOMPARE(users->count(), 2); // the provisional record holds the number

    typeInto(form->editorFor(usr::USERNAME), u"Marie"_s);
    // Answering No must leave the form open with its provisional record, so the same button can be
    // pressed again with the other answer.
    m_presenter->answers = {MessageButton::No};
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    QCOMPARE(messageNumbers(), (QList<MessageId>{MessageId::ConfirmCancel}));
    QCOMPARE(form->outcome(), FormOutcome::Open);

    m_presenter->answers = {MessageButton::Yes};
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    QCOMPARE(form->outcome(), FormOutcome::Cancelled);
    QCOMPARE(users->count(), 1);
    // Getting number 2 once more shows that cancelling left no gap in the numbering. It comes
    // after the count because priming adds a provisional record of its own.
    QCOMPARE(users->primeForInsert(u"2008"_s)->number(usr::AUTOINC), reserved);
    m_store->close(FileLabel::Users);
}

void TestEntryForm::cancelOfAChangeAsksOnlyWhenSomethingChanged()
{
    const Record user = storedUser(u"Marie"_s, 12);
    auto untouched = userForm(*m_store);
    // The spy is attached before the form starts, so it would also catch a signal sent too early.
    // Exactly one is expected.
    QSignalSpy finished(untouched.get(), &EntryForm::finished);
    QVERIFY(untouched->start(FormRequest::Change, user));
    // No answer is queued and no message may appear: the record equals the one read, so there is
    // nothing to lose.
    QVERIFY(untouched->cancel());
    QVERIFY(m_presenter->shown.isEmpty());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].value<FormOutcome>(), FormOutcome::Cancelled);

    auto changed = userForm(*m_store);
    QVERIFY(changed->start(FormRequest::Change, user));
    changed->show();
    QVERIFY(QTest::qWaitForWindowActive(changed.get()));
    // One changed field is enough to bring the question. The file must keep 12 whatever was typed.
    typeInto(changed->editorFor(usr::TAXOFFICE), u"13"_s);
    m_presenter->answers = {MessageButton::Yes};
    QVERIFY(changed->cancel());
    QCOMPARE(messageNumbers(), (QList<MessageId>{MessageId::ConfirmCancel}));
    QCOMPARE(m_store->open(FileLabel::Users)->fetchNumber(user.rowId())->number(usr::TAXOFFICE), 12);
}

void TestEntryForm::dittoRecallsTheLastSavedRecordOfTheSameKind()
{
    {
        // Only an accepted form feeds the ditto memory here. The form is gone by the end of the
        // block, so the values recalled later cannot come from a live form.
        auto first = userForm(*m_store);
        QVERIFY(first->start(FormRequest::Insert));
        first->show();
        QVERIFY(QTest::qWaitForWindowActive(first.get()));
        typeInto(first->editorFor(usr::USERNAME), u"Marie"_s);
        typeInto(first->editorFor(usr::TAXOFFICE), u"12"_s);
        typeInto(first->editorFor(usr::CONTACTPHONE), u"6045551212"_s);
        QVERIFY(first->accept());
    }

    auto second = userForm(*m_store);
    QVERIFY(second->start(FormRequest::Insert));
    second->show();
    QVERIFY(QTest::qWaitForWindowActive(second.get()));
    QLineEdit *office = second->editorFor(usr::TAXOFFICE);
    office->setFocus();
    pressDitto(office);
    QCOMPARE(office->text(), u"12"_s);
    QLineEdit *phone = second->editorFor(usr::CONTACTPHONE);
    phone->setFocus();
    // Ctrl+H is a second key for the same recall, and the toolbar command below is a third way to
    // it. Each is tried on a different field.
    QTest::keyClick(phone, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(phone->displayText(), u"(604) 555-1212"_s);
    QLineEdit *name = second->editorFor(usr::USERNAME);
    name->setFocus();
    QVERIFY(second->handleToolbarCommand(ToolbarCommand::PreviousValue));
    QCOMPARE(name->text(), u"Marie"_s);
    // False tells the caller that this form does not handle the command.
    QVERIFY(!second->handleToolbarCommand(ToolbarCommand::NextRecord));

    // Recalled values count as typed: they are checked and saved.
    typeInto(name, u"Paul"_s);
    QVERIFY(second->accept());
    const Record saved = *m_store->open(FileLabel::Users)->fetchNumber(second->record().rowId());
    QCOMPARE(saved.number(usr::TAXOFFICE), 12);
    QCOMPARE(saved.number(usr::CONTACTPHONE), qint64(6045551212));

    // Another kind of form keeps its own values: nothing saved there yet.
    auto other = recipientForm();
    QVERIFY(other->start(FormRequest::Insert));
    other->show();
    QVERIFY(QTest::qWaitForWindowActive(other.get()));
    QLineEdit *recipientName = other->editorFor(emp::NAME_01);
    recipientName->setFocus();
    // The users form has saved a record by now, but the memory is kept by form name. With nothing
    // saved under this name, the recall returns false and leaves the field as it was.
    QVERIFY(!other->recallPrevious());
    QCOMPARE(recipientName->text(), QString());
}

void TestEntryForm::conflictShowsTheirValuesAndDittoRecallsOwn()
{
    const Record user = storedUser(u"Marie"_s, 12);
    auto form = userForm(*m_store);
    QVERIFY(form->start(FormRequest::Change, user));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    typeInto(form->editorFor(usr::USERNAME), u"Marie-Ève"_s);
    typeInto(form->editorFor(usr::TAXOFFICE), u"40"_s);

    // Another station changes the record while the form is open.
    {
        // A second store on the same folders plays the other station. It has read the record for
        // itself and writes it after the form did its reading.
        RecordStore station(m_folders->provider());
        RecordFile *theirs = station.open(FileLabel::Users);
        Record changed = *theirs->fetchNumber(user.rowId());
        const Record read = changed;
        changed.setText(usr::USERNAME, u"Marie T."_s);
        changed.setNumber(usr::TAXOFFICE, 33);
        QCOMPARE(theirs->update(read, changed).outcome, UpdateOutcome::Written);
    }

    // The form compares the file with the record it started from, finds a difference and does not
    // write. It loads the other station's values into its editors, so the user sees what would be
    // lost.
    QVERIFY(!form->accept());
    QCOMPARE(messageNumbers(), (QList<MessageId>{MessageId::ChangedByOtherShown}));
    QCOMPARE(form->outcome(), FormOutcome::Open);
    QCOMPARE(form->editorFor(usr::USERNAME)->text(), u"Marie T."_s);
    QCOMPARE(form->editorFor(usr::TAXOFFICE)->text(), u"33"_s);

    // The user takes back their own name and leaves the other station's office.
    QLineEdit *name = form->editorFor(usr::USERNAME);
    name->setFocus();
    // Nothing has been saved through this form, so Marie-Ève can only come from what the user
    // typed before the conflict. The refused values must therefore be remembered before the
    // editors are overwritten.
    pressDitto(name);
    QCOMPARE(name->text(), u"Marie-Ève"_s);
    // This would conflict again if the form still compared against the record it first read. It is
    // written because the form has moved on to the other station's version.
    QVERIFY(form->accept());
    const Record saved = *m_store->open(FileLabel::Users)->fetchNumber(user.rowId());
    QCOMPARE(saved.clippedText(usr::USERNAME), u"Marie-Ève"_s);
    QCOMPARE(saved.number(usr::TAXOFFICE), 33);
    // Still the one message from the first attempt, so the second attempt met no conflict.
    QCOMPARE(m_presenter->shown.size(), 1);
}

void TestEntryForm::vanishedRecordIsReported()
{
    const Record user = storedUser(u"Marie"_s, 12);
    auto form = userForm(*m_store);
    QVERIFY(form->start(FormRequest::Change, user));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    typeInto(form->editorFor(usr::TAXOFFICE), u"40"_s);
    {
        RecordStore station(m_folders->provider());
        // The record is removed after the form has read it, so the form learns of it only when it
        // tries to write.
        QVERIFY(station.deleteRecord(*station.open(FileLabel::Users)->fetchNumber(user.rowId()), false));
    }

    QVERIFY(!form->accept());
    QCOMPARE(messageNumbers(), (QList<MessageId>{MessageId::Vanished}));
    QVERIFY(m_presenter->shown[0].text.contains(u"USERS"_s));
    QCOMPARE(form->outcome(), FormOutcome::Open);
    QCOMPARE(m_store->open(FileLabel::Users)->count(), 0);

    // The tax office was changed, so cancelling asks first. Afterwards the count is still 0:
    // cancelling must not bring the deleted record back.
    m_presenter->answers = {MessageButton::Yes};
    QVERIFY(form->cancel());
    QCOMPARE(form->outcome(), FormOutcome::Cancelled);
    QCOMPARE(m_store->open(FileLabel::Users)->count(), 0);
}

// Each refused request has its own message number and wording, so a mix-up between them would fail
// on either column.
void TestEntryForm::requestsTheFormDoesNotServe_data()
{
    QTest::addColumn<FormRequest>("request");
    QTest::addColumn<MessageId>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("insert") << FormRequest::Insert << MessageId::FormCannotInsert
                            << u"This form cannot be used to insert a record"_s;
    QTest::newRow("change") << FormRequest::Change << MessageId::FormCannotUpdate
                            << u"This form cannot be used to update a record"_s;
    QTest::newRow("delete") << FormRequest::Delete << MessageId::FormCannotDelete
                            << u"This form cannot be used to delete a record"_s;
}

void TestEntryForm::requestsTheFormDoesNotServe()
{
    QFETCH(FormRequest, request);
    QFETCH(MessageId, message);
    QFETCH(QString, text);

    const Record user = storedUser(u"Marie"_s, 12);
    auto form = userForm(*m_store);
    // An empty set means that the form serves none of the requests.
    form->setServedRequests(ServedRequests::of({}));
    QVERIFY(!form->start(request, user));
    QCOMPARE(messageNumbers(), (QList<MessageId>{message}));
    QCOMPARE(m_presenter->shown[0].text, text);
    QCOMPARE(form->outcome(), FormOutcome::Cancelled);
    // For the insert row this also shows that the refusal comes before a provisional record is
    // added: the count would otherwise be 2.
    QCOMPARE(m_store->open(FileLabel::Users)->count(), 1);

    // The same request is served by a form that says so.
    m_presenter->shown.clear();
    auto serving = userForm(*m_store);
    serving->setServedRequests(ServedRequests::of({request}));
    QVERIFY(serving->start(request, user));
    QVERIFY(m_presenter->shown.isEmpty());
    QVERIFY(serving->cancel());
}

void TestEntryForm::deleteAndView()
{
    const Record user = storedUser(u"Marie"_s, 12);
    const Record other = storedUser(u"Paul"_s, 3);

    auto view = userForm(*m_store);
    // The view and delete forms are started but not shown. Filling the editors and locking them
    // has to happen in start.
    QVERIFY(view->start(FormRequest::View, user));
    QCOMPARE(view->windowTitle(), u"View Record"_s);
    QVERIFY(view->editorFor(usr::USERNAME)->isReadOnly());
    QCOMPARE(view->editorFor(usr::USERNAME)->text(), u"Marie"_s);
    QVERIFY(view->accept());
    QCOMPARE(view->outcome(), FormOutcome::Completed);

    auto remove = userForm(*m_store);
    QVERIFY(remove->start(FormRequest::Delete, user));
    QVERIFY(remove->editorFor(usr::TAXOFFICE)->isReadOnly());
    // For a delete, accepting is what removes the record. The form asks no question of its own, as
    // the empty message list below confirms.
    QVERIFY(remove->accept());
    QCOMPARE(remove->outcome(), FormOutcome::Completed);
    RecordFile *users = m_store->open(FileLabel::Users);
    QCOMPARE(users->count(), 1);
    // Checks that the right record went, which the count alone would not tell.
    QVERIFY(users->fetchNumber(other.rowId()));
    QVERIFY(m_presenter->shown.isEmpty());

    // A delete of a record already gone is reported, not claimed.
    auto again = userForm(*m_store);
    // Starting succeeds although the row is gone, because the form is handed the record itself.
    // The loss shows up at accept, which must report it instead of ending as completed.
    QVERIFY(again->start(FormRequest::Delete, user));
    QVERIFY(!again->accept());
    QCOMPARE(messageNumbers(), (QList<MessageId>{MessageId::Vanished}));
    QCOMPARE(users->count(), 1);
    m_store->close(FileLabel::Users);
}

void TestEntryForm::closingTheWindowIsCancel()
{
    auto form = userForm(*m_store);
    QVERIFY(form->start(FormRequest::Insert));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    typeInto(form->editorFor(usr::USERNAME), u"Marie"_s);
    m_presenter->answers = {MessageButton::No};
    // close returns false when the widget ignores the close event, so the user's No has to reach
    // the window system and keep the form visible.
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    m_presenter->answers = {MessageButton::Yes};
    QVERIFY(form->close());
    QCOMPARE(form->outcome(), FormOutcome::Cancelled);
    // Closing with Yes also removes the provisional record, just as the Cancel button does.
    QCOMPARE(m_store->open(FileLabel::Users)->count(), 0);
    QCOMPARE(messageNumbers(), (QList<MessageId>{MessageId::ConfirmCancel, MessageId::ConfirmCancel}));
}

void TestEntryForm::livesInAnMdiSubwindow()
{
    QMdiArea frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    auto owned = userForm(*m_store);
    // Ownership passes to the subwindow, which deletes the form along with itself. A smart pointer
    // kept here would delete it a second time.
    EntryForm *form = owned.release();
    QMdiSubWindow *window = frame.addSubWindow(form);
    // Accepting may delete the subwindow. A QPointer turns null when that happens, where a plain
    // pointer would dangle.
    QPointer<QMdiSubWindow> watched = window;
    QSignalSpy finished(form, &EntryForm::finished);
    QVERIFY(form->start(FormRequest::Insert));
    window->show();
    typeInto(form->editorFor(usr::USERNAME), u"Marie"_s);

    // Closing the subwindow is Cancel, and the user may refuse it.
    m_presenter->answers = {MessageButton::No};
    // The close is asked of the subwindow and not of the form, so the form must be consulted on
    // the way and be able to stop it.
    QVERIFY(!window->close());
    QCOMPARE(messageNumbers(), (QList<MessageId>{MessageId::ConfirmCancel}));
    QVERIFY(window->isVisible());
    QCOMPARE(finished.size(), 0);

    // OK ends the form and closes its subwindow.
    QVERIFY(form->accept());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].value<FormOutcome>(), FormOutcome::Completed);
    // Either outcome is accepted: the subwindow already deleted, or only hidden and waiting for
    // its deletion.
    QVERIFY(!watched || !watched->isVisible());
    QCOMPARE(m_store->open(FileLabel::Users)->count(), 1);
    m_store->close(FileLabel::Users);
}

// The class carries Q_OBJECT in a source file and not in a header, so the generated moc code has
// to be included here, after the class is complete.
T4E_TEST_MAIN(TestEntryForm)
#include "tst_entryform.moc"
