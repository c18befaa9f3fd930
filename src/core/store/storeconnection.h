#pragma once

#include "core/base/messageservice.h"
#include "core/store/layouts.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace t4e {

// How long an operation waits for another station's lock on a file.
inline constexpr int kStationLockWaitMs = 10'000;

// A prepared statement of a StoreConnection, whichever engine runs it.
// Values are bound by position from 1; the SQL marks them "?" (or "?N").
class StoreStatement
{
public:
    virtual ~StoreStatement() = default;

    virtual void reset() = 0;
    virtual void bind(int position, qint64 value) = 0;
    virtual void bindNull(int position) = 0;
    virtual void bind(int position, const QString &text) = 0;
    void bind(int position, const QVariant &value); // qint64-like or text

    enum class Step { Row, Done, Error };
    virtual Step step() = 0;

    virtual qint64 int64(int column) const = 0;
    virtual QString text(int column) const = 0;
    // The column's text as the engine holds it (UTF-8), valid until the next step.
    virtual QByteArrayView utf8(int column) const = 0;
    virtual int columnCount() const = 0;
};

// What made the last statement of a connection fail, in the terms the
// store's messages need.
enum class StoreFailure {
    None,
    Busy,           // another station's lock outlasted the wait
    Constraint,     // a key or check of the table refused the write
    RowNumberTaken, // the row number (auto number) is another record's
    Other,
};

// One connection of a session to the records of one engine. The record
// store and its files run every statement through this interface, so that
// rules, jobs and windows never see which engine keeps the records. The
// SQL the store writes is common to the engines; what differs between them
// (how a table and a row are named, how keys order text, locks, caches,
// how one transaction reaches several files) is asked of the connection.
class StoreConnection
{
public:
    virtual ~StoreConnection() = default;

    // A statement from the connection's cache, reset and ready to bind;
    // nullptr when the engine refused the text (see errorText()).
    virtual StoreStatement *prepare(const QString &sql) = 0;
    // Runs SQL without results (schema, transactions).
    virtual bool exec(const QString &sql) = 0;
    // The first column of the first row of a query, or an invalid QVariant.
    QVariant scalar(const QString &sql);
    // Runs `statement` (a write of this connection) once for each of `count`
    // sets of values, in order: `bind(i)` binds the i-th set; `written(i,
    // row)` is told it was written and the row it made (lastInsertRow()),
    // and runs no statement. Stops at the first run that fails, whose
    // failure the connection keeps (errorText(), lastFailure()) until the
    // caller resets the statement; the runs done. The outcome is that of the runs one after the other; a
    // server gets them together inside a transaction, a round trip for many.
    virtual qsizetype runEach(StoreStatement &statement, qsizetype count,
                              const std::function<void(qsizetype)> &bind,
                              const std::function<void(qsizetype, qint64)> &written);

    // The store's error text of the last failure, with the engine's code:
    // "database is locked (5)".
    virtual QString errorText() const = 0;
    virtual StoreFailure lastFailure() const = 0;
    // After a Constraint failure: the columns of the unique key the write
    // would have duplicated, in key order; empty when it was another check.
    virtual QStringList duplicatedColumns() const = 0;
    // The row of the last insert, and the rows the last write changed.
    virtual qint64 lastInsertRow() const = 0;
    virtual qint64 changedRows() const = 0;

    // Whether the connection may not write to the file it reaches under
    // `schemaName` ("main": the file it was opened on).
    virtual bool isReadOnly(const QString &schemaName = QStringLiteral("main")) const = 0;
    virtual bool inTransaction() const = 0;
    // Milliseconds to wait for another station's lock before giving up.
    virtual void setBusyTimeout(int milliseconds) = 0;

