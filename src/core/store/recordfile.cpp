#include "core/store/recordfile.h"

#include "core/base/cp1252.h"
#include "core/base/messageservice.h"
#include "core/store/collation.h"
#include "core/store/schema.h"
#include "core/store/sqlitedb.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Page cache sizes of a connection (negative: in KiB): SQLite's ordinary
// one, and the one of a quick scan or a batch.
constexpr qint64 kOrdinaryCacheSize = -2000;
constexpr qint64 kLargeCacheSize = -65536;

// A number taken by another station between our read and our insert is
// tried again; this bounds the loop should something keep answering so.
constexpr int kNumberAttempts = 100;

QString insertSql(const FileLayout &layout, const QString &table)
{
    QStringList marks;
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        marks << u"?"_s;
    return u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, schema::columnList(layout), marks.join(u", "_s));
}

QString updateSql(const FileLayout &layout, const QString &table)
{
    QStringList assignments;
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        assignments << schema::columnName(layout, int(i)) + u" = ?"_s;
    return u"UPDATE %1 SET %2 WHERE rowid = ?"_s.arg(table, assignments.join(u", "_s));
}

} // namespace

RecordFile::RecordFile(const FileLayout &layout, QString externalName, std::shared_ptr<SqliteDb> db,
                       QString schemaName)
    : m_layout(layout), m_externalName(std::move(externalName)), m_db(std::move(db)),
      m_schema(std::move(schemaName)), m_table(u"\"%1\".%2"_s.arg(m_schema, schema::quotedTable(layout))),
      m_selectSql(u"SELECT rowid, %1 FROM %2"_s.arg(schema::columnList(layout), m_table)),
      m_selectRowSql(m_selectSql + u" WHERE rowid = ?"_s), m_insertSql(insertSql(layout, m_table)),
      m_updateSql(updateSql(layout, m_table)),
      m_nextNumberSql(u"SELECT coalesce(max(rowid), 0) + 1 FROM "_s + m_table)
{
}

RecordFile::~RecordFile() = default;

bool RecordFile::isReadOnly() const
{
    return m_db->isReadOnly(m_schema);
}

void RecordFile::bindRecord(SqlStatement &statement, const Record &record, int firstPosition) const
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

QString RecordFile::unencodableField(const Record &record) const
{
    for (std::size_t i = 0; i < m_layout.fields.size(); ++i) {
        if (m_layout.fields[i].isText() && cp1252::firstUnencodable(record.text(int(i))) >= 0)
            return m_layout.qualifiedField(int(i));
    }
    return {};
}

std::optional<Record> RecordFile::keptRead(QStringView name, const QVariantList &values,
                                           const std::function<std::optional<Record>()> &read)
{
    if (!m_snapshotReads)
        return read();
    QString key = name.toString();
    for (const QVariant &value : values)
        key += u'\x1f' + value.toString();
    const auto kept = m_snapshotReads->constFind(key);
    if (kept != m_snapshotReads->constEnd())
        return *kept;
    const bool failedBefore = m_readFailed;
    m_readFailed = false;
    std::optional<Record> record = read();
    if (!m_readFailed)
        m_snapshotReads->insert(key, record); // a failed read is not kept as "none"
    m_readFailed = m_readFailed || failedBefore;
    return record;
}

