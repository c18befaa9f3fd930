/*
 * Runs the t4e command line in temporary folders to check that CSV export and import keep the data
 * whole, refuse bad input and survive being killed halfway. CliFolders names the work, config and
 * data folders and runs commands on them, and the tests judge the outcome by exit code, standard
 * output, standard error and the files left behind. The free helpers turn a filing and a payer
 * list into plain values, so that two stores, or one store before and after a command, can be
 * compared. The kill test goes round CliFolders and starts the program under strace itself.
 */
#include "support/clirunner.h"
#include "support/datadirectorycheck.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using t4e::test::CliFolders;
using t4e::test::CliRun;

namespace {

const QString kCli = QStringLiteral(T4E_CLI_PATH);

QByteArray contents(const QString &path)
{
    // A file that cannot be opened gives empty bytes, the same as an empty file, so a comparison
    // of two results proves something only where one side is known to hold data.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure. The destructor closes the file on return, so the command
    // started next finds the bytes on disk.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The filing of every payer: the fixed-format file and the XML file, as bytes.
QByteArray filingBytes(const CliFolders &folders)
{
    // Both numbers are fixed because they go into the filing: with a drawn random number, two
    // filings of the same data would differ.
    const CliRun run = folders.run({u"--operator"_s, u"Demo"_s, u"file"_s, u"--payers"_s, u"all"_s,
                                    u"--random"_s, u"31415926"_s, u"--submission"_s, u"1"_s});
    // The failure travels back as text, since the QtTest check macros return without a value and
    // cannot be used in a function that returns one. The caller looks for this prefix.
    if (run.exitCode != 0)
        return "filing failed: " + run.err.toUtf8();
    // On success the command prints the path of the XML file, hence the trimmed output used as a
    // file name. The separator keeps bytes from moving unnoticed from one file to the other.
    return contents(folders.work + u"/TERCTTAX.001"_s) + "\n--\n" + contents(run.out.trimmed());
}

// Payer number and recipients on file, from "payer list".
QList<std::pair<qint64, qint64>> payerCounts(const CliFolders &folders)
{
    QList<std::pair<qint64, qint64>> counts;
    // split returns strings that own their text, so the list stays valid after the temporary
    // CliRun is gone.
    for (const QString &line : folders.run({u"payer"_s, u"list"_s}).out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        // value() gives an empty string for a missing column and toLongLong turns that into 0, so
        // a malformed line yields zeros instead of an index failure.
        counts.append({fields.value(0).toLongLong(), fields.value(3).toLongLong()});
    }
    return counts;
}

} // namespace

class TestCliCsv : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTripFilesTheSameBytes();
    void dryRunAndRefusals();
    void killedDuringImport_data();
    void killedDuringImport();

private:
    CliFolders folders(const QString &data = {}) const
    {
        // Only the data directory differs between two results of this method; the work and config
        // folders are shared.
        CliFolders f = CliFolders::below(m_dir->path());
        f.data = data;
        return f;
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliCsv::init()
{
    // QtTest calls init before each test function and each data row. Replacing the pointer deletes
    // the previous folder with all its contents.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Export, import into an empty data directory, file: the same filing.
void TestCliCsv::roundTripFilesTheSameBytes()
{
    const CliFolders original = folders();
    // Four payers with six recipients each make the 24 slips counted below.
    QCOMPARE(original.run({u"demo"_s, u"--payers"_s, u"4"_s, u"--recipients"_s, u"6"_s, u"--seed"_s, u"11"_s})
                 .exitCode,
             0);
    // A payer's notes over two lines, an address with a comma and a quote.
    QCOMPARE(original.run({u"payer"_s, u"set"_s, u"2"_s, u"MEMO=first line\nsecond, \"quoted\""_s}).exitCode,
             0);
    // The accented letters and the quotes test the encoding and the quoting of the slips file, as
    // the line break does for the payers file.
    QCOMPARE(original.run({u"recipient"_s, u"set"_s, u"3"_s, u"ADDR_01=12, rue \"Côté\""_s}).exitCode, 0);
    // The filing is kept as bytes because the copy later files into the same work folder, under
    // the same names.
    const QByteArray filed = filingBytes(original);
    QVERIFY2(!filed.startsWith("filing failed"), filed.constData());
    QVERIFY(filed.contains("12, rue")); // the changed slip is filed

    const QString payersCsv = m_dir->filePath(u"payers.csv"_s);
    const QString slipsCsv = m_dir->filePath(u"slips.csv"_s);
    CliRun run = original.run({u"export"_s, u"payers"_s, u"--payers"_s, u"all"_s, u"--csv"_s, payersCsv});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, u"payers=4\n"_s);
    run = original.run({u"export"_s, u"slips"_s, u"--payers"_s, u"all"_s, u"--csv"_s, slipsCsv});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, u"slips=24\n"_s);
    QVERIFY(contents(payersCsv).startsWith("AUTOINC,USER_ID,SLIPNAME_01,"));
    QVERIFY(contents(slipsCsv).startsWith("PAYERAUTOINC,AUTOINC,"));

    const CliFolders copy = folders(m_dir->filePath(u"copy"_s));
    QCOMPARE(copy.run({u"init"_s}).exitCode, 0);
    // Payers go in before slips, since a slip row names its payer by number in PAYERAUTOINC.
    run = copy.run({u"import"_s, u"csv"_s, u"payers"_s, payersCsv});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.field(u"imported"_s), u"4"_s);
    run = copy.run({u"import"_s, u"csv"_s, u"slips"_s, slipsCsv});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, u"encoding=UTF-8\nrows=24\nimported=24\nrefused=0\n"_s);
    QVERIFY(run.err.contains(u"CSV Import: Rows read: 24, imported: 24, refused: 0."_s));

    QCOMPARE(payerCounts(copy), payerCounts(original));
    QCOMPARE(filingBytes(copy), filed);
    QCOMPARE(copy.run({u"store"_s, u"check"_s}).exitCode, 0);
    // Exported again, the copy gives the same files.
    const QString again = m_dir->filePath(u"again.csv"_s);
    QCOMPARE(copy.run({u"export"_s, u"slips"_s, u"--payers"_s, u"all"_s, u"--csv"_s, again}).exitCode, 0);
    QCOMPARE(contents(again), contents(slipsCsv));
    // This export overwrites again.csv, so the slips had to be compared before it.
    QCOMPARE(copy.run({u"export"_s, u"payers"_s, u"--payers"_s, u"all"_s, u"--csv"_s, again}).exitCode, 0);
    QCOMPARE(contents(again), contents(payersCsv));
}

