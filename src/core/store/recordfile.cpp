/*
 * Reads and writes the records of one file through a store connection that may be shared, turning
 * Record values into bound parameters and rows back into records. The SQL texts used most are
 * built once in the constructor; those for pages and ranges are put together from a key's
 * components. Writes pass the record checks first, then run in transactions that can join one
 * already open, and failures reach the user through the message service. Snapshots and batches are
 * scope objects that hold a transaction for a run of reads or writes and give back what they
 * changed when they go.
 */
#include "core/store/recordfile.h"

#include "core/base/cp1252.h"
#include "core/base/messageservice.h"
#include "core/store/schema.h"
#include "core/store/sqlitedb.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// A number taken by another station between our read and our insert is
// tried again; this bounds the loop should something keep answering so.
constexpr int kNumberAttempts = 100;

// One mark per field in layout order, the order in which bindRecord binds the values.
QString insertSql(const FileLayout &layout, const QString &table)
{
    QStringList marks;
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        marks << u"?"_s;
    return u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, schema::quotedColumnList(layout),
                                                    marks.join(u", "_s));
}

// The row is the last parameter, after one per field: with three fields the values are bound at 1
// to 3 and the row at 4.
QString updateSql(const FileLayout &layout, const QString &table, const QString &row)
{
    QStringList assignments;
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        assignments << schema::quotedColumn(layout, int(i)) + u" = ?"_s;
    return u"UPDATE %1 SET %2 WHERE %3 = ?"_s.arg(table, assignments.join(u", "_s), row);
}

} // namespace

// Members are initialised in the order of their declaration, so the connection, schema, table and
// row column must stay declared ahead of the SQL texts built from them.
RecordFile::RecordFile(const FileLayout &layout, QString externalName, std::shared_ptr<StoreConnection> db,
                       QString schemaName)
    : m_layout(layout), m_externalName(std::move(externalName)), m_db(std::move(db)),
      m_schema(std::move(schemaName)), m_table(m_db->tableName(layout, m_schema)),
      m_row(m_db->rowColumn(layout)),
      m_selectSql(u"SELECT %1, %2 FROM %3"_s.arg(m_row, schema::quotedColumnList(layout), m_table)),
      m_selectRowSql(m_selectSql + u" WHERE %1 = ?"_s.arg(m_row)), m_insertSql(insertSql(layout, m_table)),
      m_updateSql(updateSql(layout, m_table, m_row)),
      m_nextNumberSql(u"SELECT coalesce(max(%1), 0) + 1 FROM %2"_s.arg(m_row, m_table))
{
}

RecordFile::~RecordFile() = default;

SqliteDb &RecordFile::database()
{
    // The cast is to a reference, so it throws std::bad_cast when the file lives in a store other
    // than SQLite.
    return dynamic_cast<SqliteDb &>(*m_db);
}

bool RecordFile::isReadOnly() const
{
    return m_db->isReadOnly(m_schema);
}

// Binds the fields at consecutive positions from firstPosition; positions count from 1, so with
// firstPosition 1 field 0 goes to position 1. Amounts are stored as whole cents, 12.34 as 1234,
// which keeps them exact.
void RecordFile::bindRecord(StoreStatement &statement, const Record &record, int firstPosition) const
{
    for (std::size_t i = 0; i < m_layout.fields.size(); ++i) {
        const FieldDef &field = m_layout.fields[i];
        const int position = firstPosition + int(i);
        if (field.isText())
            statement.bind(position, record.clippedText(int(i))); // stored without its padding
        else if (field.isAmount())
            statement.bind(position, qint64(record.amount(int(i)).cents()));
        else
            statement.bind(position, record.number(int(i)));
    }
}

// Gives the name of the first text field with a character outside Windows-1252, or an empty string
// when every text field can be stored.
QString RecordFile::unencodableField(const Record &record) const
{
    for (std::size_t i = 0; i < m_layout.fields.size(); ++i) {
        if (m_layout.fields[i].isText() && cp1252::firstUnencodable(record.text(int(i))) >= 0)
            return m_layout.qualifiedField(int(i));
    }
    return {};
}

// Both sides come from the connection, so that column and value are compared in the form this
// store's key uses. Each such term takes one bound value.
QString RecordFile::keyEquals(int field) const
{
    return m_db->keyTerm(m_layout, field) + u" = "_s + m_db->keyValueTerm(m_layout, field);
}

