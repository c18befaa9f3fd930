/*
 * Drives a BrowseWindow as a user would, through keys, mouse, wheel, tabs, buttons and toolbar
 * commands, and checks it against its pager. payerSetup() describes the window, and openWindow()
 * builds, sizes, starts and shows it. Where a test needs a form, the setup's callback notes the
 * request in m_calls, runs m_formAction and reports back at once. init() gives each run a fresh
 * store and settings folder, so no records or saved positions pass between runs.
 */
#include "browsefixture.h"
#include "core/base/picture.h"
#include "core/forms/browsepager.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "support/testmain.h"
#include "widgets/services/browsemodel.h"
#include "widgets/services/browsewindow.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using namespace t4e;

// These let the test tables hold the types as column values.
Q_DECLARE_METATYPE(t4e::ToolbarCommand)
Q_DECLARE_METATYPE(t4e::BrowseButton)
Q_DECLARE_METATYPE(t4e::Language)

namespace {

// A form that stands in for the caller's: records what it was asked and
// does what the test scripted.
struct FormCall
{
    FormRequest request;
    // Empty when the window passed no record; otherwise a copy, which stays valid after the list
    // has moved on.
    std::optional<Record> highlighted;
};

QString nameOf(const Record *record)
{
    // A null pointer gives an empty text, so a missing record fails a comparison with a readable
    // message and does not crash the test.
    return record ? record->clippedText(pyr::SLIPNAME_01) : QString();
}

QString payerName(int i)
{
    return u"Payer %1"_s.arg(i, 2, 10, QChar(u'0'));
}

} // namespace

class TestBrowseWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modelPassesTheTester();
    void textsFollowTheLanguage_data();
    void textsFollowTheLanguage();
    void keysPageThroughTheFile_data();
    void keysPageThroughTheFile();
    void rowCountFollowsTheHeight();
    void locatorTypeAhead_data();
    void locatorTypeAhead();
    void tabsChangeOrderAndColumns();
    void opensOnTheGivenRecordWithItsPanel();
    void buttonsCallTheFormAndShowItsRecord_data();
    void buttonsCallTheFormAndShowItsRecord();
    void defaultActionIsWhatTheCallerChose_data();
    void defaultActionIsWhatTheCallerChose();
    void selectAndCloseEndTheWindow();
    void toolbarCommandsReachTheWindow_data();
    void toolbarCommandsReachTheWindow();
    void sizeAndPositionAreKept();
    void largeFileOpensAndPagesWithoutReadingItAll();

private:
    BrowseSetup payerSetup(Language language = Language::English);
    std::unique_ptr<BrowseWindow> openWindow(Language language = Language::English);
    void addPayers(int count);

    // The windows point to a file of this store. They are locals of the tests, so they are
    // destroyed before cleanup() drops it.
    std::unique_ptr<test::BrowseStore> m_store;
    std::unique_ptr<QTemporaryDir> m_settings;
    // Gets one entry for each call of the form, in order, so its size shows whether a click
    // reached the form, and how often.
    QList<FormCall> m_calls;
    // Looked up at each call, so a test can replace it after the window has been opened.
    std::function<FormResult(FormRequest, const std::optional<Record> &)> m_formAction;
};

void TestBrowseWindow::init()
{
    m_store = std::make_unique<test::BrowseStore>();
    m_settings = std::make_unique<QTemporaryDir>();
    const QString folder = m_settings->path() + u'/';
    // Must happen before a window is created, so that positions are read from and written to the
    // temporary folder.
    SharedGlobals::instance().update([&](Globals &g) { g.settingsDir = folder; });
    m_calls.clear();
    // The default form ends with an empty result, which the tests use as a cancelled form.
    m_formAction = [](FormRequest, const std::optional<Record> &) { return FormResult{}; };
}

void TestBrowseWindow::cleanup()
{
    m_store.reset();
    m_settings.reset();
}

// With 30 payers, "Payer 29" is entered first and gets ID000, while "Payer 00" comes last with
// ID029. Identifier order is thus the reverse of name order, and payer i has the number count - i.
void TestBrowseWindow::addPayers(int count)
{
    // Entered in reverse, so that the name order is not the entry order.
    for (int i = count - 1; i >= 0; --i)
        m_store->addPayer(payerName(i), u"ID%1"_s.arg(count - 1 - i, 3, 10, QChar(u'0')));
}

