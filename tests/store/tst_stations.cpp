// Several stations on one data directory, each a process of its own: the
// store_probe helper runs one store operation per process, and this test
// starts, synchronises, kills and restricts those processes and then looks
// at what the files hold.

#include "core/base/messageservice.h"
#include "core/store/recordstore.h"
#include "core/store/sqlitedb.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// The user a root test run drops to, so that file permissions apply.
const QStringList kUnprivileged = {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s};

// What SQLite reports for a write refused past the file-size limit (EFBIG),
// in the store's error-text form.
QString diskError()
{
    return u"%1 (%2)"_s.arg(QString::fromUtf8(sqlite3_errstr(SQLITE_IOERR_WRITE))).arg(SQLITE_IOERR_WRITE);
}

// A standard message as the probe prints it.
QString expectedText(MessageId id, const MessageValues &values = {})
{
    return onOneLine(MessageService::instance().compose(id, values).text);
}

struct ProbeMessage
{
    MessageId number{};
    QString text;
};

// One station: a store_probe process and what it has printed so far.
class Probe
{
public:
    enum class As { Self, Unprivileged };

    explicit Probe(const QStringList &arguments, As as = As::Self)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString probe = QStringLiteral(STORE_PROBE_PATH);
        if (as == As::Unprivileged)
            m_process.start(u"setpriv"_s, kUnprivileged + QStringList{probe} + arguments);
        else
            m_process.start(probe, arguments);
    }
    ~Probe()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    Probe(const Probe &) = delete;
    Probe &operator=(const Probe &) = delete;

    // How long a station may take to print its next line: longer on the
    // server, where a batch's records take a round trip each (30,000 of
    // them took over a minute with the whole suite running beside them).
    static int stepWaitMs() { return test::testEngine() == test::TestEngine::Postgres ? 240'000 : 60'000; }

    // Waits until `condition` holds for the lines printed, or the process
    // has ended without it.
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = stepWaitMs())
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            collect();
            if (condition())
                return true;
            if (m_process.state() == QProcess::NotRunning || timer.hasExpired(timeoutMs))
                return false;
            m_process.waitForReadyRead(50);
        }
    }
    bool waitForLine(const QString &line, int timeoutMs = stepWaitMs())
    {
        return waitFor([&] { return m_lines.contains(line); }, timeoutMs);
    }

    // Passes the start barrier of a probe run with --wait, at once (QProcess
    // would otherwise write only when this probe is next waited for).
    void release()
    {
        m_process.write("go\n");
        m_process.waitForBytesWritten();
    }

    // The exit status, or -1 when the process did not end by itself.
    int finish(int timeoutMs = 2 * stepWaitMs())
    {
        const bool ended = m_process.waitForFinished(timeoutMs);
        collect();
        return ended && m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // SIGKILL: the station ends at once, in whatever it was doing.
    bool kill()
    {
        m_process.kill();
        m_process.waitForFinished();
        collect();
        return m_process.exitStatus() == QProcess::CrashExit;
    }

    const QStringList &lines() const { return m_lines; }
    // "number 7" → "7", for every line of that kind.
    QStringList values(const QString &kind) const
    {
        QStringList found;
        for (const QString &line : m_lines) {
            if (line.startsWith(kind + u' '))
                found << line.mid(kind.size() + 1);
        }
        return found;
    }
    QList<qint64> numbers(const QString &kind) const
    {
        QList<qint64> found;
        for (const QString &value : values(kind))
            found << value.toLongLong();
        return found;
    }
    QList<ProbeMessage> messages() const
    {
        QList<ProbeMessage> found;
        for (const QString &value : values(u"message"_s)) {
            const qsizetype colon = value.indexOf(u": "_s);
            found.append({MessageId(value.left(colon).toInt()), value.mid(colon + 2)});
        }
        return found;
    }
    QList<MessageId> messageNumbers() const
    {
        QList<MessageId> found;
        for (const ProbeMessage &message : messages())
            found << message.number;
        return found;
    }
    QString transcript() const { return m_lines.join(u"\n"_s); }

private:
    void collect()
    {
        while (m_process.canReadLine())
            m_lines << QString::fromUtf8(m_process.readLine()).chopped(1);
        if (m_process.state() == QProcess::NotRunning && m_process.bytesAvailable() > 0)
            m_lines << QString::fromUtf8(m_process.readAll());
    }

    QProcess m_process;
    QStringList m_lines;
};

