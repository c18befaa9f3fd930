/*
 * Disturbs t4e-cli and the record store in the middle of their writes and then looks at what is
 * left in the data files. Each test builds an office with `makeOffice`, brings about a kill, a
 * race, a conflict, a held lock, a changed journal mode or a read-only file, and mostly ends with
 * `checkDataDirectory`, whose faults must be empty and whose slip or payer counts must match. The
 * store is reached in three ways: as separate t4e-cli processes, through `RecordStore` within the
 * test, and over bare SQLite connections that play another tool or station. Locks held by such a
 * connection must be released before the final check.
 */
#include "cli/clipresenter.h"
#include "core/forms/formsession.h"
#include "core/records/payercounters.h"
#include "core/store/layouts.h"
#include "core/store/recordstore.h"
#include "support/clirunner.h"
#include "support/datadirectorycheck.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace t4e;
using t4e::test::CliRun;
using t4e::test::DataDirectoryState;

namespace {

// The build has to define T4E_CLI_PATH as a quoted string, since QStringLiteral accepts nothing
// but a literal.
const QString kCli = QStringLiteral(T4E_CLI_PATH);

// A copy of a folder's files, sub-folders included.
bool copyFolder(const QString &from, const QString &to)
{
    // Made before anything is copied, because QFile::copy does not create folders; an empty folder
    // is copied too.
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + entry.fileName();
        // Sub-folders are copied by recursion. The first failure ends the copy, and a file already
        // present in the target counts as one, since QFile::copy does not overwrite.
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// The working folder, settings and data directory of one station's runs.
struct Office
{
    // Every other path is derived from this one, so a copied folder becomes an independent office
    // just by naming its new root. An empty root means that `makeOffice` failed.
    QString root;
    test::CliFolders folders() const { return {root + u"/work"_s, root + u"/config"_s, root + u"/data/"_s}; }
    QStringList options() const { return folders().options(); }
    QString data() const { return root + u"/data"_s; }
    CliRun cli(const QStringList &arguments) const { return folders().run(arguments); }
    // For a `RecordStore` opened within the test. The paths must name the files in `data()`, or
    // the test and the t4e-cli processes would work on different data.
    StoreLocations locations() const
    {
        StoreLocations where;
        where.programDir = root + u"/work/"_s;
        where.fileParent = root + u"/data/T4EP080.TPS"_s;
        where.fileChild = root + u"/data/T4EC080.TPS"_s;
        where.lookupFileName = u"English.TPS"_s;
        return where;
    }
};

// Builds the data with t4e-cli itself: `init` first, then `demo` unless `payers` is 0. QVERIFY
// cannot be used in a function that returns a value, so a failed command gives an Office with an
// empty root, which callers check before going on.
Office makeOffice(const QString &root, int payers, int slipsPerPayer)
{
    Office office{root};
    QDir().mkpath(office.data());
    if (office.cli({u"init"_s}).exitCode != 0)
        return {};
    if (payers > 0 && office.cli({u"demo"_s, u"--payers"_s, QString::number(payers), u"--recipients"_s,
                                  QString::number(slipsPerPayer)})
                              .exitCode != 0)
        return {};
    return office;
}

// Answers the store's messages as a person would, and while the first one is
// on the screen, another station (another t4e-cli) writes the same files.
class StationWritingMeanwhile : public MessagePresenter
{
public:
    explicit StationWritingMeanwhile(QStringList command) : m_command(std::move(command))
    {
        // The message service is shared by the whole process, so this object receives the messages
        // of every store in the test until its destructor takes it out again. It has to exist
        // before the first conflict is provoked.
        MessageService::instance().setPresenter(this);
    }
    ~StationWritingMeanwhile() override { MessageService::instance().setPresenter(nullptr); }

    // Blocks the store under test for as long as the other station runs. If the store still held a
    // lock at this point, the other command could not get its write through and would fail or run
    // out of time, which the test then sees in `otherFinished` and `otherExit`.
    MessageButton present(const MessageRequest &request) override
    {
        shown << request.number;
        // Only the first message starts the other station; a later message in the same test is
        // just recorded and answered.
        if (shown.size() == 1) {
            // The message stays up while the other station works: up to 15 s,
            // longer than any station waits for a lock.
            QProcess other;
            other.start(kCli, m_command);
            otherFinished = other.waitForFinished(15000);
            otherExit = other.exitCode();
            otherErrors = QString::fromLocal8Bit(other.readAllStandardError());
        }
        return request.defaultButton;
    }

    QList<MessageId> shown;
    // These starting values make the test fail when no message is shown at all, since nothing then
    // sets them.
    bool otherFinished = false;
    int otherExit = -1;
    QString otherErrors;

private:
    QStringList m_command;
};

// A raw connection to a store file, as another tool or station holds it.
struct RawConnection
{
    sqlite3 *db = nullptr;
    // The result of opening is not looked at here; a connection that could not be opened shows up
    // as an "error: " text from `exec`.
    explicit RawConnection(const QString &path) { sqlite3_open(path.toUtf8().constData(), &db); }
    ~RawConnection() { sqlite3_close(db); }
    // Runs one statement and takes a single step. The result is the first column of the first row,
    // an empty string when there is no row, or a text starting with "error: ". Comparing with
    // QString() therefore proves that a statement such as BEGIN succeeded.
    QString exec(const QString &sql)
    {
        QString first;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            return u"error: "_s + QString::fromUtf8(sqlite3_errmsg(db));
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            first = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        else if (rc != SQLITE_DONE)
            first = u"error: "_s + QString::fromUtf8(sqlite3_errmsg(db));
        // Comes after the text and the error message have been copied, as finalizing ends the life
        // of the column's memory. A statement left open would also keep sqlite3_close from closing
        // the connection.
        sqlite3_finalize(statement);
        return first;
    }
};

} // namespace

// What a killed command, several stations at once, and a person reading a
// message leave behind in the store.
class TestCliTransactions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void killedAtEveryStep_data();
    void killedAtEveryStep();
    void stationsAddingSlipsTogetherCountEverySlip();
    void noStationWaitsWhileAMessageIsRead_data();
    void noStationWaitsWhileAMessageIsRead();
    void writeAheadLogFileIsPutBack();
    void writeAheadLogFileInUseIsRefused();
    void readOnlyFileIsReportedAtOnce();
    void lockedFileEndsAfterAFewAnswers();
    void slipIsNotStoredWithoutItsCounters();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliTransactions::init()
{
    // The old folder goes with the old object, so each data row starts without the offices of the
    // row before.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Slip counts start at 2 × 3 = 6. Adding one gives 7, deleting one 5, deleting payer 1 with its
// slips 3, and the second demo 6 + 2 × 5 = 16. "recipient set" stays at 6, so there the count
// cannot tell a finished change from none, and the row rests on the fault check.
void TestCliTransactions::killedAtEveryStep_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("payers");        // of the data set the command runs on
    QTest::addColumn<qint64>("slipsAfter"); // when the command has run to its end

    // Two payers of three slips: "demo" adds two more of five each.
    const QList<std::tuple<const char *, QStringList, int, qint64>> commands = {
        {"recipient add",
         {u"recipient"_s, u"add"_s, u"--payer"_s, u"1"_s, u"SURNAME_1=Kill"_s, u"BOX15=5.00"_s},
         2,
         7},
        {"recipient set", {u"recipient"_s, u"set"_s, u"2"_s, u"BOX15=0"_s, u"BOX17=0"_s, u"BOX22=0"_s}, 2, 6},
        {"recipient delete", {u"recipient"_s, u"delete"_s, u"2"_s}, 2, 5},
        {"payer delete", {u"payer"_s, u"delete"_s, u"1"_s}, 2, 3},
        {"demo", {u"demo"_s, u"--payers"_s, u"2"_s, u"--recipients"_s, u"5"_s}, 2, 16},
    };
    for (const auto &[name, command, payers, slipsAfter] : commands) {
        // Five commands times three kinds of call give 15 rows. The call's name travels as the
        // first element of the command, and the test takes it off again.
        for (const char *call : {"unlink", "fdatasync", "pwrite64"})
            QTest::addRow("%s, at each %s", name, call)
                << (QStringList{QString::fromLatin1(call)} + command) << payers << slipsAfter;
    }
}

// strace stops the command with SIGKILL at the Nth call of one kind (journal
// deletions, syncs, page writes), for every N until the command gets through.
void TestCliTransactions::killedAtEveryStep()
{
    QFETCH(QStringList, command);
    QFETCH(int, payers);
    QFETCH(qint64, slipsAfter);
    const QString call = command.takeFirst();
    const QString strace = QStandardPaths::findExecutable(u"strace"_s);
    QVERIFY2(!strace.isEmpty(),
             "strace is needed to stop the command at each step; scripts/setup.sh installs it");

    // Built once and copied for every step, so that each kill meets the same starting state and
    // `before` holds for all of them.
    const Office base = makeOffice(m_dir->filePath(u"base"_s), payers, 3);
    QVERIFY(!base.root.isEmpty());
    const DataDirectoryState before = test::checkDataDirectory(base.data());
    QVERIFY2(before.faults.isEmpty(), qPrintable(before.faults.join(u'\n')));

    bool finished = false;
    // When the command makes, say, 7 calls of the kind, steps 1 to 7 kill it and step 8 finds no
    // eighth call, so it runs to its end and the loop stops. The limit of 400 ends the loop for a
    // command that never gets through.
    for (int step = 1; step <= 400 && !finished; ++step) {
        const Office office{m_dir->filePath(u"run%1"_s.arg(step))};
        QVERIFY(copyFolder(base.root, office.root));
        QProcess run;
        // LeakSanitizer cannot work under a tracer; the other tests check for leaks.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Added at the end, which keeps options already set in the environment and overrides an
        // earlier detect_leaks.
        environment.insert(u"ASAN_OPTIONS"_s, environment.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
        run.setProcessEnvironment(environment);
        // The trace goes to /dev/null to keep strace's lines out of the error output that is shown
        // when the command fails. Everything from kCli on is the traced command line, so strace's
        // own options have to stand before it.
        run.start(strace, QStringList{u"-f"_s, u"-qq"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s, u"trace="_s + call,
                                      u"-e"_s, u"inject=%1:signal=KILL:when=%2"_s.arg(call).arg(step), kCli} +
                              office.options() + command);
        QVERIFY(run.waitForFinished(60000));
        // strace ends itself with the signal that killed the command it traces, so a normal exit
        // means that no call was hit and the command ended by itself.
        finished = run.exitStatus() == QProcess::NormalExit;
        if (finished)
            QVERIFY2(run.exitCode() == 0, qPrintable(QString::fromLocal8Bit(run.readAllStandardError())));

        const DataDirectoryState after = test::checkDataDirectory(office.data());
        QVERIFY2(after.faults.isEmpty(),
                 qPrintable(u"killed at %1 %2: "_s.arg(call).arg(step) + after.faults.join(u"; "_s)));
        // All of the command's change, or none of it.
        if (finished)
            QCOMPARE(after.slips, slipsAfter);
        else
            QVERIFY2(after.slips == before.slips || after.slips == slipsAfter,
                     qPrintable(u"killed at %1 %2: %3 slips"_s.arg(call).arg(step).arg(after.slips)));
        // Removed at once, as up to 400 copies of the office would pile up otherwise. A failed
        // check returns earlier and skips this.
        QDir(office.root).removeRecursively();
    }
    QVERIFY2(finished, "the command never got through");
}

void TestCliTransactions::stationsAddingSlipsTogetherCountEverySlip()
{
    // The payer starts without slips, so the number of slips in the store can be compared directly
    // with the number the stations report.
    const Office office = makeOffice(m_dir->filePath(u"office"_s), 1, 0);
    QVERIFY(!office.root.isEmpty());
    constexpr int kStations = 4;
    constexpr int kSlipsEach = 200;
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int s = 0; s < kStations; ++s) {
        // Each station prints the number of every slip it stored, and a line
        // "exit N" for every command that ended otherwise.
        QStringList quoted;
        // The options contain paths and go through bash, so each is quoted to stay one word.
        for (const QString &option : office.options())
            quoted << u"'"_s + option + u"'"_s;
        // The two-text form of `arg` fills %2 and %3 in one go, so a percent sign in the program's
        // path is not taken for a place marker. %4 is the station's number: the seventh slip of
        // station 2 gets the surname S2N7.
        const QString script = u"for i in $(seq %1); do '%2' %3 recipient add --payer 1 SURNAME_1=S%4N$i "
                               u"BOX15=1.00 || echo \"exit $?\"; done"_s.arg(kSlipsEach)
                                   .arg(kCli, quoted.join(u' '))
                                   .arg(s);
        auto station = std::make_unique<QProcess>();
        // All stations are started before any is waited for; waiting inside this loop would run
        // them one after the other and nothing would compete.
        station->start(u"bash"_s, {u"-c"_s, script});
        stations.push_back(std::move(station));
    }
    qint64 stored = 0;
    QStringList failures;
    for (auto &station : stations) {
        QVERIFY(station->waitForFinished(600000));
        // Anything printed that is not an "exit" line counts as one stored slip.
        for (const QString &line : QString::fromLocal8Bit(station->readAllStandardOutput()).split(u'\n')) {
            if (line.startsWith(u"exit"))
                failures << line;
            else if (!line.isEmpty())
                ++stored;
        }
    }
    // The store is judged before the failed commands are: a slip lost or counted twice is reported
    // as such even if some command also gave up. Without failures the total is 4 × 200 = 800.
    const DataDirectoryState state = test::checkDataDirectory(office.data());
    QVERIFY2(state.faults.isEmpty(), qPrintable(state.faults.join(u'\n')));
    // Every command that said it stored a slip did, and only those.
    QCOMPARE(state.slips, stored);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u", "_s)));
    QCOMPARE(stored, qint64(kStations * kSlipsEach));
}