BrowseSetup TestBrowseWindow::payerSetup(Language language)
{
    RecordFile &file = m_store->payers();
    BrowseSetup setup;
    setup.procedure = u"BrowsePayers"_s;
    setup.title = {u"Browse the Payers"_s, u"Parcourir les Payeurs"_s};
    setup.language = language;
    setup.file = &file;
    setup.columns = {
        BrowseColumn::field({u"Payer name"_s, u"Nom du payeur"_s}, pyr::SLIPNAME_01, u"@s35", 35),
        BrowseColumn::field({u"Identifier"_s, u"Code de tri"_s}, pyr::USER_ID, u"@s8"),
    };
    // Each tab pairs a key with the order in which its columns appear. The second one puts the
    // identifier, column 1, in front.
    setup.tabs = {
        {{u"&Name"_s, u"&Nom"_s}, file.layout().key(u"KeySumName"), {0, 1}},
        {{u"Identifie&r"_s, u"Code de &tri"_s}, file.layout().key(u"KeyUser"), {1, 0}},
    };
    setup.buttons = {.insert = {u"&Insert"_s, u"&Insérer"_s},
                     .change = {u"&Change"_s, u"&Changer"_s},
                     .remove = {u"&Delete"_s, u"Suppri&mer"_s},
                     .select = {u"&Select"_s, u"&Sélectionner"_s},
                     .close = {u"Close"_s, u"&Fermer"_s}};
    // Notes the call before running the scripted action, so the record kept is the one highlighted
    // when the form was called, even if the action changes or deletes it.
    setup.form = [this](FormRequest request, const std::optional<Record> &highlighted, FormDone done) {
        m_calls.append({request, highlighted});
        // done() runs inside the window's own call, so a test can check the list right after the
        // click.
        done(m_formAction(request, highlighted)); // a form that ends at once
    };
    return setup;
}

std::unique_ptr<BrowseWindow> TestBrowseWindow::openWindow(Language language)
{
    auto window = std::make_unique<BrowseWindow>(payerSetup(language));
    window->resize(500, 300);
    // Started after the resize and before it is shown, which the other tests that build a window
    // by hand do as well.
    window->start();
    window->show();
    // A window that is not exposed only gives a warning here; the test goes on.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window;
}

// The tester listens to the model's signals and reports any breach of the model rules as a test
// failure. Each move below replaces, reorders or resizes the page while it watches.
void TestBrowseWindow::modelPassesTheTester()
{
    addPayers(30);
    auto window = openWindow();
    QAbstractItemModelTester tester(&window->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    BrowsePager &pager = window->pager();
    // There are more payers than rows, so the model must have exactly one page of them.
    QCOMPARE(window->model().rowCount(), pager.pageSize());
    pager.nextPage();
    pager.last();
    pager.priorRecord();
    pager.locate(u"payer 1"_s);
    window->tabBar()->setCurrentIndex(1);
    pager.nextRecord();
    window->resize(500, 220);
    // Lets the pending resize events run, so the new height can reach the pager before the next
    // read.
    QTest::qWait(0);
    pager.refresh();
    QCOMPARE(window->model().rowCount(), pager.pageSize());

    // Every cell is the column's text of the record on that row.
    const int row = window->model().rowCount() - 1;
    // The checks below use the last row, and this ensures that it is not also the first.
    QVERIFY(row > 0);
    // The second tab is current, so the name is in column 1. The cell is padded to the 35
    // characters of its picture, and the expected text is built with the same picture.
    QCOMPARE(window->model().index(row, 1).data().toString(),
             formatPicture(u"@s35", pager.records().at(row).clippedText(pyr::SLIPNAME_01)));
    QCOMPARE(window->model().index(row, 0).data().toString(), pager.records().at(row).text(pyr::USER_ID));
    QCOMPARE(window->model().index(row, 0).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignLeft | Qt::AlignVCenter));
}

void TestBrowseWindow::textsFollowTheLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("texts"); // title, headings, tabs, buttons
    QTest::newRow("English") << Language::English << QStringList{u"Browse the Payers"_s, u"Payer name"_s,
                                                                 u"Identifier"_s,        u"&Name"_s,
                                                                 u"Identifie&r"_s,       u"&Insert"_s,
                                                                 u"&Change"_s,           u"&Delete"_s,
                                                                 u"&Select"_s,           u"Close"_s};
    QTest::newRow("French")
        << Language::French
        << QStringList{u"Parcourir les Payeurs"_s, u"Nom du payeur"_s, u"Code de tri"_s, u"&Nom"_s,
                       u"Code de &tri"_s,          u"&Insérer"_s,      u"&Changer"_s,    u"Suppri&mer"_s,
                       u"&Sélectionner"_s,         u"&Fermer"_s};
}

