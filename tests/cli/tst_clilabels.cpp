/*
 * Runs the label commands of the command line program on demo data in a temporary folder and
 * checks what they leave behind: the exit code, the first line of standard error, the labels in
 * the PDF and the sheet position in the settings file. Qt Test calls init() before every test
 * function and every data row, so stored state passes between the runs of one test but not from
 * test to test. The expected positions therefore depend on the order of the runs inside a test.
 */
#include "core/session/inifile.h"
#include "support/clirunner.h"
#include "support/pdftext.h"
#include "support/printserver.h"
#include "support/testmain.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using t4e::test::CliRun;
using t4e::test::PrintServer;

// The label jobs from the command line: the options in place of the label
// window, the sheet position carried in "SkipQty" from one command to the
// next, the refusals, a print queue.
class TestCliLabels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sheetPositionCarriesOver();
    void refusals_data();
    void refusals();
    void labelsToAPrintQueue();

private:
    // The folders are derived from m_dir on each call, so successive runs of one test share the
    // same data and settings.
    CliRun cli(const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) const
    {
        return t4e::test::CliFolders::below(m_dir->path()).run(arguments, environment);
    }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The fallback -1 tells a position that was not stored from a stored 0.
    qint64 skipQty() const
    {
        return t4e::IniFile(path(u"config/Tilvo.ini"_s)).intValue(u"Labels", u"SkipQty", -1);
    }
    // How often `word` is on the PDF's pages.
    static int count(const QString &pdf, const QString &word)
    {
        int found = 0;
        // Only a word with exactly this text counts; a longer word containing it does not.
        for (const t4e::test::PdfWord &w : t4e::test::pdfWords(pdf))
            found += w.text == word ? 1 : 0;
        return found;
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliLabels::init()
{
    // The assignment destroys the previous QTemporaryDir, which removes its folder and with it the
    // state of the last test.
    m_dir = std::make_unique<QTemporaryDir>();
    // When this check fails, Qt Test skips the test function, so no test runs without its demo
    // data. The label counts below build on these figures.
    QCOMPARE(cli({u"demo"_s, u"--payers"_s, u"2"_s, u"--recipients"_s, u"3"_s}).exitCode, 0);
}

void TestCliLabels::sheetPositionCarriesOver()
{
    // Two payers of three slips: three labels each and two extras, from place 4 of stock 2.
    CliRun run = cli({u"labels"_s, u"payer"_s, u"--payers"_s, u"all"_s, u"--t4e"_s, u"--extras"_s, u"2"_s,
                      u"--stock"_s, u"2"_s, u"--skip"_s, u"4"_s, u"--pdf"_s, path(u"payers.pdf"_s)});
    QCOMPARE(run.exitCode, 0);
    // 2 payers x (3 slips + 2 extras) = 10 labels, each bearing the word once.
    QCOMPARE(count(path(u"payers.pdf"_s), u"Ltd"_s), 10);
    // The stored position is the places skipped plus the labels printed: 4 + 10 = 14.
    QCOMPARE(skipQty(), 14);

    // The recipients of payer 1 go on from there, on the stock of the settings (1: 20 a sheet).
    const QStringList recipients = cli({u"recipient"_s, u"list"_s, u"--payer"_s, u"1"_s}).out.split(u'\n');
    QStringList ids;
    // The number is the text before the first tab. The line break that ends the output leaves an
    // empty last piece, which must not become an id.
    for (const QString &line : recipients) {
        if (!line.isEmpty())
            ids << line.section(u'\t', 0, 0);
    }
    QCOMPARE(ids.size(), 3);
    // Neither --skip nor --stock is given, so both come from the settings; the --stock 2 above
    // held for its own run only.
    run = cli({u"labels"_s, u"recipient"_s, u"--recipients"_s, ids.join(u','), u"--onfile"_s, u"--pdf"_s,
               path(u"recipients.pdf"_s)});
    QCOMPARE(run.exitCode, 0);
    // 14 + 3 = 17, still within the 20 places of one sheet.
    QCOMPARE(skipQty(), 17);
    const auto words = t4e::test::pdfWords(path(u"recipients.pdf"_s));
    QVERIFY(!words.empty());
    // Fourteen places used on stock 1: the first label in the first column of the eighth row.
    const t4e::test::PdfWord &first = words.front();
    // Two labels lie side by side, so 14 used places are 7 full rows and the next label is back in
    // the left column, at 650 give or take 30.
    QVERIFY2(qAbs(first.left - (150 + 500)) < 30, qPrintable(QString::number(first.left)));
    // Seven rows of 1000 below a margin of 500 put the label's top at 7500; its first word must
    // lie above the next row, at 8500.
    QVERIFY2(first.top > 500 + 7000 && first.top < 500 + 8000, qPrintable(QString::number(first.top)));
}

void TestCliLabels::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    // 1 stands for a well-formed command that chooses nothing to print, 2 for wrong arguments.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // the first line of standard error
    QTest::newRow("no label chosen")
        << QStringList{u"labels"_s, u"payer"_s, u"--payers"_s, u"1"_s} << 1
        << u"t4e-cli: Required Information Missing: In order to print forms, you must choose at least one "
           u"copy to print."_s;
    QTest::newRow("a third stock") << QStringList{u"labels"_s, u"payer"_s,   u"--payers"_s, u"1"_s,
                                                  u"--t4e"_s,  u"--stock"_s, u"3"_s}
                                   << 2 << u"t4e-cli: --stock takes a number from 1 to 2."_s;
    QTest::newRow("skip beyond four digits, in French")
        << QStringList{u"--lang"_s, u"fr"_s,    u"labels"_s, u"payer"_s, u"--payers"_s,
                       u"1"_s,      u"--t4e"_s, u"--skip"_s, u"10000"_s}
        << 2 << u"t4e-cli: --skip prend un nombre de 0 à 9999."_s;
    QTest::newRow("extras for recipients")
        << QStringList{u"labels"_s, u"recipient"_s, u"--payers"_s, u"1"_s, u"--extras"_s, u"2"_s} << 2
        << u"t4e-cli: labels payer --payers IDS [--t4e] [--onfile] [--extras N] [--stock 1 or 2] [--skip N] "
           u"(--pdf FILE or --printer NAME [--copies N])"_s;
    QTest::newRow("no selection")
        << QStringList{u"labels"_s, u"payer"_s, u"--t4e"_s} << 2
        << u"t4e-cli: labels payer --payers IDS [--t4e] [--onfile] [--extras N] "
           u"[--stock 1 or 2] [--skip N] (--pdf FILE or --printer NAME [--copies N])"_s;
    QTest::newRow("neither payer nor recipient")
        << QStringList{u"labels"_s, u"payers"_s, u"--payers"_s, u"1"_s, u"--t4e"_s} << 2
        << u"t4e-cli: labels payer --payers IDS [--t4e] [--onfile] [--extras N] [--stock 1 or 2] [--skip N] "
           u"(--pdf FILE or --printer NAME [--copies N])"_s;
}