// `fault` picks the branch that provokes the message. The other station always writes a different
// record of the same file, for example payer 2 while the message is about payer 1, so a lock is
// what could stop it, not a conflict of its own.
void TestCliTransactions::noStationWaitsWhileAMessageIsRead_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("otherStation");
    QTest::addColumn<MessageId>("message");

    QTest::newRow("payer changed by another station")
        << u"stale payer"_s << QStringList{u"payer"_s, u"set"_s, u"2"_s, u"SLIPNAME_02=Other"_s}
        << MessageId::ChangedByOtherShown;
    QTest::newRow("payer deleted by another station")
        << u"vanished payer"_s << QStringList{u"payer"_s, u"set"_s, u"2"_s, u"SLIPNAME_02=Other"_s}
        << MessageId::Vanished;
    QTest::newRow("slip and counters, slip changed meanwhile")
        << u"stale slip"_s << QStringList{u"recipient"_s, u"set"_s, u"4"_s, u"BOX15=3.00"_s}
        << MessageId::ChangedByOtherShown;
    QTest::newRow("operator name taken")
        << u"duplicate operator"_s << QStringList{u"operator"_s, u"add"_s, u"Third"_s}
        << MessageId::DuplicateKey;
}

// The store ends its transaction before it shows a message, so another
// station's write goes through while the person reads it.
void TestCliTransactions::noStationWaitsWhileAMessageIsRead()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, otherStation);
    QFETCH(MessageId, message);

    const Office office = makeOffice(m_dir->filePath(u"office"_s), 2, 3);
    QVERIFY(!office.root.isEmpty());
    // `store` is the station whose person sees the message; `meanwhile` changes the same record
    // behind its back. Both work on the files that the t4e-cli process writes.
    RecordStore store([where = office.locations()] { return where; });
    RecordStore meanwhile([where = office.locations()] { return where; });
    StationWritingMeanwhile presenter(office.options() + otherStation);

    if (fault == u"stale payer" || fault == u"vanished payer") {
        RecordFile *payers = store.open(FileLabel::Payer);
        QVERIFY(payers);
        // Kept as the state this station believes to be on file. It is still true for the write
        // through `meanwhile`, which therefore succeeds, and out of date for the update after it.
        const Record read = *payers->fetchNumber(1);
        if (fault == u"stale payer") {
            Record theirs = read;
            theirs.setText(pyr::SLIPNAME_02, u"Theirs"_s);
            QCOMPARE(meanwhile.open(FileLabel::Payer)->update(read, theirs).outcome, UpdateOutcome::Written);
        } else {
            QVERIFY(meanwhile.deletePayer(read, false));
        }
        Record mine = read;
        mine.setText(pyr::SLIPNAME_02, u"Mine"_s);
        // The outcome is left open because this line serves both the changed and the deleted
        // payer; the message number compared at the end tells them apart.
        QVERIFY(payers->update(read, mine).outcome != UpdateOutcome::Written);
    } else if (fault == u"stale slip") {
        RecordFile *slips = store.open(FileLabel::Employee);
        QVERIFY(slips);
        const Record read = *slips->fetchNumber(1);
        Record theirs = read;
        theirs.setText(emp::NAME_02, u"Theirs"_s);
        QCOMPARE(meanwhile.open(FileLabel::Employee)->update(read, theirs).outcome, UpdateOutcome::Written);
        // The companion brings the payer's counters into the commit, so the conflict arises in a
        // transaction over both files. `begin` still accepts the outdated record; the conflict
        // only comes out at `commit`.
        FormSession form(store, FileLabel::Employee, FormRequest::Change);
        form.setCompanion(payerCountersCompanion());
        QVERIFY(form.begin(read));
        form.working().setAmount(emp::T4E_15_REGULARBENEFITS, Money::fromCents(0));
        QCOMPARE(form.commit(), FormSession::Commit::Conflict);
    } else if (fault == u"duplicate operator") {
        // The name is taken by another record first, so renaming operator 1 to it must break the
        // unique key.
        QCOMPARE(office.cli({u"operator"_s, u"add"_s, u"Second"_s}).exitCode, 0);
        RecordFile *users = store.open(FileLabel::Users);
        QVERIFY(users);
        const Record first = *users->fetchNumber(1);
        Record renamed = first;
        renamed.setText(usr::USERNAME, u"Second"_s);
        QCOMPARE(users->update(first, renamed).outcome, UpdateOutcome::Duplicate);
    }

    // `value(0)` gives a default number instead of failing when no message was shown, so the test
    // reports a difference rather than crashing.
    QCOMPARE(presenter.shown.value(0), message);
    QVERIFY(presenter.otherFinished);
    QVERIFY2(presenter.otherExit == 0, qPrintable(presenter.otherErrors));
    const DataDirectoryState state = test::checkDataDirectory(office.data());
    QVERIFY2(state.faults.isEmpty(), qPrintable(state.faults.join(u'\n')));
}