QStringList integrityOf(RecordFile &file)
{
    if (test::testEngine() == test::TestEngine::Postgres) {
        // The server's own check of every index of the file against its table.
        StoreConnection &db = file.connection();
        if (!db.exec(u"CREATE EXTENSION IF NOT EXISTS amcheck"_s))
            return {db.errorText()};
        StoreStatement *check =
            db.prepare(u"SELECT count(bt_index_check(c.oid, true)) FROM pg_index i JOIN pg_class c ON c.oid "
                       u"= i.indexrelid "
                       u"JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = ?"_s);
        if (!check)
            return {db.errorText()};
        check->bind(1, file.schemaName());
        const StoreStatement::Step step = check->step();
        const qint64 indexes = check->int64(0);
        check->reset();
        if (step != StoreStatement::Step::Row)
            return {db.errorText()};
        if (indexes == 0)
            return {u"no index checked"_s};
        return {u"ok"_s};
    }
    QStringList rows;
    SqlStatement *check = file.database().prepare(u"PRAGMA integrity_check"_s);
    if (!check)
        return {file.database().errorText()};
    while (check->step() == SqlStatement::Step::Row)
        rows << check->text(0);
    check->reset();
    return rows;
}

// The values of a one- or two-column query, as a map from the first column;
// "%T" in the SQL is the file's table.
std::map<qint64, qint64> query(RecordFile &file, const QString &sql)
{
    std::map<qint64, qint64> rows;
    QString text = sql;
    StoreStatement *statement = file.connection().prepare(text.replace(u"%T"_s, file.qualifiedTable()));
    if (!statement)
        return rows;
    while (statement->step() == StoreStatement::Step::Row)
        rows[statement->int64(0)] = statement->columnCount() > 1 ? statement->int64(1) : 0;
    statement->reset();
    return rows;
}

QStringList journalsIn(const QString &folder)
{
    QStringList found;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        if (name.contains(u"-journal"_s) || name.contains(u"-mj"_s))
            found << name;
    }
    return found;
}

} // namespace

class TestStations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void simultaneousRecipientsGetNumbersOfTheirOwn_data();
    void simultaneousRecipientsGetNumbersOfTheirOwn();
    void secondWriterOfAPayerIsRefused_data();
    void secondWriterOfAPayerIsRefused();
    void openWaitsForAnotherStationsLock_data();
    void openWaitsForAnotherStationsLock();
    void killedCascadeDeleteLeavesWholePayers_data();
    void killedCascadeDeleteLeavesWholePayers();
    void killedBulkInsertLeavesAllOrNothing_data();
    void killedBulkInsertLeavesAllOrNothing();
    void readOnlyDataFolder_data();
    void readOnlyDataFolder();
    void failingWritesLeaveNothingHalfWritten_data();
    void failingWritesLeaveNothingHalfWritten();

private:
    QString root() const { return m_folders->dir.path(); }
    QString dataFolder() const { return m_folders->dir.filePath(u"data"_s); }
    QString pathOf(FileLabel label) const { return externalName(label, m_folders->locations); }
    // Whether the store has made the file: on disk, or in the database.
    bool holds(FileLabel label) const;

    // Set-up in this process, through the store; its files are closed again.
    QList<qint64> addPayers(const QStringList &names);
    void addRecipients(qint64 payer, int count, const QString &tag);
    void addTag(qint64 pointer);

    std::unique_ptr<test::StoreFolders> m_folders;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    std::unique_ptr<test::StoreFolders> m_cascadeFiles; // payers with their recipients, before any delete
    QList<qint64> m_cascadeIds;
};

bool TestStations::holds(FileLabel label) const
{
    if (test::testEngine() == test::TestEngine::Sqlite)
        return QFile::exists(pathOf(label));
    QString error;
    const std::unique_ptr<PgConnection> db = PgConnection::connect(m_folders->database->uri(), &error);
    StoreStatement *statement =
        db ? db->prepare(u"SELECT count(*) FROM t4e.files WHERE schema_name = ?"_s) : nullptr;
    if (!statement)
        return false;
    statement->bind(1, pgSchemaOf(pathOf(label)));
    const bool found = statement->step() == StoreStatement::Step::Row && statement->int64(0) == 1;
    statement->reset();
    return found;
}

void TestStations::init()
{
    m_folders = std::make_unique<test::StoreFolders>();
    m_presenter = std::make_unique<test::RecordingPresenter>();
}

void TestStations::cleanup()
{
    m_presenter.reset();
    m_folders.reset();
}

QList<qint64> TestStations::addPayers(const QStringList &names)
{
    RecordStore store(m_folders->provider());
    RecordFile *payers = store.open(FileLabel::Payer);
    QList<qint64> numbers;
    if (!payers)
        return numbers;
    for (const QString &name : names) {
        const std::optional<Record> provisional = payers->primeForInsert(u"2008"_s);
        if (!provisional)
            return numbers;
        Record payer = *provisional;
        payer.setText(pyr::SLIPNAME_01, name);
        if (payers->update(*provisional, payer).outcome != UpdateOutcome::Written)
            return numbers;
        numbers << payer.number(pyr::AUTOINC);
    }
    return numbers;
}

