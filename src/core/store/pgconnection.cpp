#include "core/store/pgconnection.h"

#include "core/store/collationorder.h"
#include "core/store/libpqloading.h"
#include "core/store/schema.h"
#include "core/store/serverlogin.h"

#include <QFileInfo>
#include <algorithm>
#include <libpq-fe.h>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// SQLSTATE codes the store tells apart.
constexpr char kLockNotAvailable[] = "55P03";
constexpr char kDeadlock[] = "40P01";
constexpr char kSerialization[] = "40001";
constexpr char kUniqueViolation[] = "23505";

// The savepoint a write inside a transaction runs under: a failed statement
// spoils the whole transaction on this engine, and the store's callers
// carry on after a refused write as they do on SQLite.
constexpr char kStatementSavepoint[] = "t4e_statement";

// The runs of a statement sent in one pipeline (one round trip): enough to
// make the round trips a small part of a batch's time, few enough that the
// results waiting to be read stay small.
constexpr qsizetype kRunsPerPipeline = 500;

void ignoreNotice(void *, const char *) {}

// "?" and "?N" marks as the server writes them: "$1", "$N". Marks inside
// quoted text or names are left alone.
QString numberedMarks(const QString &sql, int *count)
{
    QString out;
    out.reserve(sql.size() + 16);
    int next = 0;
    int highest = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
            continue;
        }
        if (c != u'?') {
            out += c;
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size() && sql[end].isDigit())
            ++end;
        const int number = end > i + 1 ? sql.mid(i + 1, end - i - 1).toInt() : ++next;
        highest = std::max(highest, number);
        out += u'$' + QString::number(number);
        i = end - 1;
    }
    *count = highest;
    return out;
}

// Whether a write to the table the statement names can be refused by a
// key: a unique key besides the row's. Only such a write inside a
// transaction needs the savepoint of its own (the writers of a file take
// its lock first, so nothing else refuses a write there), and a savepoint
// per record is most of a long batch's time on this engine. A table the
// statement does not name plainly counts as one with such a key.
bool mayBreakAKey(const QString &sql)
{
    for (FileLabel label : allFileLabels()) {
        const FileLayout &layout = layoutOf(label);
        if (!sql.contains(u'.' + schema::quotedTable(layout) + u' '))
            continue;
        return std::any_of(layout.keys.begin(), layout.keys.end(), [&layout](const KeyDef &key) {
            return key.unique && !schema::isRowIdKey(layout, key);
        });
    }
    return true;
}

QString firstWord(const QString &sql)
{
    const QString trimmed = sql.trimmed();
    return trimmed.left(trimmed.indexOf(u' ')).toUpper();
}

} // namespace

QString pgSchemaOf(const QString &externalName)
{
    return QFileInfo(externalName).fileName();
}

PgStatement::PgStatement(PgConnection &db, QByteArray name, int parameters, bool write,
                         bool returnsInsertedRow)
    : m_db(db), m_name(std::move(name)), m_values(std::size_t(parameters)),
      m_null(std::size_t(parameters), true), m_write(write), m_returnsInsertedRow(returnsInsertedRow)
{
}

PgStatement::~PgStatement()
{
    PQclear(m_result);
}

void PgStatement::reset()
{
    PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
    m_ran = false;
    std::fill(m_null.begin(), m_null.end(), true);
}

void PgStatement::bind(int position, qint64 value)
{
    if (position < 1 || std::size_t(position) > m_values.size())
        return;
    m_values[std::size_t(position - 1)] = QByteArray::number(value);
    m_null[std::size_t(position - 1)] = false;
}

void PgStatement::bindNull(int position)
{
    if (position >= 1 && std::size_t(position) <= m_values.size())
        m_null[std::size_t(position - 1)] = true;
}

void PgStatement::bind(int position, const QString &text)
{
    if (position < 1 || std::size_t(position) > m_values.size())
        return;
    m_values[std::size_t(position - 1)] = text.toUtf8();
    m_null[std::size_t(position - 1)] = false;
}

