#include "core/store/sqlitedb.h"

#include <QFileInfo>
#include <QUrl>
#include <atomic>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace t4e {

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_statement);
}

void SqlStatement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

void SqlStatement::bind(int position, qint64 value)
{
    sqlite3_bind_int64(m_statement, position, value);
}

void SqlStatement::bindNull(int position)
{
    sqlite3_bind_null(m_statement, position);
}

void SqlStatement::bind(int position, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(m_statement, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void SqlStatement::bind(int position, const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        bind(position, value.toString());
    else
        bind(position, value.toLongLong());
}

SqlStatement::Step SqlStatement::step()
{
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Error;
    }
}

qint64 SqlStatement::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString SqlStatement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
}

int SqlStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

std::unique_ptr<SqliteDb> SqliteDb::open(const QString &path, Mode mode, QString *errorText, int *errorCode)
{
    // Serialized: a window's session may hand its connection to a worker thread.
    // URI names are read only where the program asks for them (attachReadOnly).
    int flags = SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_URI;
    switch (mode) {
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (errorText)
            *errorText =
                u"%1 (%2)"_s.arg(QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))).arg(rc);
        if (errorCode)
            *errorCode = rc & 0xFF;
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    return std::unique_ptr<SqliteDb>(new SqliteDb(db, path));
}

SqliteDb::~SqliteDb()
{
    m_statements.clear(); // statements are finalized before the connection closes
    sqlite3_close(m_db);
}

bool SqliteDb::isReadOnly(const QString &schemaName) const
{
    return sqlite3_db_readonly(m_db, schemaName.toUtf8().constData()) == 1;
}

bool SqliteDb::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

SqlStatement *SqliteDb::prepare(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        sqlite3_stmt *statement = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                               &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            return nullptr;
        }
        it = m_statements.insert(sql, std::make_shared<SqlStatement>(statement));
    }
    it.value()->reset();
    return it.value().get();
}

bool SqliteDb::exec(const QString &sql)
{
    return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

QVariant SqliteDb::scalar(const QString &sql)
{
    SqlStatement *statement = prepare(sql);
    if (!statement || statement->step() != SqlStatement::Step::Row)
        return {};
    const QVariant value = statement->int64(0);
    statement->reset();
    return value;
}

QString SqliteDb::errorText() const
{
    return u"%1 (%2)"_s.arg(QString::fromUtf8(sqlite3_errmsg(m_db))).arg(sqlite3_extended_errcode(m_db));
}

int SqliteDb::errorCode() const
{
    return sqlite3_errcode(m_db) & 0xFF;
}

int SqliteDb::extendedErrorCode() const
{
    return sqlite3_extended_errcode(m_db);
}

bool SqliteDb::attachReadOnly(const QString &path, const QString &schemaName)
{
    // A file URI carries the read-only mode; its path is percent-encoded so
    // that a "?" or "#" in a folder name stays part of the path.
    SqlStatement *attach = prepare(u"ATTACH DATABASE ? AS \"%1\""_s.arg(schemaName));
    if (!attach)
        return false;
    attach->bind(1, QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + u"?mode=ro"_s);
    const bool attached = attach->step() == SqlStatement::Step::Done;
    attach->reset();
    if (!attached)
        return false;
    // A build that does not read URIs would have attached another file.
    if (sqlite3_db_readonly(m_db, schemaName.toUtf8().constData()) != 1) {
        detach(schemaName);
        return false;
    }
    return true;
}

bool SqliteDb::attach(const QString &path, const QString &schemaName)
{
    if (isAttached(schemaName))
        return holds(schemaName, path);
    // A file URI, its path percent-encoded, so that a "?" or "#" in a folder
    // name stays part of the path; it opens as the connection's own file does.
    SqlStatement *attach = prepare(u"ATTACH DATABASE ? AS \"%1\""_s.arg(schemaName));
    if (!attach)
        return false;
    attach->bind(1, QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    const bool attached = attach->step() == SqlStatement::Step::Done;
    attach->reset();
    return attached;
}

bool SqliteDb::isAttached(const QString &schemaName) const
{
    return sqlite3_db_filename(m_db, schemaName.toUtf8().constData()) != nullptr;
}

QString SqliteDb::fileName(const QString &schemaName) const
{
    const char *name = sqlite3_db_filename(m_db, schemaName.toUtf8().constData());
    return name ? QString::fromUtf8(name) : QString();
}

bool SqliteDb::holds(const QString &schemaName, const QString &path) const
{
    const QString held = QFileInfo(fileName(schemaName)).canonicalFilePath();
    return !held.isEmpty() && held == QFileInfo(path).canonicalFilePath();
}

bool SqliteDb::detach(const QString &schemaName)
{
    SqlStatement *statement = prepare(u"DETACH DATABASE \"%1\""_s.arg(schemaName));
    if (!statement)
        return false;
    const bool detached = statement->step() == SqlStatement::Step::Done;
    statement->reset();
    return detached;
}

void SqliteDb::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_db, milliseconds);
}

SqlTransaction::SqlTransaction(SqliteDb &db, Kind kind, Nesting nesting) : m_db(db)
{
    static std::atomic<int> counter{0};
    m_nested = db.inTransaction();
    if (m_nested && nesting == Nesting::Join) {
        m_joined = true;
        m_active = true;
    } else if (m_nested) {
        m_savepoint = u"t4e_%1"_s.arg(++counter);
        m_active = db.exec(u"SAVEPOINT "_s + m_savepoint);
    } else {
        m_deferral.emplace();
        m_active = db.exec(kind == Kind::Exclusive ? u"BEGIN EXCLUSIVE"_s
                           : kind == Kind::Read    ? u"BEGIN DEFERRED"_s
                                                   : u"BEGIN IMMEDIATE"_s);
        if (!m_active)
            m_deferral.reset();
    }
}

SqlTransaction::~SqlTransaction()
{
    if (m_active)
        rollback();
}

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    if (m_joined) {
        m_active = false; // the caller's transaction commits
        return true;
    }
    if (!m_db.exec(m_nested ? u"RELEASE "_s + m_savepoint : u"COMMIT"_s))
        return false; // still open: the caller rolls back, then reports
    end();
    return true;
}

void SqlTransaction::rollback()
{
    if (!m_active)
        return;
    if (m_joined) {
        // Nothing of ours to undo: the one write statement failed (SQLite
        // undid it) or was never run.
    } else if (m_nested) {
        m_db.exec(u"ROLLBACK TO "_s + m_savepoint);
        m_db.exec(u"RELEASE "_s + m_savepoint);
    } else {
        m_db.exec(u"ROLLBACK"_s);
    }
    end();
}

void SqlTransaction::end()
{
    m_active = false;
    m_deferral.reset(); // the notices held back during the transaction are shown now
}

} // namespace t4e
