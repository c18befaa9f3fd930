/*
 * Prints the program's test page to a PDF file or a print queue and checks both what arrives and
 * what a failed command leaves behind. All tests but the one for relative paths go through cli(),
 * in folders below a temporary directory made new for every data row. The printer tests start a
 * server of their own and hand its environment to the program, so that the jobs can be read back
 * from that server. Exit code 2 stands here for wrong arguments, 3 for a target that cannot be
 * used.
 */
#include "support/clirunner.h"
#include "support/pdftext.h"
#include "support/printserver.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using t4e::test::CliRun;
using t4e::test::PrintServer;

// The printing options of t4e-cli, through "report test-page": a PDF file,
// a print queue of a private print server, and what each refuses.
class TestCliPrint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void testPageToPdf_data();
    void testPageToPdf();
    void relativePdfPathFromTheStartFolder();
    void usageErrors_data();
    void usageErrors();
    void unwritablePdf_data();
    void unwritablePdf();
    void testPageToAPrintQueue();
    void aQueueThatDoesNotExist_data();
    void aQueueThatDoesNotExist();

private:
    // The printer tests pass the environment of their server; the other runs get that of the test
    // process.
    CliRun cli(const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) const
    {
        return t4e::test::CliFolders::below(m_dir->path()).run(arguments, environment);
    }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The files of the test's folder besides the two folders of the runs.
    QStringList filesMade() const
    {
        // The pattern drops exactly "work" and "config"; a name such as "work2" would still be
        // reported. Only the top level is listed, so a file inside "work" does not show up.
        return QDir(m_dir->path())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
            .filter(QRegularExpression(u"^(?!work$|config$)"_s));
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliPrint::init()
{
    // Replacing the pointer removes the previous folder, so the PDF of one row cannot be taken for
    // that of the next.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestCliPrint::testPageToPdf_data()
{
    // Qt Test calls this function first and then runs testPageToPdf() once for each row; the
    // column names must match those in its QFETCH lines.
    QTest::addColumn<QStringList>("pagesOption");
    QTest::addColumn<int>("pages");
    QTest::newRow("default, one page") << QStringList{} << 1;
    QTest::newRow("three pages") << QStringList{u"--pages"_s, u"3"_s} << 3;
}

void TestCliPrint::relativePdfPathFromTheStartFolder()
{
    // The program works in its working folder; the path typed is the shell's.
    const QString shell = path(u"shell"_s);
    QVERIFY(QDir().mkpath(shell));
    const t4e::test::CliFolders folders = t4e::test::CliFolders::below(m_dir->path());
    // runCli() is called directly because cli() takes no start folder; the last argument names it.
    const CliRun run = t4e::test::runCli(
        QStringLiteral(T4E_CLI_PATH),
        folders.options() + QStringList{u"report"_s, u"test-page"_s, u"--pdf"_s, u"out/test.pdf"_s},
        QProcessEnvironment::systemEnvironment(), shell);
    QCOMPARE(run.exitCode, 3); // "out/" does not exist yet in the shell's folder
    QVERIFY(QDir(shell).mkpath(u"out"_s));
    // The same command succeeds once the folder is there: the program does not create missing
    // folders itself.
    const CliRun again = t4e::test::runCli(
        QStringLiteral(T4E_CLI_PATH),
        folders.options() + QStringList{u"report"_s, u"test-page"_s, u"--pdf"_s, u"out/test.pdf"_s},
        QProcessEnvironment::systemEnvironment(), shell);
    QCOMPARE(again.err, QString());
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(t4e::test::pdfPageCount(shell + u"/out/test.pdf"_s), 1);
    // A path resolved against the working folder would have ended up here.
    QVERIFY(!QFile::exists(folders.work + u"/out/test.pdf"_s));
}

void TestCliPrint::testPageToPdf()
{
    QFETCH(QStringList, pagesOption);
    QFETCH(int, pages);
    const CliRun run =
        cli(QStringList{u"report"_s, u"test-page"_s, u"--pdf"_s, path(u"test.pdf"_s)} + pagesOption);
    // Compared before the exit code, so that a failing run shows its message and not just a
    // number.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(t4e::test::pdfPageCount(path(u"test.pdf"_s)), pages);
    // With the same number for -f and -l, pdftotext reads a single page, and "-" sends the text to
    // standard output. This ties each page number to its place in the file, which a search of the
    // whole text would not.
    for (int page = 1; page <= pages; ++page) {
        const QString text =
            t4e::test::popplerOutput(u"pdftotext"_s, {u"-f"_s, QString::number(page), u"-l"_s,
                                                      QString::number(page), path(u"test.pdf"_s), u"-"_s});
        QVERIFY2(text.contains(u"Page %1, line 1\n"_s.arg(page)), qPrintable(text));
        QVERIFY2(text.contains(u"Running sum"_s), qPrintable(text));
    }
}

void TestCliPrint::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("language");
    const QString pdf = u"out.pdf"_s;
    QTest::newRow("no target") << QStringList{} << u"Give either --pdf FILE or --printer NAME."_s
                               << QString();
    QTest::newRow("both targets") << QStringList{u"--pdf"_s, pdf, u"--printer"_s, u"Q"_s}
                                  << u"Give either --pdf FILE or --printer NAME."_s << QString();
    // The option ends the command, so no value follows it.
    QTest::newRow("--pdf without its file")
        << QStringList{u"--pdf"_s} << u"--pdf is given once, with its value."_s << QString();
    // A repeat is refused even when both name the same file.
    QTest::newRow("--pdf twice") << QStringList{u"--pdf"_s, pdf, u"--pdf"_s, pdf}
                                 << u"--pdf is given once, with its value."_s << QString();
    // 2 is within the range; it is refused only because the target is a PDF.
    QTest::newRow("copies without a printer")
        << QStringList{u"--pdf"_s, pdf, u"--copies"_s, u"2"_s}
        << u"--copies goes with --printer and takes a number from 1 to 999."_s << QString();
    QTest::newRow("no copies") << QStringList{u"--printer"_s, u"Q"_s, u"--copies"_s, u"0"_s}
                               << u"--copies goes with --printer and takes a number from 1 to 999."_s
                               << QString();
    QTest::newRow("copies not a number")
        << QStringList{u"--printer"_s, u"Q"_s, u"--copies"_s, u"two"_s}
        << u"--copies goes with --printer and takes a number from 1 to 999."_s << QString();
    // This row and the next lie just outside the two ends of the range, at 0 and 10000.
    QTest::newRow("no page") << QStringList{u"--pdf"_s, pdf, u"--pages"_s, u"0"_s}
                             << u"--pages takes a number from 1 to 9999."_s << QString();
    QTest::newRow("too many pages") << QStringList{u"--pdf"_s, pdf, u"--pages"_s, u"10000"_s}
                                    << u"--pages takes a number from 1 to 9999."_s << QString();
    QTest::newRow("unknown option")
        << QStringList{u"--pdf"_s, pdf, u"--landscape"_s}
        << u"report test-page (--pdf FILE or --printer NAME [--copies N]) [--pages N]"_s << QString();
    // The same mistake as in the first row, and the only row that fills the language column.
    QTest::newRow("French") << QStringList{} << u"Donnez soit --pdf FICHIER, soit --printer NOM."_s
                            << u"fr"_s;
}

void TestCliPrint::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(QString, language);
    // An empty language becomes "en", so --lang is given in every row and the expected texts do
    // not hang on the language of the machine.
    const CliRun run =
        cli(QStringList{u"--lang"_s, language.isEmpty() ? u"en"_s : language, u"report"_s, u"test-page"_s} +
            arguments);
    QCOMPARE(run.exitCode, 2);
    // Searched for within standard error, because the usage line is printed as well. The line
    // break makes sure the message ends where expected.
    QVERIFY2(run.err.contains(u"t4e-cli: "_s + message + u'\n'), qPrintable(run.err));
    // Holds for every row, with the same wording under French. For the unknown option this line is
    // the message itself.
    QVERIFY2(run.err.contains(
                 u"t4e-cli: report test-page (--pdf FILE or --printer NAME [--copies N]) [--pages N]"_s),
             qPrintable(run.err));
    // Wrong arguments must be found before any output is opened, so nothing may appear beside the
    // folders of the run.
    QCOMPARE(filesMade(), QStringList());
    // The rows give a relative name, and filesMade() does not look into "work", so that place
    // needs its own check.
    QVERIFY(!QFile::exists(path(u"work/out.pdf"_s)));
}