void TestBrowseWindow::textsFollowTheLanguage()
{
    QFETCH(Language, language);
    QFETCH(QStringList, texts);
    auto window = openWindow(language);
    // Collected in the order of the table's list: title, two headings, two tabs, five buttons. The
    // ampersands that mark the shortcut letters are part of the texts and are compared too.
    QStringList shown{window->windowTitle(), window->model().headerData(0, Qt::Horizontal).toString(),
                      window->model().headerData(1, Qt::Horizontal).toString(), window->tabBar()->tabText(0),
                      window->tabBar()->tabText(1)};
    for (BrowseButton which : {BrowseButton::Insert, BrowseButton::Change, BrowseButton::Delete,
                               BrowseButton::Select, BrowseButton::Close})
        shown << window->button(which)->text();
    QCOMPARE(shown, texts);
}

void TestBrowseWindow::keysPageThroughTheFile_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("inLocator");
    // The current record expected, by its number in name order: pages * rows + records.
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("records");

    // The number of rows depends on the height of the window and the font, so the table gives
    // pages and records separately and the test multiplies by the real page size.
    QTest::newRow("down") << u"Down Down"_s << false << 0 << 2;
    QTest::newRow("up from the first stays") << u"Up"_s << false << 0 << 0;
    QTest::newRow("page down") << u"PgDn"_s << false << 1 << 0;
    QTest::newRow("page down, page up") << u"PgDn PgDn PgUp"_s << false << 1 << 0;
    // Page down lands on the top row. Up moves the page back by one, and the two steps down end
    // one record below the start of the second page.
    QTest::newRow("down past the page") << u"PgDn Up Down Down"_s << false << 1 << 1;
    QTest::newRow("end") << u"End"_s << false << 0 << 59;
    QTest::newRow("end, up") << u"End Up"_s << false << 0 << 58;
    QTest::newRow("home") << u"End Home"_s << false << 0 << 0;
    QTest::newRow("wheel") << u"WheelDown WheelDown"_s << false << 0 << 2;
    // Page down makes the top row current, so one notch up has to shift the page and ends on the
    // record just before it.
    QTest::newRow("wheel before the page") << u"PgDn WheelUp"_s << false << 1 << -1;
    QTest::newRow("arrows in the locator") << u"Down Down Down"_s << true << 0 << 3;
    QTest::newRow("page down in the locator") << u"PgDn"_s << true << 1 << 0;
    // Home without Ctrl belongs to the text field, so the record reached by Down stays current.
    QTest::newRow("home in the locator stays in the text") << u"Down Home"_s << true << 0 << 1;
    QTest::newRow("ctrl+end in the locator") << u"Ctrl+End"_s << true << 0 << 59;
}

