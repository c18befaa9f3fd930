/*
 * Prints a two-page test report through a private print queue and checks the PDF that comes out,
 * once by way of the previewer's Print button and once straight from the request. The server is
 * started and its queue made the default before either test runs. Each test gives its job a unique
 * title, and checkPrinted() finds the output by that title.
 */
#include "core/report/testpage.h"
#include "core/session/globals.h"
#include "support/pdftext.h"
#include "support/printserver.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "widgets/report/reportrunner.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace t4e;
using t4e::test::PrintServer;

// The runner with its own printer, the system's print queues: here the
// queue of a private print server, whose jobs become PDF files.
class TestReportPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void printFromThePreviewer();
    void straightToTheQueue();

private:
    // The PDF the queue made of the job `title`, with `pages` pages.
    void checkPrinted(const QString &title, int pages);
    std::unique_ptr<PrintServer> m_server;
    QTemporaryDir m_settings;
};

void TestReportPrint::initTestCase()
{
    // The display strings and the previewer's place are read and kept here.
    QVERIFY(m_settings.isValid());
    // QTemporaryDir::path() has no trailing slash, so one is added here.
    SharedGlobals::instance().update([this](Globals &g) { g.settingsDir = m_settings.path() + u"/"_s; });
    m_server = std::make_unique<PrintServer>(u"T4E-Reports"_s);
    T4E_REQUIRE_REAL_PART(m_server->started(), m_server->failure());
    m_server->useInThisProcess(); // before anything in this process asks CUPS
    QVERIFY(m_server->makeDefault());
}

void TestReportPrint::cleanupTestCase()
{
    // Ends the server before the test object itself goes. Resetting a null pointer does nothing,
    // so this also holds when no server was made.
    m_server.reset();
}

// A failed check returns from this helper only, not from the test, so both callers make it their
// last step.
void TestReportPrint::checkPrinted(const QString &title, int pages)
{
    const QString pdf = m_server->waitForOutput(title);
    QVERIFY2(!pdf.isEmpty(),
             qPrintable(u"no PDF named "_s + title + u"*; page log:\n"_s + m_server->pageLog()));
    // Set up after the check for an empty path, so it removes a real file, and does so on a
    // failing check too.
    const auto removePdf = qScopeGuard([&pdf] { QFile::remove(pdf); });
    QCOMPARE(test::pdfPageCount(pdf), pages);
    const QString text = test::popplerOutput(u"pdftotext"_s, {pdf, u"-"_s});
    // The page count alone would also accept blank pages; this shows that the second page's text
    // arrived.
    QVERIFY2(text.contains(u"Page 2, line 1"_s), qPrintable(text));
}

void TestReportPrint::printFromThePreviewer()
{
    test::RecordingPresenter presenter;
    ReportRequest request;
    request.order = {m_server->queue(), 265, 1, PrintServer::uniqueTitle(u"preview"_s)};
    request.body = [](PageSink &sink, JobProgress &) { return printTestPages(sink, 2); };
    int doneCalls = 0;
    bool printed = false;
    runReportOnDesktop(request, [&](bool p) {
        ++doneCalls;
        printed = p;
    });
    // A printer is installed: no warning.
    QCOMPARE(presenter.shown.size(), 0);
    ReportPreviewWindow *previewer = nullptr;
    // The run does not hand back its window, so it is looked up among the top-level widgets;
    // hidden ones are passed over.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<ReportPreviewWindow *>(widget); window && window->isVisible())
            previewer = window;
    }
    QVERIFY(previewer);
    previewer->copiesEntry()->setValue(2);
    QTest::mouseClick(previewer->printButton(), Qt::LeftButton);
    QCOMPARE(presenter.shown.size(), 0);
    QCOMPARE(doneCalls, 1);
    QVERIFY(printed);
    checkPrinted(request.order.documentName, 4); // two copies of two pages
}

void TestReportPrint::straightToTheQueue()
{
    test::RecordingPresenter presenter;
    ReportRequest request;
    request.destination = ReportRequest::Destination::Printer;
    request.order = {m_server->queue(), 265, 1, PrintServer::uniqueTitle(u"straight"_s)};
    request.body = [](PageSink &sink, JobProgress &) { return printTestPages(sink, 2); };
    bool printed = false;
    runReportOnDesktop(request, [&](bool p) { printed = p; });
    QCOMPARE(presenter.shown.size(), 0);
    QVERIFY(printed);
    checkPrinted(request.order.documentName, 2);
}

T4E_TEST_MAIN(TestReportPrint)
#include "tst_reportprint.moc"
