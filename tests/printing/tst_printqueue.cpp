#include "core/report/testpage.h"
#include "printing/printertarget.h"
#include "support/pdftext.h"
#include "support/printserver.h"
#include "support/testmain.h"

#include <QFile>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace t4e;
using t4e::test::PrintServer;

// Real prints: the printer target sends its jobs to a queue of a private
// print server, whose cups-pdf backend turns them into PDF files.
class TestPrintQueue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void listsTheServersQueue();
    void printsTheCopiesOfARun();
    void aMissingPrinterPrintsNowhereElse();
    void aServerGoneBeforeTheJobEndsIsAFailure();

private:
    std::unique_ptr<PrintServer> m_server;
};

void TestPrintQueue::initTestCase()
{
    m_server = std::make_unique<PrintServer>();
    T4E_REQUIRE_REAL_PART(m_server->started(), m_server->failure());
    // Before anything in this process asks CUPS for a printer.
    m_server->useInThisProcess();
    QVERIFY(m_server->makeDefault());
}

void TestPrintQueue::cleanupTestCase()
{
    m_server.reset();
}

void TestPrintQueue::listsTheServersQueue()
{
    QCOMPARE(installedPrinters(), QStringList{m_server->queue()});
    QCOMPARE(defaultPrinterName(), m_server->queue());
    QVERIFY(anyPrinterInstalled());
}

void TestPrintQueue::printsTheCopiesOfARun()
{
    const QString title = PrintServer::uniqueTitle(u"copies"_s);
    PrinterTarget target({m_server->queue(), 2, 2, title});
    QVERIFY2(printTestPages(target, 2), qPrintable(target.failure()));
    QCOMPARE(target.failure(), QString());
    QCOMPARE(target.pageCount(), 2);

    const QString pdf = m_server->waitForOutput(title);
    QVERIFY2(!pdf.isEmpty(),
             qPrintable(u"no PDF named "_s + title + u"* in "_s + PrintServer::outputFolder() +
                        u"; page log:\n"_s + m_server->pageLog()));
    const auto removePdf = qScopeGuard([&pdf] { QFile::remove(pdf); });
    const std::optional<test::PrintedJob> job = m_server->pageLogOf(title);
    QVERIFY(job);
    QVERIFY(m_server->completedJobs().contains(m_server->queue() + u'-' + QString::number(job->id)));
    // The server took the job as two copies of two pages and its filters
    // made the copies: the file has the run twice, collated.
    QCOMPARE(job->copies, 2);
    QCOMPARE(job->sheets, 4);
    QCOMPARE(test::pdfPageCount(pdf), 4);
    const QString info = test::popplerOutput(u"pdfinfo"_s, {pdf});
    QVERIFY2(info.contains(u"612 x 792 pts"_s), qPrintable(info));
    for (int page = 1; page <= 4; ++page) {
        const QString text = test::popplerOutput(
            u"pdftotext"_s, {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), pdf, u"-"_s});
        const int ofRun = (page - 1) % 2 + 1;
        QVERIFY2(text.contains(u"Page %1, line 1"_s.arg(ofRun)), qPrintable(text));
        QVERIFY2(!text.contains(u"Page %1, line 1"_s.arg(3 - ofRun)), qPrintable(text));
        QVERIFY2(text.contains(u"Left"_s), qPrintable(text));
    }
}

void TestPrintQueue::aMissingPrinterPrintsNowhereElse()
{
    const QStringList before = m_server->allJobs();
    PrinterTarget target({u"T4E-No-Such-Queue"_s, 265, 1, PrintServer::uniqueTitle(u"missing"_s)});
    QVERIFY(!printTestPages(target, 1));
    QCOMPARE(target.failure(),
             u"The printer \"T4E-No-Such-Queue\" does not exist, so nothing was printed."_s);
    QVERIFY(!target.finish());
    // Neither the default queue nor anything else got a job.
    QCOMPARE(m_server->allJobs(), before);
}

// The last test: it stops the server.
void TestPrintQueue::aServerGoneBeforeTheJobEndsIsAFailure()
{
    PrinterTarget target({m_server->queue(), 265, 1, PrintServer::uniqueTitle(u"gone"_s)});
    PageQueue pages;
    QVERIFY(printTestPages(pages, 1));
    QVERIFY(target.addPage(pages.pages().front()));
    m_server->stop();
    QVERIFY(!target.finish());
    QCOMPARE(target.failure(), u"The printer \"%1\" did not take the job."_s.arg(m_server->queue()));
}

T4E_TEST_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