// Another tool may switch a store file to write-ahead logging, in which a
// commit over the payer and recipient files is no longer all-or-nothing.
void TestCliTransactions::writeAheadLogFileIsPutBack()
{
    const Office office = makeOffice(m_dir->filePath(u"office"_s), 1, 2);
    QVERIFY(!office.root.isEmpty());
    const QString slips = office.data() + u"/T4EC080.TPS"_s;
    {
        // The block closes the tool's connection before the command runs. The mode is stored in
        // the file itself and outlasts the connection, so the command meets a write-ahead-log file
        // that nobody uses.
        RawConnection tool(slips);
        QCOMPARE(tool.exec(u"PRAGMA journal_mode = WAL"_s), u"wal"_s);
    }
    const CliRun added =
        office.cli({u"recipient"_s, u"add"_s, u"--payer"_s, u"1"_s, u"SURNAME_1=After"_s, u"BOX15=1.00"_s});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    // A fresh connection reports the mode the file is in, which shows that the change back was
    // lasting and not just for the command's own connection.
    RawConnection check(slips);
    QCOMPARE(check.exec(u"PRAGMA journal_mode"_s), u"delete"_s);
    const DataDirectoryState state = test::checkDataDirectory(office.data());
    QVERIFY2(state.faults.isEmpty(), qPrintable(state.faults.join(u'\n')));
    // One payer with 2 slips, plus the one just added.
    QCOMPARE(state.slips, qint64(3));
}

