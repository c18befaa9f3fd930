/*
 * Drives the payer and recipient selection windows inside a started program and checks what they
 * show against what they leave in the tag and print sequence files. A test writes records through
 * m_store, puts operator, current payer and language into the shared globals, and only then opens
 * a window, which takes all three from there. It then clicks or calls act(). The window's own view
 * is read with isTagged() and listed(), the file with taggedInFile(), and the two have to agree.
 * Continue turns the tags into the result() a job gets.
 */
#include "core/forms/browsepager.h"
#include "core/records/sliprules.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "records/recordsfixture.h"
#include "selectionfixture.h"
#include "support/testmain.h"
#include "widgets/frame/mainframe.h"
#include "widgets/records/payerpanel.h"
#include "widgets/records/slipfactspanel.h"
#include "widgets/selection/payerselectionwindow.h"
#include "widgets/selection/recipientselectionwindow.h"
#include "widgets/selection/selectionwindows.h"
#include "widgets/services/addressblock.h"
#include "widgets/services/browsemodel.h"
#include "widgets/services/help.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace t4e;

// Declares the type as a meta-type, the form in which QTest keeps the "language" cells of the data
// tables below.
Q_DECLARE_METATYPE(t4e::Language)
Q_DECLARE_METATYPE(t4e::SelectionAction)

namespace {

// Sets operator, current payer and language in one update. 0 means no operator or no current
// payer. Any other payer number gets the name "Current", whatever its record is called, so a test
// can tell the name in the globals from the one in the file.
void setGlobals(qint32 user, qint32 currentPayer, Language language = Language::English)
{
    SharedGlobals::instance().update([=](Globals &values) {
        values.user = user;
        values.currentPayer = currentPayer;
        values.currentPayerName = currentPayer ? u"Current"_s : QString();
        values.languageIsFrench = language == Language::French;
    });
}

// The window shown at a size that lists every row of these small files.
template <typename Window> std::unique_ptr<Window> shown(Window *window)
{
    // Ownership is taken at once, so the window is deleted on every way out. A null from an open()
    // that was refused passes through, and the caller's check catches it.
    std::unique_ptr<Window> owned(window);
    if (owned) {
        owned->resize(900, 600);
        owned->show();
        // Clicks need a list that is laid out on screen, so this waits until the window system has
        // exposed the window.
        if (!QTest::qWaitForWindowExposed(owned.get()))
            owned.reset(); // the test fails on the missing window
    }
    return owned;
}

// The texts of the list's name column, top to bottom.
QStringList listed(SelectionWindow &window)
{
    // Column 0 holds the tag mark, so the names come from column 1.
    QStringList names;
    for (int row = 0; row < window.model().rowCount(); ++row)
        names << window.model().index(row, 1).data().toString().trimmed();
    return names;
}

// Gives the name in the current record, or an empty text when no row is current. The two files
// keep the name in different fields, so the record's label decides which one to read.
QString highlighted(SelectionWindow &window)
{
    const Record *record = window.pager().currentRecord();
    if (!record)
        return {};
    const int name = record->label() == FileLabel::Payer ? int(pyr::SLIPNAME_01) : int(emp::NAME_01);
    return record->clippedText(name);
}

// The name must be in the list as listed() gives it, with ", Ann" for a recipient: indexOf()
// returns -1 for an unknown name, and that is passed on as it is.
void highlight(SelectionWindow &window, const QString &name)
{
    const QStringList names = listed(window);
    window.pager().setCurrent(int(names.indexOf(name)));
}

void clickMark(SelectionWindow &window, int row, int column = 0)
{
    // A table view receives mouse events on its viewport, and visualRect() answers in the
    // viewport's coordinates, so the click goes there and not to the view itself.
    QTableView *list = window.list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(window.model().index(row, column)).center());
}

// The slip selection of the current payer's recipients, or the payer
// selection of `payerJob` with the current payer pre-tagged.
std::unique_ptr<SelectionWindow> openSelection(bool recipients, qint16 payerJob)
{
    // `payerJob` has no effect here, as recipients are selected for slips. The template argument
    // names the base class, which gives both branches the same return type.
    if (recipients)
        return shown<SelectionWindow>(RecipientSelectionWindow::open(job::Slips));
    return shown<SelectionWindow>(PayerSelectionWindow::open(payerJob, true));
}

// Presses Continue on the payer selection a job waits for, once it shows;
// should none show within a second, every one open is closed so that the
// test fails rather than hangs.
void pressContinueWhenShown(bool *pressed, int attempts)
{
    // A timer is needed because the job does not return until the selection ends; the shot fires
    // while it waits. Each shot without a visible window starts another with one attempt fewer, so
    // 50 attempts make 51 shots of 20 ms, about 1.02 seconds. `pressed` has to stay alive until
    // then.
    QTimer::singleShot(20, [pressed, attempts] {
        QList<PayerSelectionWindow *> windows;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<PayerSelectionWindow *>(widget))
                windows << window;
            // Inside the main frame the selection is not a top-level widget but a child of one, so
            // the children are searched as well.
            windows << widget->findChildren<PayerSelectionWindow *>();
        }
        for (PayerSelectionWindow *window : windows) {
            if (window->isVisible()) {
                window->actionButton(SelectionAction::Continue)->click();
                *pressed = true;
                // Ends the chain of timers, and the loop with it, since the click may change the
                // windows just collected.
                return;
            }
        }
        if (attempts > 0) {
            pressContinueWhenShown(pressed, attempts - 1);
            return;
        }
        // Ends the job's wait while *pressed is still false, and that is what the test then
        // reports.
        for (PayerSelectionWindow *window : windows)
            window->trigger(BrowseButton::Close);
    });
}