StoreStatement::Step PgStatement::step()
{
    if (m_ran) {
        if (!m_result)
            return Step::Done;
        ++m_row;
        return m_row < PQntuples(m_result) ? Step::Row : Step::Done;
    }
    m_ran = true;
    const std::vector<const char *> values = boundValues();
    PGconn *conn = m_db.handle();
    const bool guarded = m_write && m_db.inTransaction();
    PGresult *result = guarded ? executeGuarded(values)
                               : PQexecPrepared(conn, m_name.constData(), int(values.size()), values.data(),
                                                nullptr, nullptr, 0);
    if (!m_db.takeResult(result)) {
        if (guarded) {
            PQclear(PQexec(conn, (QByteArray("ROLLBACK TO SAVEPOINT ") + kStatementSavepoint).constData()));
            PQclear(PQexec(conn, (QByteArray("RELEASE SAVEPOINT ") + kStatementSavepoint).constData()));
        }
        return Step::Error;
    }
    if (PQresultStatus(result) != PGRES_TUPLES_OK || m_returnsInsertedRow) {
        PQclear(result);
        return Step::Done;
    }
    m_result = result;
    m_row = 0;
    return PQntuples(m_result) > 0 ? Step::Row : Step::Done;
}

std::vector<const char *> PgStatement::boundValues() const
{
    std::vector<const char *> values(m_values.size());
    for (std::size_t i = 0; i < m_values.size(); ++i)
        values[i] = m_null[i] ? nullptr : m_values[i].constData();
    return values;
}

qsizetype PgStatement::runEach(qsizetype count, const std::function<void(qsizetype)> &bind,
                               const std::function<void(qsizetype, qint64)> &written)
{
    qsizetype done = 0;
    while (done < count) {
        const qsizetype runs = std::min(kRunsPerPipeline, count - done);
        const qsizetype ran = runPipeline(done, runs, bind, written);
        done += ran;
        if (ran < runs)
            break;
    }
    return done;
}

qsizetype PgStatement::runPipeline(qsizetype first, qsizetype count,
                                   const std::function<void(qsizetype)> &bind,
                                   const std::function<void(qsizetype, qint64)> &written)
{
    // Each run is sent as step() sends it: a write a key may refuse inside
    // a savepoint of its own, released after it. The server runs them in
    // order; after a failure it skips the rest up to the pipeline's end, so
    // the runs before it are written and the failed one is rolled back to
    // its savepoint, as when they are run one at a time.
    PGconn *conn = m_db.handle();
    const bool guarded = m_write;
    const QByteArray savepoint = QByteArray("SAVEPOINT ") + kStatementSavepoint;
    const QByteArray release = QByteArray("RELEASE SAVEPOINT ") + kStatementSavepoint;
    if (PQenterPipelineMode(conn) != 1) {
        m_db.takeResult(nullptr);
        return 0;
    }
    qsizetype sent = 0;
    bool sending = true;
    for (; sent < count && sending; ++sent) {
        reset();
        bind(first + sent);
        const std::vector<const char *> values = boundValues();
        if (guarded)
            sending =
                PQsendQueryParams(conn, savepoint.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        sending = sending && PQsendQueryPrepared(conn, m_name.constData(), int(values.size()), values.data(),
                                                 nullptr, nullptr, 0) == 1;
        if (guarded)
            sending = sending && PQsendQueryParams(conn, release.constData(), 0, nullptr, nullptr, nullptr,
                                                   nullptr, 0) == 1;
    }
    reset();
    sending = sending && PQpipelineSync(conn) == 1;

    const int queriesPerRun = guarded ? 3 : 1;
    const int statementQuery = guarded ? 1 : 0;
    qsizetype done = 0;
    qint64 row = 0;
    PGresult *failure = nullptr;
    for (qsizetype query = 0; sending && query < sent * queriesPerRun; ++query) {
        PGresult *result = PQgetResult(conn);
        if (!result) {
            sending = false; // the connection broke
            break;
        }
        while (PGresult *more = PQgetResult(conn)) // each query's results end with a null one
            PQclear(more);
        const ExecStatusType status = PQresultStatus(result);
        if (failure || status == PGRES_PIPELINE_ABORTED) {
            PQclear(result);
            continue;
        }
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            failure = result;
            continue;
        }
        const int part = int(query % queriesPerRun);
        if (part == statementQuery) {
            m_db.takeResult(result); // the row made and the rows changed
            row = m_db.lastInsertRow();
        }
        PQclear(result);
        if (part == queriesPerRun - 1)
            written(first + done++, row);
    }
    if (sending) {
        // The end of the pipeline.
        while (PGresult *result = PQgetResult(conn)) {
            const bool end = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
            PQclear(result);
            if (end)
                break;
        }
    }
    PQexitPipelineMode(conn);
    if (done == count)
        return done;
    m_db.takeResult(failure); // the failed run's reason (the connection's, without one)
    if (guarded) {
        PQclear(PQexec(conn, (QByteArray("ROLLBACK TO SAVEPOINT ") + kStatementSavepoint).constData()));
        PQclear(PQexec(conn, release.constData()));
    }
    return done;
}

