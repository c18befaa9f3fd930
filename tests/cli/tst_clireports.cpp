/*
 * Runs the report command in a fresh temporary folder that init() has filled with demo data, once
 * for each data row. Accepted rows are judged by the text pdftotext reads back from the written
 * PDF, refused rows by exit code, message and the absence of a PDF. The payer and recipient names
 * to look for are asked of the program itself, through its show and list commands, so the demo
 * names are not repeated here. Every call works below the same m_dir, so what one call stores the
 * next one reads.
 */
#include "support/clirunner.h"
#include "support/pdftext.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using t4e::test::CliRun;

// t4e-cli report recon|audit|payer-status|recipient-list on the demo data:
// the options, the selection of each report's job, the PDF it writes, and
// what it refuses.
class TestCliReports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void reportsIntoAPdf_data();
    void reportsIntoAPdf();
    void refusals_data();
    void refusals();

private:
    // The folders are derived anew from m_dir on each call, so init() must have set it first;
    // successive calls within a test then meet the same data.
    CliRun cli(const QStringList &arguments) const
    {
        return t4e::test::CliFolders::below(m_dir->path()).run(arguments);
    }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The names of the demo payers and of the recipients of payer 1.
    QString payerName(const QString &id) const
    {
        return fieldOf({u"payer"_s, u"show"_s, id}, u"SLIPNAME_01"_s);
    }
    // Takes the third tab-separated cell of each listed line as the name. A line with fewer cells
    // yields an empty string, since value() does not assert as operator[] would.
    QStringList recipientNames(const QString &payer) const
    {
        QStringList names;
        for (const QString &line :
             cli({u"recipient"_s, u"list"_s, u"--payer"_s, payer}).out.split(u'\n', Qt::SkipEmptyParts))
            names << line.split(u'\t').value(2).trimmed();
        return names;
    }
    QString fieldOf(const QStringList &arguments, const QString &field) const
    {
        return cli(arguments).field(field).trimmed();
    }
    // Replaced by init() for every test function and data row; dropping the old object deletes its
    // folder, so no row sees the records or PDFs of another.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliReports::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Two payers with three recipients each, numbered from 1: the ids "1" and "2" used throughout
    // rely on this. If it fails, QTest does not run the test function.
    QCOMPARE(cli({u"demo"_s, u"--payers"_s, u"2"_s, u"--recipients"_s, u"3"_s}).exitCode, 0);
}