// A separator is written as "-", so the grouping of the menu is compared along with its texts.
QStringList menuTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts << (action->isSeparator() ? u"-"_s : action->text());
    return texts;
}

} // namespace

// The payer and recipient selections as a job opens them, driven as a user
// drives them.
class TestSelectionWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void guardsKeepTheWindowShut_data();
    void guardsKeepTheWindowShut();
    void openingStartsAnEmptySelectionOfTheOperator();
    void aPayerOfAnotherYearIsPreTaggedUnlistedAndCounted();
    void aVanishedCurrentPayerIsForgotten();
    void payersListedPerJob_data();
    void payersListedPerJob();
    void clickOnTheMarkFlipsTheRow();
    void buttonsAndPopupMenuInTheirOrder_data();
    void buttonsAndPopupMenuInTheirOrder();
    void prevAndNextTag_data();
    void prevAndNextTag();
    void allRowsActionsFollowTheList();
    void showTaggedTitles_data();
    void showTaggedTitles();
    void continueWithNothingAsks();
    void slipsByPayerCountPrintableRecipients();
    void recipientSelection();
    void captionsInFrench();
    void besideTheListTheHighlightedRecord();
    void operatorsDoNotSeeEachOthersPicks();
    void cancelAndEscapeChooseNothing_data();
    void cancelAndEscapeChooseNothing();
    void aJobWaitsForTheSelection_data();
    void aJobWaitsForTheSelection();

private:
    qint32 addPayer(const QString &name, const QString &year = u"2008"_s, int slips = 0);
    qint32 addSlip(qint32 payer, const QString &surname, bool printed);
    bool taggedInFile(qint32 user, qint16 job, qint32 record);

    // Declared before the store, which is made from the program's locations, so that the store is
    // destroyed first.
    std::unique_ptr<test::StartedProgram> m_program;
    std::unique_ptr<RecordStore> m_store;
};

void TestSelectionWindows::init()
{
    m_program = std::make_unique<test::StartedProgram>();
    QVERIFY(m_program->ok);
    // A store of the tests' own. The windows are opened without it, so what it reads is what they
    // have written to the files.
    m_store = std::make_unique<RecordStore>(currentStoreLocations());
    // Operator 1, no current payer, English: the state that the tests start from.
    setGlobals(1, 0);
}

void TestSelectionWindows::cleanup()
{
    m_store.reset();
    m_program.reset();
}

qint32 TestSelectionWindows::addPayer(const QString &name, const QString &year, int slips)
{
    return test::addSelectablePayer(*m_store, name, year, slips);
}

qint32 TestSelectionWindows::addSlip(qint32 payer, const QString &surname, bool printed)
{
    return test::addSelectableSlip(*m_store, payer, surname, printed);
}

// Looks the tag up in the file through a new TagStore instead of asking a window. The operator is
// a process-wide setting, so it is put back afterwards; otherwise a window still under test would
// go on working for `user`.
bool TestSelectionWindows::taggedInFile(qint32 user, qint16 job, qint32 record)
{
    const qint32 was = tagUser();
    setTagUser(user);
    TagStore tags(*m_store);
    const bool tagged = tags.isTagged(job, record);
    setTagUser(was);
    return tagged;
}

void TestSelectionWindows::guardsKeepTheWindowShut_data()
{
    QTest::addColumn<bool>("recipients");
    QTest::addColumn<qint32>("user");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // "|" stands for a line break within the message and is compared as written, before the
    // presenter would turn it into one.
    const QString operatorText = u"Before you can proceed, you|must select an operator name.|"
                                 u"See menu item  Browse -- Operators."_s;
    const QString operatorFrench = u"Avant de continuer,|vous devez choisir un nom d'opérateur.|"
                                   u"Voir le point du menu Parcourir -- Opérateurs."_s;
    QTest::newRow("payers, no operator")
        << false << 0 << Language::English << u"Operator Required"_s << operatorText;
    QTest::newRow("payers, no operator, French")
        << false << 0 << Language::French << u"Opérateur requis"_s << operatorFrench;
    // Operator and current payer are both missing in this row, and the message is about the
    // operator: that guard comes first.
    QTest::newRow("recipients, no operator")
        << true << 0 << Language::English << u"Operator Required"_s << operatorText;
    QTest::newRow("recipients, no payer")
        << true << 1 << Language::English << u"Payer Required"_s
        << u"Before you can proceed,|you must select the payer.|See menu item  Browse -- Payers."_s;
    QTest::newRow("recipients, no payer, French")
        << true << 1 << Language::French << u"Payeur requis"_s
        << u"Avant de continuer,|vous devez choisir un payeur.|Voir le point du menu Parcourir -- Payeurs."_s;
}

void TestSelectionWindows::guardsKeepTheWindowShut()
{
    QFETCH(bool, recipients);
    QFETCH(qint32, user);
    QFETCH(Language, language);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // Picks of an earlier selection stay when the window does not open.
    const qint32 payer = addPayer(u"Kept"_s);
    // Operator 7 is none of the operators in the rows, so the pick kept below belongs to somebody
    // who is not opening the window.
    setTagUser(7);
    {
        TagStore tags(*m_store);
        tags.tagRecord(job::Slips, payer, QString::number(payer));
    }
    setGlobals(user, 0, language);
    // The two open() functions return different classes; the cast to the base gives the
    // conditional one type.
    SelectionWindow *window = recipients
                                  ? static_cast<SelectionWindow *>(RecipientSelectionWindow::open(job::Slips))
                                  : PayerSelectionWindow::open(job::Slips, true);
    QVERIFY(!window);
    QCOMPARE(m_program->presenter->shown.size(), 1);
    // A reference into the presenter's list. It is read only before the last step tries to open
    // again, as a message added then may move the items.
    const MessageRequest &shownMessage = m_program->presenter->shown.front();
    QCOMPARE(shownMessage.title, title);
    QCOMPARE(shownMessage.text, text);
    QCOMPARE(shownMessage.icon, MessageIcon::Warning);
    QCOMPARE(shownMessage.buttons, QList<MessageButton>{MessageButton::Ok});
    QVERIFY(taggedInFile(7, job::Slips, payer));
    // A job gets 0 at once.
    QCOMPARE(recipients ? runTagRecipients(job::Slips) : runTagPayers(job::Slips, true), 0);
}