void TestBrowseWindow::keysPageThroughTheFile()
{
    QFETCH(QString, keys);
    QFETCH(bool, inLocator);
    QFETCH(int, pages);
    QFETCH(int, records);

    addPayers(60);
    auto window = openWindow();
    // The same keys go either to the list or to the locator, since the user can page through the
    // list while typing.
    QWidget *target = inLocator ? static_cast<QWidget *>(window->locator()) : window->list();
    const int rows = window->pager().pageSize();
    // Under 20 rows, even the third page fits into the 60 payers, so two page downs are not cut
    // short at the end and pages * rows holds.
    QVERIFY(rows > 2 && rows < 20);
    const QHash<QString, Qt::Key> named = {{u"Up"_s, Qt::Key_Up},       {u"Down"_s, Qt::Key_Down},
                                           {u"PgUp"_s, Qt::Key_PageUp}, {u"PgDn"_s, Qt::Key_PageDown},
                                           {u"Home"_s, Qt::Key_Home},   {u"End"_s, Qt::Key_End}};
    for (const QString &key : keys.split(u' ')) {
        // Wheel events go to the viewport, the part of a scrolling view that receives the mouse.
        // One notch is 120 units, positive for up, and must move by one record.
        if (key.startsWith(u"Wheel")) {
            QWidget *viewport = window->list()->viewport();
            const QPointF at = viewport->rect().center();
            QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, {0, key == u"WheelUp" ? 120 : -120},
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
            continue;
        }
        const bool ctrl = key.startsWith(u"Ctrl+");
        // mid(5) cuts off "Ctrl+", so "Ctrl+End" is looked up as "End" and sent with the modifier.
        QTest::keyClick(target, named.value(ctrl ? key.mid(5) : key),
                        ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
    // 59 is the last of the 60 payers, counted from zero.
    const int expected = std::min(pages * rows + records, 59);
    QCOMPARE(nameOf(window->pager().currentRecord()), payerName(expected));
    // The view highlights the same row.
    QCOMPARE(window->list()->currentIndex().row(), window->pager().current());
    QVERIFY(window->list()->selectionModel()->isRowSelected(window->pager().current(), {}));
}

void TestBrowseWindow::rowCountFollowsTheHeight()
{
    addPayers(80);
    auto window = openWindow();
    const int rowHeight = window->list()->verticalHeader()->defaultSectionSize();
    // The heights go up and down in turn, so the page has to both grow and shrink. Even the
    // tallest window holds fewer than the 80 payers.
    for (int height : {200, 600, 120, 400}) {
        window->resize(500, height);
        QTest::qWait(0);
        const int viewport = window->list()->viewport()->height();
        const int rows = window->model().rowCount();
        QCOMPARE(rows, window->pager().pageSize());
        // The rows must fit completely, with no room for one more. For rows of 30 in a viewport of
        // 205, that is 6: 180 fits and 210 does not.
        QVERIFY2(rows * rowHeight <= viewport && viewport < (rows + 1) * rowHeight,
                 qPrintable(u"%1 rows of %2 in %3"_s.arg(rows).arg(rowHeight).arg(viewport)));
    }
}

void TestBrowseWindow::locatorTypeAhead_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("onTheList"); // typed while the list has the focus
    QTest::addColumn<QStringList>("afterEachKey");

    QTest::newRow("lower case") << u"ch"_s << false << QStringList{u"Charlie"_s, u"Charlie"_s};
    QTest::newRow("capitals") << u"BR"_s << false << QStringList{u"bravo"_s, u"bravo"_s};
    // "c" finds Charlie. No name starts with "cz", so the second key moves on to the next name in
    // order, Delta.
    QTest::newRow("each key repositions") << u"cz"_s << false << QStringList{u"Charlie"_s, u"Delta"_s};
    QTest::newRow("typed on the list") << u"Ec"_s << true << QStringList{u"echo"_s, u"echo"_s};
}

void TestBrowseWindow::locatorTypeAhead()
{
    QFETCH(QString, typed);
    QFETCH(bool, onTheList);
    QFETCH(QStringList, afterEachKey);

    for (const QString &name : {u"echo"_s, u"Delta"_s, u"Charlie"_s, u"bravo"_s, u"Alpha"_s})
        m_store->addPayer(name);
    auto window = openWindow();
    QWidget *target = onTheList ? static_cast<QWidget *>(window->list()) : window->locator();
    QStringList seen;
    for (QChar c : typed) {
        // The current record is noted after each key, which shows that the list moves while the
        // text is being typed and not only at its end.
        QTest::keyClick(target, c.toLatin1());
        seen << nameOf(window->pager().currentRecord());
    }
    QCOMPARE(seen, afterEachKey);
    // Keys typed on the list must end up in the locator as well, in their original case.
    QCOMPARE(window->locator()->text(), typed);
}

void TestBrowseWindow::tabsChangeOrderAndColumns()
{
    addPayers(20);
    auto window = openWindow();
    window->pager().locate(u"Payer 15"_s);
    QCOMPARE(window->model().headerData(0, Qt::Horizontal).toString(), u"Payer name"_s);

    // Changing the tab sets the pager's key and the column order together, while the highlighted
    // payer stays.
    window->tabBar()->setCurrentIndex(1);
    // The columns of the identifier order, the same payer still highlighted.
    QCOMPARE(window->model().headerData(0, Qt::Horizontal).toString(), u"Identifier"_s);
    QCOMPARE(nameOf(window->pager().currentRecord()), u"Payer 15"_s);
    QCOMPARE(window->list()->currentIndex().row(), window->pager().current());
    QCOMPARE(window->pager().key().name, u"KeyUser");
    // "Payer 15" has ID004 here and "Payer 14" has ID005, so one step down goes back one name.
    window->pager().nextRecord();
    QCOMPARE(nameOf(window->pager().currentRecord()), u"Payer 14"_s);

    // The locator now searches the identifier.
    QCOMPARE(window->locator()->maxLength(), 8);
    // ID010 is the first of the identifiers that begin with the typed text.
    QTest::keyClicks(window->locator(), u"ID01"_s);
    QCOMPARE(window->pager().currentRecord()->clippedText(pyr::USER_ID), u"ID010"_s);
}

void TestBrowseWindow::opensOnTheGivenRecordWithItsPanel()
{
    addPayers(30);
    // The name is followed by the number in this key. Payers are entered in reverse, so "Payer 17"
    // of 30 has number 13.
    const Record wanted = *m_store->payers().fetch(*m_store->payers().layout().key(u"KeySumName"),
                                                   {payerName(17), qint64(30 - 17)});
    BrowseWindow window(payerSetup());
    // Created without a parent. The window takes it into its own widget tree, checked below, and
    // Qt then deletes it together with the window.
    auto *panel = new QLabel;
    window.addSidePanel(panel);
    // Connected before start(), so that the first highlight already fills the panel. The label is
    // the connection's context, which ends the connection when the label goes.
    connect(&window, &BrowseWindow::highlightChanged, panel,
            [&] { panel->setText(nameOf(window.pager().currentRecord())); });
    window.resize(500, 300);
    window.start(wanted);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(nameOf(window.pager().currentRecord()), payerName(17));
    QCOMPARE(window.list()->currentIndex().row(), window.pager().current());
    QVERIFY(window.isAncestorOf(panel));
    QCOMPARE(panel->text(), payerName(17));
    QTest::keyClick(window.list(), Qt::Key_Down);
    QCOMPARE(panel->text(), payerName(18));
    // Row 0 is whatever record is at the top of the page, so the expected text is read from the
    // pager.
    QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, {},
                      window.list()->visualRect(window.model().index(0, 0)).center());
    QCOMPARE(panel->text(), nameOf(&window.pager().records().first()));
}