void TestCliCsv::dryRunAndRefusals()
{
    const CliFolders office = folders();
    QCOMPARE(office.run({u"demo"_s, u"--payers"_s, u"1"_s, u"--recipients"_s, u"1"_s}).exitCode, 0);
    const QString file = m_dir->filePath(u"in.csv"_s);
    // The bytes E9 and F4 are é and ô in Windows-1252 and, placed as they are here, are not valid
    // UTF-8. A hex escape swallows any hex digits after it, so the character following one must
    // not be 0-9 or a-f. The first row has 0 for its SIN; the second has 123456789, whose check
    // sum is 1+4+3+8+5+3+7+7+9 = 47, not a multiple of 10.
    QVERIFY(writeFile(file, "Nom de famille,Pr\xE9nom,NAS,Case 15\r\nC\xF4t\xE9,Andr\xE9,0,10.00\r\n"
                            "Roy,Paul,123456789,5.00\r\n"));
    const QString map = m_dir->filePath(u"map.csv"_s);
    // A column name with nothing after the comma takes that column out of the import.
    QVERIFY(writeFile(map, "NAS,\r\n"));

    CliRun run = office.run({u"--lang"_s, u"fr"_s, u"import"_s, u"csv"_s, u"slips"_s, file, u"--payer"_s,
                             u"1"_s, u"--dry-run"_s});
    // One refused row is enough for exit code 1, even in a dry run. The keys on standard output
    // stay in English under --lang fr; only the messages are translated.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, u"encoding=Windows-1252\n"
                      u"map=Nom de famille,SURNAME_1\nmap=Prénom,GIVEN_1\nmap=NAS,SIN_1\n"
                      u"map=Case 15,T4E_15_REGULARBENEFITS\n"
                      u"rows=2\nimported=1\nrefused=1\n"_s);
    QVERIFY2(
        run.err.contains(u"t4e-cli: Importation CSV: Ligne 3, colonne 3 (NAS) : SIN and GST validation : "
                         u"This number is not valid. Use zero if you can't correct it.\n"_s),
        qPrintable(run.err));
    QVERIFY(run.err.contains(u"Rien n'a été écrit."_s));
    QCOMPARE(payerCounts(office).front().second, 1);

    // The map leaves the SIN out: both rows go in.
    run = office.run({u"import"_s, u"csv"_s, u"slips"_s, file, u"--payer"_s, u"1"_s, u"--map"_s, map});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.field(u"imported"_s), u"2"_s);
    // The demo's one recipient and the two imported rows make 3.
    QCOMPARE(payerCounts(office).front().second, 3);

    // Refusals of the whole file or command.
    run = office.run({u"import"_s, u"csv"_s, u"slips"_s, file, u"--payer"_s, u"7"_s});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains(u"There is no payer 7."_s));
    run = office.run({u"import"_s, u"csv"_s, u"slips"_s, file});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains(u"No column of the file goes into PAYERAUTOINC"_s));
    run =
        office.run({u"import"_s, u"csv"_s, u"slips"_s, m_dir->filePath(u"none.csv"_s), u"--payer"_s, u"1"_s});
    // Exit code 3 stands for a file that cannot be read, 1 for content or values refused, and 2
    // below for a command that is not understood.
    QCOMPARE(run.exitCode, 3);
    QVERIFY(run.err.contains(u"cannot be read"_s));
    const QString broken = m_dir->filePath(u"broken.csv"_s);
    // Byte 81 has no character in Windows-1252 and is not valid UTF-8 on its own, so the file fits
    // neither encoding.
    QVERIFY(writeFile(broken, "Surname\r\nRoy\r\nA\x81\r\n"));
    run = office.run({u"import"_s, u"csv"_s, u"slips"_s, broken, u"--payer"_s, u"1"_s});
    QCOMPARE(run.exitCode, 1); // the file is read, but it is no such file
    QVERIFY(run.err.contains(u"CSV Import: Line 3 holds a byte that is no character"_s));
    run = office.run({u"import"_s, u"csv"_s, u"staff"_s, file});
    QCOMPARE(run.exitCode, 2);
    run =
        office.run({u"export"_s, u"slips"_s, u"--payers"_s, u"5"_s, u"--csv"_s, m_dir->filePath(u"o.csv"_s)});
    QCOMPARE(run.exitCode, 1);
    // A refused export must not leave even an empty file.
    QVERIFY(!QFile::exists(m_dir->filePath(u"o.csv"_s)));
    QCOMPARE(payerCounts(office).front().second, 3);
}