std::optional<Record> RecordFile::readOne(const QString &sql, const QVariantList &values)
{
    SqlStatement *statement = m_db->prepare(sql);
    if (!statement) {
        m_readFailed = true;
        MessageService::instance().raise(MessageId::ReadError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        return std::nullopt;
    }
    for (int i = 0; i < values.size(); ++i)
        statement->bind(i + 1, values[i]);
    switch (statement->step()) {
    case SqlStatement::Step::Row: {
        Record record = recordFromRow(*statement);
        ++m_recordsRead;
        statement->reset();
        return record;
    }
    case SqlStatement::Step::Done:
        return std::nullopt;
    case SqlStatement::Step::Error:
        break;
    }
    m_readFailed = true;
    reportReadFailure();
    statement->reset();
    return std::nullopt;
}

RecordFile::ReadSnapshot::ReadSnapshot(RecordFile &file) : m_file(file)
{
    m_transaction = std::make_unique<SqlTransaction>(*file.m_db, SqlTransaction::Kind::Read);
    if (m_transaction->isActive() && !file.m_snapshotReads)
        file.m_snapshotReads = std::make_unique<QHash<QString, std::optional<Record>>>();
}

RecordFile::ReadSnapshot::~ReadSnapshot()
{
    m_file.m_snapshotReads.reset();
    if (m_transaction->isActive())
        m_transaction->commit(); // it wrote nothing
}

std::optional<Record> RecordFile::fetch(const KeyDef &key, const QVariantList &values)
{
    return keptRead(key.name, values, [&] {
        QStringList conditions;
        for (int field : key.components)
            conditions << schema::columnName(m_layout, field) + u" = ?"_s;
        return readOne(m_selectSql + u" WHERE "_s + conditions.join(u" AND "_s) + u" LIMIT 1"_s, values);
    });
}

std::optional<Record> RecordFile::fetchNumber(qint64 number)
{
    return keptRead(u"rowid", {number}, [&] { return readOne(m_selectRowSql, {number}); });
}

QList<Record> RecordFile::page(const PageRequest &request)
{
    Q_ASSERT(request.key);
    const KeyDef &key = *request.key;
    const auto &components = key.components;
    Q_ASSERT(request.range.size() + request.from.size() <= qsizetype(components.size()));

    QStringList conditions;
    QVariantList values;
    for (qsizetype i = 0; i < request.range.size(); ++i) {
        conditions << schema::columnName(m_layout, components[std::size_t(i)]) + u" = ?"_s;
        values << request.range[i];
    }
    if (!request.from.isEmpty()) {
        QStringList columns;
        QStringList marks;
        for (qsizetype i = 0; i < request.from.size(); ++i) {
            columns << schema::columnName(m_layout, components[std::size_t(request.range.size() + i)]);
            marks << u"?"_s;
            values << request.from[i];
        }
        if (request.afterRow) {
            Q_ASSERT(request.range.size() + request.from.size() == qsizetype(components.size()));
            columns << u"rowid"_s;
            marks << u"?"_s;
            values << *request.afterRow;
        }
        const bool inclusive = request.inclusive && !request.afterRow;
        const QString op = request.backward ? (inclusive ? u"<="_s : u"<"_s) : (inclusive ? u">="_s : u">"_s);
        conditions << u"(%1) %2 (%3)"_s.arg(columns.join(u", "_s), op, marks.join(u", "_s));
    }
    QString sql = m_selectSql;
    if (!conditions.isEmpty())
        sql += u" WHERE "_s + conditions.join(u" AND "_s);
    sql += orderBy(key, request.backward) + u" LIMIT ?"_s;
    values << qint64(request.limit);

    QList<Record> records;
    m_pageFailed = false;
    SqlStatement *statement = m_db->prepare(sql);
    if (!statement) {
        m_pageFailed = true;
        MessageService::instance().raise(MessageId::ReadError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        return records;
    }
    for (int i = 0; i < values.size(); ++i)
        statement->bind(i + 1, values[i]);
    SqlStatement::Step step;
    while ((step = statement->step()) == SqlStatement::Step::Row) {
        records << recordFromRow(*statement);
        ++m_recordsRead;
    }
    if (step == SqlStatement::Step::Error) {
        m_pageFailed = true;
        reportReadFailure();
    }
    statement->reset();
    return records;
}

QString RecordFile::orderBy(const KeyDef &key, bool backward) const
{
    QStringList order;
    const QString direction = backward ? u" DESC"_s : QString();
    for (int field : key.components)
        order << schema::columnName(m_layout, field) + direction;
    order << u"rowid"_s + direction; // records equal under a duplicate key, in order of entry
    return u" ORDER BY "_s + order.join(u", "_s);
}

const QString &RecordFile::rangeSql(const KeyDef &key, qsizetype rangeSize)
{
    QString &sql = m_rangeSql[{&key, rangeSize}];
    if (sql.isEmpty()) {
        QStringList conditions;
        for (qsizetype i = 0; i < rangeSize; ++i)
            conditions << schema::columnName(m_layout, key.components[std::size_t(i)]) + u" = ?"_s;
        sql = m_selectSql;
        if (!conditions.isEmpty())
            sql += u" WHERE "_s + conditions.join(u" AND "_s);
        sql += orderBy(key, false);
    }
    return sql;
}

void RecordFile::reportReadFailure()
{
    const MessageId message =
        m_db->errorCode() == SQLITE_BUSY ? MessageId::HeldByOther : MessageId::ReadError;
    MessageService::instance().raise(message, {.file = m_externalName, .errorText = m_db->errorText()});
}

bool RecordFile::walkRows(const KeyDef &key, const QVariantList &range,
                          const std::function<bool(const RecordRow &)> &visit)
{
    Q_ASSERT(range.size() <= qsizetype(key.components.size()));
    SqlStatement *statement = m_db->prepare(rangeSql(key, range.size()));
    if (!statement) {
        MessageService::instance().raise(MessageId::ReadError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        return false;
    }
    for (int i = 0; i < range.size(); ++i)
        statement->bind(i + 1, range[i]);
    const RecordRow row(m_layout, *statement);
    SqlStatement::Step step;
    while ((step = statement->step()) == SqlStatement::Step::Row) {
        ++m_recordsRead;
        if (!visit(row)) {
            statement->reset();
            return false;
        }
    }
    if (step == SqlStatement::Step::Error)
        reportReadFailure();
    statement->reset();
    return step == SqlStatement::Step::Done;
}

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
        if (records.size() < kPage)
            return true;
        // The next page starts after the last record: its values of the key
        // components after the range, and its row among equal values.
        after.clear();
        afterRow = records.back().rowId();
        for (std::size_t i = std::size_t(range.size()); i < key.components.size(); ++i) {
            const int field = key.components[i];
            if (m_layout.fields[std::size_t(field)].isText())
                after << records.back().clippedText(field);
            else
                after << records.back().number(field);
        }
    }
}

bool RecordFile::reportDuplicateOrFailure(MessageId failureMessage)
{
    const QString errorText = m_db->errorText();
    if (m_db->errorCode() == SQLITE_CONSTRAINT) {
        // "UNIQUE constraint failed: Users.USERNAME": the columns name the key.
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db->handle()));
        const qsizetype colon = message.indexOf(u':');
        QStringList columns;
        for (const QString &part : message.mid(colon + 1).split(u',')) {
            const QString column = part.trimmed();
            columns << column.mid(column.indexOf(u'.') + 1);
        }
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
    if (validate(record))
        return false;
    if (const QString field = unencodableField(record); !field.isEmpty()) {
        MessageService::instance().raise(
            MessageId::InsertError,
            {.file = m_externalName, .errorText = field + u" holds a character Windows-1252 cannot store"_s});
        return false;
    }
    SqlStatement *statement = m_db->prepare(m_insertSql);
    if (!statement)
        return reportDuplicateOrFailure(MessageId::InsertError);
    bindRecord(*statement, record, 1);
    // Without a number, SQLite gives the row the highest number plus one in
    // the same statement: the numbering of a form's insert, for bulk writers
    // that need no provisional record.
    const int autoField = m_layout.autoField();
    const bool numbered = autoField >= 0 && record.number(autoField) == 0;
    if (numbered)
        statement->bindNull(autoField + 1);
    if (statement->step() != SqlStatement::Step::Done) {
        const bool result = reportDuplicateOrFailure(MessageId::InsertError);
        statement->reset();
        return result;
    }
    record.setRowId(sqlite3_last_insert_rowid(m_db->handle()));
    if (numbered)
        record.setNumber(autoField, record.rowId());
    statement->reset();
    return true;
}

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
            SqlTransaction transaction(*m_db, SqlTransaction::Kind::Immediate, SqlTransaction::Nesting::Join);
            const QVariant next = transaction.isActive() ? m_db->scalar(m_nextNumberSql) : QVariant();
            if (!next.isValid()) {
                errorText = m_db->errorText();
                break;
            }
            record.setNumber(autoField, next.toLongLong());
            SqlStatement *statement = m_db->prepare(m_insertSql);
            if (!statement) {
                errorText = m_db->errorText();
                break;
            }
            bindRecord(*statement, record, 1);
            const bool inserted = statement->step() == SqlStatement::Step::Done;
            const int code = m_db->extendedErrorCode();
            errorText = m_db->errorText();
            statement->reset();
            if (inserted) {
                if (transaction.commit()) {
                    record.setRowId(next.toLongLong());
                    return record;
                }
                errorText = m_db->errorText(); // the reservation could not be written: say why
                break;
            }
            // Only a number another station took meanwhile is tried again; any
            // other refusal (another provisional record holding the same
            // blank unique name) goes to the user.
            if (code != SQLITE_CONSTRAINT_PRIMARYKEY)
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
        if (again != MessageButton::Yes)
            return std::nullopt;
    }
}