PGresult *PgStatement::executeGuarded(const std::vector<const char *> &values)
{
    // The savepoint, the statement and the release go to the server at
    // once (one round trip instead of three, the most of a long batch's
    // time); after a failure the pipeline skips the release, and the caller
    // rolls the savepoint back.
    PGconn *conn = m_db.handle();
    const QByteArray savepoint = QByteArray("SAVEPOINT ") + kStatementSavepoint;
    const QByteArray release = QByteArray("RELEASE SAVEPOINT ") + kStatementSavepoint;
    if (PQenterPipelineMode(conn) != 1)
        return nullptr;
    const bool sent =
        PQsendQueryParams(conn, savepoint.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
        PQsendQueryPrepared(conn, m_name.constData(), int(values.size()), values.data(), nullptr, nullptr,
                            0) == 1 &&
        PQsendQueryParams(conn, release.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
        PQpipelineSync(conn) == 1;
    PGresult *statementResult = nullptr;
    PGresult *failure = nullptr;
    int query = 0; // which of the three the results belong to; each ends with a null result
    for (;;) {
        PGresult *result = PQgetResult(conn);
        if (!result) {
            if (++query > 3 || !sent)
                break;
            continue;
        }
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            break;
        }
        if (query == 1 && !statementResult) {
            statementResult = result;
        } else if (status == PGRES_FATAL_ERROR && !failure) {
            failure = result; // the savepoint itself was refused
        } else {
            PQclear(result);
        }
    }
    PQexitPipelineMode(conn);
    if (failure && (!statementResult || PQresultStatus(statementResult) == PGRES_PIPELINE_ABORTED)) {
        PQclear(statementResult);
        return failure;
    }
    PQclear(failure);
    return statementResult;
}

qint64 PgStatement::int64(int column) const
{
    if (!m_result || m_row < 0 || m_row >= PQntuples(m_result))
        return 0;
    return QByteArray(PQgetvalue(m_result, m_row, column)).toLongLong();
}

QString PgStatement::text(int column) const
{
    return QString::fromUtf8(utf8(column));
}

QByteArrayView PgStatement::utf8(int column) const
{
    if (!m_result || m_row < 0 || m_row >= PQntuples(m_result))
        return {};
    return QByteArrayView(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
}

int PgStatement::columnCount() const
{
    return m_result ? PQnfields(m_result) : 0;
}

std::unique_ptr<PgConnection> PgConnection::connect(const QString &connectionString, QString *errorText)
{
    if (!loadLibpq(errorText))
        return nullptr;
    QString refusal;
    PGconn *conn = connectToServer(connectionString, &refusal);
    if (!conn) {
        if (errorText)
            *errorText = refusal;
        return nullptr;
    }
    PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
    std::unique_ptr<PgConnection> db(new PgConnection(conn));
    if (!db->exec(u"SET client_encoding = 'UTF8'"_s)) {
        if (errorText)
            *errorText = db->errorText();
        return nullptr;
    }
    db->setBusyTimeout(kStationLockWaitMs);
    return db;
}

namespace {

// The live connections with the thread each was made on, so that a
// password is never asked for while one of that thread holds a transaction
// open. A connection may end on another thread than its own.
struct LiveConnections
{
    std::mutex mutex;
    QHash<PGconn *, std::thread::id> threads;
};

LiveConnections &liveConnections()
{
    static LiveConnections live;
    return live;
}

} // namespace

bool transactionOpenOnThisThread()
{
    LiveConnections &live = liveConnections();
    const std::lock_guard lock(live.mutex);
    for (auto it = live.threads.cbegin(); it != live.threads.cend(); ++it) {
        if (it.value() == std::this_thread::get_id() && PQtransactionStatus(it.key()) != PQTRANS_IDLE)
            return true;
    }
    return false;
}

PgConnection::PgConnection(PGconn *conn) : m_conn(conn)
{
    LiveConnections &live = liveConnections();
    const std::lock_guard lock(live.mutex);
    live.threads.insert(conn, std::this_thread::get_id());
}

PgConnection::~PgConnection()
{
    {
        LiveConnections &live = liveConnections();
        const std::lock_guard lock(live.mutex);
        live.threads.remove(m_conn);
    }
    m_statements.clear();
    PQfinish(m_conn);
}

bool PgConnection::takeResult(PGresult *result)
{
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        m_sqlState.clear();
        m_constraint.clear();
        const char *tuples = PQcmdTuples(result);
        m_changedRows = tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
        const QByteArray command = PQcmdStatus(result);
        if (command.startsWith("INSERT") && status == PGRES_TUPLES_OK && PQntuples(result) == 1)
            m_lastInsertRow = QByteArray(PQgetvalue(result, 0, 0)).toLongLong();
        return true;
    }
    if (result) {
        const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const char *message = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        const char *constraint = PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME);
        m_sqlState = state ? state : "";
        m_constraint = constraint ? constraint : "";
        m_errorText =
            u"%1 (%2)"_s.arg(QString::fromUtf8(message ? message : PQerrorMessage(m_conn)).trimmed(),
                             QString::fromLatin1(m_sqlState));
        PQclear(result);
    } else {
        m_sqlState = "08006";
        m_constraint.clear();
        m_errorText = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    }
    return false;
}