void TestStations::addRecipients(qint64 payer, int count, const QString &tag)
{
    RecordStore store(m_folders->provider());
    RecordFile *recipients = store.open(FileLabel::Employee);
    QVERIFY(recipients);
    auto batch = recipients->beginBatch();
    QVERIFY(batch);
    for (int i = 0; i < count; ++i) {
        const std::optional<Record> provisional = recipients->primeForInsert(u"2008"_s);
        QVERIFY(provisional);
        Record recipient = *provisional;
        recipient.setNumber(emp::PAYERAUTOINC, payer);
        recipient.setText(emp::NAME_01, u"%1-%2"_s.arg(tag).arg(i));
        QCOMPARE(recipients->update(*provisional, recipient).outcome, UpdateOutcome::Written);
    }
    QVERIFY(batch->finish());
}

void TestStations::addTag(qint64 pointer)
{
    RecordStore store(m_folders->provider());
    RecordFile *tags = store.open(FileLabel::TagFile);
    QVERIFY(tags);
    Record tag(tags->layout());
    tag.setNumber(tf::USR, 1);
    tag.setNumber(tf::TBL, 1);
    tag.setNumber(tf::PTR, pointer);
    QVERIFY(tags->insert(tag));
}

// Stations adding recipients at the same moment, each one at a time with
// its number reserved first: every record gets a number of its own, and
// every record saved is on file with what its station wrote. When the file
// does not exist yet, the stations also make it at the same moment.
void TestStations::simultaneousRecipientsGetNumbersOfTheirOwn_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<int>("stations");
    QTest::addColumn<int>("each");
    QTest::addColumn<int>("rounds");
    QTest::newRow("two stations, 200 each") << true << 2 << 200 << 1;
    QTest::newRow("two stations, 200 each, making the file") << false << 2 << 200 << 1;
    QTest::newRow("six stations making the file, repeated") << false << 6 << 5 << 25;
}

void TestStations::simultaneousRecipientsGetNumbersOfTheirOwn()
{
    QFETCH(bool, fileExists);
    QFETCH(int, stations);
    QFETCH(int, each);
    QFETCH(int, rounds);

    for (int round = 0; round < rounds; ++round) {
        m_folders = std::make_unique<test::StoreFolders>();
        const qint64 payer = 1;
        if (fileExists) {
            addRecipients(payer, 0, {});
            QVERIFY(holds(FileLabel::Employee));
        }

        std::vector<std::unique_ptr<Probe>> probes;
        for (int s = 0; s < stations; ++s) {
            probes.push_back(std::make_unique<Probe>(QStringList{u"--wait"_s, u"add-recipients"_s, root(),
                                                                 QString::number(payer),
                                                                 QString::number(each), u"S%1"_s.arg(s)}));
        }
        for (auto &probe : probes)
            QVERIFY2(probe->waitForLine(u"ready"_s), qPrintable(probe->transcript()));
        for (auto &probe : probes)
            probe->release();

        // Which station got each number, and which of its records that is.
        std::map<qint64, QString> expectedNames;
        for (int s = 0; s < stations; ++s) {
            Probe &probe = *probes[std::size_t(s)];
            QVERIFY2(probe.finish() == 0, qPrintable(probe.transcript()));
            QVERIFY2(probe.messages().isEmpty(), qPrintable(probe.transcript()));
            const QList<qint64> numbers = probe.numbers(u"number"_s);
            QCOMPARE(numbers.size(), each);
            for (int i = 0; i < numbers.size(); ++i) {
                const bool fresh = expectedNames.emplace(numbers[i], u"S%1-%2"_s.arg(s).arg(i)).second;
                QVERIFY2(fresh, qPrintable(u"number %1 given twice"_s.arg(numbers[i])));
            }
        }
        // No gap either: nothing was reserved and then lost.
        QCOMPARE(qint64(expectedNames.size()), qint64(stations) * each);
        QCOMPARE(expectedNames.begin()->first, 1);
        QCOMPARE(expectedNames.rbegin()->first, qint64(stations) * each);

        RecordStore store(m_folders->provider());
        RecordFile *recipients = store.open(FileLabel::Employee);
        QVERIFY(recipients);
        QCOMPARE(recipients->count(), qint64(stations) * each);
        const QList<Record> stored =
            recipients->page({.key = recipients->layout().key(u"KeyAutoInc"), .limit = stations * each + 1});
        QCOMPARE(stored.size(), stations * each);
        for (const Record &record : stored) {
            QCOMPARE(record.number(emp::PAYERAUTOINC), payer);
            QCOMPARE(record.clippedText(emp::NAME_01), expectedNames.at(record.number(emp::AUTOINC)));
        }
        QCOMPARE(integrityOf(*recipients), QStringList{u"ok"_s});
        QVERIFY(m_presenter->shown.isEmpty());
    }
}