// Outside a snapshot this simply reads. Within one, the first answer for a key and its values is
// kept and given again, including the answer that there is no such record.
std::optional<Record> RecordFile::keptRead(QStringView name, const QVariantList &values,
                                           const std::function<std::optional<Record>()> &read)
{
    if (!m_snapshotReads)
        return read();
    QString key = name.toString();
    // The separator keeps different value lists apart: "AB", "C" and "A", "BC" would otherwise
    // give the same text.
    for (const QVariant &value : values)
        key += u'\x1f' + value.toString();
    const auto kept = m_snapshotReads->constFind(key);
    if (kept != m_snapshotReads->constEnd())
        return *kept;
    // The flag is cleared so that it tells of this read alone, then combined with its earlier
    // state, so a failure noted before is not lost.
    const bool failedBefore = m_readFailed;
    m_readFailed = false;
    std::optional<Record> record = read();
    if (!m_readFailed)
        m_snapshotReads->insert(key, record); // a failed read is not kept as "none"
    m_readFailed = m_readFailed || failedBefore;
    return record;
}

// Nothing is returned both when no record matches and when the read fails; m_readFailed tells the
// two apart, and only a failure raises a message.
std::optional<Record> RecordFile::readOne(const QString &sql, const QVariantList &values)
{
    StoreStatement *statement = m_db->prepare(sql);
    if (!statement) {
        m_readFailed = true;
        MessageService::instance().raise(MessageId::ReadError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        return std::nullopt;
    }
    for (int i = 0; i < values.size(); ++i)
        statement->bind(i + 1, values[i]);
    switch (statement->step()) {
    case StoreStatement::Step::Row: {
        // The record is copied out of the statement before the reset, which gives up the current
        // row.
        Record record = recordFromRow(*statement);
        ++m_recordsRead;
        statement->reset();
        return record;
    }
    case StoreStatement::Step::Done:
        return std::nullopt;
    case StoreStatement::Step::Error:
        break;
    }
    m_readFailed = true;
    reportReadFailure();
    statement->reset();
    return std::nullopt;
}

RecordFile::ReadSnapshot::ReadSnapshot(RecordFile &file) : m_file(file)
{
    // The transaction comes first, because reads may be kept only while the file is seen in one
    // unchanging state. If it can't start, reads go on without being kept.
    m_transaction = std::make_unique<SqlTransaction>(*file.m_db, SqlTransaction::Kind::Read);
    if (m_transaction->isActive() && !file.m_snapshotReads)
        file.m_snapshotReads = std::make_unique<QHash<QString, std::optional<Record>>>();
}

RecordFile::ReadSnapshot::~ReadSnapshot()
{
    // The kept answers go before the transaction ends, since after it another station's changes
    // may become visible.
    m_file.m_snapshotReads.reset();
    if (m_transaction->isActive())
        m_transaction->commit(); // it wrote nothing
}

// Needs one value per component of the key, in key order. Under a key that allows duplicates, any
// one of the matching records may come back.
std::optional<Record> RecordFile::fetch(const KeyDef &key, const QVariantList &values)
{
    return keptRead(key.name, values, [&] {
        QStringList conditions;
        for (int field : key.components)
            conditions << keyEquals(field);
        return readOne(m_selectSql + u" WHERE "_s + conditions.join(u" AND "_s) + u" LIMIT 1"_s, values);
    });
}

std::optional<Record> RecordFile::fetchNumber(qint64 number)
{
    // The name "rowid" stands in for a key name, so that a number read this way is kept apart from
    // reads by key.
    return keptRead(u"rowid", {number}, [&] { return readOne(m_selectRowSql, {number}); });
}

// Reads up to request.limit records in key order. The range fixes the leading key components by
// equality, and `from` gives the starting place among the components that follow. A failed read
// may return the records got so far, so a caller must look at m_pageFailed before taking a short
// page for the end.
QList<Record> RecordFile::page(const PageRequest &request)
{
    Q_ASSERT(request.key);
    const KeyDef &key = *request.key;
    const auto &components = key.components;
    Q_ASSERT(request.range.size() + request.from.size() <= qsizetype(components.size()));

    QStringList conditions;
    QVariantList values;
    for (qsizetype i = 0; i < request.range.size(); ++i) {
        conditions << keyEquals(components[std::size_t(i)]);
        values << request.range[i];
    }
    if (!request.from.isEmpty()) {
        QStringList columns;
        QStringList marks;
        for (qsizetype i = 0; i < request.from.size(); ++i) {
            // The starting values continue where the range stopped: with two range values, the
            // first of them belongs to the third component.
            const int field = components[std::size_t(request.range.size() + i)];
            columns << m_db->keyTerm(m_layout, field);
            marks << m_db->keyValueTerm(m_layout, field);
            values << request.from[i];
        }
        // The row settles the place among records with equal key values, which is meaningful only
        // when the whole key is given.
        if (request.afterRow) {
            Q_ASSERT(request.range.size() + request.from.size() == qsizetype(components.size()));
            columns << m_row;
            marks << u"?"_s;
            values << *request.afterRow;
        }
        // Starting after a row always leaves that row out, whatever `inclusive` says, since the
        // caller has already had it.
        const bool inclusive = request.inclusive && !request.afterRow;
        const QString op = request.backward ? (inclusive ? u"<="_s : u"<"_s) : (inclusive ? u">="_s : u">"_s);
        // The columns are compared as one row value, so a later column counts only when the
        // earlier ones are equal: (B, C) > (5, 2) takes (5, 3) and (6, 0) but not (5, 1).
        conditions << u"(%1) %2 (%3)"_s.arg(columns.join(u", "_s), op, marks.join(u", "_s));
    }
    QString sql = m_selectSql;
    if (!conditions.isEmpty())
        sql += u" WHERE "_s + conditions.join(u" AND "_s);
    sql += orderBy(key, request.backward) + u" LIMIT ?"_s;
    // Appended last because LIMIT is the last parameter in the text; the values must stay in the
    // order of their marks.
    values << qint64(request.limit);

    QList<Record> records;
    m_pageFailed = false;
    StoreStatement *statement = m_db->prepare(sql);
    if (!statement) {
        m_pageFailed = true;
        MessageService::instance().raise(MessageId::ReadError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        return records;
    }
    for (int i = 0; i < values.size(); ++i)
        statement->bind(i + 1, values[i]);
    StoreStatement::Step step;
    while ((step = statement->step()) == StoreStatement::Step::Row) {
        records << recordFromRow(*statement);
        ++m_recordsRead;
    }
    if (step == StoreStatement::Step::Error) {
        m_pageFailed = true;
        reportReadFailure();
    }
    statement->reset();
    return records;
}

// The direction is put on every column, so that a backward page is the exact reverse of a forward
// one. The row at the end leaves no ties, which is what lets page() continue after a given row.
QString RecordFile::orderBy(const KeyDef &key, bool backward) const
{
    QStringList order;
    const QString direction = backward ? u" DESC"_s : QString();
    for (int field : key.components)
        order << m_db->keyTerm(m_layout, field) + direction;
    order << m_row + direction; // records equal under a duplicate key, in order of entry
    return u" ORDER BY "_s + order.join(u", "_s);
}

const QString &RecordFile::rangeSql(const KeyDef &key, qsizetype rangeSize)
{
    // The text depends on the key and on how many range values there are, not on the values, so it
    // is built once for each such pair. The key is identified by its address, so callers have to
    // pass the same KeyDef object to get the kept text.
    QString &sql = m_rangeSql[{&key, rangeSize}];
    if (sql.isEmpty()) {
        QStringList conditions;
        for (qsizetype i = 0; i < rangeSize; ++i)
            conditions << keyEquals(key.components[std::size_t(i)]);
        sql = m_selectSql;
        if (!conditions.isEmpty())
            sql += u" WHERE "_s + conditions.join(u" AND "_s);
        sql += orderBy(key, false);
    }
    return sql;
}

// A lock held elsewhere gets its own message, so that the user can tell a busy file from a broken
// read.
void RecordFile::reportReadFailure()
{
    const MessageId message =
        m_db->lastFailure() == StoreFailure::Busy ? MessageId::HeldByOther : MessageId::ReadError;
    MessageService::instance().raise(message, {.file = m_externalName, .errorText = m_db->errorText()});
}

// Streams the range through one open statement without building records. False means either that
// the visitor stopped the walk or that reading failed; only a failure raises a message.
bool RecordFile::walkRows(const KeyDef &key, const QVariantList &range,
                          const std::function<bool(const RecordRow &)> &visit)
{
    Q_ASSERT(range.size() <= qsizetype(key.components.size()));
    StoreStatement *statement = m_db->prepare(rangeSql(key, range.size()));
    if (!statement) {
        MessageService::instance().raise(MessageId::ReadError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        return false;
    }
    for (int i = 0; i < range.size(); ++i)
        statement->bind(i + 1, range[i]);
    // One view of the statement's current row serves the whole walk, so a visitor has to copy
    // whatever it wants to keep beyond its call.
    const RecordRow row(m_layout, *statement);
    StoreStatement::Step step;
    while ((step = statement->step()) == StoreStatement::Step::Row) {
        ++m_recordsRead;
        if (!visit(row)) {
            statement->reset();
            return false;
        }
    }
    if (step == StoreStatement::Step::Error)
        reportReadFailure();
    statement->reset();
    return step == StoreStatement::Step::Done;
}

// Unlike walkRows, this reads a whole page and resets its statement before the visitor sees the
// first record, so no read of this walk is open while the visitor works. False means a failed read
// or a visitor that stopped.
bool RecordFile::walk(const KeyDef &key, const QVariantList &range,
                      const std::function<bool(const Record &)> &visit, int pageSize)
{
    const int kPage = std::max(pageSize, 1);
    QVariantList after;
    qint64 afterRow = 0;
    for (;;) {
        const QList<Record> records =
            page({.key = &key,
                  .range = range,
                  .from = after,
                  .afterRow = after.isEmpty() ? std::nullopt : std::optional(afterRow),
                  .limit = kPage});
        // A page that failed to read (its message shown) is not the end of the file.
        if (m_pageFailed)
            return false;
        for (const Record &record : records) {
            if (!visit(record))
                return false;
        }
        // Fewer records than asked for mean the end was reached: 40 records at 100 a page take a
        // single read.
        if (records.size() < kPage)
            return true;
        // The next page starts after the last record: its values of the key
        // components after the range, and its row among equal values.
        after.clear();
        afterRow = records.back().rowId();
        for (std::size_t i = std::size_t(range.size()); i < key.components.size(); ++i) {
            const int field = key.components[i];
            // Text is passed without its padding, as bindRecord stores it, so that the comparison
            // meets the stored form.
            if (m_layout.fields[std::size_t(field)].isText())
                after << records.back().clippedText(field);
            else
                after << records.back().number(field);
        }
    }
}

// Returns false in every case, after one message. A duplicate is named by its key only when the
// columns the store reports equal those of a unique key, in the same order; any other refusal gets
// the caller's message.
bool RecordFile::reportDuplicateOrFailure(MessageId failureMessage)
{
    // Taken first, so that the later calls on the connection can't replace the text of the
    // failure.
    const QString errorText = m_db->errorText();
    if (m_db->lastFailure() == StoreFailure::Constraint) {
        const QStringList columns = m_db->duplicatedColumns();
        for (const KeyDef &key : m_layout.keys) {
            QStringList keyColumns;
            for (int field : key.components)
                keyColumns << schema::columnName(m_layout, field);
            if (key.unique && keyColumns == columns) {
                MessageService::instance().raise(MessageId::DuplicateKey,
                                                 {.message = m_layout.keyDescription(key)});
                return false;
            }
        }
    }
    MessageService::instance().raise(failureMessage, {.file = m_externalName, .errorText = errorText});
    return false;
}

// Shows the message for the first failure found by checkRecord and also returns it, so that the
// caller can act on the field.
std::optional<FieldCheckFailure> RecordFile::validate(const Record &record)
{
    auto failure = checkRecord(record);
    if (failure)
        MessageService::instance().raise(failure->message,
                                         {.field = failure->fieldName, .message = failure->detail});
    return failure;
}

bool RecordFile::insert(Record &record)
{
    return insertAll(std::span<Record>(&record, 1)) == 1;
}

// True means refused. With `report` false the same checks run silently, which lets insertAll look
// ahead without showing a message too early.
bool RecordFile::refusedBeforeWriting(const Record &record, MessageId failureMessage, bool report)
{
    if (report ? bool(validate(record)) : bool(checkRecord(record)))
        return true;
    const QString field = unencodableField(record);
    if (field.isEmpty())
        return false;
    if (report)
        MessageService::instance().raise(
            failureMessage,
            {.file = m_externalName, .errorText = field + u" holds a character Windows-1252 cannot store"_s});
    return true;
}

// Returns how many records were written, counted from the front; less than the full size means
// that the record at that index was refused or failed, and that the user has been told.
qsizetype RecordFile::insertAll(std::span<Record> records)
{
    // The records up to the first the checks refuse are written together;
    // that one's message comes only if they all were, as one after the other.
    qsizetype checked = 0;
    while (checked < qsizetype(records.size()) &&
           !refusedBeforeWriting(records[std::size_t(checked)], MessageId::InsertError, false))
        ++checked;
    StoreStatement *statement = checked > 0 ? m_db->prepare(m_insertSql) : nullptr;
    if (checked > 0 && !statement) {
        reportDuplicateOrFailure(MessageId::InsertError);
        return 0;
    }
    // Without a number, the engine gives the row the highest number plus
    // one in the same statement: the numbering of a form's insert, for bulk
    // writers that need no provisional record.
    const int autoField = m_layout.autoField();
    // A zero in the auto-numbered field means no number yet; a number the caller has set is kept.
    const auto numbered = [autoField](const Record &record) {
        return autoField >= 0 && record.number(autoField) == 0;
    };
    const qsizetype written = checked == 0 ? 0
                                           : m_db->runEach(
                                                 *statement, checked,
                                                 [&](qsizetype i) {
                                                     const Record &record = records[std::size_t(i)];
                                                     bindRecord(*statement, record, 1);
                                                     // Replaces the zero that bindRecord has just bound.
                                                     // Fields count from 0 and parameters from 1, hence
                                                     // the plus one.
                                                     if (numbered(record))
                                                         statement->bindNull(autoField + 1);
                                                 },
                                                 [&](qsizetype i, qint64 row) {
                                                     Record &record = records[std::size_t(i)];
                                                     // Has to be tested before the number is filled in.
                                                     // The row is the number the store gave, so the
                                                     // caller's record ends up as it is on file.
                                                     if (numbered(record))
                                                         record.setNumber(autoField, row);
                                                     record.setRowId(row);
                                                 });
    if (written < checked) {
        reportDuplicateOrFailure(MessageId::InsertError);
        statement->reset();
        return written;
    }
    if (statement)
        statement->reset();
    // With five records of which the third is refused, two are written and the third is checked
    // again here, this time with its message, and 2 is returned.
    if (written < qsizetype(records.size()))
        refusedBeforeWriting(records[std::size_t(written)], MessageId::InsertError, true);
    return written;
}

// For an auto-numbered file this stores a provisional record at once, which reserves its number
// until the form updates it or cancelInsert removes it. For other files nothing is stored, and the
// starting values come back with row id 0. An empty result means that no record could be reserved
// and the user has been told.
std::optional<Record> RecordFile::primeForInsert(const QString &taxYear)
{
    Record record(m_layout);
    applyStartingValues(record, taxYear);
    const int autoField = m_layout.autoField();
    if (autoField < 0)
        return record;

    for (;;) {
        QString errorText;
        for (int attempt = 0; attempt < kNumberAttempts; ++attempt) {
            // Made anew for each attempt and gone by the time the loop is left, so this attempt's
            // transaction is not still open while the user is being asked something below.
            SqlTransaction transaction(*m_db, SqlTransaction::Kind::Immediate, SqlTransaction::Nesting::Join);
            // One above the highest number on file: 42 after 41, and 1 for an empty file, where
            // coalesce turns the missing maximum into 0.
            const QVariant next = transaction.isActive() ? m_db->scalar(m_nextNumberSql) : QVariant();
            if (!next.isValid()) {
                errorText = m_db->errorText();
                break;
            }
            record.setNumber(autoField, next.toLongLong());
            StoreStatement *statement = m_db->prepare(m_insertSql);
            if (!statement) {
                errorText = m_db->errorText();
                break;
            }
            bindRecord(*statement, record, 1);
            const bool inserted = statement->step() == StoreStatement::Step::Done;
            // The failure and its text are read before the reset, while they still belong to this
            // insert.
            const StoreFailure failure = m_db->lastFailure();
            errorText = m_db->errorText();
            statement->reset();
            if (inserted) {
                if (transaction.commit()) {
                    // The number is also the row, as the query for the next number takes its
                    // maximum from the row column.
                    record.setRowId(next.toLongLong());
                    return record;
                }
                errorText = m_db->errorText(); // the reservation could not be written: say why
                break;
            }
            // Only a number another station took meanwhile is tried again; any
            // other refusal (another provisional record holding the same
            // blank unique name) goes to the user.
            if (failure != StoreFailure::RowNumberTaken)
                break;
        }
        if (isReadOnly()) {
            // Trying again cannot help: say so once, without the question.
            MessageService::instance().raise(MessageId::InsertError,
                                             {.file = m_externalName, .errorText = errorText});
            return std::nullopt;
        }
        const KeyDef *key = m_layout.autoKey();
        const MessageButton again = MessageService::instance().raise(
            MessageId::AutoNumberError,
            {.file = m_externalName, .errorText = errorText, .key = m_layout.qualifiedKey(*key)});
        // Yes starts a fresh round of attempts; any other answer gives up.
        if (again != MessageButton::Yes)
            return std::nullopt;
    }
}

// Deletes by row id, so it needs the record as primeForInsert returned it.
bool RecordFile::cancelInsert(const Record &provisional)
{
    return remove(provisional);
}

// Replaces a record only if it is still as the caller read it. `original` supplies both the row
// and the values to compare; the row id of `changed` is not used. When another station has changed
// the record, the stored version is returned so that the form can show it.
UpdateResult RecordFile::update(const Record &original, const Record &changed, ConflictReport report)
{
    if (refusedBeforeWriting(changed, MessageId::UpdateError, true))
        return {UpdateOutcome::Failed, std::nullopt};

    // Opened for writing before the record is read again, so that no other station can change it
    // between the comparison and the update.
    SqlTransaction transaction(*m_db, SqlTransaction::Kind::Immediate, SqlTransaction::Nesting::Join);
    if (!transaction.isActive()) {
        MessageService::instance().raise(MessageId::UpdateError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        return {UpdateOutcome::Failed, std::nullopt};
    }

    // Written only if the stored record is still the one the form read.
    StoreStatement *read = m_db->prepare(m_selectRowSql);
    if (!read) {
        MessageService::instance().raise(MessageId::UpdateError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        return {UpdateOutcome::Failed, std::nullopt};
    }
    read->bind(1, original.rowId());
    const StoreStatement::Step step = read->step();
    if (step == StoreStatement::Step::Error) {
        MessageService::instance().raise(MessageId::UpdateError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        read->reset();
        return {UpdateOutcome::Failed, std::nullopt};
    }
    // Done without a row means that the record was deleted since it was read.
    if (step == StoreStatement::Step::Done) {
        read->reset();
        MessageService::instance().raise(
            MessageId::Vanished, {.file = m_externalName, .errorText = u"the record is no longer on file"_s});
        return {UpdateOutcome::Vanished, std::nullopt};
    }
    Record stored = recordFromRow(*read);
    ++m_recordsRead;
    read->reset();
    if (!stored.sameValues(original)) {
        MessageService::instance().raise(report == ConflictReport::ShowTheirs ? MessageId::ChangedByOtherShown
                                                                              : MessageId::ChangedByOther);
        return {UpdateOutcome::ChangedByOther, stored};
    }

    StoreStatement *write = m_db->prepare(m_updateSql);
    if (!write) {
        MessageService::instance().raise(MessageId::UpdateError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        return {UpdateOutcome::Failed, std::nullopt};
    }
    bindRecord(*write, changed, 1);
    // The row follows the field values: with ten fields it is parameter 11.
    write->bind(int(m_layout.fields.size()) + 1, original.rowId());
    if (write->step() != StoreStatement::Step::Done) {
        // Noted before the message and the reset, which may make further calls on the connection.
        const bool duplicate = m_db->lastFailure() == StoreFailure::Constraint;
        reportDuplicateOrFailure(MessageId::UpdateError);
        write->reset();
        return {duplicate ? UpdateOutcome::Duplicate : UpdateOutcome::Failed, std::nullopt};
    }
    write->reset();
    if (!transaction.commit()) {
        MessageService::instance().raise(MessageId::UpdateError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        return {UpdateOutcome::Failed, std::nullopt};
    }
    return {UpdateOutcome::Written, std::nullopt};
}

// A record that is already gone counts as removed, since the statement then finishes without an
// error.
bool RecordFile::remove(const Record &record, const QString &fileForMessages)
{
    const QString file = fileForMessages.isEmpty() ? m_externalName : fileForMessages;
    StoreStatement *statement = m_db->prepare(u"DELETE FROM %1 WHERE %2 = ?"_s.arg(m_table, m_row));
    if (!statement) {
        MessageService::instance().raise(MessageId::DeleteError,
                                         {.file = file, .errorText = m_db->errorText()});
        return false;
    }
    statement->bind(1, record.rowId());
    const bool done = statement->step() == StoreStatement::Step::Done;
    if (!done)
        MessageService::instance().raise(MessageId::DeleteError,
                                         {.file = file, .errorText = m_db->errorText()});
    statement->reset();
    return done;
}

// Deletes the records whose leading key components equal the range and returns their number, or -1
// on failure. An empty range has no conditions and so deletes every record of the file.
qint64 RecordFile::removeRange(const KeyDef &key, const QVariantList &range)
{
    Q_ASSERT(range.size() <= qsizetype(key.components.size()));
    QStringList conditions;
    for (qsizetype i = 0; i < range.size(); ++i)
        conditions << keyEquals(key.components[std::size_t(i)]);
    QString sql = u"DELETE FROM "_s + m_table;
    if (!conditions.isEmpty())
        sql += u" WHERE "_s + conditions.join(u" AND "_s);
    StoreStatement *statement = m_db->prepare(sql);
    bool done = statement != nullptr;
    if (done) {
        for (qsizetype i = 0; i < range.size(); ++i)
            statement->bind(int(i) + 1, range[i]);
        done = statement->step() == StoreStatement::Step::Done;
    }
    if (!done) {
        MessageService::instance().raise(MessageId::DeleteError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        if (statement)
            statement->reset();
        return -1;
    }
    statement->reset();
    return m_db->changedRows();
}

// A failed count also gives 0, after its message.
qint64 RecordFile::count()
{
    const QVariant value = m_db->scalar(u"SELECT count(*) FROM "_s + m_table);
    if (!value.isValid()) {
        MessageService::instance().raise(MessageId::ReadError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        return 0;
    }
    return value.toLongLong();
}

// Adds to the stored values within the database, without reading them first, so additions by two
// stations both count: 10 with +3 and +2 ends at 15. Only whole-number fields are allowed.
bool RecordFile::addToNumbers(qint64 rowId, const QList<std::pair<int, qint64>> &deltas)
{
    QStringList assignments;
    for (const auto &[field, delta] : deltas) {
        Q_ASSERT(m_layout.fields[std::size_t(field)].isWholeNumber());
        const QString column = schema::quotedColumn(m_layout, field);
        assignments << u"%1 = %1 + ?"_s.arg(column);
    }
    SqlTransaction transaction(*m_db, SqlTransaction::Kind::Immediate, SqlTransaction::Nesting::Join);
    StoreStatement *statement =
        transaction.isActive()
            ? m_db->prepare(u"UPDATE %1 SET %2 WHERE %3 = ?"_s.arg(m_table, assignments.join(u", "_s), m_row))
            : nullptr;
    bool done = statement != nullptr;
    if (done) {
        int position = 1;
        // Bound in the order the assignments were written, which leaves `position` at the row's
        // mark after the loop.
        for (const auto &[field, delta] : deltas)
            statement->bind(position++, delta);
        statement->bind(position, rowId);
        done = statement->step() == StoreStatement::Step::Done;
        statement->reset();
    }
    if (!done || !transaction.commit()) {
        // The text is saved before the rollback, which could replace it, and the rollback comes
        // before the message so that no lock is held while the user reads it.
        const QString errorText = m_db->errorText();
        transaction.rollback();
        MessageService::instance().raise(MessageId::UpdateError,
                                         {.file = m_externalName, .errorText = errorText});
        return false;
    }
    return true;
}

// Deletes the records but keeps the table and its keys. The steps stop at the first that fails,
// and the rollback then brings the records back.
bool RecordFile::empty()
{
    SqlTransaction transaction(*m_db, SqlTransaction::Kind::Exclusive);
    if (!transaction.isActive() || !m_db->exec(u"DELETE FROM "_s + m_table) || !transaction.commit()) {
        const QString errorText = m_db->errorText();
        transaction.rollback(); // the lock goes before the message comes
        MessageService::instance().raise(MessageId::DeleteError,
                                         {.file = m_externalName, .errorText = errorText});
        return false;
    }
    return true;
}

bool RecordFile::rebuildKeys()
{
    QString error;
    if (m_db->rebuildKeys(m_layout, m_externalName, &error))
        return true;
    MessageService::instance().raise(MessageId::KeyBuildError, {.file = m_externalName, .errorText = error});
    return false;
}

// Starts an exclusive transaction, or joins an open one, and enlarges the page cache for the
// writes to come. If the transaction can't start, the cache is left alone and the makers of the
// batch give out none.
RecordFile::Batch::Batch(RecordFile &file) : m_file(file)
{
    m_transaction = std::make_unique<SqlTransaction>(*file.m_db, SqlTransaction::Kind::Exclusive,
                                                     SqlTransaction::Nesting::Join);
    if (!m_transaction->isActive())
        return;
    StoreConnection &db = *file.m_db;
    const qint64 large = db.pageCacheSize(StoreConnection::PageCache::Large);
    const std::optional<qint64> cacheSize = db.pageCache(file.m_schema);
    // The old size is remembered only if the cache was really changed, so that restoreCache
    // touches nothing otherwise.
    if (cacheSize && *cacheSize != large && db.setPageCache(file.m_schema, large))
        m_cacheSize = cacheSize;
}

RecordFile::Batch::~Batch()
{
    // The transaction ends first, so that the cache is still large while it is being closed.
    m_transaction.reset(); // rolled back unless finished
    restoreCache();
}

void RecordFile::Batch::restoreCache()
{
    if (m_cacheSize)
        m_file.m_db->setPageCache(m_file.m_schema, *m_cacheSize);
    // Forgetting the size makes a second call do nothing, as happens when the destructor runs
    // after finish().
    m_cacheSize.reset();
}

// Must be called for the batch to be kept. After a commit of its own, or a failed one, the
// transaction is gone and a further call returns false.
bool RecordFile::Batch::finish()
{
    if (!m_transaction || !m_transaction->isActive())
        return false;
    if (m_transaction->isJoined()) {
        // Written by the transaction it joined, whose end comes later: the
        // cache stays large until then (given back when the batch goes).
        return m_transaction->commit();
    }
    if (!m_transaction->commit()) {
        const QString errorText = m_file.m_db->errorText();
        m_transaction.reset(); // nothing of the batch is kept, and its lock goes first
        restoreCache();
        MessageService::instance().raise(MessageId::InsertError,
                                         {.file = m_file.m_externalName, .errorText = errorText});
        return false;
    }
    m_transaction.reset();
    restoreCache();
    return true;
}

// Shows no message when the batch can't start: the empty pointer leaves it to the caller to try
// later or go on without one.
std::unique_ptr<RecordFile::Batch> RecordFile::tryBatch(int lockWaitMs)
{
    // Another station's lock is waited for only as long as the caller says.
    m_db->setBusyTimeout(lockWaitMs);
    std::unique_ptr<Batch> batch(new Batch(*this));
    // Put back before the result is looked at, so that the usual waiting time holds again whether
    // or not the lock was got.
    m_db->setBusyTimeout(kStationLockWaitMs);
    if (!batch->m_transaction->isActive())
        return nullptr;
    return batch;
}

// Waits as long as the connection is set to, and tells the user when the batch can't start. The
// batch refers to this file, so it must not outlive it.
std::unique_ptr<RecordFile::Batch> RecordFile::beginBatch()
{
    std::unique_ptr<Batch> batch(new Batch(*this));
    if (!batch->m_transaction->isActive()) {
        MessageService::instance().raise(MessageId::TransactionError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        return nullptr;
    }
    return batch;
}

void RecordFile::setQuickScan(bool on)
{
    // A large page cache lets a long pass in key order read ahead.
    using PageCache = StoreConnection::PageCache;
    // Turning it off sets the ordinary size, not whatever was set before; a Batch, by contrast,
    // remembers the earlier size.
    m_db->setPageCache(m_schema, m_db->pageCacheSize(on ? PageCache::Large : PageCache::Ordinary));
}

} // namespace t4e
