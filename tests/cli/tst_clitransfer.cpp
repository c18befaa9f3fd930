#include "support/clirunner.h"
#include "support/datadirectorycheck.h"
#include "support/testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using t4e::test::CliFolders;
using t4e::test::CliRun;

namespace {

const QString kCli = QStringLiteral(T4E_CLI_PATH);
const QString kKeptFixture = QStringLiteral(T4E_TRANSFER_FIXTURES) + u"/2007"_s;

bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// One line of the special import file in its fixed columns.
QByteArray specialLine(int n)
{
    const QString name = u"Line%1, Given"_s.arg(n);
    return (name.leftJustified(30) + u"1 Main St"_s.leftJustified(38) + u"Ottawa"_s.leftJustified(20) +
            u"ON"_s.leftJustified(6) + u"K1A0B1"_s.leftJustified(12) + u""_s.leftJustified(15) +
            (n % 3 ? u"1,000.00"_s : u"0"_s).rightJustified(15) + u"10.00"_s.rightJustified(15))
               .toLatin1() +
           "\r\n";
}

// An office: the working folder (also its data directory), last year's
// files in "old", an empty data directory "other", and a special import
// file in the working folder.
struct Office
{
    QString root;
    CliFolders folders() const { return {root + u"/work"_s, root + u"/config"_s, root + u"/work/"_s}; }
    QString work() const { return root + u"/work"_s; }
    QString old() const { return root + u"/old"_s; }
    QString other() const { return root + u"/other"_s; }
    CliRun cli(const QStringList &arguments) const { return folders().run(arguments); }
};

// `payers` × `slips` demonstration payers here and last year, and a file
// of `lines` lines to import.
bool makeOffice(const Office &office, int payers, int slips, int lines)
{
    const QStringList size = {u"demo"_s, u"--payers"_s, QString::number(payers), u"--recipients"_s,
                              QString::number(slips)};
    if (office.cli(size).exitCode != 0)
        return false;
    // Last year's files: the same data model, made by the same code, under their 2007 names.
    const CliFolders lastYear{office.root + u"/oldwork"_s, office.root + u"/config"_s, office.old()};
    QDir().mkpath(office.old());
    QDir().mkpath(office.other());
    if (lastYear.run(size).exitCode != 0 ||
        !QFile::rename(office.old() + u"/T4EP080.TPS"_s, office.old() + u"/T4EP070.TPS"_s) ||
        !QFile::rename(office.old() + u"/T4EC080.TPS"_s, office.old() + u"/T4EC070.TPS"_s))
        return false;
    // The copy's destination holds its (empty) files already: a kill while
    // the store makes a new file leaves it empty, which the store reports
    // as damaged at the next open (its own rule, tested with the store).
    if (CliFolders{office.work(), office.root + u"/config"_s, office.other()}.run({u"init"_s}).exitCode != 0)
        return false;
    QFile file(office.work() + u"/Vesker.prn"_s);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (int n = 1; n <= lines; ++n)
        file.write(specialLine(n));
    return true;
}

// The payers of a data directory: number, name, recipients on file.
struct ListedPayer
{
    qint64 id;
    QString name;
    qint64 onFile;
};
QList<ListedPayer> listPayers(const Office &office, const QString &data)
{
    CliFolders folders = office.folders();
    if (!data.isEmpty())
        folders.data = data;
    QList<ListedPayer> payers;
    for (const QString &line : folders.run({u"payer"_s, u"list"_s}).out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() >= 4)
            payers.append({fields[0].toLongLong(), fields[2], fields[3].toLongLong()});
    }
    return payers;
}

} // namespace

class TestCliTransfer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void refusals_data();
    void refusals();
    void transfersEndToEnd();
    void killedDuringTransfer_data();
    void killedDuringTransfer();