bool PgConnection::run(const QByteArray &sql)
{
    PGresult *result = PQexec(m_conn, sql.constData());
    if (!takeResult(result))
        return false;
    PQclear(result);
    return true;
}

PgStatement *PgConnection::prepare(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        int parameters = 0;
        QString text = numberedMarks(sql, &parameters);
        const QString verb = firstWord(sql);
        const bool write = (verb == u"INSERT"_s || verb == u"UPDATE"_s) && mayBreakAKey(sql);
        // The row an insert made, which SQLite keeps for the connection.
        const bool returnsRow = verb == u"INSERT"_s && sql.contains(u" VALUES ("_s) &&
                                !sql.contains(u"RETURNING"_s, Qt::CaseInsensitive);
        if (returnsRow)
            text += u" RETURNING rowid"_s;
        const QByteArray name = "t4e_" + QByteArray::number(++m_nextStatement);
        PGresult *result =
            PQprepare(m_conn, name.constData(), text.toUtf8().constData(), parameters, nullptr);
        if (!takeResult(result))
            return nullptr;
        PQclear(result);
        it = m_statements.insert(sql,
                                 std::make_shared<PgStatement>(*this, name, parameters, write, returnsRow));
    }
    it.value()->reset();
    return it.value().get();
}

qsizetype PgConnection::runEach(StoreStatement &statement, qsizetype count,
                                const std::function<void(qsizetype)> &bind,
                                const std::function<void(qsizetype, qint64)> &written)
{
    // Outside a transaction each run commits on its own, which a pipeline's
    // one implicit transaction would not keep.
    if (count < 2 || !inTransaction())
        return StoreConnection::runEach(statement, count, bind, written);
    return static_cast<PgStatement &>(statement).runEach(count, bind, written);
}

