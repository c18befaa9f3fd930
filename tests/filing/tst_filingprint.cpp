#include "core/filing/filingjob.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "filingfixture.h"
#include "support/demoprogram.h"
#include "support/pdftext.h"
#include "support/printserver.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "widgets/filing/filingdesktop.h"

#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;
using t4e::test::PrintServer;

// The filing's three reports printed for real on the desktop: straight to
// the default queue of a private print server, one job each, in order.
class TestFilingPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void reportsPrintOnTheDefaultQueue();

private:
    std::unique_ptr<PrintServer> m_server;
};

void TestFilingPrint::initTestCase()
{
    m_server = std::make_unique<PrintServer>(u"T4E-Filing"_s);
    T4E_REQUIRE_REAL_PART(m_server->started(), m_server->failure());
    m_server->useInThisProcess(); // before anything in this process asks CUPS
    QVERIFY(m_server->makeDefault());
}

void TestFilingPrint::cleanupTestCase()
{
    m_server.reset();
}

void TestFilingPrint::reportsPrintOnTheDefaultQueue()
{
    QTemporaryDir dir;
    const qint64 first = test::startProgramWithDemoData(dir.path(), {2, 3, 7});
    QVERIFY(first > 0);
    test::RecordingPresenter presenter;
    RecordStore store(currentStoreLocations());
    FilingJobSteps steps;
    steps.chooseFileName = [] { return std::optional(SubmissionChoice{48213377, 1}); };
    steps.selectPayers = [first](RecordStore &session) {
        TagStore tags(session);
        for (qint64 payer : {first, first + 1})
            tags.tagRecord(job::Filing, qint32(payer), QString::number(payer));
        return confirmPayerSelection(session, job::Filing);
    };
    steps.withProgress = [](const std::function<void(JobProgress &)> &pass) {
        test::QuietProgress progress;
        pass(progress);
    };
    steps.printReports = [](const FilingJobResult &made) {
        printFilingReportsOnDesktop(made.summaryRecords);
    };
    const FilingJobResult result = runFilingJob(store, steps);
    QCOMPARE(int(result.outcome), int(FilingOutcome::Done));
    QCOMPARE(test::schemaComplaint(result.xmlPath), QString());
    // The notice only: no question, no failure.
    QCOMPARE(presenter.shown.size(), 1);

    const struct
    {
        QString title;
        int pages;
        QString text;
    } expected[] = {
        {u"T4E Disk Filing Report"_s, 1, u"2 Summaries"_s},
        {u"Supporting Schedule - T4E Supplementaries"_s, 1, u"RCTTAX.001"_s},
        {u"T619 Magnetic Media Transmittal"_s, 2, u"T4E-2008-48213377-001.xml"_s},
    };
    int previousJob = 0;
    for (const auto &job : expected) {
        const QString pdf = m_server->waitForOutput(job.title);
        QVERIFY2(!pdf.isEmpty(),
                 qPrintable(u"no PDF named "_s + job.title + u"*; page log:\n"_s + m_server->pageLog()));
        const auto removePdf = qScopeGuard([&pdf] { QFile::remove(pdf); });
        QCOMPARE(test::pdfPageCount(pdf), job.pages);
        const QString text = test::popplerOutput(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        QVERIFY2(text.contains(job.text), qPrintable(text));
        const int id = m_server->pageLogOf(job.title)->id;
        QVERIFY(id > previousJob); // sent in this order
        previousJob = id;
    }
}

T4E_TEST_MAIN(TestFilingPrint)
#include "tst_filingprint.moc"
