/*
 * Drives the slips command on demo data of two payers with two recipients each, and follows its
 * output to both targets. Into a PDF file the chosen copy sets go one after the other; on a print
 * queue each set is a job of its own, found again by its title. The recipient numbers and names to
 * expect are read from the recipient list command. Refused calls are checked for exit code,
 * message and for leaving no PDF in the test's folders.
 */
#include "support/clirunner.h"
#include "support/pdftext.h"
#include "support/printserver.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using t4e::test::CliRun;
using t4e::test::PrintServer;

// t4e-cli slips on the demo data: the slip job's selection, its copy sets
// and its runs into a PDF file or onto a print queue.
class TestCliSlipJob : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void recipientAndPayerSetsIntoOnePdf();
    void refusals_data();
    void refusals();
    void oneJobPerSetOnAPrintQueue();

private:
    // Each call works below m_dir, which init() must have set. The environment matters only to the
    // print queue test, which passes that of its own server in place of the system's.
    CliRun cli(const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) const
    {
        return t4e::test::CliFolders::below(m_dir->path()).run(arguments, environment);
    }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The recipients of a payer as "recipient list" prints them: number and name.
    QList<QPair<QString, QString>> recipients(const QString &payer) const
    {
        // Cells 0 and 2 of each tab-separated line; a line that is too short gives empty strings
        // through value().
        QList<QPair<QString, QString>> found;
        for (const QString &line :
             cli({u"recipient"_s, u"list"_s, u"--payer"_s, payer}).out.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList cells = line.split(u'\t');
            found.append({cells.value(0), cells.value(2).trimmed()});
        }
        return found;
    }
    // Reads a single page by giving it as both first and last page, counted from 1; the final "-"
    // sends the text to standard output.
    static QString pageText(const QString &pdf, int page)
    {
        return t4e::test::popplerOutput(
            u"pdftotext"_s, {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), pdf, u"-"_s});
    }
    // A new folder for each test function and data row; the previous one is deleted with its
    // contents when init() replaces it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliSlipJob::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QCOMPARE(cli({u"demo"_s, u"--payers"_s, u"2"_s, u"--recipients"_s, u"2"_s}).exitCode, 0);
}

void TestCliSlipJob::recipientAndPayerSetsIntoOnePdf()
{
    const QList<QPair<QString, QString>> slips = recipients(u"1"_s);
    // Must hold before slips[0] and slips[1] are read below, as operator[] requires an existing
    // index.
    QCOMPARE(slips.size(), 2);
    // The payer set is named first on purpose of the check below: the pages must still begin with
    // the recipient set, so the order in --copies does not decide the order of printing.
    const CliRun run = cli({u"slips"_s, u"--recipients"_s, slips[0].first + u',' + slips[1].first,
                            u"--copies"_s, u"payer,rcpt"_s, u"--pdf"_s, path(u"slips.pdf"_s)});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString pdf = path(u"slips.pdf"_s);
    // The recipient set first, one recipient a page with the slip twice;
    // then the payer set, both recipients on one three-up page.
    QCOMPARE(t4e::test::pdfPageCount(pdf), 3);
    // The pages are expected in order of name, regardless of case, while the list command may give
    // another order. Sorting here makes names[0] the recipient of page 1.
    QStringList names{slips[0].second, slips[1].second};
    names.sort(Qt::CaseInsensitive);
    for (int page = 1; page <= 2; ++page) {
        const QString text = pageText(pdf, page);
        // On page 1 this is names[0] twice and, in the next check, names[1] not at all; on page 2
        // the indexes swap, 2 - page giving 0.
        QVERIFY2(text.count(names[page - 1]) == 2, qPrintable(text));
        QVERIFY2(!text.contains(names[2 - page]), qPrintable(text));
    }
    const QString threeUp = pageText(pdf, 3);
    QVERIFY2(threeUp.count(names[0]) == 1 && threeUp.count(names[1]) == 1, qPrintable(threeUp));
    // Both names were just found once each, so neither indexOf() can be -1 and the comparison
    // really is one of position.
    QVERIFY2(threeUp.indexOf(names[0]) < threeUp.indexOf(names[1]), qPrintable(threeUp));
}

