/*
 * Runs the slip job from selection to printer with real windows, while a recording printer stands
 * at the end. runSlipJob() shows the selection window, which a prepared answer continues, and
 * returns with the print settings window open. The test then ticks sets and clicks a button, and
 * the job goes on from that click, through the previewer if one is due. What was sent ends up in
 * m_printed, and notices in m_presenter, so a test can tell a quiet end from a reported one.
 */
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/storelocations.h"
#include "core/slips/slippages.h"
#include "core/store/recordstore.h"
#include "support/demoprogram.h"
#include "support/desktopjob.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "support/visiblewindow.h"
#include "widgets/frame/commandtable.h"
#include "widgets/frame/mainframe.h"
#include "widgets/printsettings/formprintsettingsdialog.h"
#include "widgets/report/reportpreviewwindow.h"
#include "widgets/selection/payerselectionwindow.h"
#include "widgets/selection/recipientselectionwindow.h"
#include "widgets/services/progresswindow.h"
#include "widgets/slips/slipjob.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace t4e;
using t4e::test::visibleWindow;

namespace {

// What reached the printer, run by run: the pages and the order.
struct PrintedRun
{
    std::size_t pages = 0;
    PrintOrder order;
};

} // namespace

// The slip job of the Forms menu with its windows: the selection answered as
// a user would, the print settings' buttons, the previewer, and a printer
// that records what it was sent.
class TestSlipJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void runsOneAfterAnother_data();
    void runsOneAfterAnother();
    void settingsWindowEndsTheJob_data();
    void settingsWindowEndsTheJob();
    void menuItemsOpenTheJob_data();
    void menuItemsOpenTheJob();

private:
    // Continues the selection window of the job once it shows (with every
    // recipient tagged in the recipient window); the answer says which
    // window it was.
    std::shared_ptr<const QString> continueSelection();
    ReportRequest::Printer recordingPrinter();
    // The slips of the current payer that the job prints.
    int slipsToPrint() const;

    // Belongs to the test object and not to one test, so the path put in the environment stays
    // valid for the whole run.
    QTemporaryDir m_noPrintServer;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    // Held as a member because the answer must still be alive when the selection window shows,
    // after continueSelection() has returned.
    std::unique_ptr<test::SelectionAnswer> m_selection;
    // One entry for each run sent to the printer, in order; init() empties it.
    QList<PrintedRun> m_printed;
    qint64 m_payer = 0;
};

void TestSlipJob::initTestCase()
{
    // No print server: the system's own queues play no part.
    QVERIFY(m_noPrintServer.isValid());
    // Nothing creates a socket at this path, so CUPS finds no server to ask. It is set before the
    // first test, ahead of the first window that could list printers.
    qputenv("CUPS_SERVER", QFile::encodeName(m_noPrintServer.filePath(u"cups.sock"_s)));
}

void TestSlipJob::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_presenter = std::make_unique<test::RecordingPresenter>();
    m_payer = test::startProgramWithDemoData(m_dir->path(), {2, 3, 7});
    QVERIFY(m_payer > 0);
    m_printed.clear();
}