private:
    // What must hold after the command, killed or not: the store check
    // passes on the directory written and every payer written is whole.
    void checkAfterKill(const Office &office, const QString &kind, int payers, int slips,
                        const QString &when);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliTransfer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestCliTransfer::refusals_data()
{
    QTest::addColumn<int>("payers"); // of the office's data set; 0: no payer at all
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("before"); // a command run first

    QTest::newRow("prior year, folder without last year's payers")
        << 1 << QStringList{u"import"_s, u"prior-year"_s, u"--from"_s, u"other"_s} << 1
        << u"No Data Available: The from directory selected by you contains no data available for transfer."_s
        << QStringList{};
    QTest::newRow("prior year, in French")
        << 1 << QStringList{u"--lang"_s, u"fr"_s, u"import"_s, u"prior-year"_s, u"--from"_s, u"other"_s} << 1
        << u"Aucune donnée disponible: Le répertoire « de » que  vous avez choisi ne contient"_s
        << QStringList{};
    QTest::newRow("prior year without --from") << 1 << QStringList{u"import"_s, u"prior-year"_s} << 2
                                               << u"import prior-year --from DIR"_s << QStringList{};
    QTest::newRow("copy without an operator")
        << 1 << QStringList{u"copy"_s, u"--from"_s, u"work"_s, u"--to"_s, u"other"_s, u"--payers"_s, u"1"_s}
        << 1 << u"Operator Required: Before you can proceed"_s
        << QStringList{u"operator"_s, u"add"_s, u"Second"_s}; // two operators: none is current
    QTest::newRow("copy from a folder without this year's payers")
        << 1 << QStringList{u"--operator"_s, u"Demo"_s, u"copy"_s,     u"--from"_s, u"old"_s,
                            u"--to"_s,       u"work"_s, u"--payers"_s, u"1"_s}
        << 1 << u"No Data Available"_s << QStringList{};
    QTest::newRow("copy into the folder it reads: No is the default")
        << 1 << QStringList{u"--operator"_s, u"Demo"_s,  u"copy"_s,     u"--from"_s, u"work"_s,
                            u"--to"_s,       u"work/"_s, u"--payers"_s, u"1"_s}
        << 1 << u"From = To: The directories are identical."_s << QStringList{};
    QTest::newRow("copy of a payer that does not exist")
        << 1 << QStringList{u"--operator"_s, u"Demo"_s,  u"copy"_s,     u"--from"_s, u"work"_s,
                            u"--to"_s,       u"other"_s, u"--payers"_s, u"9"_s}
        << 1 << u"There is no payer 9."_s << QStringList{};
    QTest::newRow("special import, two payers and no --payer")
        << 2 << QStringList{u"import"_s, u"special"_s} << 1 << u"Payer Required"_s << QStringList{};
    QTest::newRow("special import, payer not on file")
        << 1 << QStringList{u"import"_s, u"special"_s, u"--payer"_s, u"5"_s} << 1 << u"Payer Required"_s
        << QStringList{};
    QTest::newRow("special import, file missing")
        << 1 << QStringList{u"import"_s, u"special"_s, u"nofile.prn"_s} << 3 << u"nofile.prn cannot be read"_s
        << QStringList{};
}

void TestCliTransfer::refusals()
{
    QFETCH(int, payers);
    QFETCH(QStringList, command);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QStringList, before);
    const Office office{m_dir->path()};
    QVERIFY(makeOffice(office, payers, 2, 3));
    if (!before.isEmpty())
        QCOMPARE(office.cli(before).exitCode, 0);
    const QList<ListedPayer> payersBefore = listPayers(office, {});
    // Relative folders are read from the folder the command starts in.
    const CliRun run = t4e::test::runCli(kCli, office.folders().options() + command,
                                         QProcessEnvironment::systemEnvironment(), office.root);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(listPayers(office, {}).size(), payersBefore.size());
    QVERIFY(listPayers(office, office.other()).isEmpty());
}