bool RecordFile::cancelInsert(const Record &provisional)
{
    return remove(provisional);
}

UpdateResult RecordFile::update(const Record &original, const Record &changed, ConflictReport report)
{
    if (validate(changed))
        return {UpdateOutcome::Failed, std::nullopt};
    if (const QString field = unencodableField(changed); !field.isEmpty()) {
        MessageService::instance().raise(
            MessageId::UpdateError,
            {.file = m_externalName, .errorText = field + u" holds a character Windows-1252 cannot store"_s});
        return {UpdateOutcome::Failed, std::nullopt};
    }

    SqlTransaction transaction(*m_db, SqlTransaction::Kind::Immediate, SqlTransaction::Nesting::Join);
    if (!transaction.isActive()) {
        MessageService::instance().raise(MessageId::UpdateError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        return {UpdateOutcome::Failed, std::nullopt};
    }

    // Written only if the stored record is still the one the form read.
    SqlStatement *read = m_db->prepare(m_selectRowSql);
    if (!read) {
        MessageService::instance().raise(MessageId::UpdateError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        return {UpdateOutcome::Failed, std::nullopt};
    }
    read->bind(1, original.rowId());
    const SqlStatement::Step step = read->step();
    if (step == SqlStatement::Step::Error) {
        MessageService::instance().raise(MessageId::UpdateError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        read->reset();
        return {UpdateOutcome::Failed, std::nullopt};
    }
    if (step == SqlStatement::Step::Done) {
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

    SqlStatement *write = m_db->prepare(m_updateSql);
    if (!write) {
        MessageService::instance().raise(MessageId::UpdateError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        return {UpdateOutcome::Failed, std::nullopt};
    }
    bindRecord(*write, changed, 1);
    write->bind(int(m_layout.fields.size()) + 1, original.rowId());
    if (write->step() != SqlStatement::Step::Done) {
        const bool duplicate = m_db->errorCode() == SQLITE_CONSTRAINT;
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

bool RecordFile::remove(const Record &record, const QString &fileForMessages)
{
    const QString file = fileForMessages.isEmpty() ? m_externalName : fileForMessages;
    SqlStatement *statement = m_db->prepare(u"DELETE FROM %1 WHERE rowid = ?"_s.arg(m_table));
    if (!statement) {
        MessageService::instance().raise(MessageId::DeleteError,
                                         {.file = file, .errorText = m_db->errorText()});
        return false;
    }
    statement->bind(1, record.rowId());
    const bool done = statement->step() == SqlStatement::Step::Done;
    if (!done)
        MessageService::instance().raise(MessageId::DeleteError,
                                         {.file = file, .errorText = m_db->errorText()});
    statement->reset();
    return done;
}

qint64 RecordFile::removeRange(const KeyDef &key, const QVariantList &range)
{
    Q_ASSERT(range.size() <= qsizetype(key.components.size()));
    QStringList conditions;
    for (qsizetype i = 0; i < range.size(); ++i)
        conditions << schema::columnName(m_layout, key.components[std::size_t(i)]) + u" = ?"_s;
    QString sql = u"DELETE FROM "_s + m_table;
    if (!conditions.isEmpty())
        sql += u" WHERE "_s + conditions.join(u" AND "_s);
    SqlStatement *statement = m_db->prepare(sql);
    bool done = statement != nullptr;
    if (done) {
        for (qsizetype i = 0; i < range.size(); ++i)
            statement->bind(int(i) + 1, range[i]);
        done = statement->step() == SqlStatement::Step::Done;
    }
    if (!done) {
        MessageService::instance().raise(MessageId::DeleteError,
                                         {.file = m_externalName, .errorText = m_db->errorText()});
        if (statement)
            statement->reset();
        return -1;
    }
    statement->reset();
    return sqlite3_changes(m_db->handle());
}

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

bool RecordFile::addToNumbers(qint64 rowId, const QList<std::pair<int, qint64>> &deltas)
{
    QStringList assignments;
    for (const auto &[field, delta] : deltas) {
        Q_ASSERT(m_layout.fields[std::size_t(field)].isWholeNumber());
        const QString column = schema::columnName(m_layout, field);
        assignments << u"%1 = %1 + ?"_s.arg(column);
    }
    SqlTransaction transaction(*m_db, SqlTransaction::Kind::Immediate, SqlTransaction::Nesting::Join);
    SqlStatement *statement =
        transaction.isActive()
            ? m_db->prepare(u"UPDATE %1 SET %2 WHERE rowid = ?"_s.arg(m_table, assignments.join(u", "_s)))
            : nullptr;
    bool done = statement != nullptr;
    if (done) {
        int position = 1;
        for (const auto &[field, delta] : deltas)
            statement->bind(position++, delta);
        statement->bind(position, rowId);
        done = statement->step() == SqlStatement::Step::Done;
        statement->reset();
    }
    if (!done || !transaction.commit()) {
        const QString errorText = m_db->errorText();
        transaction.rollback();
        MessageService::instance().raise(MessageId::UpdateError,
                                         {.file = m_externalName, .errorText = errorText});
        return false;
    }
    return true;
}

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
    // On a connection of its own: the rebuild may replace the file's pages,
    // which it does on the connection's main database.
    QString error;
    int code = 0;
    std::unique_ptr<SqliteDb> own = SqliteDb::open(m_externalName, SqliteDb::Mode::ReadWrite, &error, &code);
    if (own) {
        collation::registerCollations(own->handle());
        own->setBusyTimeout(kStationLockWaitMs);
        if (schema::rebuildKeys(*own, m_layout, &error))
            return true;
    }
    MessageService::instance().raise(MessageId::KeyBuildError, {.file = m_externalName, .errorText = error});
    return false;
}

RecordFile::Batch::Batch(RecordFile &file) : m_file(file)
{
    m_transaction = std::make_unique<SqlTransaction>(*file.m_db, SqlTransaction::Kind::Exclusive,
                                                     SqlTransaction::Nesting::Join);
    if (!m_transaction->isActive())
        return;
    const QString pragma = u"PRAGMA \"%1\".cache_size"_s.arg(file.m_schema);
    const QVariant cacheSize = file.m_db->scalar(pragma);
    if (cacheSize.isValid() && cacheSize.toLongLong() != kLargeCacheSize &&
        file.m_db->exec(pragma + u" = %1"_s.arg(kLargeCacheSize)))
        m_cacheSize = cacheSize;
}

RecordFile::Batch::~Batch()
{
    m_transaction.reset(); // rolled back unless finished
    restoreCache();
}

void RecordFile::Batch::restoreCache()
{
    if (m_cacheSize.isValid())
        m_file.m_db->exec(
            u"PRAGMA \"%1\".cache_size = %2"_s.arg(m_file.m_schema).arg(m_cacheSize.toLongLong()));
    m_cacheSize = QVariant();
}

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

std::unique_ptr<RecordFile::Batch> RecordFile::tryBatch(int lockWaitMs)
{
    // Another station's lock is waited for only as long as the caller says.
    m_db->setBusyTimeout(lockWaitMs);
    std::unique_ptr<Batch> batch(new Batch(*this));
    m_db->setBusyTimeout(kStationLockWaitMs);
    if (!batch->m_transaction->isActive())
        return nullptr;
    return batch;
}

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
    m_db->exec(
        u"PRAGMA \"%1\".cache_size = %2"_s.arg(m_schema).arg(on ? kLargeCacheSize : kOrdinaryCacheSize));
}

} // namespace t4e
