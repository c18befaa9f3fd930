#pragma once

#include "core/store/storeconnection.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace t4e {

// A prepared statement of a SqliteDb. Reset before each use by the
// connection's cache; values are bound by position from 1.
class SqlStatement final : public StoreStatement
{
public:
    explicit SqlStatement(sqlite3_stmt *statement) : m_statement(statement) {}
    ~SqlStatement() override;
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    using StoreStatement::bind;
    void reset() override;
    void bind(int position, qint64 value) override;
    void bindNull(int position) override;
    void bind(int position, const QString &text) override;

    Step step() override;

    qint64 int64(int column) const override;
    QString text(int column) const override;
    QByteArrayView utf8(int column) const override;
    int columnCount() const override;

private:
    sqlite3_stmt *m_statement;
};

// The SQLite engine: one connection to one database file, a record file of
// its own, with the files attached to it that a transaction must cover.
class SqliteDb final : public StoreConnection
{
public:
    enum class Mode { ReadWrite, ReadOnly, Create };

    // Opens `path`; nullptr on failure, with the error in `errorText` and the
    // SQLite result code in `errorCode`.
    static std::unique_ptr<SqliteDb> open(const QString &path, Mode mode, QString *errorText, int *errorCode);
    ~SqliteDb() override;
    SqliteDb(const SqliteDb &) = delete;
    SqliteDb &operator=(const SqliteDb &) = delete;

    sqlite3 *handle() const { return m_db; }
    const QString &path() const { return m_path; }
    bool isReadOnly(const QString &schemaName = QStringLiteral("main")) const override;
    bool inTransaction() const override;

    SqlStatement *prepare(const QString &sql) override;
    bool exec(const QString &sql) override;

    QString errorText() const override;
    int errorCode() const; // primary result code
    int extendedErrorCode() const;
    StoreFailure lastFailure() const override;
    QStringList duplicatedColumns() const override;
    qint64 lastInsertRow() const override;
    qint64 changedRows() const override;

    // Another file seen by this connection under `schemaName`, for the few
    // statements that read one file while writing another. Read-only, so
    // that such a statement can never change the file it reads. Not inside
    // a transaction (SQLite refuses it there).
    bool attachReadOnly(const QString &path, const QString &schemaName);
    // Another record file on this connection for reading and writing, so that
    // one transaction covers both files (SQLite commits attached files
    // atomically in rollback-journal mode). True when that file is attached
    // there already; false when another file has the name. Not inside a
    // transaction.
    bool attach(const QString &path, const QString &schemaName);
    bool isAttached(const QString &schemaName) const;
    // The path of the file the connection has under `schemaName`; empty
    // when there is none.
    QString fileName(const QString &schemaName) const;
    // Whether the file under `schemaName` is the file at `path`.
    bool holds(const QString &schemaName, const QString &path) const;
    bool detach(const QString &schemaName);

    void setBusyTimeout(int milliseconds) override;

    QString tableName(const FileLayout &layout, const QString &schemaName) const override;
    QString rowColumn(const FileLayout &layout) const override;
    QString keyTerm(const FileLayout &layout, int field, const QString &alias = QString()) const override;
    QString keyValueTerm(const FileLayout &layout, int field) const override;

    std::optional<QString> joinFile(const FileLayout &layout, const QString &externalName) override;
    std::optional<QString> joinFileForReading(const FileLayout &layout, const QString &externalName,
                                              const QString &schemaName) override;
    void releaseFile(const QString &schemaName) override;
    std::optional<QString> reachedAs(const QString &externalName, const QString &schemaName) const override;
    bool mayJoinForReading(const QString &schemaName) const override;

    std::optional<qint64> pageCache(const QString &schemaName) override;
    bool setPageCache(const QString &schemaName, qint64 size) override;
    qint64 pageCacheSize(PageCache kind) const override;

    bool rebuildKeys(const FileLayout &layout, const QString &externalName, QString *error) override;

    bool beginTransaction(Lock lock) override;
    bool commitTransaction() override;
    void rollbackTransaction() override;
    bool savepoint(const QString &name) override;
    bool releaseSavepoint(const QString &name) override;
    void rollbackToSavepoint(const QString &name) override;

private:
    SqliteDb(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path)) {}

    sqlite3 *m_db;
    QString m_path;
    QHash<QString, std::shared_ptr<SqlStatement>> m_statements;
    // How long this connection waits for another station's lock, and since
    // when the present wait lasts.
    struct LockWait
    {
        int limitMs = 0;
        QElapsedTimer started;
    };
    std::unique_ptr<LockWait> m_lockWait = std::make_unique<LockWait>();
};

// A SQLite connection on `path` as the store uses it: the program's
// collations known and the station lock wait set; nullptr with the error
// and SQLite's result code when it cannot be opened.
std::unique_ptr<SqliteDb> openStoreConnection(const QString &path, SqliteDb::Mode mode, QString *errorText,
                                              int *errorCode);

} // namespace t4e