void TestBrowseWindow::buttonsCallTheFormAndShowItsRecord_data()
{
    QTest::addColumn<BrowseButton>("button");
    QTest::addColumn<QString>("script"); // what the form does
    QTest::addColumn<int>("request");
    QTest::addColumn<bool>("passesHighlighted");
    QTest::addColumn<QString>("current");

    // "Payer 00" to "Payer 09" on file, "Payer 04" highlighted.
    QTest::newRow("insert") << BrowseButton::Insert << u"insert Payer 07b"_s << int(FormRequest::Insert)
                            << true << u"Payer 07b"_s;
    QTest::newRow("insert cancelled")
        << BrowseButton::Insert << u"cancel"_s << int(FormRequest::Insert) << true << u"Payer 04"_s;
    QTest::newRow("change") << BrowseButton::Change << u"change Payer 08b"_s << int(FormRequest::Change)
                            << true << u"Payer 08b"_s;
    QTest::newRow("change cancelled")
        << BrowseButton::Change << u"cancel"_s << int(FormRequest::Change) << true << u"Payer 04"_s;
    // The deleted payer leaves its place to the next one, "Payer 05".
    QTest::newRow("delete confirmed")
        << BrowseButton::Delete << u"delete yes"_s << int(FormRequest::Delete) << true << u"Payer 05"_s;
    // A refused delete returns false with the same record, and the highlight stays where it was.
    QTest::newRow("delete refused") << BrowseButton::Delete << u"delete no"_s << int(FormRequest::Delete)
                                    << true << u"Payer 04"_s;
}

