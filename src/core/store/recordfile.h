#pragma once

#include "core/base/messageid.h"
#include "core/store/record.h"
#include "core/store/recordrow.h"
#include "core/store/recordrules.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>

namespace t4e {

class SqliteDb;
class SqlTransaction;
class StoreConnection;
class StoreStatement;

// One page of a walk over a key: the components of `range` are held fixed
// (for example the payer of a recipient list), the walk starts at `from`
// (values of the next components, possibly fewer than all: a locator's
// typed text), and reads at most `limit` records in key order, forward or
// backward. An empty `from` starts at the first (or, backward, the last)
// record of the range.
struct PageRequest
{
    const KeyDef *key = nullptr;
    QVariantList range{};
    QVariantList from{};
    bool inclusive = true; // start at `from` itself, or just after it
    // With `from` naming every component after the range: start just after
    // that row among records of the same key value (the order of entry
    // breaks ties), so a walk loses no record equal to the last one read.
    std::optional<qint64> afterRow{};
    bool backward = false;
    int limit = 30;
};

enum class UpdateOutcome {
    Written,
    ChangedByOther, // the stored record differs from the copy read: not written
    Vanished,       // the record is gone
    Duplicate,      // a unique key would be duplicated
    Failed,
};

struct UpdateResult
{
    UpdateOutcome outcome = UpdateOutcome::Failed;
    std::optional<Record> current; // the other station's values, for ChangedByOther
};

// How a changed record is reported when another station got there first:
// plainly (message 7), or with its values shown so that the user can recall
// their own entries (message 8).
enum class ConflictReport { Plain, ShowTheirs };

// One file opened by one session, on a connection of the session's own, so
// that walks and changes of another window never move this one. The file is
// the connection's main database, or a file attached to it under `schemaName`
// (the data directory's payer and recipient files share one connection, so
// that one transaction covers both). Failures are reported to the user
// through the standard messages, in the interface language, and returned to
// the caller.
class RecordFile
{
public:
    RecordFile(const FileLayout &layout, QString externalName, std::shared_ptr<StoreConnection> db,
               QString schemaName = QStringLiteral("main"));
    ~RecordFile();
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    const FileLayout &layout() const { return m_layout; }
    const QString &externalName() const { return m_externalName; }
    bool isReadOnly() const;

    Record blank() const { return Record(m_layout); }

    // A new record with its starting values. For an auto-numbered file the
    // next number is reserved at once by storing the record provisionally
    // (other stations see it); the caller then saves it with update() or
    // drops it with cancelInsert(). Nothing when numbering failed and the
    // user gave up.
    std::optional<Record> primeForInsert(const QString &taxYear);
    bool cancelInsert(const Record &provisional);

    // The record whose key equals `values` (all components).
    std::optional<Record> fetch(const KeyDef &key, const QVariantList &values);
    // The record with that auto number.
    std::optional<Record> fetchNumber(qint64 number);

    QList<Record> page(const PageRequest &request);
    // Whether the last page() failed to read (its message has been shown):
    // an empty or short page is then not the end of the records.
    bool lastPageFailed() const { return m_pageFailed; }
    // Every record of a key range in key order, read a page at a time; stops
    // when `visit` returns false. False when it stopped or the store failed.
    bool walk(const KeyDef &key, const QVariantList &range, const std::function<bool(const Record &)> &visit,
              int pageSize = 500);
    // The same through one statement, each record seen where the statement
    // holds it (valid for the visit only): for a long pass inside a read
    // transaction (RecordStore::Read), where one statement costs no lock of
    // its own. `visit` must not walk this file's same range again.
    bool walkRows(const KeyDef &key, const QVariantList &range,
                  const std::function<bool(const RecordRow &)> &visit);

    // Adds a record; refused on a duplicate unique key (message 15) or a
    // failed write (message 4). Sets the record's row; a record of an
    // auto-numbered file whose number is 0 gets the next number.
    bool insert(Record &record);
    // insert() of each record in order, stopping at the first refused (its
    // message shown); the records written. Inside a batch a server gets
    // them together, a round trip for hundreds instead of one each.
    qsizetype insertAll(std::span<Record> records);
    // Writes `changed` over the stored record, only if that still equals
    // `original` (the copy read when the form opened).
    UpdateResult update(const Record &original, const Record &changed,
                        ConflictReport report = ConflictReport::ShowTheirs);
    // Removes the record last read (message 13 on failure).
    // `fileForMessages` names the file in the message instead of its path.
    bool remove(const Record &record, const QString &fileForMessages = {});

    // The field checks; shows the check's message when one fails.
    std::optional<FieldCheckFailure> validate(const Record &record);

    // Adds `delta` to each number field in one statement, over whatever the
    // record holds at that moment (never a value read earlier and written
    // back, which would lose another station's change made in between).
    // False, with message 28, when the record cannot be written; a record
    // that is gone changes nothing and counts as done.
    bool addToNumbers(qint64 rowId, const QList<std::pair<int, qint64>> &deltas);