// Takes things down from the outside in: the selection answer first, so it cannot act on a window
// any more, then the windows, then the presenter and the folder. Windows left open by a failed
// test are closed here too, so they cannot be mistaken for those of the next one.
void TestSlipJob::cleanup()
{
    m_selection.reset();
    while (QWidget *previewer = visibleWindow<ReportPreviewWindow>())
        previewer->close();
    if (QWidget *settings = visibleWindow<FormPrintSettingsDialog>())
        settings->close();
    // Carries out pending deletions now, while the presenter and the data folder still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_presenter.reset();
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

// Must be called before the job starts, because the selection window is answered inside
// runSlipJob() or the menu action. The returned text is empty until then and is shared, so it
// stays readable after the answer object has been dropped.
std::shared_ptr<const QString> TestSlipJob::continueSelection()
{
    m_selection = std::make_unique<test::SelectionAnswer>();
    return m_selection->seen();
}

ReportRequest::Printer TestSlipJob::recordingPrinter()
{
    return test::recordingPrinter([this](const std::vector<ReportPage> &pages, const PrintOrder &order) {
        m_printed.append({pages.size(), order});
    });
}

// Counts from the data files through a store of its own, so the page counts expected below follow
// the demo data and not a fixed number. Slips whose PRINT_T4E is zero are left out; the callback
// returns true to go on to the next record.
int TestSlipJob::slipsToPrint() const
{
    RecordStore store(currentStoreLocations());
    RecordFile *slips = store.open(FileLabel::Employee);
    int count = 0;
    slips->walk(*slips->layout().key(u"KeyName"), {m_payer}, [&count](const Record &slip) {
        count += slip.number(emp::PRINT_T4E) != 0 ? 1 : 0;
        return true;
    });
    return count;
}

// Mode 2 selects by payer and mode 1 by recipient. `printed` lists the layouts that must reach the
// printer, in order; an empty list means that nothing may.
void TestSlipJob::runsOneAfterAnother_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<CopySet>>("ticked");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("printFromPreviewer"); // else the previewer is left without printing
    QTest::addColumn<QList<SlipLayout>>("printed");
    const QList<CopySet> rcptAndPayer{CopySet::Employee, CopySet::Payer};
    QTest::newRow("preview on: the two-up run previewed, the three-up run printed directly")
        << 2 << rcptAndPayer << true << true << QList<SlipLayout>{SlipLayout::TwoUp, SlipLayout::ThreeUp};
    QTest::newRow("previewer left without printing: no further set")
        << 2 << rcptAndPayer << true << false << QList<SlipLayout>{};
    QTest::newRow("preview off: every run printed directly")
        << 2 << rcptAndPayer << false << false << QList<SlipLayout>{SlipLayout::TwoUp, SlipLayout::ThreeUp};
    QTest::newRow("by recipients, three sets three-up, the first previewed")
        << 1 << QList<CopySet>{CopySet::Government, CopySet::Office, CopySet::Extra} << true << true
        << QList<SlipLayout>{SlipLayout::ThreeUp, SlipLayout::ThreeUp, SlipLayout::ThreeUp};
}

void TestSlipJob::runsOneAfterAnother()
{
    QFETCH(int, mode);
    QFETCH(QList<CopySet>, ticked);
    QFETCH(bool, preview);
    QFETCH(bool, printFromPreviewer);
    QFETCH(QList<SlipLayout>, printed);
    IniFile settings(programSettingsPath());
    QVERIFY(settings.setValue(u"Global", u"PreviewFormsT4E", preview ? u"1"_s : u"0"_s));
    QVERIFY(settings.setValue(u"T4E slips", u"Printer", u"Office Laser"_s));
    QVERIFY(settings.setValue(u"T4E slips", u"PaperTray", u"259"_s));
    // The job turns the switch off after its first run; its end reads the file again.
    SharedGlobals::instance().update([preview](Globals &g) { g.previewForms = !preview; });

    const auto selection = continueSelection();
    runSlipJob(mode, nullptr, recordingPrinter());
    QCOMPARE(*selection, mode == 2 ? u"t4e::PayerSelectionWindow"_s : u"t4e::RecipientSelectionWindow"_s);
    auto *window = visibleWindow<FormPrintSettingsDialog>();
    QVERIFY(window);
    // Boxes are only ticked here, never cleared, so the rows count on the others starting
    // unticked.
    for (CopySet set : ticked)
        window->copyBox(set)->setChecked(true);
    // Read before the click, which ends the window.
    const FormPrintSettings chosen = window->values();
    window->continueButton()->click();

    ReportPreviewWindow *previewer = visibleWindow<ReportPreviewWindow>();
    // The shared flag was set to the opposite above, so the previewer's presence shows that the
    // job goes by the value in the file.
    QCOMPARE(previewer != nullptr, preview);
    if (previewer) {
        QCOMPARE(previewer->windowTitle(), u"Forms Preview"_s);
        const int slips = slipsToPrint();
        // Two-up makes one page for each slip, three-up a page for every three, rounded up: 7
        // slips give (7 + 2) / 3 = 3 pages. The formula holds because a single payer is selected;
        // each further payer would start a new page.
        QCOMPARE(previewer->pageCount(), ticked.first() == CopySet::Employee ? slips : (slips + 2) / 3);
        QVERIFY(m_printed.isEmpty()); // nothing printed while the previewer is open
        if (printFromPreviewer)
            previewer->print();
        else
            previewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!visibleWindow<ReportPreviewWindow>()); // the later runs are not previewed
    }

    // Comes before the loop, since a wrong size returns here and the indexing below stays in
    // range.
    QCOMPARE(m_printed.size(), printed.size());
    const int slips = slipsToPrint();
    // With one slip both layouts would give one page. From two on they differ, 2 pages against (2
    // + 2) / 3 = 1, so a mixed-up layout is noticed.
    QVERIFY(slips >= 2);
    for (qsizetype i = 0; i < printed.size(); ++i) {
        QCOMPARE(m_printed[i].pages, std::size_t(printed[i] == SlipLayout::TwoUp ? slips : (slips + 2) / 3));
        // Compared with what the window held, not with the name written to the file, as the
        // machine need not have such a printer.
        QCOMPARE(m_printed[i].order.printerName, chosen.printer);
        QCOMPARE(m_printed[i].order.paperBin, 259);
        QCOMPARE(m_printed[i].order.copies, 1);
    }
    // The document is named after the set of the last run: two runs end with Payer, three with
    // Extra. The check is skipped for an empty list, where last() would have no element.
    if (!printed.isEmpty())
        QCOMPARE(m_printed.last().order.documentName,
                 printed.size() == 2 ? u"T4E Slips - Payer"_s : u"T4E Slips - Extra"_s);
    // The value from the file is in force again at the end, although the shared flag started as
    // its opposite.
    QCOMPARE(globals().previewForms, preview);
    QCOMPARE(m_presenter->shown.size(), 0);
}