void TestBrowseWindow::buttonsCallTheFormAndShowItsRecord()
{
    QFETCH(BrowseButton, button);
    QFETCH(QString, script);
    QFETCH(int, request);
    QFETCH(bool, passesHighlighted);
    QFETCH(QString, current);

    addPayers(10);
    auto window = openWindow();
    window->pager().locate(u"Payer 04"_s);

    const QString action = script.section(u' ', 0, 0);
    // Takes everything after the first blank, so the argument keeps its own blank: "insert Payer
    // 07b" gives "Payer 07b".
    const QString argument = script.section(u' ', 1);
    RecordFile &file = m_store->payers();
    // Holds references to locals of this test, which is fine only because it is called within the
    // test and init() replaces it before the next one.
    m_formAction = [&](FormRequest, const std::optional<Record> &highlighted) -> FormResult {
        if (action == u"insert")
            return {true, m_store->addPayer(argument)};
        if (action == u"change") {
            Record changed = *highlighted;
            changed.setText(pyr::SLIPNAME_01, argument);
            // The form succeeds only if the record was written. It hands back the changed copy,
            // which tells the window where the record now belongs.
            return {file.update(*highlighted, changed).outcome == UpdateOutcome::Written, changed};
        }
        if (action == u"delete") {
            // The answer is queued first, because deleteRecord() asks its question before it
            // returns.
            m_store->presenter.answers.push_back(argument == u"yes" ? MessageButton::Yes : MessageButton::No);
            // Returns the record even after it has been deleted, as its key marks the place where
            // the list should continue.
            return {m_store->store.deleteRecord(*highlighted, true), *highlighted};
        }
        return {};
    };

    QTest::mouseClick(window->button(button), Qt::LeftButton);
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(int(m_calls.first().request), request);
    QCOMPARE(m_calls.first().highlighted.has_value(), passesHighlighted);
    // The form must get the record highlighted before the click; insert passes it too.
    QCOMPARE(nameOf(m_calls.first().highlighted ? &*m_calls.first().highlighted : nullptr), u"Payer 04"_s);
    if (action == u"delete") {
        QCOMPARE(m_store->presenter.shown.size(), 1);
        QCOMPARE(m_store->presenter.shown.first().number, MessageId::ConfirmDelete);
    }
    // Afterwards the list shows the form's record, highlighted.
    QCOMPARE(nameOf(window->pager().currentRecord()), current);
    // Reads the cell the view has as current, so the view is checked as well as the pager. The
    // text is padded by its picture, hence the trimming.
    QCOMPARE(window->list()->currentIndex().data().toString().trimmed(), current);
    // An insert leaves eleven payers and a confirmed delete nine. A list shorter than the page has
    // one row for each record and no empty rows.
    QCOMPARE(window->model().rowCount(), std::min(window->pager().pageSize(), int(file.count())));
}

void TestBrowseWindow::defaultActionIsWhatTheCallerChose_data()
{
    QTest::addColumn<BrowseButton>("action");
    QTest::addColumn<bool>("byEnter"); // Enter on the list instead of a double click
    QTest::newRow("double click changes") << BrowseButton::Change << false;
    QTest::newRow("double click selects") << BrowseButton::Select << false;
    QTest::newRow("Enter changes") << BrowseButton::Change << true;
    QTest::newRow("Enter selects") << BrowseButton::Select << true;
}

void TestBrowseWindow::defaultActionIsWhatTheCallerChose()
{
    QFETCH(BrowseButton, action);
    QFETCH(bool, byEnter);
    addPayers(10);
    BrowseSetup setup = payerSetup();
    // The caller picks what a double click does, and Enter on the list must do the same.
    setup.doubleClick = action;
    BrowseWindow window(std::move(setup));
    window.resize(500, 300);
    window.start();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy finished(&window, &BrowseWindow::finished);

    const QRect cell = window.list()->visualRect(window.model().index(3, 0));
    // A double click begins with the press of its first click.
    QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, {}, cell.center());
    if (byEnter)
        QTest::keyClick(window.list(), Qt::Key_Return);
    else
        QTest::mouseDClick(window.list()->viewport(), Qt::LeftButton, {}, cell.center());
    // Change calls the form and leaves the window open. Select calls no form, keeps the chosen
    // record, closes the window and reports finished(true).
    if (action == BrowseButton::Change) {
        QCOMPARE(m_calls.size(), 1);
        QCOMPARE(m_calls.first().request, FormRequest::Change);
        QCOMPARE(nameOf(&*m_calls.first().highlighted), payerName(3));
        QVERIFY(window.isVisible());
    } else {
        QVERIFY(m_calls.isEmpty());
        QCOMPARE(nameOf(window.selected() ? &*window.selected() : nullptr), payerName(3));
        QVERIFY(!window.isVisible());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toBool(), true);
    }
}