void TestSelectionWindows::openingStartsAnEmptySelectionOfTheOperator()
{
    const qint32 a = addPayer(u"Alpha"_s);
    const qint32 b = addPayer(u"Beta"_s);
    const qint32 current = addPayer(u"Current"_s);
    {
        TagStore tags(*m_store);
        // The operator counts at the moment of each call, not when the TagStore is made, so one
        // object can tag for operator 1 and then for operator 2.
        setTagUser(1);
        tags.tagRecord(job::Filing, a, QString::number(a));
        tags.tagRecord(job::AuditReport, b, QString::number(b));
        setTagUser(2);
        tags.tagRecord(job::Filing, b, QString::number(b));
    }
    setGlobals(1, current);
    // The second argument asks for the current payer to be tagged at opening. The tag of Alpha has
    // the same operator and job and is therefore cleared, leaving the current payer as the only
    // pick.
    auto window = shown(PayerSelectionWindow::open(job::Filing, true));
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"Select for Make RevCan T4 Diskette - All Payers"_s);
    QCOMPARE(helpTopicOf(window.get()), u"TAgging.htm"_s);
    QVERIFY(!window->isTagged(a));
    QVERIFY(window->isTagged(current));
    QCOMPARE(highlighted(*window), u"Current"_s);
    QVERIFY(!taggedInFile(1, job::Filing, a));
    QVERIFY(taggedInFile(1, job::Filing, current));
    // The stored value of a payer tag is its number, right-aligned.
    {
        TagStore tags(*m_store);
        setTagUser(1);
        // The key is made of operator, job and record number, in this order and as 64-bit values.
        const auto row = tags.file()->fetch(*tags.file()->layout().key(u"PtrKey"),
                                            {qint64(1), qint64(job::Filing), qint64(current)});
        QVERIFY(row);
        // Payer number 3, for example, is stored as nine blanks and "3". text() is used because
        // clippedText() would drop the padding that is checked here.
        QCOMPARE(row->text(tf::VAL), QString::number(current).rightJustified(10, u' '));
    }
    // Other jobs and other operators keep theirs.
    QVERIFY(taggedInFile(1, job::AuditReport, b));
    QVERIFY(taggedInFile(2, job::Filing, b));
    QVERIFY(m_program->presenter->shown.isEmpty());
}

void TestSelectionWindows::aPayerOfAnotherYearIsPreTaggedUnlistedAndCounted()
{
    addPayer(u"This year"_s);
    const qint32 old = addPayer(u"Last year"_s, u"2007"_s);
    setGlobals(1, old);
    // Filing lists payers of this tax year only. Tagging the current payer at opening does not
    // follow that rule, so a payer can be selected without being in the list.
    auto window = shown(PayerSelectionWindow::open(job::Filing, true));
    QVERIFY(window);
    QCOMPARE(listed(*window), QStringList{u"This year"_s});
    QVERIFY(window->isTagged(old));
    window->act(SelectionAction::Continue);
    QVERIFY(!window->isVisible());
    // The count comes from the tags: the listed payer is not tagged, the unlisted one is.
    QCOMPARE(window->result(), 1);
    QStringList read;
    forEachSelectedPayer(*m_store, 1, job::Filing, [&read](const Record &, const Record &payer) {
        read << payer.clippedText(pyr::SLIPNAME_01);
        return true;
    });
    QCOMPARE(read, QStringList{u"Last year"_s});
}

void TestSelectionWindows::aVanishedCurrentPayerIsForgotten()
{
    addPayer(u"Only"_s);
    MainFrame frame;
    // No payer has the number 999; it stands for a current payer whose record has been deleted.
    setGlobals(1, 999);
    frame.showPayerName();
    // The frame takes the name from the globals without looking for the record, so it still shows
    // one here.
    QCOMPARE(frame.payerText(), u"Payer = Current"_s);
    auto window = shown(PayerSelectionWindow::open(job::AuditReport, true));
    QVERIFY(window);
    // Opening looks for the record, does not find it and sets the current payer to 0. The frame's
    // text follows, and no tag is made for a number without a record.
    QCOMPARE(globals().currentPayer, 0);
    QCOMPARE(frame.payerText().trimmed(), u"Payer ="_s);
    QVERIFY(!window->isTagged(999));
    QVERIFY(!taggedInFile(1, job::AuditReport, 999));
}

void TestSelectionWindows::payersListedPerJob_data()
{
    QTest::addColumn<qint16>("job");
    QTest::addColumn<QStringList>("names");
    // The audit goes by slips alone, so the payer of 2007 is listed too. The names are expected in
    // alphabetical order, though the test adds them in another.
    QTest::newRow("audit: payers with slips") << job::AuditReport << QStringList{u"Old slips"_s, u"Slips"_s};
    QTest::newRow("filing: this tax year") << job::Filing << QStringList{u"None"_s, u"Slips"_s};
    QTest::newRow("job 14: this tax year") << qint16(14) << QStringList{u"None"_s, u"Slips"_s};
    QTest::newRow("labels: all") << job::PayerLabels << QStringList{u"None"_s, u"Old slips"_s, u"Slips"_s};
}