bool PgConnection::exec(const QString &sql)
{
    return run(sql.toUtf8());
}

StoreFailure PgConnection::lastFailure() const
{
    if (m_sqlState.isEmpty())
        return StoreFailure::None;
    if (m_sqlState == kLockNotAvailable || m_sqlState == kDeadlock || m_sqlState == kSerialization)
        return StoreFailure::Busy;
    if (m_sqlState == kUniqueViolation && m_constraint.endsWith(":row"))
        return StoreFailure::RowNumberTaken;
    if (m_sqlState.startsWith("23"))
        return StoreFailure::Constraint;
    return StoreFailure::Other;
}

QStringList PgConnection::duplicatedColumns() const
{
    if (m_sqlState != kUniqueViolation)
        return {};
    const QString constraint = QString::fromUtf8(m_constraint);
    for (FileLabel label : allFileLabels()) {
        const FileLayout &layout = layoutOf(label);
        for (const KeyDef &key : layout.keys) {
            if (schema::indexName(layout, key) != constraint)
                continue;
            QStringList columns;
            for (int field : key.components)
                columns << schema::columnName(layout, field);
            return columns;
        }
    }
    return {};
}

bool PgConnection::isReadOnly(const QString &schemaName) const
{
    return m_files.value(schemaName, false);
}

bool PgConnection::inTransaction() const
{
    return PQtransactionStatus(m_conn) != PQTRANS_IDLE;
}

void PgConnection::setBusyTimeout(int milliseconds)
{
    run("SET lock_timeout = " + QByteArray::number(std::max(milliseconds, 1)));
}

QString PgConnection::tableName(const FileLayout &layout, const QString &schemaName) const
{
    return schema::quotedName(schemaName) + u'.' + schema::quotedTable(layout);
}

QString PgConnection::rowColumn(const FileLayout &) const
{
    return u"rowid"_s;
}

QString PgConnection::keyTerm(const FileLayout &layout, int field, const QString &alias) const
{
    QString column = schema::quotedColumn(layout, field);
    if (!alias.isEmpty())
        column = alias + u'.' + column;
    const QString collation = schema::collationOf(layout, field);
    if (collation.isEmpty())
        return column;
    const bool nocase = collation == QLatin1StringView(collation::kNoCaseName);
    return u"t4e.%1(%2)"_s.arg(nocase ? u"nocase"_s : u"exact"_s, column);
}

QString PgConnection::keyValueTerm(const FileLayout &layout, int field) const
{
    const QString collation = schema::collationOf(layout, field);
    if (collation.isEmpty())
        return u"?"_s;
    const bool nocase = collation == QLatin1StringView(collation::kNoCaseName);
    return u"t4e.%1(CAST(? AS TEXT))"_s.arg(nocase ? u"nocase"_s : u"exact"_s);
}

void PgConnection::addFile(const QString &schemaName, bool readOnly)
{
    m_files.insert(schemaName, readOnly);
}

bool PgConnection::holdsFile(const QString &schemaName)
{
    const QByteArray utf8 = schemaName.toUtf8();
    const char *values[] = {utf8.constData()};
    PGresult *result = PQexecParams(m_conn, "SELECT count(*) FROM t4e.files WHERE schema_name = $1", 1,
                                    nullptr, values, nullptr, nullptr, 0);
    if (!takeResult(result))
        return false;
    const bool known = QByteArray(PQgetvalue(result, 0, 0)).toLongLong() > 0;
    PQclear(result);
    if (!known)
        m_errorText = u"the database has no file %1"_s.arg(schemaName);
    return known;
}

std::optional<QString> PgConnection::joinFile(const FileLayout &, const QString &externalName)
{
    // Every file of the office is in the one database: the schema is there
    // once the file has been opened; its lock joins the transactions.
    const QString schemaName = pgSchemaOf(externalName);
    if (!m_files.contains(schemaName)) {
        if (!holdsFile(schemaName))
            return std::nullopt;
        m_files.insert(schemaName, false);
    }
    return schemaName;
}