// Two stations have the same payer open; the one that writes second is
// refused with the message it asked for, and the first one's change stays.
// "together": both write at the same moment, and exactly one of them wins.
void TestStations::secondWriterOfAPayerIsRefused_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("report");
    QTest::addColumn<MessageId>("message");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("plain report") << u"change"_s << u"plain"_s << MessageId::ChangedByOther
                                  << u"changed-by-other"_s;
    QTest::newRow("their values shown")
        << u"change"_s << u"theirs"_s << MessageId::ChangedByOtherShown << u"changed-by-other"_s;
    QTest::newRow("deleted meanwhile") << u"delete"_s << u"theirs"_s << MessageId::Vanished << u"vanished"_s;
    QTest::newRow("both at the same moment, plain")
        << u"together"_s << u"plain"_s << MessageId::ChangedByOther << u"changed-by-other"_s;
    QTest::newRow("both at the same moment, theirs")
        << u"together"_s << u"theirs"_s << MessageId::ChangedByOtherShown << u"changed-by-other"_s;
}

void TestStations::secondWriterOfAPayerIsRefused()
{
    QFETCH(QString, first);
    QFETCH(QString, report);
    QFETCH(MessageId, message);
    QFETCH(QString, outcome);

    const QList<qint64> ids = addPayers({u"Original"_s, u"Bystander"_s});
    QCOMPARE(ids.size(), 2);
    const QString id = QString::number(ids[0]);

    // Both stations read the payer before either writes.
    Probe a({u"--wait"_s, u"change-payer"_s, root(), id, u"Station A"_s, report});
    Probe b({u"--wait"_s, u"change-payer"_s, root(), id, u"Station B"_s, report});
    QVERIFY2(a.waitForLine(u"ready"_s), qPrintable(a.transcript()));
    QVERIFY2(b.waitForLine(u"ready"_s), qPrintable(b.transcript()));
    QCOMPARE(a.values(u"read"_s), QStringList{u"Original"_s});
    QCOMPARE(b.values(u"read"_s), QStringList{u"Original"_s});

    QString winner; // the name on file afterwards; empty when the payer is gone
    Probe *refused = &b;
    if (first == u"together") {
        a.release();
        b.release();
        const int aStatus = a.finish();
        const int bStatus = b.finish();
        QVERIFY2((aStatus == 0) != (bStatus == 0), qPrintable(a.transcript() + u'\n' + b.transcript()));
        winner = aStatus == 0 ? u"Station A"_s : u"Station B"_s;
        refused = aStatus == 0 ? &b : &a;
        QCOMPARE((aStatus == 0 ? a : b).values(u"outcome"_s), QStringList{u"written"_s});
        QCOMPARE(refused == &a ? aStatus : bStatus, 2);
    } else {
        if (first == u"change") {
            a.release();
            QCOMPARE(a.finish(), 0);
            QCOMPARE(a.values(u"outcome"_s), QStringList{u"written"_s});
            winner = u"Station A"_s;
        } else {
            Probe deleter({u"delete-payer"_s, root(), id});
            QVERIFY2(deleter.finish() == 0, qPrintable(deleter.transcript()));
            QCOMPARE(deleter.values(u"deleted"_s), QStringList{id});
            a.release(); // a station whose change comes too late as well
            QCOMPARE(a.finish(), 2);
        }
        b.release();
        QCOMPARE(b.finish(), 2);
    }

    QCOMPARE(refused->values(u"outcome"_s), QStringList{outcome});
    const MessageValues values = message == MessageId::Vanished
                                     ? MessageValues{.file = pathOf(FileLabel::Payer),
                                                     .errorText = u"the record is no longer on file"_s}
                                     : MessageValues{};
    const QList<ProbeMessage> messages = refused->messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].number, message);
    QCOMPARE(messages[0].text, expectedText(message, values));
    // A refused change comes back with the values on file now (message 8
    // shows them to the user); a vanished record with none.
    QCOMPARE(refused->values(u"theirs"_s),
             message == MessageId::Vanished ? QStringList{} : QStringList{winner});

    RecordStore store(m_folders->provider());
    RecordFile *payers = store.open(FileLabel::Payer);
    QVERIFY(payers);
    const std::optional<Record> stored = payers->fetchNumber(ids[0]);
    QCOMPARE(stored.has_value(), !winner.isEmpty());
    if (stored)
        QCOMPARE(stored->clippedText(pyr::SLIPNAME_01), winner);
    QCOMPARE(payers->fetchNumber(ids[1])->clippedText(pyr::SLIPNAME_01), u"Bystander"_s);
}

// A file another program holds in a transaction: an open waits for it up to
// the store's lock wait (10 s); when the lock outlasts it, the station is told
// it gets no write access and opens the file read-only, with the same wait,
// and gives up with the fatal open message only when that fails too. In
// rollback-journal mode an exclusive lock keeps readers out as well; a file
// that is only being written can be read meanwhile. The times are loose: they
// tell a wait from none and a wait for the holder from a wait for the limit.
void TestStations::openWaitsForAnotherStationsLock_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("holdSeconds");
    QTest::addColumn<QString>("access"); // how the file opened, empty when it did not
    QTest::addColumn<int>("atLeastMs");
    QTest::addColumn<int>("atMostMs");

    QTest::newRow("held 3 s: waited for") << u"exclusive"_s << 3 << u"read-write"_s << 2'000 << 9'000;
    QTest::newRow("held 15 s: read-only after the wait")
        << u"exclusive"_s << 15 << u"read-only"_s << 13'000 << 19'000;
    QTest::newRow("held 30 s: refused after both waits")
        << u"exclusive"_s << 30 << QString() << 19'000 << 26'000;
    QTest::newRow("being written for 15 s: read meanwhile")
        << u"immediate"_s << 15 << u"read-write"_s << 0 << 9'000;
}