void TestSelectionWindows::payersListedPerJob()
{
    QFETCH(qint16, job);
    QFETCH(QStringList, names);
    addPayer(u"Slips"_s, u"2008"_s, 2);
    addPayer(u"None"_s, u"2008"_s, 0);
    addPayer(u"Old slips"_s, u"2007"_s, 1);
    auto window = shown(PayerSelectionWindow::open(job, false));
    QVERIFY(window);
    QCOMPARE(listed(*window), names);
    // Tag All tags exactly those.
    window->act(SelectionAction::TagAll);
    // Makes sure the pager has loaded as many records as there are names, so the loop below leaves
    // none out.
    QCOMPARE(window->pager().records().size(), names.size());
    int tagged = 0;
    for (const Record &payer : window->pager().records())
        tagged += taggedInFile(1, job, taggedId(payer)) ? 1 : 0;
    QCOMPARE(tagged, names.size());
    // The confirmation reads the file through the tests' own store and must come to the same
    // number as the window's list.
    QCOMPARE(confirmPayerSelection(*m_store, job), names.size());
}

void TestSelectionWindows::clickOnTheMarkFlipsTheRow()
{
    addPayer(u"Alpha"_s);
    const qint32 beta = addPayer(u"Beta"_s);
    auto window = shown(PayerSelectionWindow::open(job::PayerLabels, false));
    QVERIFY(window);
    // Taken while the row is untagged, as the picture to compare the tagged one with.
    const QVariant blank = window->model().index(1, 0).data(Qt::DecorationRole);
    // Rows count from 0 in name order, so row 1 is Beta. The first row is highlighted at opening;
    // the click has to move the highlight as well as set the tag.
    clickMark(*window, 1);
    QVERIFY(window->isTagged(beta));
    QVERIFY(taggedInFile(1, job::PayerLabels, beta));
    QCOMPARE(highlighted(*window), u"Beta"_s);
    // QPixmap has no comparison operator, so both pictures are compared as QImage.
    const QImage mark = window->model().index(1, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    QVERIFY(mark != blank.value<QPixmap>().toImage());
    // A click on the name only highlights.
    clickMark(*window, 1, 1);
    QVERIFY(window->isTagged(beta));
    clickMark(*window, 1);
    QVERIFY(!window->isTagged(beta));
    QVERIFY(!taggedInFile(1, job::PayerLabels, beta));
}

void TestSelectionWindows::buttonsAndPopupMenuInTheirOrder_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("menu");
    // The order differs between the two: the buttons have the jumps to the previous and next tag
    // before the actions on all rows, the menu has them after. The menu leaves out Show Tagged,
    // Continue and Cancel.
    QTest::newRow("English") << Language::English
                             << QStringList{u"&Tag"_s,       u"&Untag"_s,    u"&Flip"_s,
                                            u"&Prev Tag"_s,  u"&Next Tag"_s, u"Tag &All"_s,
                                            u"Unta&g All"_s, u"F&lip All"_s, u"Sho&w Tagged"_s,
                                            u"&Continue"_s,  u"Cancel"_s}
                             << QStringList{u"&Tag"_s,      u"&Untag"_s,     u"&Flip"_s,     u"-"_s,
                                            u"Tag &All"_s,  u"Unta&g All"_s, u"F&lip All"_s, u"-"_s,
                                            u"&Prev Tag"_s, u"&Next Tag"_s};
    QTest::newRow("French") << Language::French
                            << QStringList{u"Choisi&r"_s,      u"&Enlever"_s,       u"&Basculer"_s,
                                           u"Choix &Préc"_s,   u"Choix &Suiv"_s,    u"Tout C&hoisir"_s,
                                           u"Tout E&nlever"_s, u"Tout Basc&uler"_s, u"&Montrer Choix"_s,
                                           u"&Continuer"_s,    u"&Annuler"_s}
                            << QStringList{
                                   u"Choisi&r"_s,      u"&Enlever"_s,      u"&Basculer"_s,      u"-"_s,
                                   u"Tout C&hoisir"_s, u"Tout E&nlever"_s, u"Tout Basc&uler"_s, u"-"_s,
                                   u"Choix &Préc"_s,   u"Choix &Suiv"_s};
}

void TestSelectionWindows::buttonsAndPopupMenuInTheirOrder()
{
    QFETCH(Language, language);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, menu);
    setGlobals(1, 0, language);
    auto window = shown(PayerSelectionWindow::open(job::PayerLabels, false));
    QVERIFY(window);
    // The buttons as they stand from left to right.
    QList<QPushButton *> pushButtons = window->findChildren<QPushButton *>();
    // Buttons that the window holds but does not show are left out of the comparison.
    pushButtons.removeIf([](QPushButton *button) { return !button->isVisible(); });
    std::sort(pushButtons.begin(), pushButtons.end(), [&window](QPushButton *a, QPushButton *b) {
        // Positions are taken relative to the window, since x() alone counts from a button's
        // parent and the parents may differ.
        return a->mapTo(window.get(), QPoint()).x() < b->mapTo(window.get(), QPoint()).x();
    });
    QStringList texts;
    for (QPushButton *button : pushButtons)
        texts << button->text();
    QCOMPARE(texts, buttons);
    QCOMPARE(menuTexts(*window->popupMenu()), menu);
}