    // How a file's table is named in SQL on this connection, and its row
    // number (a record's place, the order of entry among equal keys).
    virtual QString tableName(const FileLayout &layout, const QString &schemaName) const = 0;
    virtual QString rowColumn(const FileLayout &layout) const = 0;
    // The terms a key component is ordered and compared by: the column (of
    // the table named `alias` in the statement, where given), and a bound
    // value ("?") as the same order sees it.
    virtual QString keyTerm(const FileLayout &layout, int field, const QString &alias = QString()) const = 0;
    virtual QString keyValueTerm(const FileLayout &layout, int field) const = 0;

    // Makes the file `externalName` reachable on this connection for reading
    // and writing, so that one transaction covers it too; the schema name it
    // is reached under, or nothing when it cannot be (another file holds the
    // name, or the engine refused). Not inside a transaction.
    virtual std::optional<QString> joinFile(const FileLayout &layout, const QString &externalName) = 0;
    // The same for reading only, for one statement that reads one file while
    // writing another: under `schemaName` where the engine names it so; the
    // name it is reached under, or nothing. Released by releaseFile().
    virtual std::optional<QString> joinFileForReading(const FileLayout &layout, const QString &externalName,
                                                      const QString &schemaName) = 0;
    virtual void releaseFile(const QString &schemaName) = 0;
    // The name under which the file `externalName` is reachable on this
    // connection already (under `schemaName` where the engine names it so),
    // or nothing; and whether joinFileForReading() may be asked for it now
    // (SQLite joins no file inside a transaction, nor under a name another
    // file holds).
    virtual std::optional<QString> reachedAs(const QString &externalName,
                                             const QString &schemaName) const = 0;
    virtual bool mayJoinForReading(const QString &schemaName) const = 0;

    // The page cache of the file under `schemaName`, in the engine's own
    // figures: the one it has (nothing where the engine keeps no such
    // cache), the one to give it, and the sizes of an ordinary session and
    // of a long pass or batch.
    enum class PageCache { Ordinary, Large };
    virtual std::optional<qint64> pageCache(const QString &schemaName) = 0;
    virtual bool setPageCache(const QString &schemaName, qint64 size) = 0;
    virtual qint64 pageCacheSize(PageCache kind) const = 0;

    // Rebuilds the keys of the file `externalName` from its records.
    virtual bool rebuildKeys(const FileLayout &layout, const QString &externalName, QString *error) = 0;

    // The transaction statements (see SqlTransaction).
    // Read: a snapshot of what was committed when it began, kept to its end
    // (on SQLite the files' read locks, taken at its first read).
    enum class Lock { Immediate, Exclusive, Read };
    virtual bool beginTransaction(Lock lock) = 0;
    virtual bool commitTransaction() = 0;
    virtual void rollbackTransaction() = 0;
    virtual bool savepoint(const QString &name) = 0;
    virtual bool releaseSavepoint(const QString &name) = 0;
    virtual void rollbackToSavepoint(const QString &name) = 0;
};

// A transaction on one connection, rolled back unless committed. Inside an
// open transaction it nests as a savepoint, so a store operation can run
// inside a caller's batch. The store's notices raised while the outermost
// one is open are shown only once it has ended (MessageService::Deferral).
class SqlTransaction
{
public:
    using Kind = StoreConnection::Lock;
    // How it nests inside an open transaction: as a savepoint of its own,
    // or by joining the caller's transaction, whose end then commits or
    // rolls back its writes too. An operation whose only write is one
    // statement joins: the engine undoes a failed statement by itself, so
    // the outcome is the same without the cost of a savepoint per record
    // in a long batch; so does a batch begun inside a caller's transaction.
    enum class Nesting { Savepoint, Join };
    SqlTransaction(StoreConnection &db, Kind kind, Nesting nesting = Nesting::Savepoint);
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

    StoreConnection &m_db;
    bool m_nested = false;
    bool m_joined = false; // nested without a savepoint of its own
    bool m_active = false;
    QString m_savepoint;
    std::optional<MessageService::Deferral> m_deferral; // the outermost transaction's
};

} // namespace t4e