void TestStations::openWaitsForAnotherStationsLock()
{
    QFETCH(QString, mode);
    QFETCH(int, holdSeconds);
    QFETCH(QString, access);
    QFETCH(int, atLeastMs);
    QFETCH(int, atMostMs);

    QCOMPARE(addPayers({u"Held"_s}).size(), 1);
    const QString file = pathOf(FileLabel::Payer);
    Probe holder({u"hold-lock"_s, file, QString::number(holdSeconds), mode});
    QVERIFY2(holder.waitForLine(u"locked"_s), qPrintable(holder.transcript()));

    QElapsedTimer timer;
    timer.start();
    Probe opener({u"open"_s, root(), u"payer"_s});
    const int status = opener.finish();
    const qint64 elapsed = timer.elapsed();
    qInfo("%s lock held %d s: open ended after %lld ms with status %d", qPrintable(mode), holdSeconds,
          elapsed, status);

    const QList<ProbeMessage> messages = opener.messages();
    if (!access.isEmpty()) {
        QVERIFY2(status == 0, qPrintable(opener.transcript()));
        QVERIFY2(opener.lines().contains(u"opened "_s + access), qPrintable(opener.transcript()));
        QVERIFY(opener.lines().contains(u"records 1"_s));
    } else {
        // Message 26 is fatal: the station ends with status 3.
        QCOMPARE(status, 3);
        QVERIFY(!opener.lines().contains(u"opened read-write"_s));
        QVERIFY(!opener.lines().contains(u"opened read-only"_s));
    }
    if (access == u"read-write"_s) {
        QVERIFY2(messages.isEmpty(), qPrintable(opener.transcript()));
    } else {
        // Message 2 first, then message 26 only when the read-only open failed too.
        QCOMPARE(messages.size(), access.isEmpty() ? 2 : 1);
        QCOMPARE(messages[0].number, MessageId::AccessDenied);
        QCOMPARE(messages[0].text, expectedText(MessageId::AccessDenied, {.file = file}));
    }
    if (access.isEmpty()) {
        QCOMPARE(messages[1].number, MessageId::OpenError);
        const QString locked =
            u"%1 (%2)"_s.arg(QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY))).arg(SQLITE_BUSY);
        QCOMPARE(messages[1].text, expectedText(MessageId::OpenError, {.file = file, .errorText = locked}));
    }
    QVERIFY2(elapsed >= atLeastMs && elapsed <= atMostMs,
             qPrintable(u"the open ended after %1 ms"_s.arg(elapsed)));

    if (holdSeconds * 1000 > elapsed + 1000) {
        QVERIFY(holder.kill());
    } else {
        QCOMPARE(holder.finish(), 0);
        QVERIFY(holder.lines().contains(u"released"_s));
    }
}

// A station killed while it deletes payers with their recipients, one
// transaction each: afterwards every payer on file has all its recipients,
// no recipient is left without its payer, every delete the station reported
// done is done, and the files are sound after the store reopens them.
void TestStations::killedCascadeDeleteLeavesWholePayers_data()
{
    QTest::addColumn<int>("afterDeletes");
    QTest::addColumn<int>("delayMs");
    QTest::newRow("during the first") << 0 << 0;
    QTest::newRow("after 1, +3 ms") << 1 << 3;
    QTest::newRow("after 2, +11 ms") << 2 << 11;
    QTest::newRow("after 4, +1 ms") << 4 << 1;
    QTest::newRow("after 6, +23 ms") << 6 << 23;
    QTest::newRow("after 9, +7 ms") << 9 << 7;
}

