#pragma once

#include "core/base/messageservice.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace t4e {

// How long an operation waits for another station's lock on a file.
inline constexpr int kStationLockWaitMs = 10'000;

// A prepared statement of a SqliteDb. Reset before each use by the
// connection's cache; values are bound by position from 1.
class SqlStatement
{
public:
    explicit SqlStatement(sqlite3_stmt *statement) : m_statement(statement) {}
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    void reset();
    void bind(int position, qint64 value);
    void bindNull(int position);
    void bind(int position, const QString &text);
    void bind(int position, const QVariant &value); // qint64-like or text

    enum class Step { Row, Done, Error };
    Step step();

    qint64 int64(int column) const;
    QString text(int column) const;
    int columnCount() const;

private:
    sqlite3_stmt *m_statement;
};

// One connection to one database file. All SQL of the program runs through
// this class and the store built on it, with bound values only.
class SqliteDb
{
public:
    enum class Mode { ReadWrite, ReadOnly, Create };

    // Opens `path`; nullptr on failure, with the error in `errorText` and the
    // SQLite result code in `errorCode`.
    static std::unique_ptr<SqliteDb> open(const QString &path, Mode mode, QString *errorText, int *errorCode);
    ~SqliteDb();
    SqliteDb(const SqliteDb &) = delete;
    SqliteDb &operator=(const SqliteDb &) = delete;

    sqlite3 *handle() const { return m_db; }
    const QString &path() const { return m_path; }
    // Whether the connection may not write to the file it opened ("main") or
    // to the one attached under `schemaName`.
    bool isReadOnly(const QString &schemaName = QStringLiteral("main")) const;
    bool inTransaction() const;

    // A statement from the connection's cache, reset and ready to bind;
    // nullptr when SQLite refused the text (see errorText()).
    SqlStatement *prepare(const QString &sql);
    // Runs SQL without results (schema, transactions, pragmas).
    bool exec(const QString &sql);
    // The first column of the first row of a query, or an invalid QVariant.
    QVariant scalar(const QString &sql);

    // The store's error text of the last failure: SQLite's message and its
    // result code, "database is locked (5)".
    QString errorText() const;
    int errorCode() const; // primary result code
    int extendedErrorCode() const;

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

    // Milliseconds to wait for another station's lock before giving up.
    void setBusyTimeout(int milliseconds);

private:
    SqliteDb(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path)) {}

    sqlite3 *m_db;
    QString m_path;
    QHash<QString, std::shared_ptr<SqlStatement>> m_statements;
};

// A transaction on one connection, rolled back unless committed. Inside an
// open transaction it nests as a savepoint, so a store operation can run
// inside a caller's batch. The store's notices raised while the outermost
// one is open are shown only once it has ended (MessageService::Deferral).
class SqlTransaction
{
public:
    // Read: a snapshot for reading only, which spares a long pass of reads the
    // file locks each statement would take and release on its own.
    enum class Kind { Immediate, Exclusive, Read };
    // How it nests inside an open transaction: as a savepoint of its own,
    // or by joining the caller's transaction, whose end then commits or
    // rolls back its writes too. An operation whose only write is one
    // statement joins: SQLite undoes a failed statement by itself, so the
    // outcome is the same without the cost of a savepoint per record (its
    // statement journal) in a long batch; so does a batch begun inside a
    // caller's transaction.
    enum class Nesting { Savepoint, Join };
    SqlTransaction(SqliteDb &db, Kind kind, Nesting nesting = Nesting::Savepoint);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    bool isActive() const { return m_active; }
    // Whether this transaction joined one that was open already, which
    // commits or rolls back for it.
    bool isJoined() const { return m_joined; }
    bool commit();
    void rollback();

private:
    void end();

    SqliteDb &m_db;
    bool m_nested = false;
    bool m_joined = false; // nested without a savepoint of its own
    bool m_active = false;
    QString m_savepoint;
    std::optional<MessageService::Deferral> m_deferral; // the outermost transaction's
};

} // namespace t4e