void TestCliCsv::killedDuringImport_data()
{
    // The name of the system call goes into both the trace and the inject expression of strace.
    QTest::addColumn<QString>("call");
    QTest::newRow("at each journal deletion") << u"unlink"_s;
    QTest::newRow("at each sync") << u"fdatasync"_s;
}

// Killed at every step of its commits, the import leaves each payer with all
// its imported slips or none of them, and counters equal to its slips.
void TestCliCsv::killedDuringImport()
{
    QFETCH(QString, call);
    const QString strace = QStandardPaths::findExecutable(u"strace"_s);
    QVERIFY2(!strace.isEmpty(),
             "strace is needed to stop the command at each step; scripts/setup.sh installs it");
    const QString base = m_dir->filePath(u"base"_s);
    // This store is only a template: each step below works on a fresh copy, so a kill cannot
    // affect the next step.
    const CliFolders made{base + u"/work"_s, base + u"/config"_s, {}};
    QCOMPARE(made.run({u"demo"_s, u"--payers"_s, u"3"_s, u"--recipients"_s, u"2"_s}).exitCode, 0);
    QByteArray rows = "PAYERAUTOINC,SURNAME_1,Box 15\n";
    // n % 3 + 1 deals the rows out in turn: n = 0 goes to payer 1, n = 4 to payer 2. Each payer
    // gets ten slips on top of the demo's two.
    for (int n = 0; n < 30; ++n)
        rows += QByteArray::number(n % 3 + 1) + ",Kill" + QByteArray::number(n) + ",10.00\n";
    QVERIFY(writeFile(base + u"/work/slips.csv"_s, rows));

    bool finished = false;
    int kills = 0;
    // Step N kills the import at its Nth matching call. Once N exceeds the calls the import makes,
    // it runs to its end and the loop stops; 100 bounds the loop if that never happens.
    for (int step = 1; step <= 100 && !finished; ++step) {
        const QString root = m_dir->filePath(u"run%1"_s.arg(step));
        QVERIFY(QDir().mkpath(root + u"/work"_s) && QDir().mkpath(root + u"/config"_s));
        for (const QString &folder : {u"work"_s, u"config"_s}) {
            for (const QFileInfo &entry : QDir(base + u'/' + folder).entryInfoList(QDir::Files))
                QVERIFY(QFile::copy(entry.filePath(), root + u'/' + folder + u'/' + entry.fileName()));
        }
        // The settings copied name the base folder as the data directory.
        const CliFolders office{root + u"/work"_s, root + u"/config"_s, root + u"/work/"_s};
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"T4E_WORKDIR"_s);
        // LeakSanitizer does not work under ptrace, which strace uses, and would make a good run
        // fail. The option is appended because a later setting wins over an earlier one.
        environment.insert(u"ASAN_OPTIONS"_s, environment.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
        process.setProcessEnvironment(environment);
        process.start(strace,
                      QStringList{u"-f"_s, u"-qq"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s, u"trace="_s + call,
                                  u"-e"_s, u"inject=%1:signal=KILL:when=%2"_s.arg(call).arg(step), kCli} +
                          office.options() +
                          QStringList{u"import"_s, u"csv"_s, u"slips"_s, office.work + u"/slips.csv"_s});
        QVERIFY(process.waitForFinished(60000));
        finished = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        // strace ends itself with the signal that killed the program, so a kill shows up here as a
        // crash of strace.
        kills += process.exitStatus() == QProcess::CrashExit ? 1 : 0;

        const QString when = u"killed at %1 %2"_s.arg(call).arg(step);
        // The files are examined as the kill left them, before another command opens the store.
        const t4e::test::DataDirectoryState state = t4e::test::checkDataDirectory(office.work);
        QVERIFY2(state.faults.isEmpty(), qPrintable(when + u": "_s + state.faults.join(u"; "_s)));
        const CliRun check = office.run({u"store"_s, u"check"_s});
        QVERIFY2(check.exitCode == 0, qPrintable(when + u": "_s + check.out + check.err));
        for (const auto &[payer, onFile] : payerCounts(office))
            QVERIFY2(onFile == 2 || onFile == 12,
                     qPrintable(u"%1: payer %2 has %3 recipients"_s.arg(when).arg(payer).arg(onFile)));
        QDir(root).removeRecursively();
    }
    QVERIFY2(finished, "the import never got through");
    // Without this check the test would pass without testing anything if the import never made the
    // traced call: step 1 would simply finish.
    QVERIFY2(kills > 0, "the import was never stopped before its end");
}

T4E_TEST_MAIN(TestCliCsv)
#include "tst_clicsv.moc"
