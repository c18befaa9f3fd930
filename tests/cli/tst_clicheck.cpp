/*
 * Checks the `check` command of t4e-cli against generated demo data, in every output format.
 * init() makes a new folder and fills it with the demo command, then a test may spoil single
 * fields with the set commands before it runs the check. All runs of a test go through cli(),
 * which uses the same folders each time, so one run's edits are what the next one reads. The exit
 * code carries the verdict: 0 with no errors, 1 when there is an error, 2 for a wrong command
 * line.
 */
#include "support/clirunner.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using t4e::test::CliRun;

// t4e-cli check on the demo data: the problems in each format and the exit
// status that says whether one of them is an error.
class TestCliCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanDataPasses();
    void errorsAndWarningsInEachFormat_data();
    void errorsAndWarningsInEachFormat();
    void usage_data();
    void usage();

private:
    // The folders are worked out from m_dir at each call, so cli() may be used only after init()
    // has made it.
    CliRun cli(const QStringList &arguments) const
    {
        return t4e::test::CliFolders::below(m_dir->path()).run(arguments);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliCheck::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QCOMPARE(cli({u"demo"_s, u"--payers"_s, u"2"_s, u"--recipients"_s, u"3"_s}).exitCode, 0);
}

// The problems go to standard output and the totals to standard error. Output for a file or
// another program therefore holds problems alone, and is empty when there are none.
void TestCliCheck::cleanDataPasses()
{
    const CliRun run = cli({u"check"_s, u"--payers"_s, u"all"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(u"0 error(s)"_s), qPrintable(run.err));
}

void TestCliCheck::errorsAndWarningsInEachFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("language");
    QTest::addRow("text") << u"text"_s << u"en"_s;
    QTest::addRow("text, in French") << u"text"_s << u"fr"_s;
    QTest::addRow("csv") << u"csv"_s << u"en"_s;
    QTest::addRow("json") << u"json"_s << u"en"_s;
}

// An error on the second payer (a Canadian postal code of five characters)
// and a warning on a slip of the first (a zero SIN): exit 1, both listed
// with their records; the warning alone exits 0.
void TestCliCheck::errorsAndWarningsInEachFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, language);
    QCOMPARE(cli({u"payer"_s, u"set"_s, u"2"_s, u"SLIPPCODE=V8V1A"_s}).exitCode, 0);
    QCOMPARE(cli({u"recipient"_s, u"set"_s, u"1"_s, u"SIN_1=0"_s}).exitCode, 0);

    const CliRun run =
        cli({u"--lang"_s, language, u"check"_s, u"--payers"_s, u"all"_s, u"--format"_s, format});
    // One error is enough for exit code 1, however many warnings come with it.
    QCOMPARE(run.exitCode, 1);
    QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    const bool french = language == u"fr";
    if (format == u"text") {
        // The count is checked before lines are taken by index, as an index past the end would
        // stop the test program. The problems come in payer order, so the warning on payer 1
        // precedes the error on payer 2.
        QCOMPARE(lines.size(), 2);
        const QStringList warning = lines[0].split(u'\t');
        const QStringList error = lines[1].split(u'\t');
        QCOMPARE(warning.mid(0, 2), (QStringList{french ? u"avertissement"_s : u"warning"_s, u"1"_s}));
        // The columns are those of the CSV header: index 3 is the recipient, 5 the field and 6 the
        // value. The error concerns the payer itself, so its recipient column is empty.
        QCOMPARE(warning.value(3), u"1"_s);
        QCOMPARE(warning.value(5), french ? u"NAS"_s : u"SIN"_s);
        QCOMPARE(error.mid(0, 2), (QStringList{french ? u"erreur"_s : u"error"_s, u"2"_s}));
        QCOMPARE(error.value(3), QString());
        QCOMPARE(error.value(5), u"SLIPPCODE"_s);
        QCOMPARE(error.value(6), u"V8V1A"_s);
        QVERIFY(
            run.err.contains(french ? u"1 erreur(s), 1 avertissement(s)"_s : u"1 error(s), 1 warning(s)"_s));
    } else if (format == u"csv") {
        // Three lines are the header and the two problems.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], u"severity,payer,payer_name,recipient,recipient_name,field,value,rule"_s);
        QVERIFY2(lines[1].startsWith(u"warning,1,"_s), qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(u"error,2,"_s), qPrintable(lines[2]));
        QVERIFY2(lines[1].contains(u",\""_s), qPrintable(lines[1])); // the name "Surname, Given" quoted
    } else {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray problems = document.array();
        QCOMPARE(problems.size(), 2);
        QCOMPARE(problems[0][u"severity"_s].toString(), u"warning"_s);
        // toInteger() gives 0 for a string, so this also shows that the number is written as a
        // JSON number.
        QCOMPARE(problems[0][u"recipient"_s].toInteger(), 1);
        QCOMPARE(problems[1][u"severity"_s].toString(), u"error"_s);
        QCOMPARE(problems[1][u"payer"_s].toInteger(), 2);
        QCOMPARE(problems[1][u"field"_s].toString(), u"SLIPPCODE"_s);
    }

    // Warnings alone pass.
    QCOMPARE(cli({u"check"_s, u"--payers"_s, u"1"_s, u"--format"_s, format}).exitCode, 0);
}

void TestCliCheck::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addRow("no payers") << QStringList{u"check"_s};
    QTest::addRow("unknown format") << QStringList{u"check"_s, u"--payers"_s, u"all"_s, u"--format"_s,
                                                   u"xml"_s};
    QTest::addRow("option without value") << QStringList{u"check"_s, u"--payers"_s};
}

// A refused command line must end with 2, so that a script can tell it from 1, which means that
// the data has errors.
void TestCliCheck::usage()
{
    QFETCH(QStringList, arguments);
    const CliRun run = cli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(u"check --payers IDS [--format text, csv or json]"_s), qPrintable(run.err));
}

T4E_TEST_GUILESS_MAIN(TestCliCheck)
#include "tst_clicheck.moc"