// An empty `formTypeAfterwards` leaves the file as the window saved it.
void TestSlipJob::settingsWindowEndsTheJob_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("formTypeAfterwards"); // the file edited before the job reads it
    QTest::newRow("Cancel") << true << QString();
    QTest::newRow("FormType 1") << false << u"1"_s;
    QTest::newRow("FormType 0") << false << u"0"_s;
}

void TestSlipJob::settingsWindowEndsTheJob()
{
    QFETCH(bool, cancel);
    QFETCH(QString, formTypeAfterwards);
    const auto selection = continueSelection();
    runSlipJob(2, nullptr, recordingPrinter());
    QVERIFY(!selection->isEmpty());
    auto *window = visibleWindow<FormPrintSettingsDialog>();
    QVERIFY(window);
    // One set is ticked, so the job cannot end merely for want of something to print.
    window->copyBox(CopySet::Employee)->setChecked(true);
    if (!formTypeAfterwards.isEmpty()) {
        // After the window has saved its keys, before the job reads them.
        connect(window, &QDialog::accepted, this, [formTypeAfterwards] {
            // A failing QVERIFY returns from this lambda only, but still marks the test as failed.
            QVERIFY(IniFile(programSettingsPath()).setValue(u"T4E slips", u"FormType", formTypeAfterwards));
        });
    }
    (cancel ? window->cancelButton() : window->continueButton())->click();
    // Lets queued work run first, so a previewer or progress window opened late would be caught by
    // the checks below.
    QCoreApplication::processEvents();
    QVERIFY(!visibleWindow<ReportPreviewWindow>());
    QVERIFY(!visibleWindow<ProgressWindow>());
    QVERIFY(m_printed.isEmpty());
    QCOMPARE(m_presenter->shown.size(), 0);
}

void TestSlipJob::menuItemsOpenTheJob_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("selectionWindow");
    QTest::newRow("Slips - Select Payers") << u"actionSlipsSelectPayers"_s << u"t4e::PayerSelectionWindow"_s;
    QTest::newRow("Slips - Select Individuals")
        << u"actionSlipsSelectIndividuals"_s << u"t4e::RecipientSelectionWindow"_s;
}

void TestSlipJob::menuItemsOpenTheJob()
{
    QFETCH(QString, item);
    QFETCH(QString, selectionWindow);
    MainFrame frame(defaultCommandTable());
    frame.show();
    // Prepared before the trigger, as the selection window is shown and answered while trigger()
    // runs.
    const auto selection = continueSelection();
    QAction *action = frame.findChild<QAction *>(item);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(*selection, selectionWindow);
    auto *window = visibleWindow<FormPrintSettingsDialog>();
    QVERIFY(window);
    QCOMPARE(window->kind().code, FormCode::T4ESlips);
    // The frame must be handed on as parent; the other tests call the job directly with none.
    QCOMPARE(window->parentWidget(), &frame);
    // Ends the job while the frame, a local object that owns this window, still exists.
    window->cancelButton()->click();
    QCOMPARE(m_presenter->shown.size(), 0); // no "not available yet" notice
}

T4E_TEST_MAIN(TestSlipJob)
#include "tst_slipjob.moc"