void TestBrowseWindow::selectAndCloseEndTheWindow()
{
    // An empty list has nothing to change, delete or select.
    {
        auto window = openWindow();
        QVERIFY(window->button(BrowseButton::Insert)->isEnabled());
        QVERIFY(!window->button(BrowseButton::Change)->isEnabled());
        QVERIFY(!window->button(BrowseButton::Delete)->isEnabled());
        QVERIFY(!window->button(BrowseButton::Select)->isEnabled());
        // trigger() must refuse by itself, whether or not the button is disabled, because the
        // toolbar and keys may not go through the button.
        QVERIFY(!window->trigger(BrowseButton::Select));
        QVERIFY(!window->trigger(BrowseButton::Change));
        QVERIFY(m_calls.isEmpty());
    }
    addPayers(5);
    for (BrowseButton which : {BrowseButton::Select, BrowseButton::Close}) {
        auto window = openWindow();
        QSignalSpy finished(window.get(), &BrowseWindow::finished);
        // Moves off the first record, so that a window which always returned the first one would
        // fail.
        window->pager().nextRecord();
        QTest::mouseClick(window->button(which), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QCOMPARE(finished.size(), 1);
        // Both buttons hide the window and send finished() once. Its argument tells them apart:
        // true with "Payer 01" selected, or false with nothing selected after Close.
        const bool completed = which == BrowseButton::Select;
        QCOMPARE(finished.first().at(0).toBool(), completed);
        QCOMPARE(nameOf(window->selected() ? &*window->selected() : nullptr),
                 completed ? payerName(1) : QString());
    }
}

void TestBrowseWindow::toolbarCommandsReachTheWindow_data()
{
    QTest::addColumn<ToolbarCommand>("command");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("current"); // the current payer afterwards: current + pages * rows
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("request"); // the form's request, -1: none

    // 40 payers, "Payer 20" current at the top of the page.
    QTest::newRow("first page") << ToolbarCommand::FirstPage << true << 0 << 0 << -1;
    // The table cannot know the page size, so this row means 20 - rows and the next page row means
    // 20 + rows.
    QTest::newRow("prior page") << ToolbarCommand::PriorPage << true << 20 << -1 << -1;
    QTest::newRow("prior record") << ToolbarCommand::PriorRecord << true << 19 << 0 << -1;
    QTest::newRow("next record") << ToolbarCommand::NextRecord << true << 21 << 0 << -1;
    QTest::newRow("next page") << ToolbarCommand::NextPage << true << 20 << 1 << -1;
    QTest::newRow("last page") << ToolbarCommand::LastPage << true << 39 << 0 << -1;
    // Locate moves the focus to the locator and leaves the current record alone.
    QTest::newRow("locate") << ToolbarCommand::Locate << true << 20 << 0 << -1;
    // The default form returns an empty result, so the list stays on "Payer 20" after insert,
    // change and delete.
    QTest::newRow("insert") << ToolbarCommand::Insert << true << 20 << 0 << int(FormRequest::Insert);
    QTest::newRow("change") << ToolbarCommand::Change << true << 20 << 0 << int(FormRequest::Change);
    QTest::newRow("delete") << ToolbarCommand::Delete << true << 20 << 0 << int(FormRequest::Delete);
    QTest::newRow("select") << ToolbarCommand::Select << true << 20 << 0 << -1;
    // False tells the caller that the list did not take the command; nothing in the window may
    // have changed.
    QTest::newRow("previous value is not for lists")
        << ToolbarCommand::PreviousValue << false << 20 << 0 << -1;
    QTest::newRow("help is the frame's") << ToolbarCommand::Help << false << 20 << 0 << -1;
}

void TestBrowseWindow::toolbarCommandsReachTheWindow()
{
    QFETCH(ToolbarCommand, command);
    QFETCH(bool, handled);
    QFETCH(int, current);
    QFETCH(int, pages);
    QFETCH(int, request);

    addPayers(40);
    // The frame finds the target as the widget of the active subwindow.
    QMdiArea area;
    area.resize(800, 600);
    auto *window = new BrowseWindow(payerSetup());
    // The area takes the window over, so it is not deleted here.
    QMdiSubWindow *sub = area.addSubWindow(window);
    sub->resize(500, 300);
    window->start();
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    window->pager().locate(payerName(20));
    QCOMPARE(window->pager().current(), 0);
    // With fewer than 10 rows, a page up or down from payer 20 stays well inside the 40 payers,
    // and pages * rows holds without any limit at the ends.
    QVERIFY(window->pager().pageSize() < 10);
    QSignalSpy finished(window, &BrowseWindow::finished);

    // The target is reached through its interface and not through the pointer above, the way the
    // frame does it.
    auto *target = dynamic_cast<ToolbarTarget *>(area.activeSubWindow()->widget());
    QVERIFY(target);
    QCOMPARE(target->handleToolbarCommand(command), handled);

    if (command == ToolbarCommand::Select) {
        QCOMPARE(finished.size(), 1);
        QCOMPARE(nameOf(&*window->selected()), payerName(20));
        QVERIFY(area.subWindowList().isEmpty() || !sub->isVisible());
        // Select ends the window, so the checks below, which want it open and finished() never
        // sent, do not apply.
        return;
    }
    QCOMPARE(nameOf(window->pager().currentRecord()),
             payerName(current + pages * window->pager().pageSize()));
    if (command == ToolbarCommand::Locate)
        QVERIFY(window->locator()->hasFocus());
    QCOMPARE(m_calls.size(), request < 0 ? 0 : 1);
    if (request >= 0)
        QCOMPARE(int(m_calls.first().request), request);
    QVERIFY(finished.isEmpty());
}

void TestBrowseWindow::sizeAndPositionAreKept()
{
    addPayers(3);
    // Depends on init() having set the settings folder; the next line makes sure that the path
    // lies in it.
    const IniFile positions(windowPositionsPath());
    QVERIFY(positions.path().startsWith(m_settings->path()));
    {
        QMdiArea area;
        area.resize(900, 700);
        auto *window = new BrowseWindow(payerSetup());
        QMdiSubWindow *sub = area.addSubWindow(window);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        sub->setGeometry(40, 30, 520, 340);
        // Closing the subwindow is what writes the position, so it comes before the values are
        // read.
        QVERIFY(sub->close());
        // The section carries the procedure name from the setup. The default of -1 shows up if a
        // value was never written.
        QCOMPARE(positions.intValue(u"BrowsePayers", u"X", -1), 40);
        QCOMPARE(positions.intValue(u"BrowsePayers", u"Y", -1), 30);
        QCOMPARE(positions.intValue(u"BrowsePayers", u"Width", -1), 520);
        QCOMPARE(positions.intValue(u"BrowsePayers", u"Height", -1), 340);
    }
    {
        QMdiArea area;
        area.resize(900, 700);
        auto *window = new BrowseWindow(payerSetup());
        QMdiSubWindow *sub = area.addSubWindow(window);
        window->start();
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // The second area never sets a geometry, so this one can only come from the stored values.
        // It is the geometry of the subwindow, not of the browse window inside it.
        QCOMPARE(sub->geometry(), QRect(40, 30, 520, 340));
    }
}

void TestBrowseWindow::largeFileOpensAndPagesWithoutReadingItAll()
{
    constexpr int kRecords = 100'000;
    QVERIFY(m_store->addManyPayers(kRecords));
    RecordFile &file = m_store->payers();
    // Taken after the records are added, so that filling the file does not count.
    const qint64 before = file.recordsRead();

    auto window = openWindow();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(window->list(), Qt::Key_PageDown);
    QTest::keyClick(window->list(), Qt::Key_End);
    QTest::keyClick(window->list(), Qt::Key_PageUp);
    // Each of the ten keys repositions the list and so reads records. The full text is the start
    // of "Payer 050000", which becomes current.
    QTest::keyClicks(window->locator(), u"payer 0500"_s);
    window->resize(500, 500);
    QTest::qWait(0);
    // Sent to the locator, where Down still moves the list, here from 50,000 to 50,001.
    QTest::keyClick(window->locator(), Qt::Key_Down);

    QCOMPARE(window->pager().currentRecord()->number(pyr::AUTOINC), qint64(50'001));
    // Eight moves, one resize and the start, each about one or two pages.
    const qint64 read = file.recordsRead() - before;
    // The page size is read after the resize to the taller window, so the bound is 40 of the
    // larger pages, still a small part of the 100,000 records.
    const qint64 bound = 20 * 2 * qint64(window->pager().pageSize());
    QVERIFY2(read <= bound, qPrintable(u"%1 records read"_s.arg(read)));
}

T4E_TEST_MAIN(TestBrowseWindow)
#include "tst_browsewindow.moc"