void TestSelectionWindows::prevAndNextTag_data()
{
    QTest::addColumn<bool>("recipients");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("noMore");
    QTest::newRow("payers") << false << Language::English << u"There are no more tagged records!"_s;
    QTest::newRow("payers, French") << false << Language::French << u"Plus d'enregistrements choisis!"_s;
    QTest::newRow("recipients") << true << Language::English << u"There are no more tagged records!"_s;
    // The French text for recipients has no exclamation mark, unlike the one for payers, so the
    // two rows cannot share a text.
    QTest::newRow("recipients, French") << true << Language::French << u"Plus d'enregistrements choisis"_s;
}

void TestSelectionWindows::prevAndNextTag()
{
    QFETCH(bool, recipients);
    QFETCH(Language, language);
    QFETCH(QString, noMore);
    // In the payer rows this record is listed too, after Evans. It is never tagged, so the jumps
    // pass over it.
    const qint32 payer = addPayer(u"Payer"_s);
    QStringList names;
    for (const QString &name : {u"Adams"_s, u"Brown"_s, u"Clark"_s, u"Davis"_s, u"Evans"_s}) {
        if (recipients)
            addSlip(payer, name, true);
        else
            addPayer(name);
        // The fixture gives each slip the first name Ann, so the list shows "Adams, Ann" where a
        // payer is just "Adams".
        names << (recipients ? name + u", Ann"_s : name);
    }
    setGlobals(1, recipients ? payer : 0, language); // nothing pre-tagged
    auto window = openSelection(recipients, job::PayerLabels);
    QVERIFY(window);
    // Tags the second and fourth name and leaves untagged rows before, between and after them, so
    // a jump that only moves one row on would be noticed.
    for (const QString &name : {names[1], names[3]}) {
        highlight(*window, name);
        window->act(SelectionAction::TagOne);
    }
    highlight(*window, names[0]);
    window->act(SelectionAction::NextTag);
    QCOMPARE(highlighted(*window), names[1]);
    window->act(SelectionAction::NextTag);
    QCOMPARE(highlighted(*window), names[3]);
    QVERIFY(m_program->presenter->shown.isEmpty());
    // Davis is the last tagged row. The highlight stays where it is and one message appears; the
    // jump does not start again from the top.
    window->act(SelectionAction::NextTag);
    QCOMPARE(highlighted(*window), names[3]);
    QCOMPARE(m_program->presenter->shown.size(), 1);
    QCOMPARE(m_program->presenter->shown.front().title, QString());
    QCOMPARE(m_program->presenter->shown.front().text, noMore);
    QCOMPARE(m_program->presenter->shown.front().icon, MessageIcon::Warning);
    window->act(SelectionAction::PrevTag);
    QCOMPARE(highlighted(*window), names[1]);
    // The same at the other end: Brown is the first tagged row, so the highlight stays and a
    // second message is added.
    window->act(SelectionAction::PrevTag);
    QCOMPARE(highlighted(*window), names[1]);
    QCOMPARE(m_program->presenter->shown.size(), 2);
}

void TestSelectionWindows::allRowsActionsFollowTheList()
{
    const qint32 a = addPayer(u"Alpha"_s);
    const qint32 b = addPayer(u"Beta"_s);
    const qint32 c = addPayer(u"Gamma"_s);
    const qint32 old = addPayer(u"Old"_s, u"2007"_s);
    // The payer of 2007 is tagged at opening but not listed for filing, which lets the steps below
    // tell actions on the list from actions on the whole selection.
    setGlobals(1, old);
    auto window = shown(PayerSelectionWindow::open(job::Filing, true));
    QVERIFY(window);
    highlight(*window, u"Alpha"_s);
    window->act(SelectionAction::TagOne);

    // Flip All flips the listed rows only: the unlisted pre-tagged payer stays.
    window->act(SelectionAction::FlipAll);
    QVERIFY(!window->isTagged(a));
    QVERIFY(window->isTagged(b) && window->isTagged(c) && window->isTagged(old));

    // With only tagged rows shown, Tag All tags nothing new.
    window->act(SelectionAction::ShowTagged);
    QCOMPARE(listed(*window), (QStringList{u"Beta"_s, u"Gamma"_s}));
    highlight(*window, u"Beta"_s);
    // A row that loses its tag leaves the tagged-only list at once. Gamma is then the only row Tag
    // All can reach, and it is tagged already.
    window->act(SelectionAction::UntagOne);
    QCOMPARE(listed(*window), QStringList{u"Gamma"_s});
    window->act(SelectionAction::TagAll);
    QVERIFY(!window->isTagged(a) && !window->isTagged(b));
    QVERIFY(!taggedInFile(1, job::Filing, a) && !taggedInFile(1, job::Filing, b));

    // Untag All empties the job's selection of this operator only.
    setTagUser(2);
    {
        TagStore tags(*m_store);
        tags.tagRecord(job::Filing, a, QString::number(a));
    }
    // Back to the window's operator before the window acts again; otherwise Untag All would work
    // on the selection of operator 2.
    setTagUser(1);
    // Unlike Flip All, this is not bound to the listed rows: Old loses its tag as well, though it
    // was never in the list.
    window->act(SelectionAction::UntagAll);
    for (qint32 id : {a, b, c, old})
        QVERIFY(!window->isTagged(id) && !taggedInFile(1, job::Filing, id));
    QVERIFY(taggedInFile(2, job::Filing, a));
    QCOMPARE(listed(*window), QStringList{});
}

