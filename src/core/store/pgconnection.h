#pragma once

#include "core/store/storeconnection.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <memory>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace t4e {

class PgConnection;

// A prepared statement of a PgConnection: its values are sent as text,
// apart from the SQL, and its rows are read when it is first stepped.
class PgStatement final : public StoreStatement
{
public:
    // `write`: a write a key may refuse, which runs inside a savepoint of
    // its own in a transaction.
    PgStatement(PgConnection &db, QByteArray name, int parameters, bool write, bool returnsInsertedRow);
    ~PgStatement() override;
    PgStatement(const PgStatement &) = delete;
    PgStatement &operator=(const PgStatement &) = delete;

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

    // StoreConnection::runEach() inside a transaction: the runs go to the
    // server in pipelines of a few hundred, each a round trip.
    qsizetype runEach(qsizetype count, const std::function<void(qsizetype)> &bind,
                      const std::function<void(qsizetype, qint64)> &written);

private:
    // One pipeline of runEach(): the runs `first` to `first + count - 1`.
    qsizetype runPipeline(qsizetype first, qsizetype count, const std::function<void(qsizetype)> &bind,
                          const std::function<void(qsizetype, qint64)> &written);
    std::vector<const char *> boundValues() const;
    // Runs the statement inside a savepoint of its own, for a write inside
    // a transaction: a refused write leaves the transaction usable.
    PGresult *executeGuarded(const std::vector<const char *> &values);

    PgConnection &m_db;
    QByteArray m_name;
    std::vector<QByteArray> m_values;
    std::vector<bool> m_null;
    bool m_write;
    bool m_returnsInsertedRow; // an INSERT given "RETURNING rowid" for lastInsertRow()
    PGresult *m_result = nullptr;
    int m_row = -1;
    bool m_ran = false;
};

// The PostgreSQL engine: one connection of a session to the office's
// database, where each record file is a schema named after the file
// ("T4EP080.TPS") holding the file's table. Writers of a file take its
// lock for their transaction (an advisory lock per file), as a writer of a
// SQLite file takes the file's lock; readers are never held up.
class PgConnection final : public StoreConnection
{
public:
    // Connects with a libpq connection string or URI; nullptr with the
    // server's reason when the connection is refused.
    static std::unique_ptr<PgConnection> connect(const QString &connectionString, QString *errorText);
    ~PgConnection() override;
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    PGconn *handle() const { return m_conn; }

    PgStatement *prepare(const QString &sql) override;
    bool exec(const QString &sql) override;
    qsizetype runEach(StoreStatement &statement, qsizetype count, const std::function<void(qsizetype)> &bind,
                      const std::function<void(qsizetype, qint64)> &written) override;

    QString errorText() const override { return m_errorText; }
    StoreFailure lastFailure() const override;
    QStringList duplicatedColumns() const override;
    qint64 lastInsertRow() const override { return m_lastInsertRow; }
    qint64 changedRows() const override { return m_changedRows; }

    bool isReadOnly(const QString &schemaName = QStringLiteral("main")) const override;
    bool inTransaction() const override;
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

    // Records that the file under `schemaName` is on this connection, and
    // whether the role may write it; its lock is taken by every write
    // transaction of the connection from then on.
    void addFile(const QString &schemaName, bool readOnly);

    // Takes the result of a statement: true when it succeeded, else the
    // failure is kept for errorText() and lastFailure().
    bool takeResult(PGresult *result);

private:
    explicit PgConnection(PGconn *conn);
    bool run(const QByteArray &sql);
    // Whether the database holds the file of schema `schemaName` (else the
    // reason is kept for errorText()).
    bool holdsFile(const QString &schemaName);

    PGconn *m_conn;
    QHash<QString, std::shared_ptr<PgStatement>> m_statements;
    QHash<QString, bool> m_files;    // schema: read-only
    QHash<QString, int> m_readFiles; // joined for reading only: how many times
    int m_nextStatement = 0;
    QString m_errorText;
    QByteArray m_sqlState;
    QByteArray m_constraint;
    qint64 m_lastInsertRow = 0;
    qint64 m_changedRows = 0;
};

// The schema of the office's database that holds the file `externalName`:
// the file's own name ("T4EP080.TPS" of ".../data/T4EP080.TPS").
QString pgSchemaOf(const QString &externalName);

} // namespace t4e
