#include "core/store/sqlitedb.h"

#include "core/store/collation.h"
#include "core/store/schema.h"

#include <QFileInfo>
#include <QUrl>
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

QByteArrayView SqlStatement::utf8(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(data, sqlite3_column_bytes(m_statement, column));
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
    // Tries again every millisecond up to the limit. SQLite's own wait
    // sleeps ever longer between tries, up to a tenth of a second, so that a
    // station behind a neighbour writing record after record found the lock
    // taken at nearly every try and gave up while the neighbour never waited.
    m_lockWait->limitMs = milliseconds;
    sqlite3_busy_handler(
        m_db,
        [](void *context, int tries) {
            auto *wait = static_cast<LockWait *>(context);
            if (tries == 0)
                wait->started.start();
            if (wait->started.elapsed() >= wait->limitMs)
                return 0;
            sqlite3_sleep(1);
            return 1;
        },
        m_lockWait.get());
}

StoreFailure SqliteDb::lastFailure() const
{
    const int extended = sqlite3_extended_errcode(m_db);
    switch (extended & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return StoreFailure::None;
    case SQLITE_BUSY:
        return StoreFailure::Busy;
    case SQLITE_CONSTRAINT:
        return extended == SQLITE_CONSTRAINT_PRIMARYKEY ? StoreFailure::RowNumberTaken
                                                        : StoreFailure::Constraint;
    default:
        return StoreFailure::Other;
    }
}

QStringList SqliteDb::duplicatedColumns() const
{
    if (errorCode() != SQLITE_CONSTRAINT)
        return {};
    // "UNIQUE constraint failed: Users.USERNAME": the columns name the key.
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    const qsizetype colon = message.indexOf(u':');
    if (colon < 0)
        return {};
    QStringList columns;
    for (const QString &part : message.mid(colon + 1).split(u',')) {
        const QString column = part.trimmed();
        columns << column.mid(column.indexOf(u'.') + 1);
    }
    return columns;
}

qint64 SqliteDb::lastInsertRow() const
{
    return sqlite3_last_insert_rowid(m_db);
}

qint64 SqliteDb::changedRows() const
{
    return sqlite3_changes64(m_db);
}

QString SqliteDb::tableName(const FileLayout &layout, const QString &schemaName) const
{
    return u"\"%1\".%2"_s.arg(schemaName, schema::quotedTable(layout));
}

QString SqliteDb::rowColumn(const FileLayout &) const
{
    return u"rowid"_s;
}

QString SqliteDb::keyTerm(const FileLayout &layout, int field, const QString &alias) const
{
    // The column's own collation orders it (declared with the table).
    const QString column = schema::quotedColumn(layout, field);
    return alias.isEmpty() ? column : alias + u'.' + column;
}

QString SqliteDb::keyValueTerm(const FileLayout &, int) const
{
    return u"?"_s;
}

std::optional<QString> SqliteDb::joinFile(const FileLayout &layout, const QString &externalName)
{
    if (holds(u"main"_s, externalName))
        return u"main"_s; // the connection's own file
    const QString schemaName = schema::attachedName(layout.label);
    if (!attach(externalName, schemaName))
        return std::nullopt; // another data directory's file is attached there, or attaching failed
    return schemaName;
}

std::optional<QString> SqliteDb::joinFileForReading(const FileLayout &, const QString &externalName,
                                                    const QString &schemaName)
{
    if (!attachReadOnly(externalName, schemaName))
        return std::nullopt;
    return schemaName;
}

void SqliteDb::releaseFile(const QString &schemaName)
{
    detach(schemaName);
}

std::optional<QString> SqliteDb::reachedAs(const QString &externalName, const QString &schemaName) const
{
    if (holds(schemaName, externalName))
        return schemaName;
    return std::nullopt;
}

bool SqliteDb::mayJoinForReading(const QString &schemaName) const
{
    return !inTransaction() && !isAttached(schemaName);
}

std::optional<qint64> SqliteDb::pageCache(const QString &schemaName)
{
    const QVariant size = scalar(u"PRAGMA \"%1\".cache_size"_s.arg(schemaName));
    if (!size.isValid())
        return std::nullopt;
    return size.toLongLong();
}

bool SqliteDb::setPageCache(const QString &schemaName, qint64 size)
{
    return exec(u"PRAGMA \"%1\".cache_size = %2"_s.arg(schemaName).arg(size));
}

qint64 SqliteDb::pageCacheSize(PageCache kind) const
{
    // Negative: in KiB. SQLite's ordinary cache, and one that lets a long
    // pass read ahead and a long batch keep its pages until its commit.
    return kind == PageCache::Large ? -65536 : -2000;
}

bool SqliteDb::rebuildKeys(const FileLayout &layout, const QString &externalName, QString *error)
{
    // On a connection of its own: the rebuild may replace the file's pages,
    // which it does on the connection's main database.
    int code = 0;
    std::unique_ptr<SqliteDb> own = openStoreConnection(externalName, Mode::ReadWrite, error, &code);
    return own && schema::rebuildKeys(*own, layout, error);
}

bool SqliteDb::beginTransaction(Lock lock)
{
    const QString begin = lock == Lock::Exclusive ? u"BEGIN EXCLUSIVE"_s
                          : lock == Lock::Read    ? u"BEGIN DEFERRED"_s
                                                  : u"BEGIN IMMEDIATE"_s;
    return exec(begin);
}

bool SqliteDb::commitTransaction()
{
    return exec(u"COMMIT"_s);
}

void SqliteDb::rollbackTransaction()
{
    exec(u"ROLLBACK"_s);
}

bool SqliteDb::savepoint(const QString &name)
{
    return exec(u"SAVEPOINT "_s + name);
}

bool SqliteDb::releaseSavepoint(const QString &name)
{
    return exec(u"RELEASE "_s + name);
}

void SqliteDb::rollbackToSavepoint(const QString &name)
{
    exec(u"ROLLBACK TO "_s + name);
    exec(u"RELEASE "_s + name);
}

std::unique_ptr<SqliteDb> openStoreConnection(const QString &path, SqliteDb::Mode mode, QString *errorText,
                                              int *errorCode)
{
    std::unique_ptr<SqliteDb> db = SqliteDb::open(path, mode, errorText, errorCode);
    if (!db)
        return nullptr;
    collation::registerCollations(db->handle());
    db->setBusyTimeout(kStationLockWaitMs);
    return db;
}

} // namespace t4e