void TestSelectionWindows::showTaggedTitles_data()
{
    QTest::addColumn<bool>("recipients");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("taggedOnly");
    QTest::addColumn<QString>("all");
    // The opening title has " - " before "All Payers", the one after switching back has not, so
    // "opening" and "all" need a column each.
    QTest::newRow("payers") << false << Language::English << u"Select for Audit Report - T4 - All Payers"_s
                            << u"Select for Audit Report - T4 Tagged Payers Only"_s
                            << u"Select for Audit Report - T4 All Payers"_s;
    QTest::newRow("payers, French")
        << false << Language::French << u"Sélectionner pour Rapport Vérification - T4 - Tous Payeurs"_s
        << u"Sélectionner pour Rapport Vérification - T4 Payeurs Choisis Seulement"_s
        << u"Sélectionner pour Rapport Vérification - T4 Tous Payeurs"_s;
    QTest::newRow("recipients") << true << Language::English << u"Select for T4E Slips - All Employees"_s
                                << u"Select for T4E Slips Tagged Employees Only"_s
                                << u"Select for T4E Slips All Employees"_s;
    QTest::newRow("recipients, French")
        << true << Language::French << u"Sélectionner pour Feuillets T4 - Tous Employés"_s
        << u"Sélectionner pour Feuillets T4 Employés Choisis"_s
        << u"Sélectionner pour Feuillets T4 Tous Employés"_s;
}

void TestSelectionWindows::showTaggedTitles()
{
    QFETCH(bool, recipients);
    QFETCH(Language, language);
    QFETCH(QString, opening);
    QFETCH(QString, taggedOnly);
    QFETCH(QString, all);
    // Both payers need a slip count above 0, as the audit would not list them otherwise.
    const qint32 payer = addPayer(u"Payer"_s, u"2008"_s, 2);
    addPayer(u"Other"_s, u"2008"_s, 1);
    addSlip(payer, u"Adams"_s, true);
    addSlip(payer, u"Brown"_s, true);
    setGlobals(1, payer, language);
    auto window = openSelection(recipients, job::AuditReport);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), opening);
    // The payer window opens with the current payer tagged, the recipient window with nothing
    // tagged. One tag here puts both at one tagged row of two.
    if (recipients)
        window->act(SelectionAction::TagOne);
    QCOMPARE(listed(*window).size(), 2);
    QPushButton *button = window->actionButton(SelectionAction::ShowTagged);
    const QString showTagged = button->text();
    button->click();
    QCOMPARE(window->windowTitle(), taggedOnly);
    // The button names what the next click does, so its text changes with the list and returns to
    // the first text below.
    QCOMPARE(button->text(), language == Language::French ? u"&Montrer Tout"_s : u"Sho&w All"_s);
    QCOMPARE(listed(*window).size(), 1);
    button->click();
    QCOMPARE(window->windowTitle(), all);
    QCOMPARE(button->text(), showTagged);
    QCOMPARE(listed(*window).size(), 2);
}

void TestSelectionWindows::continueWithNothingAsks()
{
    addPayer(u"Alpha"_s);
    auto window = shown(PayerSelectionWindow::open(job::PayerLabels, false));
    QVERIFY(window);
    // Sets the presenter's next answer in advance, as the question is asked and answered within
    // act().
    m_program->presenter->answers = {MessageButton::No};
    window->act(SelectionAction::Continue);
    QCOMPARE(m_program->presenter->shown.size(), 1);
    // A copy, since the second Continue below asks again and adds to the presenter's list.
    const MessageRequest question = m_program->presenter->shown.front();
    QCOMPARE(question.title, u"No Records Selected"_s);
    QCOMPARE(question.text, u"There are no records selected.|Do you want to cancel this operation?"_s);
    QCOMPARE(question.icon, MessageIcon::Question);
    QCOMPARE(question.buttons, (QList<MessageButton>{MessageButton::Yes, MessageButton::No}));
    QCOMPARE(question.defaultButton, MessageButton::No);
    // Answering No returns to the selection with the window still open.
    QVERIFY(window->isVisible());

    m_program->presenter->answers = {MessageButton::Yes};
    window->act(SelectionAction::Continue);
    QVERIFY(!window->isVisible());
    // Answering Yes cancels the operation: the window closes and the job gets 0.
    QCOMPARE(window->result(), 0);
}

void TestSelectionWindows::slipsByPayerCountPrintableRecipients()
{
    const qint32 payer = addPayer(u"Payer"_s, u"2008"_s, 3);
    addSlip(payer, u"Young"_s, true);
    addSlip(payer, u"Moore"_s, false);
    addSlip(payer, u"Adams"_s, true);
    setGlobals(1, payer);
    auto window = shown(PayerSelectionWindow::open(job::Slips, true));
    QVERIFY(window);
    window->act(SelectionAction::Continue);
    // One payer is tagged, but the result counts its recipients with something to print: 2 of 3,
    // since Moore's slip has no print flag.
    QCOMPARE(window->result(), 2);
    QStringList rows;
    forEachPrintRow(*m_store, 1, job::Slips, [&rows](const Record &row, const Record &, const Record &) {
        rows << row.clippedText(one::NAME);
        return true;
    });
    QCOMPARE(rows, (QStringList{u"Adams, Ann"_s, u"Young, Ann"_s}));
}

