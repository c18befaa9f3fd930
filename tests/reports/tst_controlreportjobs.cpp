#include "core/base/messageservice.h"
#include "core/report/reportpage.h"
#include "core/reports/reconcolumns.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "support/demoprogram.h"
#include "support/plantedfaults.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "support/visiblewindow.h"
#include "widgets/frame/commandtable.h"
#include "widgets/frame/mainframe.h"
#include "widgets/report/reportpreviewwindow.h"
#include "widgets/reports/controlreportjobs.h"
#include "widgets/reports/reconcolumnsdialog.h"
#include "widgets/selection/selectionwindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace t4e;
using t4e::test::visibleWindow;

namespace {

QStringList previewedTexts(const ReportPreviewWindow &previewer)
{
    QStringList texts;
    for (const ReportPage &page : previewer.pages())
        texts << pageTexts(page);
    return texts;
}

// The company lines of the demo payers, in the payer file's name order.
QStringList payerNames()
{
    RecordStore store(currentStoreLocations());
    RecordFile *payers = store.open(FileLabel::Payer);
    QStringList names;
    payers->walk(*payers->layout().key(u"KeySumName"), {}, [&names](const Record &payer) {
        names << payer.clippedText(pyr::SLIPNAME_01);
        return true;
    });
    return names;
}

// A printer that is there and takes every page, so that no warning about
// a missing one comes between the windows.
ReportRequest::Printer installedPrinter()
{
    ReportRequest::Printer printer;
    printer.anyInstalled = [] { return true; };
    printer.print = [](const std::vector<ReportPage> &, const PrintOrder &, QString *) { return true; };
    return printer;
}

} // namespace

// The four control reports as the Reports menu starts them: the selection
// window answered as a user would, the reconciliation's column window, the
// previewer they end in, and a driving file that cannot be read.
class TestControlReportJobs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void menuItemsEndInThePreviewer_data();
    void menuItemsEndInThePreviewer();
    void reconciliationPrintsTheColumnsChosen();
    void cancelledWindowsEndTheJob_data();
    void cancelledWindowsEndTheJob();
    void unreadableDrivingFileShowsOneMessage_data();
    void unreadableDrivingFileShowsOneMessage();

private:
    // Tags every payer of the selection window once it shows and continues
    // (or cancels); `afterwards` runs once the window has been answered.
    std::shared_ptr<QString> answerSelection(bool cont = true, std::function<void()> afterwards = {});

    QTemporaryDir m_noPrintServer;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    std::unique_ptr<QTimer> m_selectionWatch;
};

void TestControlReportJobs::initTestCase()
{
    // No print server: the system's own queues play no part.
    QVERIFY(m_noPrintServer.isValid());
    qputenv("CUPS_SERVER", QFile::encodeName(m_noPrintServer.filePath(u"cups.sock"_s)));
}

void TestControlReportJobs::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(test::startProgramWithDemoData(m_dir->path(), {2, 3, 7}) > 0);
    m_presenter = std::make_unique<test::RecordingPresenter>();
}

void TestControlReportJobs::cleanup()
{
    m_selectionWatch.reset();
    while (QWidget *previewer = visibleWindow<ReportPreviewWindow>())
        previewer->close();
    if (QWidget *columns = visibleWindow<ReconColumnsDialog>())
        columns->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_presenter.reset();
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

std::shared_ptr<QString> TestControlReportJobs::answerSelection(bool cont, std::function<void()> afterwards)
{
    auto seen = std::make_shared<QString>();
    m_selectionWatch = std::make_unique<QTimer>();
    m_selectionWatch->setInterval(20);
    QObject::connect(m_selectionWatch.get(), &QTimer::timeout, [this, seen, cont, afterwards] {
        SelectionWindow *window = visibleWindow<SelectionWindow>();
        if (!window)
            return;
        m_selectionWatch->stop();
        *seen = window->windowTitle();
        window->act(SelectionAction::TagAll);
        if (cont)
            window->act(SelectionAction::Continue);
        else
            window->close(); // Cancel
        if (afterwards)
            afterwards();
    });
    m_selectionWatch->start();
    return seen;
}

void TestControlReportJobs::menuItemsEndInThePreviewer_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("selectionJob"); // a word of the selection window's title; empty: none
    QTest::addColumn<QString>("reportName");
    QTest::newRow("reconciliation by name")
        << u"actionReconciliationByName"_s << u"Reconciliation"_s << u"Reconciliation List - T4E"_s;
    QTest::newRow("reconciliation by identifier")
        << u"actionReconciliationByIdentifier"_s << u"Reconciliation"_s << u"Reconciliation List - T4E"_s;
    QTest::newRow("audit") << u"actionAuditReport"_s << u"Audit"_s << u"T4 Audit Report - Details"_s;
    QTest::newRow("payer status by name")
        << u"actionPayerStatusByName"_s << QString() << u"Payer Status Report - T4E"_s;
    QTest::newRow("payer status by identifier")
        << u"actionPayerStatusByIdentifier"_s << QString() << u"Payer Status Report - T4E"_s;
    QTest::newRow("recipient list by name")
        << u"actionEmployeeListByName"_s << u"Recipient List"_s << u"Employee List"_s;
    QTest::newRow("recipient list by identifier")
        << u"actionEmployeeListByIdentifier"_s << u"Recipient List"_s << u"Employee List"_s;
}