void TestCliSlipJob::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Rows that expect this text have a wrong set of options, or a value that is no list of
    // numbers. An unknown set name and a missing target each have a message of their own.
    const QString usage = u"slips (--payers IDS or --recipients IDS) --copies rcpt,govt,payer,office,extra "
                          u"(--pdf FILE or --printer NAME)"_s;
    const QString unknownSet = u"--copies takes a list of rcpt, govt, payer, office and extra."_s;
    const QStringList pdf{u"--pdf"_s, u"out.pdf"_s};
    QTest::newRow("no copies") << QStringList{u"--payers"_s, u"1"_s} + pdf << 2 << usage;
    QTest::newRow("copies twice") << QStringList{u"--payers"_s, u"1"_s,        u"--copies"_s,
                                                 u"rcpt"_s,     u"--copies"_s, u"payer"_s} +
                                         pdf
                                  << 2 << usage;
    // The target comes before --copies here so that --copies ends the command line; placed after
    // it, "--pdf" would stand where the list belongs.
    QTest::newRow("copies without its list")
        << QStringList{u"--payers"_s, u"1"_s} + pdf + QStringList{u"--copies"_s} << 2 << usage;
    // An empty entry between two valid ones is an unknown set with exit code 2, whereas a wholly
    // empty list, tested below, counts as no copy chosen and gives 1.
    QTest::newRow("an empty entry") << QStringList{u"--payers"_s, u"1"_s, u"--copies"_s, u"rcpt,,payer"_s} +
                                           pdf
                                    << 2 << unknownSet;
    QTest::newRow("an unknown set") << QStringList{u"--payers"_s, u"1"_s, u"--copies"_s, u"rcpt,copy4"_s} +
                                           pdf
                                    << 2 << unknownSet;
    QTest::newRow("no target") << QStringList{u"--payers"_s, u"1"_s, u"--copies"_s, u"rcpt"_s} << 2
                               << u"Give either --pdf FILE or --printer NAME."_s;
    QTest::newRow("payers and recipients")
        << QStringList{u"--payers"_s, u"1"_s, u"--recipients"_s, u"1"_s, u"--copies"_s, u"rcpt"_s} + pdf << 2
        << usage;
    QTest::newRow("neither payers nor recipients")
        << QStringList{u"--copies"_s, u"rcpt"_s} + pdf << 2 << usage;
    // One bad entry spoils the whole list: payer 1 exists, yet nothing is printed for it.
    QTest::newRow("payers not numbers")
        << QStringList{u"--payers"_s, u"1,x"_s, u"--copies"_s, u"rcpt"_s} + pdf << 2 << usage;
    // As the settings window refuses to continue while no copy is ticked.
    QTest::newRow("no set named")
        << QStringList{u"--payers"_s, u"1"_s, u"--copies"_s, u""_s} + pdf << 1
        << u"Required Information Missing: In order to print forms, you must choose "
           u"at least one copy to print."_s;
    // As the recipient window lists the recipients of one payer.
    QTest::newRow("recipients of two payers")
        << QStringList{u"--recipients"_s, u"1,3"_s, u"--copies"_s, u"rcpt"_s} + pdf << 1
        << u"Recipients 1 and 3 belong to different payers: choose the recipients of one payer."_s;
    // Well formed, but the demo data ends at payer 2, hence exit code 1 and not 2.
    QTest::newRow("unknown payer") << QStringList{u"--payers"_s, u"9"_s, u"--copies"_s, u"rcpt"_s} + pdf << 1
                                   << u"There is no payer 9."_s;
    // Everything but the target is valid, so the run gets as far as writing and fails on the
    // missing folder, with exit code 3. The row has its own --pdf in place of the shared one, and
    // %START% is filled in by the test.
    QTest::newRow("the PDF cannot be written")
        << QStringList{u"--payers"_s, u"1"_s, u"--copies"_s, u"rcpt,govt"_s, u"--pdf"_s, u"missing/out.pdf"_s}
        << 3 << u"The PDF file \"%START%/missing/out.pdf\" could not be written: No such file or directory"_s;
}

void TestCliSlipJob::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // A relative --pdf path is read from the folder t4e-cli was started in: this test's.
    message.replace(u"%START%"_s, QDir::currentPath());
    const CliRun run = cli(QStringList{u"slips"_s} + arguments);
    QCOMPARE(run.exitCode, exitCode);
    // The program's prefix must stand directly before the message, so each expected text has to be
    // given from its first word.
    QVERIFY2(run.err.contains(u"t4e-cli: "_s + message), qPrintable(run.err));
    QCOMPARE(QDir(m_dir->path()).entryList({u"*.pdf"_s}, QDir::Files), QStringList());
    QCOMPARE(QDir(path(u"work"_s)).entryList({u"*.pdf"_s}, QDir::Files), QStringList());
}

void TestCliSlipJob::oneJobPerSetOnAPrintQueue()
{
    const PrintServer server(u"T4E-Slips"_s);
    // Everything after this line needs a running queue, so the server's state is examined first
    // and its failure text handed on.
    T4E_REQUIRE_REAL_PART(server.started(), server.failure());
    // Payer 2 is selected as a whole, without naming recipients, which covers the other way to
    // choose slips. The server object has to live until the end of the test, since its output and
    // page log are read after the run.
    const CliRun run = cli(
        {u"slips"_s, u"--payers"_s, u"2"_s, u"--copies"_s, u"rcpt,office"_s, u"--printer"_s, server.queue()},
        server.clientEnvironment());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    // The payer's two recipients: two pages of the recipient set, one of the office set.
    const QList<QPair<QString, int>> expected{{u"T4E Slips - Recipient"_s, 2}, {u"T4E Slips - Office"_s, 1}};
    for (const auto &[title, pages] : expected) {
        const QString pdf = server.waitForOutput(title);
        QVERIFY2(!pdf.isEmpty(), qPrintable(title + u": no PDF in "_s + PrintServer::outputFolder() +
                                            u"; page log:\n"_s + server.pageLog()));
        // A failed QVERIFY or QCOMPARE returns from the function at once; the guard deletes the
        // file on those paths too. The PDF lies in the server's output folder, which m_dir does
        // not clean up.
        const auto removePdf = qScopeGuard([&pdf] { QFile::remove(pdf); });
        const std::optional<t4e::test::PrintedJob> job = server.pageLogOf(title);
        QVERIFY(job);
        // The count is checked twice, once as the server logged it and once in the PDF that came
        // out.
        QCOMPARE(job->sheets, pages);
        QCOMPARE(t4e::test::pdfPageCount(pdf), pages);
    }
    // Exactly one job for each of the two sets: the loop above would not notice an additional one.
    QCOMPARE(server.allJobs().size(), 2);
}

T4E_TEST_MAIN(TestCliSlipJob)
#include "tst_clislipjob.moc"