std::optional<QString> PgConnection::joinFileForReading(const FileLayout &, const QString &externalName,
                                                        const QString &)
{
    // Read in the connection's own snapshot; its lock stays out of the
    // connection's write transactions, since nothing here writes it.
    const QString schemaName = pgSchemaOf(externalName);
    if (!m_files.contains(schemaName) && !m_readFiles.contains(schemaName) && !holdsFile(schemaName))
        return std::nullopt;
    ++m_readFiles[schemaName];
    return schemaName;
}

void PgConnection::releaseFile(const QString &schemaName)
{
    // Nothing was attached: the file is only no longer counted as read here.
    const auto it = m_readFiles.find(schemaName);
    if (it != m_readFiles.end() && --it.value() <= 0)
        m_readFiles.erase(it);
}

std::optional<QString> PgConnection::reachedAs(const QString &externalName, const QString &) const
{
    const QString schemaName = pgSchemaOf(externalName);
    if (m_files.contains(schemaName) || m_readFiles.contains(schemaName))
        return schemaName;
    return std::nullopt;
}

bool PgConnection::mayJoinForReading(const QString &) const
{
    return true; // every file is in the one database, also inside a transaction
}

std::optional<qint64> PgConnection::pageCache(const QString &)
{
    return std::nullopt; // the server keeps the cache
}

bool PgConnection::setPageCache(const QString &, qint64)
{
    return true;
}

qint64 PgConnection::pageCacheSize(PageCache) const
{
    return 0;
}

bool PgConnection::rebuildKeys(const FileLayout &layout, const QString &externalName, QString *error)
{
    if (exec(u"REINDEX TABLE "_s + tableName(layout, pgSchemaOf(externalName))))
        return true;
    if (error)
        *error = errorText();
    return false;
}

bool PgConnection::beginTransaction(Lock lock)
{
    // A read sees one snapshot of what was committed when it began, for its
    // whole length, writes nothing and keeps no writer out.
    if (lock == Lock::Read)
        return run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    // The writing kinds keep other writers of the connection's files out for the
    // transaction's length, in one order so that two stations never wait
    // for each other; readers go on reading what was committed.
    if (!run("BEGIN"))
        return false;
    QStringList files = m_files.keys();
    files.sort();
    for (const QString &file : std::as_const(files)) {
        const QByteArray utf8 = file.toUtf8();
        const char *values[] = {utf8.constData()};
        PGresult *result = PQexecParams(m_conn, "SELECT pg_advisory_xact_lock(hashtext($1))", 1, nullptr,
                                        values, nullptr, nullptr, 0);
        if (!takeResult(result)) {
            const QString reason = m_errorText;
            const QByteArray state = m_sqlState;
            PQclear(PQexec(m_conn, "ROLLBACK"));
            m_errorText = reason;
            m_sqlState = state;
            return false;
        }
        PQclear(result);
    }
    return true;
}

bool PgConnection::commitTransaction()
{
    // A transaction a failed statement spoiled ends in a rollback, which the
    // server reports as a done COMMIT.
    if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
        m_errorText = u"the transaction was rolled back after an error"_s;
        m_sqlState = "25P02";
        return false;
    }
    return run("COMMIT");
}

void PgConnection::rollbackTransaction()
{
    PQclear(PQexec(m_conn, "ROLLBACK"));
}

bool PgConnection::savepoint(const QString &name)
{
    return run("SAVEPOINT " + name.toUtf8());
}

bool PgConnection::releaseSavepoint(const QString &name)
{
    return run("RELEASE SAVEPOINT " + name.toUtf8());
}

void PgConnection::rollbackToSavepoint(const QString &name)
{
    PQclear(PQexec(m_conn, ("ROLLBACK TO SAVEPOINT " + name.toUtf8()).constData()));
    PQclear(PQexec(m_conn, ("RELEASE SAVEPOINT " + name.toUtf8()).constData()));
}

} // namespace t4e