// The three commands one after another on one office, each checked by
// what it wrote and by the store check.
void TestCliTransfer::transfersEndToEnd()
{
    const Office office{m_dir->path()};
    QVERIFY(makeOffice(office, 1, 2, 4));
    // Last year's folder kept with the tests: four payers, five recipients.
    const QString kept = office.root + u"/kept"_s;
    QVERIFY(copyFolder(kKeptFixture, kept));
    CliRun run = office.cli({u"import"_s, u"prior-year"_s, u"--from"_s, kept, u"--keep-empty"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, u"payers=4\nrecipients=5\n"_s);
    QList<ListedPayer> payers = listPayers(office, {});
    QCOMPARE(payers.size(), 5);
    QCOMPARE(payers[1].name + u' ' + QString::number(payers[1].onFile), u"Filed 2007 2"_s);

    // In French: the progress goes under the French title of its window.
    run = office.cli({u"--lang"_s, u"fr"_s, u"import"_s, u"special"_s, u"--payer"_s, u"1"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, u"recipients=4\n"_s);
    QVERIFY2(run.err.contains(u"t4e-cli: Traitement des enregistrements: 100%"_s), qPrintable(run.err));
    QCOMPARE(listPayers(office, {}).first().onFile, 6);

    run = office.cli({u"--operator"_s, u"Demo"_s, u"copy"_s, u"--from"_s, office.work(), u"--to"_s,
                      office.other(), u"--payers"_s, u"1,3"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, u"payers=2\nrecipients=8\n"_s);
    payers = listPayers(office, office.other());
    QCOMPARE(payers.size(), 2);
    QCOMPARE(payers[0].onFile + payers[1].onFile, 8);

    QCOMPARE(office.cli({u"store"_s, u"check"_s}).exitCode, 0);
}

void TestCliTransfer::killedDuringTransfer_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("stop"); // a system call strace kills at, or "timed"
    QTest::addColumn<int>("payers");
    QTest::addColumn<int>("slips");
    QTest::addColumn<int>("lines");

    // Small sets stopped at every journal deletion and every sync of the
    // commits; larger ones, whose imports take several commits, stopped at
    // moments spread over a run.
    for (const char *kind : {"prior-year", "copy", "special"}) {
        for (const char *call : {"unlink", "fdatasync"})
            QTest::addRow("%s, at each %s", kind, call)
                << QString::fromLatin1(kind) << QString::fromLatin1(call) << 4 << 3 << 12;
        QTest::addRow("%s, at timed moments", kind)
            << QString::fromLatin1(kind) << u"timed"_s << 30 << 700 << 15000;
    }
}

QStringList commandOf(const QString &kind, const Office &office)
{
    if (kind == u"prior-year")
        return {u"import"_s,  u"prior-year"_s,   u"--from"_s,
                office.old(), u"--keep-money"_s, u"--keep-empty"_s};
    if (kind == u"copy")
        return {u"--operator"_s, u"Demo"_s,      u"copy"_s,     u"--from"_s, office.work(),
                u"--to"_s,       office.other(), u"--payers"_s, u"all"_s};
    return {u"import"_s, u"special"_s, u"--payer"_s, u"1"_s};
}

void TestCliTransfer::checkAfterKill(const Office &office, const QString &kind, int payers, int slips,
                                     const QString &when)
{
    // The copy writes another data directory; its check runs from a
    // working folder without the office's tags (they name the source's payers).
    CliFolders check{m_dir->filePath(u"checker/work"_s), m_dir->filePath(u"checker/config"_s),
                     kind == u"copy" ? office.other() : QString()};
    if (kind != u"copy")
        check = office.folders();
    // The next program to open both files rolls a killed one's work back,
    // as any station's would (the store check itself changes no byte).
    const QString data = kind == u"copy" ? office.other() : office.work();
    const t4e::test::DataDirectoryState state = t4e::test::checkDataDirectory(data);
    QVERIFY2(state.faults.isEmpty(), qPrintable(when + u": "_s + state.faults.join(u"; "_s)));
    const QList<ListedPayer> written = listPayers(office, data);
    const CliRun result = check.run({u"store"_s, u"check"_s});
    QVERIFY2(result.exitCode == 0, qPrintable(when + u": "_s + result.out + result.err));
    if (kind == u"special")
        return; // one payer, whose counters the store check has matched with its rows
    // Payers beyond the office's own (for the copy: all) are whole.
    const int first = kind == u"copy" ? 0 : payers;
    for (int i = first; i < written.size(); ++i)
        QVERIFY2(written[i].onFile == slips,
                 qPrintable(u"%1: payer %2 has %3 of %4 recipients"_s.arg(when, written[i].name)
                                .arg(written[i].onFile)
                                .arg(slips)));
}

void TestCliTransfer::killedDuringTransfer()
{
    QFETCH(QString, kind);
    QFETCH(QString, stop);
    QFETCH(int, payers);
    QFETCH(int, slips);
    QFETCH(int, lines);
    const QString strace = QStandardPaths::findExecutable(u"strace"_s);
    QVERIFY2(stop == u"timed" || !strace.isEmpty(),
             "strace is needed to stop the command at each step; scripts/setup.sh installs it");
    CliFolders checker{m_dir->filePath(u"checker/work"_s), m_dir->filePath(u"checker/config"_s), {}};
    QCOMPARE(checker.run({u"init"_s}).exitCode, 0);

    const Office base{m_dir->filePath(u"base"_s)};
    QVERIFY(makeOffice(base, payers, slips, lines));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"T4E_WORKDIR"_s);
    // LeakSanitizer cannot work under a tracer or a kill.
    environment.insert(u"ASAN_OPTIONS"_s, environment.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);

    // The length of a whole run, for the timed moments.
    qint64 fullRunMs = 0;
    if (stop == u"timed") {
        const Office office{m_dir->filePath(u"full"_s)};
        QVERIFY(copyFolder(base.root, office.root));
        QElapsedTimer timer;
        timer.start();
        const CliRun run = office.cli(commandOf(kind, office));
        fullRunMs = timer.elapsed();
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        checkAfterKill(office, kind, payers, slips, u"whole run"_s);
    }

    bool finished = false;
    int kills = 0;
    for (int step = 1; step <= 200 && !finished; ++step) {
        if (stop == u"timed" && step > 6)
            break;
        const Office office{m_dir->filePath(u"run%1"_s.arg(step))};
        QVERIFY(copyFolder(base.root, office.root));
        const QStringList command = office.folders().options() + commandOf(kind, office);
        QProcess run;
        run.setProcessEnvironment(environment);
        QString when;
        if (stop == u"timed") {
            run.start(kCli, command);
            QVERIFY(run.waitForStarted());
            const qint64 delay = fullRunMs * step / 7;
            QThread::msleep(quint64(delay));
            run.kill();
            when = u"killed after %1 ms of %2"_s.arg(delay).arg(fullRunMs);
        } else {
            run.start(strace,
                      QStringList{u"-f"_s, u"-qq"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s, u"trace="_s + stop,
                                  u"-e"_s, u"inject=%1:signal=KILL:when=%2"_s.arg(stop).arg(step), kCli} +
                          command);
            when = u"killed at %1 %2"_s.arg(stop).arg(step);
        }
        QVERIFY(run.waitForFinished(120000));
        if (stop != u"timed")
            finished = run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
        kills += run.exitStatus() == QProcess::CrashExit ? 1 : 0;
        checkAfterKill(office, kind, payers, slips, when);
        if (QTest::currentTestFailed())
            return;
        QDir(office.root).removeRecursively();
    }
    QVERIFY2(stop == u"timed" || finished, "the command never got through");
    QVERIFY2(kills > 0, "the command was never stopped before its end");
}

T4E_TEST_MAIN(TestCliTransfer)
#include "tst_clitransfer.moc"