void TestCliReports::reportsIntoAPdf_data()
{
    // The column names must match the QFETCH names in reportsIntoAPdf(). The rows leave out --pdf,
    // which the test appends itself.
    QTest::addColumn<QStringList>("arguments");
    // The payer whose name heads the first page; with more payers on one
    // page the header keeps the first.
    QTest::addColumn<QStringList>("payers");
    QTest::addColumn<QStringList>("present"); // texts it must show
    QTest::addColumn<QStringList>("absent");  // texts it must not show
    // The zeros leave the first two places empty. The absent texts are the ones the next row
    // expects for columns 501 and 506, so the two rows check each other. As only payer 2 is
    // selected, the name of payer 1 must be missing too.
    QTest::newRow("reconciliation, the third column only")
        << QStringList{u"report"_s,   u"recon"_s, u"--by"_s,      u"name"_s,
                       u"--payers"_s, u"2"_s,     u"--columns"_s, u"0,0,500"_s}
        << QStringList{u"2"_s} << QStringList{u"Reconciliation List - T4E"_s, u"Total"_s, u"Benefits"_s}
        << QStringList{u"Regular"_s, u"Tax Deducted"_s};
    QTest::newRow("reconciliation by identifier, two columns")
        << QStringList{u"report"_s,   u"recon"_s, u"--by"_s,      u"identifier"_s,
                       u"--payers"_s, u"1,2"_s,   u"--columns"_s, u"501,506"_s}
        << QStringList{u"1"_s} << QStringList{u"Regular"_s, u"Tax Deducted"_s}
        << QStringList{u"Employment"_s};
    QTest::newRow("audit of one payer")
        << QStringList{u"report"_s, u"audit"_s, u"--payers"_s, u"1"_s} << QStringList{u"1"_s}
        << QStringList{u"T4 Audit Report - Details"_s, u"Number of slips filed"_s, u"Remittances"_s}
        << QStringList{};
    // Without --payers both names are expected, so this report is exempt from the check that an
    // unselected payer is missing.
    QTest::newRow("payer status, every payer without a selection")
        << QStringList{u"report"_s, u"payer-status"_s, u"--by"_s, u"identifier"_s}
        << QStringList{u"1"_s, u"2"_s}
        << QStringList{u"Payer Status Report - T4E"_s, u"Payers"_s, u"Totals"_s} << QStringList{};
    // The comparison is case-sensitive and literal: "Disq" must be there and "Disk" must not,
    // which shows that the filing method was translated. The report title is the same in French.
    QTest::newRow("payer status in French, filing method 3")
        << QStringList{u"--lang"_s, u"fr"_s, u"report"_s, u"payer-status"_s, u"--by"_s, u"name"_s}
        << QStringList{u"1"_s, u"2"_s} << QStringList{u"Payer Status Report - T4E"_s, u"Disq"_s, u"Non"_s}
        << QStringList{u"Disk"_s};
    // Only payer 1 is named in the payers column, but the recipients of both are looked for,
    // because "all" is expanded at the end of the test.
    QTest::newRow("recipient list of both payers")
        << QStringList{u"report"_s, u"recipient-list"_s, u"--by"_s, u"name"_s, u"--payers"_s, u"all"_s}
        << QStringList{u"1"_s} << QStringList{u"Employee List"_s, u"Identifier"_s} << QStringList{};
    QTest::newRow("recipient list in French")
        << QStringList{u"--lang"_s, u"fr"_s,         u"report"_s,   u"recipient-list"_s,
                       u"--by"_s,   u"identifier"_s, u"--payers"_s, u"1"_s}
        << QStringList{u"1"_s} << QStringList{u"Liste des Employés"_s, u"Identité"_s}
        << QStringList{u"Employee List"_s};
}

void TestCliReports::reportsIntoAPdf()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, payers);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    // Every payer on paper, not yet filed: "Disk" and "No" in English.
    for (const QString &payer : {u"1"_s, u"2"_s})
        QCOMPARE(cli({u"payer"_s, u"set"_s, payer, u"FILINGMETHOD=3"_s}).exitCode, 0);
    const QString pdf = path(u"report.pdf"_s);
    const CliRun run = cli(arguments + QStringList{u"--pdf"_s, pdf});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(t4e::test::pdfPageCount(pdf) >= 1);
    const QString text = t4e::test::popplerOutput(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    // The -layout option pads columns with spaces and keeps line ends. Collapsing each run of
    // whitespace to one space lets a text of several words match however wide its gaps are: "Tax
    // Deducted" becomes "Tax Deducted".
    const QString flat = text.simplified();
    for (const QString &payer : payers) {
        const QString name = payerName(payer);
        // Every string contains the empty string, so a name that could not be read would otherwise
        // pass the next check unnoticed.
        QVERIFY(!name.isEmpty());
        QVERIFY2(flat.contains(name), qPrintable(name + u" not in: "_s + flat.left(600)));
    }
    for (const QString &expected : present)
        QVERIFY2(flat.contains(expected), qPrintable(expected + u" not in: "_s + flat.left(600)));
    for (const QString &unexpected : absent)
        QVERIFY2(!flat.contains(unexpected), qPrintable(unexpected + u" in: "_s + flat.left(600)));
    // A payer not selected is not in it.
    if (!arguments.contains(u"payer-status"_s) && !arguments.contains(u"all"_s) &&
        !arguments.contains(u"1,2"_s)) {
        // The one payer that was left out: for --payers 2, payers[0] is "2" and the other is "1".
        // The condition above compares whole arguments, so a new row that selects both payers in
        // another spelling, such as "2,1", has to be added to it.
        const QString other = payerName(payers[0] == u"1" ? u"2"_s : u"1"_s);
        QVERIFY2(!flat.contains(other), qPrintable(other));
    }
    // The recipient list shows every recipient of the payers selected.
    if (arguments.contains(u"recipient-list"_s)) {
        // The value that follows --payers. A recipient-list row must therefore carry that option:
        // without it indexOf() gives -1 and this would read the first argument instead.
        const QString ids = arguments[arguments.indexOf(u"--payers"_s) + 1];
        for (const QString &payer : ids == u"all" ? QStringList{u"1"_s, u"2"_s} : ids.split(u','))
            for (const QString &name : recipientNames(payer))
                QVERIFY2(flat.contains(name), qPrintable(name));
    }
}