    qint64 count();
    // Removes every record whose leading key components equal `range`, in
    // one statement; the number removed, or -1 when it failed (message 13).
    qint64 removeRange(const KeyDef &key, const QVariantList &range);
    bool empty(); // removes every record at once
    bool rebuildKeys();

    // Exclusive, buffered writing for bulk changes: inserts and changes go
    // into one transaction that holds the file's lock until finish()
    // writes everything (or the batch is dropped and nothing is written).
    // A batch begun while the connection is in a transaction already (the
    // payer file's batch, when the recipient file shares its connection)
    // joins it: that transaction's end writes or drops both.
    // For its length the connection keeps the large page cache of a quick
    // scan, so that a long batch does not write pages out and read them
    // back before its commit.
    class Batch
    {
    public:
        ~Batch();
        bool finish();

    private:
        friend class RecordFile;
        explicit Batch(RecordFile &file);
        void restoreCache();
        RecordFile &m_file;
        std::unique_ptr<SqlTransaction> m_transaction;
        std::optional<qint64> m_cacheSize; // the connection's own, while the batch has raised it
    };
    std::unique_ptr<Batch> beginBatch();
    // A batch only when the file's lock can be had within `lockWaitMs`;
    // nothing, and no message, otherwise.
    std::unique_ptr<Batch> tryBatch(int lockWaitMs);

    // Read-ahead for a long pass in key order.
    void setQuickScan(bool on);

    // For a long pass that reads the same few records again and again (the
    // lookup rows of an import's provinces): one read transaction for its
    // length instead of one a statement, and each record fetched by key or
    // number kept, since none can change while the transaction lasts.
    // Nothing is written through the file meanwhile.
    class ReadSnapshot
    {
    public:
        explicit ReadSnapshot(RecordFile &file);
        ~ReadSnapshot();
        ReadSnapshot(const ReadSnapshot &) = delete;
        ReadSnapshot &operator=(const ReadSnapshot &) = delete;

    private:
        RecordFile &m_file;
        std::unique_ptr<SqlTransaction> m_transaction;
    };

    // Records read from the file by this session, for tests and benchmarks
    // that check a list never reads the whole file.
    qint64 recordsRead() const { return m_recordsRead; }

    // The connection, for the few operations that span two files, and the
    // name the file has on it ("main", or the name it is attached under).
    StoreConnection &connection() { return *m_db; }
    const StoreConnection &connection() const { return *m_db; }
    const std::shared_ptr<StoreConnection> &sharedDatabase() const { return m_db; }
    const QString &schemaName() const { return m_schema; }
    // The file's table as SQL on the connection names it: "main"."Payer".
    const QString &qualifiedTable() const { return m_table; }
    // The SQLite connection under a file of that engine, for tests and
    // tools that look at the file itself (std::bad_cast on another engine).
    SqliteDb &database();

    // A record from the current row of a statement that selected
    // "<row>, <columnList>".
    Record recordFromRow(const StoreStatement &statement) const
    {
        return RecordRow(m_layout, statement).record();
    }
    void bindRecord(StoreStatement &statement, const Record &record, int firstPosition) const;

private:
    std::optional<Record> readOne(const QString &sql, const QVariantList &values);
    // "<key term> = <value term>": one key component held to a bound value.
    QString keyEquals(int field) const;
    // " ORDER BY" the key's components and the row, forward or backward.
    QString orderBy(const KeyDef &key, bool backward) const;
    // The select of a key range of `rangeSize` components in key order, made once.
    const QString &rangeSql(const KeyDef &key, qsizetype rangeSize);
    void reportReadFailure();
    // read() itself, or what it gave for the same name and values while a
    // ReadSnapshot lasts.
    std::optional<Record> keptRead(QStringView name, const QVariantList &values,
                                   const std::function<std::optional<Record>()> &read);
    bool reportDuplicateOrFailure(MessageId failureMessage);
    // Whether the field checks or the file's character set refuse the
    // record before it reaches the engine; says why when `report`.
    bool refusedBeforeWriting(const Record &record, MessageId failureMessage, bool report);
    QString unencodableField(const Record &record) const;

    const FileLayout &m_layout;
    QString m_externalName;
    std::shared_ptr<StoreConnection> m_db;
    const QString m_schema;
    const QString m_table;
    qint64 m_recordsRead = 0;
    bool m_pageFailed = false;
    bool m_readFailed = false; // a readOne() failed (its message shown)
    // The records a ReadSnapshot has fetched, by statement and values.
    std::unique_ptr<QHash<QString, std::optional<Record>>> m_snapshotReads;
    // The texts of the statements every record goes through, made once.
    const QString m_row;       // the row number's column on the connection
    const QString m_selectSql; // "SELECT <row>, <columns> FROM <table>"
    const QString m_selectRowSql;
    const QString m_insertSql;
    const QString m_updateSql;
    const QString m_nextNumberSql;
    std::map<std::pair<const KeyDef *, qsizetype>, QString> m_rangeSql;
};

} // namespace t4e