void TestCliPrint::unwritablePdf_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder missing") << u"missing/test.pdf"_s << u"No such file or directory"_s;
    QTest::newRow("a folder of that name") << u"folder"_s << u"Filename refers to a directory"_s;
}

void TestCliPrint::unwritablePdf()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    // Made for both rows, though only the second uses it as its target; this is why the list of
    // files below is the same for both.
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder"_s));
    const CliRun run = cli({u"report"_s, u"test-page"_s, u"--pdf"_s, path(target), u"--pages"_s, u"2"_s});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.startsWith(u"t4e-cli: The PDF file \"%1\" could not be written: "_s.arg(path(target))),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    // In the first row this also shows that "missing" was not created.
    QCOMPARE(filesMade(), QStringList{u"folder"_s});
    // Nothing may be left inside the folder that was named as the target either.
    QCOMPARE(QDir(path(u"folder"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestCliPrint::testPageToAPrintQueue()
{
    const PrintServer server;
    T4E_REQUIRE_REAL_PART(server.started(), server.failure());
    // Copies and pages are both 2, so the printed total differs from either number alone.
    const CliRun run = cli({u"report"_s, u"test-page"_s, u"--printer"_s, server.queue(), u"--copies"_s,
                            u"2"_s, u"--pages"_s, u"2"_s},
                           server.clientEnvironment());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);

    const QString pdf = server.waitForOutput(u"T4E Test Page"_s);
    QVERIFY2(!pdf.isEmpty(), qPrintable(u"no PDF in "_s + PrintServer::outputFolder() + u"; page log:\n"_s +
                                        server.pageLog()));
    // Set up once a file is known to exist and before the checks that may return early, so the
    // server's output folder is cleared either way.
    const auto removePdf = qScopeGuard([&pdf] { QFile::remove(pdf); });
    const std::optional<t4e::test::PrintedJob> job = server.pageLogOf(u"T4E Test Page"_s);
    // Must come before the uses of job below, since an empty optional may not be dereferenced.
    QVERIFY(job);
    // A finished job is listed as queue name, hyphen and job number: job 7 on queue Q is "Q-7".
    QVERIFY(server.completedJobs().contains(server.queue() + u'-' + QString::number(job->id)));
    QCOMPARE(job->copies, 2);
    // 2 pages x 2 copies = 4 pages in the file.
    QCOMPARE(t4e::test::pdfPageCount(pdf), 4);
    const QString text = t4e::test::popplerOutput(u"pdftotext"_s, {pdf, u"-"_s});
    // The total of 4 would also fit four prints of page 1; the two counts show that each page came
    // out twice.
    QCOMPARE(text.count(u"Page 1, line 1\n"_s), 2);
    QCOMPARE(text.count(u"Page 2, line 1\n"_s), 2);
}

void TestCliPrint::aQueueThatDoesNotExist_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("English")
        << u"en"_s
        << u"t4e-cli: The printer \"T4E-No-Such-Queue\" does not exist, so nothing was printed.\n"_s;
    QTest::newRow("French")
        << u"fr"_s << u"t4e-cli: L'imprimante « T4E-No-Such-Queue » n'existe pas : rien n'a été imprimé.\n"_s;
}

void TestCliPrint::aQueueThatDoesNotExist()
{
    QFETCH(QString, language);
    QFETCH(QString, message);
    // A server with a queue of its own, made the default: the pages must not go there either.
    const PrintServer server;
    T4E_REQUIRE_REAL_PART(server.started(), server.failure());
    // Gives the pages somewhere to go astray: without a default queue, the empty job list at the
    // end would prove little.
    QVERIFY(server.makeDefault());
    const CliRun run =
        cli({u"--lang"_s, language, u"report"_s, u"test-page"_s, u"--printer"_s, u"T4E-No-Such-Queue"_s},
            server.clientEnvironment());
    QCOMPARE(run.exitCode, 3);
    // Compared as a whole, so nothing else may be written to standard error.
    QCOMPARE(run.err, message);
    // All jobs are asked for, not just the completed ones, so that one still waiting in the
    // default queue would be noticed too.
    QCOMPARE(server.allJobs(), QStringList());
}

T4E_TEST_MAIN(TestCliPrint)
#include "tst_cliprint.moc"
