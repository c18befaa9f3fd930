/*
 * Checks how the output options are picked out of a command's arguments, and what cli::printTo
 * returns, says and leaves on disk when no page is made. The printing tests run printTo inside
 * standardErrorOf, which points standard error at a temporary file for the length of one call.
 * They then compare exit code, message and output folder together.
 */
#include "cli/commands.h"
#include "cli/outputoptions.h"
#include "core/report/pagesink.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// What a piece of code writes on standard error, where t4e-cli's messages go.
QString standardErrorOf(const std::function<void()> &code)
{
    QTemporaryFile capture;
    if (!capture.open())
        return u"<no capture file>"_s;
    // Text still buffered for the real standard error must go out now, or it would turn up in the
    // capture.
    std::fflush(stderr);
    // The duplicate keeps the original target open, because the dup2 that follows closes
    // descriptor 2 before reusing it.
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    code();
    // This flush must come before the descriptor is put back, or text left in the buffer would
    // miss the capture.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // Both descriptors share one file offset, which the writes have left at the end; without the
    // seek nothing would be read.
    capture.seek(0);
    return QString::fromLocal8Bit(capture.readAll());
}

} // namespace

// The output options every printing command shares, and a run that makes
// no page, which no command can make yet.
class TestOutputOptions : public QObject
{
    Q_OBJECT

private slots:
    void takesItsOptionsAndLeavesTheRest_data();
    void takesItsOptionsAndLeavesTheRest();
    void aRunWithoutPagesIsNothingToPrint_data();
    void aRunWithoutPagesIsNothingToPrint();
    void aStoreThatFailsBeforeThePagesIsAnError_data();
    void aStoreThatFailsBeforeThePagesIsAnError();
};

void TestOutputOptions::takesItsOptionsAndLeavesTheRest_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("pdf");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QStringList>("rest");
    QTest::newRow("pdf first") << QStringList{u"--pdf"_s, u"a.pdf"_s, u"--pages"_s, u"2"_s} << u"a.pdf"_s
                               << QString() << 1 << QStringList{u"--pages"_s, u"2"_s};
    QTest::newRow("printer among others")
        << QStringList{u"--pages"_s, u"2"_s, u"--copies"_s, u"3"_s, u"--printer"_s, u"Laser"_s, u"--x"_s}
        << QString() << u"Laser"_s << 3 << QStringList{u"--pages"_s, u"2"_s, u"--x"_s};
}

void TestOutputOptions::takesItsOptionsAndLeavesTheRest()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, pdf);
    QFETCH(QString, printer);
    QFETCH(int, copies);
    QFETCH(QStringList, rest);
    QString problem;
    // The call removes what it takes from the list it is given, so arguments is both input and
    // result: in the second row seven strings shrink to three.
    const std::optional<cli::OutputOptions> options = cli::takeOutputOptions(arguments, &problem);
    QVERIFY2(options, qPrintable(problem));
    // A relative path is read from the folder the command was started in.
    QCOMPARE(options->pdfPath, pdf.isEmpty() ? pdf : QDir::current().absoluteFilePath(pdf));
    QCOMPARE(options->printerName, printer);
    QCOMPARE(options->copies, copies);
    QCOMPARE(arguments, rest);
}

void TestOutputOptions::aRunWithoutPagesIsNothingToPrint_data()
{
    QTest::addColumn<bool>("finishes");
    QTest::newRow("the run ends without a page") << true;
    QTest::newRow("the run stops before its first page") << false;
}

void TestOutputOptions::aRunWithoutPagesIsNothingToPrint()
{
    QFETCH(bool, finishes);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"empty.pdf"_s);
    int exitCode = -1;
    const QString message = standardErrorOf([&] {
        // With finishes false, && skips finish() and the callback returns false; with true, it
        // returns whatever finishing a sink without pages gives. Both must end the same way.
        exitCode = cli::printTo({pdf, {}, 1}, {u"Empty"_s, 265, {}},
                                [finishes](PageSink &sink) { return finishes && sink.finish(); });
    });
    QCOMPARE(exitCode, int(cli::Refused));
    QCOMPARE(message, u"t4e-cli: NOTE...: Nothing to Print.\n"_s);
    // Not even an empty PDF may stay behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestOutputOptions::aStoreThatFailsBeforeThePagesIsAnError_data()
{
    QTest::addColumn<bool>("storeFailed");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // No text is expected here: printTo must not add its own note to a failure the user has
    // already seen.
    QTest::newRow("the store failed (its message has been shown)")
        << true << int(cli::StoreError) << QString();
    QTest::newRow("the store read, nothing to print")
        << false << int(cli::Refused) << u"t4e-cli: NOTE...: Nothing to Print.\n"_s;
}

void TestOutputOptions::aStoreThatFailsBeforeThePagesIsAnError()
{
    QFETCH(bool, storeFailed);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"stopped.pdf"_s);
    cli::PrintJob job{u"Stopped"_s, 265, {}, {}};
    job.storeFailed = [storeFailed] { return storeFailed; };
    int status = -1;
    const QString written = standardErrorOf([&] {
        // The callback returns false in both rows, so storeFailed alone decides between StoreError
        // and the note.
        status = cli::printTo({pdf, {}, 1}, job, [](PageSink &) { return false; });
    });
    QCOMPARE(status, exitCode);
    QCOMPARE(written, message);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

T4E_TEST_MAIN(TestOutputOptions)
#include "tst_outputoptions.moc"