void TestSelectionWindows::recipientSelection()
{
    const qint32 payer = addPayer(u"Payer"_s, u"2008"_s, 3);
    const qint32 other = addPayer(u"Other"_s, u"2008"_s, 1);
    addSlip(payer, u"Young"_s, true);
    addSlip(payer, u"Moore"_s, false);
    addSlip(payer, u"Adams"_s, true);
    // A printable slip of another payer, which must not appear in a selection for the current one.
    addSlip(other, u"Stranger"_s, true);
    setGlobals(1, payer);

    // Slips list only the slips to print; labels every recipient of the payer.
    auto slips = shown(RecipientSelectionWindow::open(job::Slips));
    QVERIFY(slips);
    QCOMPARE(listed(*slips), (QStringList{u"Adams, Ann"_s, u"Young, Ann"_s}));
    QCOMPARE(helpTopicOf(slips.get()), u"BrowseRecipients.htm"_s);
    // Nothing has been highlighted by the test yet: the first row is current at opening and the
    // panel already shows its record.
    QCOMPARE(slips->factsPanel()->addressBlock()->text().section(u'\n', 0, 0), u"Adams, Ann"_s);
    // The fixture stores 12345 cents in this box for a printed slip.
    QCOMPARE(slips->factsPanel()->boxValue(emp::T4E_15_REGULARBENEFITS)->text(), u"123.45"_s);
    slips->act(SelectionAction::TagAll);
    slips->act(SelectionAction::Continue);
    QCOMPARE(slips->result(), 2);

    auto labels = shown(RecipientSelectionWindow::open(job::RecipientLabels));
    QVERIFY(labels);
    QCOMPARE(listed(*labels), (QStringList{u"Adams, Ann"_s, u"Moore, Ann"_s, u"Young, Ann"_s}));
    highlight(*labels, u"Moore, Ann"_s);
    labels->act(SelectionAction::FlipOne);
    labels->act(SelectionAction::Continue);
    // The slip selection confirmed just before had two picks. They belong to another job, so only
    // the one made in this window counts.
    QCOMPARE(labels->result(), 1);
    QStringList rows;
    forEachPrintRow(*m_store, 1, job::RecipientLabels,
                    [&rows](const Record &row, const Record &, const Record &) {
                        rows << row.clippedText(one::NAME);
                        return true;
                    });
    QCOMPARE(rows, QStringList{u"Moore, Ann"_s});
    // A recipient's tag holds no value.
    TagStore tags(*m_store);
    const Record *moore = nullptr;
    // The slip numbers were not kept when the slips were added, so Moore's record is found by name
    // among those the window has loaded.
    for (const Record &slip : labels->pager().records())
        moore = slip.clippedText(emp::NAME_01) == u"Moore, Ann" ? &slip : moore;
    QVERIFY(moore);
    // Same key as for payer tags: operator, job, record number. The record is a slip here, not a
    // payer.
    const auto row = tags.file()->fetch(*tags.file()->layout().key(u"PtrKey"),
                                        {qint64(1), qint64(job::RecipientLabels), qint64(taggedId(*moore))});
    QVERIFY(row);
    QCOMPARE(row->clippedText(tf::VAL), QString());
}

void TestSelectionWindows::captionsInFrench()
{
    const qint32 payer = addPayer(u"Payer"_s);
    addSlip(payer, u"Adams"_s, true);
    setGlobals(1, payer, Language::French);
    auto window = shown(RecipientSelectionWindow::open(job::RecipientLabels));
    QVERIFY(window);
    QCOMPARE(window->factsPanel()->title(), u"Les données"_s);
    QCOMPARE(window->tabBar()->tabText(0), u"&Nom"_s);
    QCOMPARE(window->tabBar()->tabText(1), u"Code de t&ri"_s);
    QCOMPARE(window->model().headerData(1, Qt::Horizontal).toString(), u"Nom"_s);
    QCOMPARE(window->model().headerData(2, Qt::Horizontal).toString(), u"Code de Tri"_s);
    // Box 36 carries its own number (the slip has no box 35).
    const auto *quebec = window->findChild<QLabel *>(u"boxLabel%1"_s.arg(int(emp::T4E_36_QUEPARENTAL)));
    QVERIFY(quebec);
    QCOMPARE(quebec->text(), u"36 Québec"_s);

    auto payers = shown(PayerSelectionWindow::open(job::PayerLabels, false));
    QVERIFY(payers);
    QCOMPARE(payers->tabBar()->tabText(0), u"&Nom"_s);
    QCOMPARE(payers->tabBar()->tabText(1), u"Code de t&ri"_s);
    QCOMPARE(payers->model().headerData(1, Qt::Horizontal).toString(), u"Nom de Sommaire"_s);
    QCOMPARE(payers->model().headerData(2, Qt::Horizontal).toString(), u"Code de Tri"_s);
    QStringList groups;
    for (const QGroupBox *group : payers->findChildren<QGroupBox *>())
        groups << group->title();
    // Compares the whole list, so a further group box or another order of the two would fail the
    // test.
    QCOMPARE(groups, (QStringList{u"Nombre"_s, u"Notes"_s}));
    QStringList captions;
    for (const QLabel *label : payers->findChildren<QLabel *>()) {
        // Only labels without an object name are taken as captions; those with a name are left
        // out.
        if (label->objectName().isEmpty())
            captions << label->text();
    }
    QVERIFY2(captions.contains(u"Dossiers"_s) && captions.contains(u"T4"_s), qPrintable(captions.join(u'|')));
}