void TestStations::killedCascadeDeleteLeavesWholePayers()
{
    QFETCH(int, afterDeletes);
    QFETCH(int, delayMs);
    constexpr int kPayers = 20;
    constexpr int kEach = 2'000;

    // The records are written once and copied for each case: the files, or
    // on the server the database, which the server copies.
    if (!m_cascadeFiles) {
        QStringList names;
        for (int p = 0; p < kPayers; ++p)
            names << u"Payer %1"_s.arg(p + 1);
        m_cascadeIds = addPayers(names);
        QCOMPARE(m_cascadeIds.size(), kPayers);
        for (qint64 id : m_cascadeIds)
            addRecipients(id, kEach, u"R%1"_s.arg(id));
        QVERIFY(m_presenter->shown.isEmpty());
        m_cascadeFiles = std::move(m_folders);
    }
    m_folders = std::make_unique<test::StoreFolders>(m_cascadeFiles.get());
    const QList<qint64> ids = m_cascadeIds;
    QCOMPARE(ids.size(), kPayers);
    if (test::testEngine() == test::TestEngine::Sqlite) {
        for (FileLabel label : {FileLabel::Payer, FileLabel::Employee})
            QVERIFY(QFile::copy(externalName(label, m_cascadeFiles->locations), pathOf(label)));
    }

    Probe station({u"cascade-loop"_s, root()});
    QVERIFY2(station.waitForLine(u"ready"_s), qPrintable(station.transcript()));
    QVERIFY2(station.waitFor([&] { return station.values(u"deleted"_s).size() >= afterDeletes; }),
             qPrintable(station.transcript()));
    QThread::msleep(delayMs);
    QVERIFY2(station.kill(), "the station ended before it was killed");
    QVERIFY2(!station.lines().contains(u"done"_s), "every payer was gone before the kill");
    const QList<qint64> reported = station.numbers(u"deleted"_s);
    const QStringList journals = journalsIn(dataFolder());
    qInfo("killed after %lld reported deletes; left behind: %s", qint64(reported.size()),
          qPrintable(journals.join(u", "_s)));

    RecordStore store(m_folders->provider());
    RecordFile *payers = store.open(FileLabel::Payer);
    RecordFile *recipients = store.open(FileLabel::Employee);
    QVERIFY(payers && recipients);
    QCOMPARE(integrityOf(*payers), QStringList{u"ok"_s});
    QCOMPARE(integrityOf(*recipients), QStringList{u"ok"_s});
    QVERIFY2(m_presenter->shown.isEmpty(), qPrintable(m_presenter->shown.value(0).text));

    // The payers go lowest number first: those gone are the ones reported,
    // and perhaps the one whose commit the kill cut off from its report.
    const std::map<qint64, qint64> left = query(*payers, u"SELECT \"AUTOINC\" FROM %T"_s);
    const qint64 gone = kPayers - qint64(left.size());
    qInfo("after reopening: %lld payers gone", gone);
    QVERIFY2(gone == reported.size() || gone == reported.size() + 1,
             qPrintable(u"%1 payers gone, %2 reported"_s.arg(gone).arg(reported.size())));
    QCOMPARE(reported, ids.mid(0, reported.size()));
    for (qsizetype i = 0; i < ids.size(); ++i)
        QCOMPARE(left.count(ids[i]) == 1, i >= gone);

    const std::map<qint64, qint64> perPayer =
        query(*recipients, u"SELECT \"PAYERAUTOINC\", count(*) FROM %T GROUP BY \"PAYERAUTOINC\""_s);
    for (const auto &[payer, count] : perPayer) {
        QVERIFY2(left.count(payer) == 1,
                 qPrintable(u"%1 recipients of deleted payer %2"_s.arg(count).arg(payer)));
        QCOMPARE(count, kEach);
    }
    QCOMPARE(perPayer.size(), left.size());
    QCOMPARE(recipients->count(), qint64(left.size()) * kEach);
}

// A station killed during one batch of inserts: the file holds all of the
// batch or none of it, and the batch's records are complete when it is there.
// On SQLite the batch is larger than the page cache, so that from about
// half-way on the file itself has been changed (and grown) before the
// commit; the server keeps a transaction's rows apart from the committed
// ones whatever its size, and its batch is smaller (each record is a few
// round trips there).
void TestStations::killedBulkInsertLeavesAllOrNothing_data()
{
    QTest::addColumn<QString>("waitFor");
    QTest::addColumn<int>("delayMs");
    QTest::newRow("at the start") << u"begun"_s << 0;
    QTest::newRow("after 6000, still in memory") << u"inserted 6000"_s << 5;
    QTest::newRow("after 22000, file changed") << u"inserted 22000"_s << 17;
    QTest::newRow("while committing") << u"committing"_s << 0;
    QTest::newRow("later in the commit") << u"committing"_s << 2;
    QTest::newRow("not killed") << QString() << 0;
}