void TestCliTransactions::writeAheadLogFileInUseIsRefused()
{
    const Office office = makeOffice(m_dir->filePath(u"office"_s), 1, 2);
    QVERIFY(!office.root.isEmpty());
    const QString slips = office.data() + u"/T4EC080.TPS"_s;
    // The other tool keeps the file open in its mode, reading.
    RawConnection tool(slips);
    QCOMPARE(tool.exec(u"PRAGMA journal_mode = WAL"_s), u"wal"_s);
    // BEGIN alone takes no lock in SQLite. The SELECT after it starts the read, and the open
    // transaction keeps that read going after the statement is finalized, so the file stays in use
    // while the command runs.
    QCOMPARE(tool.exec(u"BEGIN"_s), QString());
    QCOMPARE(tool.exec(u"SELECT count(*) FROM Employee"_s), u"2"_s);

    const CliRun added =
        office.cli({u"recipient"_s, u"add"_s, u"--payer"_s, u"1"_s, u"SURNAME_1=After"_s, u"BOX15=1.00"_s});
    QCOMPARE(added.exitCode, 3);
    QVERIFY2(added.err.contains(u"write-ahead-log"_s), qPrintable(added.err));
    // Until this point the tool reads from a snapshot and would see 2 slips whatever another
    // station wrote. Only a count after the rollback shows that the refused command stored
    // nothing.
    tool.exec(u"ROLLBACK"_s);
    QCOMPARE(tool.exec(u"SELECT count(*) FROM Employee"_s), u"2"_s);
}