void TestSelectionWindows::besideTheListTheHighlightedRecord()
{
    constexpr qint64 kFrance = 174; // the shipped lookup row of "FRA"
    RecordFile *payers = m_store->open(FileLabel::Payer);
    Record payer(payers->layout());
    // Built by hand because addSelectablePayer() sets neither an address nor notes.
    applyStartingValues(payer, u"2008"_s);
    payer.setText(pyr::SLIPNAME_01, u"Société X"_s);
    payer.setText(pyr::SLIPADDR_01, u"1 rue de Rivoli"_s);
    payer.setText(pyr::SLIPCITY, u"Paris"_s);
    payer.setText(pyr::SLIPPROV, u"ZZ"_s);
    payer.setNumber(pyr::PDL_SLIPCOUNTRY, kFrance);
    payer.setNumber(pyr::NUMBERONFILE, 4);
    payer.setNumber(pyr::NUMBERSLIPST4E, 3);
    payer.setText(pyr::MEMO, u"Call before filing"_s);
    QVERIFY(payers->insert(payer));
    m_store->close(FileLabel::Payer);
    const qint32 id = qint32(payer.number(pyr::AUTOINC));
    const qint32 slip = addSlip(id, u"Adams"_s, true);
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    Record abroad = *recipients->fetchNumber(slip);
    // update() takes the record as it was read and as it should become, so the first copy has to
    // stay unchanged.
    Record moved = abroad;
    moved.setText(emp::ADDR_01, u"2 quai Voltaire"_s);
    moved.setText(emp::CITY, u"Lyon"_s);
    moved.setText(emp::PROV, u"ZZ"_s);
    moved.setNumber(emp::PDL_COUNTRY, kFrance);
    QCOMPARE(recipients->update(abroad, moved).outcome, UpdateOutcome::Written);
    m_store->close(FileLabel::Employee);
    setGlobals(1, id);

    auto payerWindow = shown(PayerSelectionWindow::open(job::PayerLabels, true));
    QVERIFY(payerWindow);
    // The block always has five lines. Four are filled here, so the text ends with a line break
    // and an empty fifth line. The country's name comes from the lookup row, as the record holds
    // only its number.
    QCOMPARE(payerWindow->payerPanel()->addressBlock()->text(),
             u"Société X\n1 rue de Rivoli\nParis\nFrance\n"_s);
    QCOMPARE(payerWindow->payerPanel()->onFileCount()->text(), u"4"_s);
    QCOMPARE(payerWindow->payerPanel()->slipCount()->text(), u"3"_s);
    QCOMPARE(payerWindow->payerPanel()->notes()->text(), u"Call before filing"_s);

    auto slipWindow = shown(RecipientSelectionWindow::open(job::RecipientLabels));
    QVERIFY(slipWindow);
    QCOMPARE(slipWindow->factsPanel()->addressBlock()->text(),
             u"Adams, Ann\n2 quai Voltaire\nLyon\nFrance\n"_s);
    QCOMPARE(slipWindow->factsPanel()->boxValue(emp::T4E_15_REGULARBENEFITS)->text(), u"123.45"_s);
    // A box without an amount shows "0.00" and does not stay blank.
    QCOMPARE(slipWindow->factsPanel()->boxValue(emp::T4E_22_INCOMETAX)->text(), u"0.00"_s);
    QVERIFY(m_program->presenter->shown.isEmpty());
}

void TestSelectionWindows::operatorsDoNotSeeEachOthersPicks()
{
    const qint32 a = addPayer(u"Alpha"_s);
    setGlobals(1, a);
    auto first = shown(PayerSelectionWindow::open(job::Reconciliation, true));
    QVERIFY(first && first->isTagged(a));
    // The operator changes while the first window is still open. With no current payer, asking for
    // the pre-tag leaves the new selection empty.
    setGlobals(2, 0);
    auto second = shown(PayerSelectionWindow::open(job::Reconciliation, true));
    QVERIFY(second);
    QVERIFY(!second->isTagged(a));
    second->act(SelectionAction::ShowTagged);
    QCOMPARE(listed(*second), QStringList{});
    // Opening the second window cleared the selection of operator 2 only.
    QVERIFY(taggedInFile(1, job::Reconciliation, a));
}

void TestSelectionWindows::cancelAndEscapeChooseNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

void TestSelectionWindows::cancelAndEscapeChooseNothing()
{
    QFETCH(bool, escape);
    const qint32 payer = addPayer(u"Payer"_s);
    setGlobals(1, payer);
    auto window = shown(PayerSelectionWindow::open(job::PayerLabels, true));
    QVERIFY(window && window->isTagged(payer));
    // Both ways out must end alike: window closed, result 0 and no question, even though a payer
    // is tagged.
    if (escape)
        QVERIFY(test::pressEscape(window.get()));
    else
        window->button(BrowseButton::Close)->click();
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), 0);
    // The picks stay in the file until the next opening; no job reads them.
    QVERIFY(taggedInFile(1, job::PayerLabels, payer));
    QVERIFY(m_program->presenter->shown.isEmpty());
}

void TestSelectionWindows::aJobWaitsForTheSelection_data()
{
    QTest::addColumn<bool>("inFrame");
    QTest::newRow("a window of its own") << false;
    QTest::newRow("a child of the frame") << true;
}

void TestSelectionWindows::aJobWaitsForTheSelection()
{
    QFETCH(bool, inFrame);
    const qint32 payer = addPayer(u"Payer"_s);
    setGlobals(1, payer);
    // Without a main frame the selection opens as a window of its own, with one as a child of its
    // workspace. The job has to wait in both cases.
    std::unique_ptr<MainFrame> frame = inFrame ? std::make_unique<MainFrame>() : nullptr;
    if (frame)
        frame->show();
    bool pressed = false;
    // Started before the job, because the next call does not return until the selection has ended
    // and nothing after it could press the button.
    pressContinueWhenShown(&pressed, 50);
    // The result is the count of the confirmed selection: the current payer, tagged at opening.
    QCOMPARE(runTagPayers(job::Reconciliation, true), 1);
    QVERIFY(pressed);
    // The selection must also be gone from the frame once the job has its answer, with no empty
    // child window left.
    if (frame)
        QCOMPARE(frame->mdiArea()->subWindowList().size(), 0);
}

T4E_TEST_MAIN(TestSelectionWindows)
#include "tst_selectionwindows.moc"