void TestStations::killedBulkInsertLeavesAllOrNothing()
{
    QFETCH(QString, waitFor);
    QFETCH(int, delayMs);
    constexpr int kBefore = 100;
    const int batchSize = test::testEngine() == test::TestEngine::Sqlite ? 30'000 : 8'000;

    const QList<qint64> ids = addPayers({u"Bulk"_s});
    QCOMPARE(ids.size(), 1);
    addRecipients(ids[0], kBefore, u"Old"_s);

    Probe station({u"bulk-insert"_s, root(), QString::number(ids[0]), QString::number(batchSize), u"New"_s});
    bool committed = false;
    if (waitFor.isEmpty()) {
        QVERIFY2(station.finish() == 0, qPrintable(station.transcript()));
        committed = true;
    } else {
        QVERIFY2(station.waitForLine(waitFor), qPrintable(station.transcript()));
        QThread::msleep(delayMs);
        const bool killed = station.kill();
        committed = station.lines().contains(u"committed"_s);
        qInfo("killed: %s; the station reported: %s; file %lld bytes; left behind: %s",
              killed ? "yes" : "no (it had ended)", qPrintable(station.lines().last()),
              QFileInfo(pathOf(FileLabel::Employee)).size(),
              qPrintable(journalsIn(dataFolder()).join(u", "_s)));
    }
    QVERIFY2(station.messages().isEmpty(), qPrintable(station.transcript()));

    RecordStore store(m_folders->provider());
    RecordFile *recipients = store.open(FileLabel::Employee);
    QVERIFY(recipients);
    QCOMPARE(integrityOf(*recipients), QStringList{u"ok"_s});
    const qint64 count = recipients->count();
    QVERIFY2(count == kBefore || count == kBefore + batchSize, qPrintable(u"%1 records"_s.arg(count)));
    qInfo("after reopening: %s of the batch", count == kBefore ? "none" : "all");
    if (committed)
        QCOMPARE(count, kBefore + batchSize);
    const std::map<qint64, qint64> names =
        query(*recipients, u"SELECT CAST(\"NAME_01\" LIKE 'New-%' AS INTEGER), count(*) FROM %T "
                           u"GROUP BY CAST(\"NAME_01\" LIKE 'New-%' AS INTEGER)"_s);
    QCOMPARE(names.at(0), kBefore);
    QCOMPARE(names.count(1) ? names.at(1) : 0, count - kBefore);
    QVERIFY(m_presenter->shown.isEmpty());
}

// A data folder the station may not write to: an existing file is opened
// read-only with a notice; a missing one cannot be made (fatal).
void TestStations::readOnlyDataFolder_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("status");
    QTest::addColumn<MessageId>("message");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QString>("result");

    QTest::newRow("existing payer file")
        << u"payer"_s << 0 << MessageId::AccessDenied << QString() << u"opened read-only"_s;
    const QString cannotOpen =
        u"%1 (%2)"_s.arg(QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN))).arg(SQLITE_CANTOPEN);
    QTest::newRow("missing recipient file")
        << u"recipient"_s << 3 << MessageId::CreateError << cannotOpen << QString();
}

void TestStations::readOnlyDataFolder()
{
    QFETCH(QString, label);
    QFETCH(int, status);
    QFETCH(MessageId, message);
    QFETCH(QString, errorText);
    QFETCH(QString, result);

    // As root, permissions do not stop a write: the station runs as an
    // unprivileged user instead.
    const bool root = geteuid() == 0;
    if (root) {
        if (QStandardPaths::findExecutable(u"setpriv"_s).isEmpty())
            QSKIP("running as root and setpriv is not installed: cannot run a station without write access");
        QProcess check;
        check.start(u"setpriv"_s, kUnprivileged + QStringList{u"true"_s});
        if (!check.waitForFinished() || check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0) {
            QSKIP(qPrintable(u"running as root and setpriv cannot drop to user 65534: "_s +
                             QString::fromLocal8Bit(check.readAllStandardError()).trimmed()));
        }
    }

    QCOMPARE(addPayers({u"Read only"_s}).size(), 1);
    const QString payerFile = pathOf(FileLabel::Payer);
    const QString file = label == u"payer" ? payerFile : pathOf(FileLabel::Employee);
    const QFileDevice::Permissions traversable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
        QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions readOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                    QFileDevice::ReadOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions readOnlyFile =
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(m_folders->dir.path(), traversable));
    QVERIFY(QFile::setPermissions(payerFile, readOnlyFile));
    QVERIFY(QFile::setPermissions(dataFolder(), readOnlyFolder));
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(dataFolder(), traversable);
        QFile::setPermissions(payerFile, readOnlyFile | QFileDevice::WriteOwner);
    });

    Probe station({u"open"_s, m_folders->dir.path(), label},
                  root ? Probe::As::Unprivileged : Probe::As::Self);
    QCOMPARE(station.finish(), status);
    const QList<ProbeMessage> messages = station.messages();
    QVERIFY2(messages.size() == 1, qPrintable(station.transcript()));
    QCOMPARE(messages[0].number, message);
    QCOMPARE(messages[0].text, expectedText(message, {.file = file, .errorText = errorText}));
    if (!result.isEmpty()) {
        QVERIFY2(station.lines().contains(result), qPrintable(station.transcript()));
        QVERIFY(station.lines().contains(u"records 1"_s));
    }
    QCOMPARE(QFile::exists(file), label == u"payer");
    QCOMPARE(QDir(dataFolder()).entryList(QDir::Files), QStringList{u"T4EP080.TPS"_s});
}