void TestCliTransactions::readOnlyFileIsReportedAtOnce()
{
    const Office office = makeOffice(m_dir->filePath(u"office"_s), 1, 1);
    QVERIFY(!office.root.isEmpty());
    QStringList command = office.options() + QStringList{u"payer"_s, u"add"_s, u"SLIPNAME_01=Late Ltd"_s};
    QString program = kCli;
    const QString payerFile = office.data() + u"/T4EP080.TPS"_s;
    // Done after the office is built, because `init` and `demo` have to write this file.
    QVERIFY(QFile::setPermissions(payerFile,
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    if (geteuid() == 0) {
        // Permissions do not stop root: the station runs as an unprivileged
        // user, for whom every folder of the office may be read only.
        QProcess chmod;
        // The capital X adds the right to enter folders without making plain data files
        // executable.
        chmod.start(u"chmod"_s, {u"-R"_s, u"a+rX"_s, m_dir->path()});
        QVERIFY(chmod.waitForFinished() && chmod.exitCode() == 0);
        QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                         QFileDevice::ExeOther));
        // setpriv takes its own options first and then the program to run, so kCli moves into the
        // arguments and setpriv becomes the program.
        command = QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, kCli} + command;
        program = QStandardPaths::findExecutable(u"setpriv"_s);
        QVERIFY2(!program.isEmpty(), "setpriv (util-linux) is needed to run a station without root's rights");
    }
    QProcess run;
    run.start(program, command);
    QVERIFY2(run.waitForFinished(30000), "the command kept asking instead of reporting the read-only file");
    const QString errors = QString::fromLocal8Bit(run.readAllStandardError());
    QCOMPARE(run.exitCode(), 3);
    // Exactly one error and no offer to try again: repeating the write cannot help while the file
    // stays read-only. A command that kept asking would run into the 30 s limit above.
    QVERIFY2(errors.count(u"Record Insert Error"_s) == 1, qPrintable(errors));
    QVERIFY2(!errors.contains(u"Try Again"_s), qPrintable(errors));
}