void TestCliReports::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Complete except for --columns, so a row can add a faulty list or, for the missing option,
    // use it as it is. In these rows exit code 2 goes with a command line that is malformed, 1
    // with a well-formed one that cannot be carried out.
    const QStringList recon{u"report"_s, u"recon"_s, u"--by"_s, u"name"_s, u"--payers"_s, u"1"_s};
    // The zeros are accepted, as the first PDF row shows; 514 is the first number above the range,
    // so it alone causes the refusal.
    QTest::newRow("column outside 500..513")
        << recon + QStringList{u"--columns"_s, u"0,0,514"_s} << 2 << u"--columns takes up to six"_s;
    // Each number is within the range; only their count, seven against six, is wrong.
    QTest::newRow("seven columns") << recon + QStringList{u"--columns"_s, u"500,501,502,503,504,505,506"_s}
                                   << 2 << u"--columns takes up to six"_s;
    QTest::newRow("an empty column entry")
        << recon + QStringList{u"--columns"_s, u"500,,501"_s} << 2 << u"--columns takes up to six"_s;
    QTest::newRow("columns missing") << recon << 2 << u"report recon --by"_s;
    // A list of zeros is valid in form but selects no column, hence exit code 1 where the
    // malformed lists above give 2.
    QTest::newRow("no column chosen: nothing to print")
        << recon + QStringList{u"--columns"_s, u"0"_s} << 1 << u"Nothing to Print."_s;
    QTest::newRow("order unknown") << QStringList{u"report"_s, u"payer-status"_s, u"--by"_s, u"size"_s} << 2
                                   << u"--by takes name or identifier."_s;
    QTest::newRow("order in French") << QStringList{u"--lang"_s,       u"fr"_s,   u"report"_s,
                                                    u"payer-status"_s, u"--by"_s, u"size"_s}
                                     << 2 << u"--by prend name ou identifier."_s;
    QTest::newRow("order missing") << QStringList{u"report"_s, u"recipient-list"_s, u"--payers"_s, u"1"_s}
                                   << 2 << u"report recipient-list --by"_s;
    // A second --payers brings the usage text; neither value wins over the other.
    QTest::newRow("option repeated") << QStringList{u"report"_s, u"audit"_s,    u"--payers"_s,
                                                    u"1"_s,      u"--payers"_s, u"2"_s}
                                     << 2 << u"report audit --payers IDS"_s;
    QTest::newRow("unknown payer") << QStringList{u"report"_s, u"audit"_s, u"--payers"_s, u"99"_s} << 1
                                   << u"There is no payer 99."_s;
    QTest::newRow("unknown report") << QStringList{u"report"_s, u"ledger"_s} << 2 << u"report (recon"_s;
}

void TestCliReports::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString pdf = path(u"refused.pdf"_s);
    const CliRun run = cli(arguments + QStringList{u"--pdf"_s, pdf});
    QCOMPARE(run.exitCode, exitCode);
    // The expected message is a fragment, so the usage rows need only the start of the line they
    // aim at.
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // The folder is new for each row, so a file of this name could only come from the refused run.
    QVERIFY(!QFile::exists(pdf));
}

T4E_TEST_MAIN(TestCliReports)
#include "tst_clireports.moc"