void TestCliLabels::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // Every row gets a PDF target here, so a missing target cannot be the cause of the refusal.
    const CliRun run = cli(arguments + QStringList{u"--pdf"_s, path(u"refused.pdf"_s)});
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err.section(u'\n', 0, 0), message);
    QVERIFY(!QFile::exists(path(u"refused.pdf"_s)));
    QCOMPARE(skipQty(), -1); // the sheet has not moved
}

void TestCliLabels::labelsToAPrintQueue()
{
    const PrintServer server;
    T4E_REQUIRE_REAL_PART(server.started(), server.failure());
    // Neither --t4e nor --onfile is given: extras alone count as a choice of labels, unlike the
    // refused command that has none of the three.
    const CliRun run = cli({u"labels"_s, u"payer"_s, u"--payers"_s, u"2"_s, u"--extras"_s, u"5"_s,
                            u"--printer"_s, server.queue()},
                           server.clientEnvironment());
    QCOMPARE(run.exitCode, 0);

    const QString pdf = server.waitForOutput(u"Mailing Labels - Payer"_s);
    QVERIFY2(!pdf.isEmpty(), qPrintable(u"no PDF in "_s + PrintServer::outputFolder() + u"; page log:\n"_s +
                                        server.pageLog()));
    // The PDF lies in the print server's output folder, not in m_dir. The guard removes it even
    // when a check below fails and returns early.
    const auto removePdf = qScopeGuard([&pdf] { QFile::remove(pdf); });
    QCOMPARE(t4e::test::pdfPageCount(pdf), 1);
    QCOMPARE(count(pdf, u"Ltd"_s), 5);
    // A print queue moves the sheet just as a PDF does: from an unused sheet, 0 + 5 = 5.
    QCOMPARE(skipQty(), 5);
}

T4E_TEST_MAIN(TestCliLabels)
#include "tst_clilabels.moc"