// A write the system refuses (the file may not grow: a full disk, a quota).
// The station is told, with the system's error, and the file holds exactly
// what it held before plus whatever was reported saved.
void TestStations::failingWritesLeaveNothingHalfWritten_data()
{
    QTest::addColumn<QStringList>("command"); // after DIR
    QTest::addColumn<QString>("room");        // "none", "file" (no growth), "some" (journals, not a batch)
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<MessageId>>("messages");

    QTest::newRow("plain insert, no room") << QStringList{u"insert-tag"_s, u"2"_s} << u"none"_s << u"tags"_s
                                           << 2 << QList<MessageId>{MessageId::InsertError};
    QTest::newRow("change of a payer, no room")
        << QStringList{u"change-payer"_s, u"1"_s, u"Changed"_s, u"theirs"_s} << u"none"_s << u"payer"_s << 2
        << QList<MessageId>{MessageId::UpdateError};
    // Message 35 asks whether to try again; the probe gives up the third time.
    QTest::newRow("new recipient, no room")
        << QStringList{u"add-recipients"_s, u"1"_s, u"1"_s, u"New"_s} << u"none"_s << u"recipient"_s << 2
        << QList<MessageId>{MessageId::AutoNumberError, MessageId::AutoNumberError,
                            MessageId::AutoNumberError};
    QTest::newRow("new recipients until the file cannot grow")
        << QStringList{u"add-recipients"_s, u"1"_s, u"400"_s, u"New"_s} << u"file"_s << u"recipient"_s << 2
        << QList<MessageId>{MessageId::AutoNumberError, MessageId::AutoNumberError,
                            MessageId::AutoNumberError};
    QTest::newRow("batch that cannot grow the file")
        << QStringList{u"bulk-insert"_s, u"1"_s, u"4000"_s, u"New"_s} << u"some"_s << u"recipient"_s << 2
        << QList<MessageId>{MessageId::InsertError};
    QTest::newRow("new file, no room") << QStringList{u"open"_s, u"transmitter"_s} << u"none"_s
                                       << u"transmitter"_s << 3 << QList<MessageId>{MessageId::CreateError};
}

void TestStations::failingWritesLeaveNothingHalfWritten()
{
    QFETCH(QStringList, command);
    QFETCH(QString, room);
    QFETCH(QString, label);
    QFETCH(int, status);
    QFETCH(QList<MessageId>, messages);
    constexpr int kRecipients = 100;

    QCOMPARE(addPayers({u"Original"_s}), QList<qint64>{1});
    addRecipients(1, kRecipients, u"Old"_s);
    addTag(1);
    const std::map<QString, FileLabel> labels = {{u"payer"_s, FileLabel::Payer},
                                                 {u"recipient"_s, FileLabel::Employee},
                                                 {u"tags"_s, FileLabel::TagFile},
                                                 {u"transmitter"_s, FileLabel::Transmitter}};
    const FileLabel fileLabel = labels.at(label);
    const QString file = pathOf(fileLabel);
    const qint64 size = QFileInfo(file).size();
    // "some": room for the journals of a change, not for 4,000 more records
    // (about 470 KiB), so that the batch fails when it is written at the end.
    const qint64 limit = room == u"none" ? 1 : room == u"file" ? size : size + 256 * 1024;
    qint64 before = 0;
    if (QFile::exists(file)) {
        RecordStore store(m_folders->provider());
        before = store.open(fileLabel)->count();
    }

    Probe station(QStringList{u"--fsize=%1"_s.arg(limit), command[0], root()} + command.mid(1));
    QCOMPARE(station.finish(), status);
    QVERIFY2(station.messageNumbers() == messages, qPrintable(station.transcript()));
    const QString key = label == u"recipient" ? u"EMP:KeyAutoInc"_s : QString();
    for (const ProbeMessage &message : station.messages())
        QCOMPARE(message.text,
                 expectedText(message.number, {.file = file, .errorText = diskError(), .key = key}));
    QVERIFY(!station.lines().contains(u"inserted"_s));
    QVERIFY(!station.lines().contains(u"committed"_s));
    QVERIFY(!station.lines().contains(u"outcome written"_s));
    // Only what was reported saved is on file; only numbers can be reported.
    const QList<qint64> saved = station.numbers(u"number"_s);
    for (qsizetype i = 0; i < saved.size(); ++i)
        QCOMPARE(saved[i], kRecipients + 1 + i);

    if (label == u"transmitter") {
        QVERIFY(!QFile::exists(file)); // no half-made file is left behind
        return;
    }
    RecordStore store(m_folders->provider());
    RecordFile *opened = store.open(fileLabel);
    QVERIFY(opened);
    QCOMPARE(integrityOf(*opened), QStringList{u"ok"_s});
    QCOMPARE(opened->count(), before + saved.size());
    if (fileLabel == FileLabel::Payer)
        QCOMPARE(opened->fetchNumber(1)->clippedText(pyr::SLIPNAME_01), u"Original"_s);
    QVERIFY2(m_presenter->shown.isEmpty(), qPrintable(m_presenter->shown.value(0).text));
    QCOMPARE(journalsIn(QFileInfo(file).absolutePath()), QStringList{});
}

T4E_TEST_GUILESS_MAIN(TestStations)
#include "tst_stations.moc"