void TestControlReportJobs::menuItemsEndInThePreviewer()
{
    QFETCH(QString, item);
    QFETCH(QString, selectionJob);
    QFETCH(QString, reportName);
    QVERIFY(IniFile(programSettingsPath()).setValue(kReconSection, u"Col_1"_s, u"500"_s));
    MainFrame frame(defaultCommandTable());
    frame.show();
    const auto selection = answerSelection();
    QAction *action = frame.findChild<QAction *>(item);
    QVERIFY(action);
    action->trigger();
    QVERIFY2(selectionJob.isEmpty() ? selection->isEmpty() : selection->contains(selectionJob),
             qPrintable(*selection));
    if (auto *columns = visibleWindow<ReconColumnsDialog>()) {
        QVERIFY(item.startsWith(u"actionReconciliation"_s));
        QCOMPARE(columns->parentWidget(), &frame);
        columns->printButton()->click();
    }
    ReportPreviewWindow *previewer = visibleWindow<ReportPreviewWindow>();
    QVERIFY2(previewer, qPrintable(m_presenter->shown.isEmpty() ? QString() : m_presenter->shown[0].text));
    QCOMPARE(previewer->windowTitle(), u"Report Preview"_s);
    const QStringList texts = previewedTexts(*previewer);
    QVERIFY2(texts.contains(reportName), qPrintable(texts.mid(0, 20).join(u" | "_s)));
    // The first payer's name heads the first page: the payers were tagged
    // (or, for the payer status, none had to be).
    const QStringList payers = payerNames();
    QVERIFY(!payers.isEmpty());
    QVERIFY2(texts.join(u' ').contains(payers[0]), qPrintable(payers[0]));
    // No "not available yet" notice: only the warning that no printer is
    // installed, as this test runs without a print server.
    for (const MessageRequest &shown : std::as_const(m_presenter->shown))
        QCOMPARE(shown.title, u"WARNING!"_s);
}

void TestControlReportJobs::reconciliationPrintsTheColumnsChosen()
{
    answerSelection();
    runReconciliationJob(1, nullptr, installedPrinter());
    auto *columns = visibleWindow<ReconColumnsDialog>();
    QVERIFY(columns);
    // Only the third column: box 22.
    for (int i = 0; i < 6; ++i)
        columns->columnList(i)->setCurrentIndex(0);
    QComboBox *third = columns->columnList(2);
    third->setCurrentIndex(third->findText(u"Income tax deducted"_s));
    QVERIFY(third->currentIndex() > 0);
    columns->printButton()->click();
    QCOMPARE(readReconColumns(IniFile(programSettingsPath())), (ReconColumns{0, 0, 506, 0, 0, 0}));
    ReportPreviewWindow *previewer = visibleWindow<ReportPreviewWindow>();
    QVERIFY(previewer);
    const QStringList texts = previewedTexts(*previewer);
    QVERIFY(texts.contains(u"Tax Deducted"_s));
    QVERIFY(!texts.contains(u"Benefits"_s)); // no other column's caption
}

void TestControlReportJobs::cancelledWindowsEndTheJob_data()
{
    QTest::addColumn<bool>("cancelSelection"); // else the column window is cancelled
    QTest::newRow("selection cancelled") << true;
    QTest::newRow("columns cancelled") << false;
}

void TestControlReportJobs::cancelledWindowsEndTheJob()
{
    QFETCH(bool, cancelSelection);
    QVERIFY(IniFile(programSettingsPath()).setValue(kReconSection, u"Col_1"_s, u"500"_s));
    answerSelection(!cancelSelection);
    runReconciliationJob(2, nullptr, installedPrinter());
    auto *columns = visibleWindow<ReconColumnsDialog>();
    QCOMPARE(columns != nullptr, !cancelSelection);
    if (columns) {
        columns->columnList(0)->setCurrentIndex(2);
        columns->cancelButton()->click();
    }
    QCoreApplication::processEvents();
    QVERIFY(!visibleWindow<ReportPreviewWindow>());
    QCOMPARE(readReconColumns(IniFile(programSettingsPath()))[0], qint64(500));
    QCOMPARE(m_presenter->shown.size(), 0); // ended without a message
}

void TestControlReportJobs::unreadableDrivingFileShowsOneMessage_data()
{
    QTest::addColumn<bool>("recipientList"); // driving file TagFile_, else Payer (payer status)
    QTest::newRow("payer status, payer file") << false;
    QTest::newRow("recipient list, tag file") << true;
}

void TestControlReportJobs::unreadableDrivingFileShowsOneMessage()
{
    QFETCH(bool, recipientList);
    const StoreLocations locations = currentStoreLocations()();
    const QString path = externalName(recipientList ? FileLabel::TagFile : FileLabel::Payer, locations);
    const QString table = recipientList ? u"TagFile_"_s : u"Payer"_s; // the table in the file
    // The table's first page damaged, after the program has checked the file
    // at its first opening, as a failing disk does.
    const auto damage = [path, table] {
        QVERIFY(test::overwritePage(path, test::rootPage(path, table), 0, QByteArray(8, '\xff')));
    };
    if (recipientList) {
        answerSelection(true, damage);
        runRecipientListJob(1, installedPrinter());
    } else {
        damage();
        runPayerStatusJob(1, installedPrinter());
    }
    QCoreApplication::processEvents();
    // The store's read error, once: its "Record Retrieval Error" is the
    // report's message already. The job ends there, without a preview of a
    // report that would miss payers.
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown[0].title, u"Record Retrieval Error"_s);
    QVERIFY2(m_presenter->shown[0].text.contains(QFileInfo(path).fileName()),
             qPrintable(m_presenter->shown[0].text));
    QVERIFY(!visibleWindow<ReportPreviewWindow>());
}

T4E_TEST_MAIN(TestControlReportJobs)
#include "tst_controlreportjobs.moc"