void TestCliTransactions::lockedFileEndsAfterAFewAnswers()
{
    const Office office = makeOffice(m_dir->filePath(u"office"_s), 1, 1);
    QVERIFY(!office.root.isEmpty());
    // Another station holds the payer file's write lock (it may still be read).
    RawConnection station(office.data() + u"/T4EP080.TPS"_s);
    // BEGIN IMMEDIATE takes the write lock without writing anything; it returns no row, hence the
    // empty text.
    QCOMPARE(station.exec(u"BEGIN IMMEDIATE"_s), QString());

    QProcess run;
    run.start(kCli, office.options() + QStringList{u"payer"_s, u"add"_s, u"SLIPNAME_01=Late Ltd"_s});
    QVERIFY2(run.waitForFinished(90000), "the command kept answering its own question");
    const QString errors = QString::fromLocal8Bit(run.readAllStandardError());
    QCOMPARE(run.exitCode(), 3);
    // The question may be put once more than kRepeatedAnswers before the command gives up with
    // exit code 3. The 90 s limit leaves room for the waits on the lock between the questions.
    QCOMPARE(errors.count(u"Try Again?"_s), CliPresenter::kRepeatedAnswers + 1);
    // Released before the directory is checked, so that the check does not meet the lock held by
    // this test.
    station.exec(u"ROLLBACK"_s);
    const DataDirectoryState state = test::checkDataDirectory(office.data());
    QVERIFY2(state.faults.isEmpty(), qPrintable(state.faults.join(u'\n')));
    QCOMPARE(state.payers, qint64(1));
}

// Only the payer file is locked, so the slip by itself could be written to the recipient file. Its
// counters cannot, and the command has to give up both: the office still has its 1 slip
// afterwards, not 2.
void TestCliTransactions::slipIsNotStoredWithoutItsCounters()
{
    const Office office = makeOffice(m_dir->filePath(u"office"_s), 1, 1);
    QVERIFY(!office.root.isEmpty());
    RawConnection station(office.data() + u"/T4EP080.TPS"_s);
    QCOMPARE(station.exec(u"BEGIN IMMEDIATE"_s), QString());
    const CliRun added =
        office.cli({u"recipient"_s, u"add"_s, u"--payer"_s, u"1"_s, u"SURNAME_1=Held"_s, u"BOX15=1.00"_s});
    station.exec(u"ROLLBACK"_s);
    QCOMPARE(added.exitCode, 3);
    // A stored slip's number is printed on standard output, so an empty output means that the
    // command did not claim success.
    QCOMPARE(added.out, QString());
    const DataDirectoryState state = test::checkDataDirectory(office.data());
    QVERIFY2(state.faults.isEmpty(), qPrintable(state.faults.join(u'\n')));
    QCOMPARE(state.slips, qint64(1));
}

T4E_TEST_GUILESS_MAIN(TestCliTransactions)
#include "tst_clitransactions.moc"
