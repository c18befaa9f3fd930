#include "core/store/linkedwalk.h"

#include "core/base/messageservice.h"
#include "core/store/recordfile.h"
#include "core/store/schema.h"
#include "core/store/sqlitedb.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace t4e {

QString linkedSchemaName(FileLabel label)
{
    return u"linked_"_s + layoutOf(label).table.toString();
}

namespace {

// "<alias>.rowid, <alias>.<column>, ..." of a layout's fields.
QString aliasedColumns(const FileLayout &layout, const QString &alias)
{
    QStringList columns{alias + u".rowid"_s};
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        columns << alias + u'.' + schema::columnName(layout, int(i));
    return columns.join(u", "_s);
}

QString linkedSql(const RecordFile &file, const QString &fileSchema, const KeyDef &key, qsizetype rangeSize,
                  int link, const RecordFile &linked)
{
    const FileLayout &layout = file.layout();
    QStringList conditions;
    for (qsizetype i = 0; i < rangeSize; ++i)
        conditions << u"f."_s + schema::columnName(layout, key.components[std::size_t(i)]) + u" = ?"_s;
    QStringList order;
    for (int field : key.components)
        order << u"f."_s + schema::columnName(layout, field);
    order << u"f.rowid"_s;
    QString sql = u"SELECT %1, %2 FROM \"%3\".%4 AS f JOIN %5 AS l ON l.rowid = f.%6"_s.arg(
        aliasedColumns(layout, u"f"_s), aliasedColumns(linked.layout(), u"l"_s), fileSchema,
        schema::quotedTable(layout), linked.qualifiedTable(), schema::columnName(layout, link));
    if (!conditions.isEmpty())
        sql += u" WHERE "_s + conditions.join(u" AND "_s);
    return sql + u" ORDER BY "_s + order.join(u", "_s);
}

// Where `file` is seen from `linked`'s connection for the length of a joined
// read: its own schema there, a Read's attachment, or one made for this
// read and dropped with it. Nothing when the connection cannot see it (the
// caller reads one linked record at a time) or attaching failed (`failed`).
class LinkedSchema
{
public:
    LinkedSchema(RecordFile &file, RecordFile &linked) : m_db(linked.database())
    {
        if (file.sharedDatabase() == linked.sharedDatabase()) {
            m_name = file.schemaName();
            return;
        }
        const QString name = linkedSchemaName(file.layout().label);
        if (m_db.holds(name, file.externalName())) {
            m_name = name;
            return;
        }
        // No attachment inside a transaction.
        if (m_db.inTransaction() || m_db.isAttached(name))
            return;
        if (!m_db.attachReadOnly(file.externalName(), name)) {
            m_failed = true;
            MessageService::instance().raise(MessageId::ReadError,
                                             {.file = file.externalName(), .errorText = m_db.errorText()});
            return;
        }
        m_name = name;
        m_attachedHere = true;
    }
    ~LinkedSchema()
    {
        if (m_attachedHere)
            m_db.detach(m_name);
    }
    LinkedSchema(const LinkedSchema &) = delete;
    LinkedSchema &operator=(const LinkedSchema &) = delete;

    const QString &name() const { return m_name; }
    bool failed() const { return m_failed; }

private:
    SqliteDb &m_db;
    QString m_name;
    bool m_attachedHere = false;
    bool m_failed = false;
};

void reportFailure(const RecordFile &file, SqliteDb &db)
{
    MessageService::instance().raise(db.errorCode() == SQLITE_BUSY ? MessageId::HeldByOther
                                                                   : MessageId::ReadError,
                                     {.file = file.externalName(), .errorText = db.errorText()});
}

} // namespace

namespace {

// The joined statement of walkLinked, each row given as the two records'
// rows; `fileSchema` names where `file` is on `linked`'s connection.
bool stepLinked(RecordFile &file, const QString &fileSchema, const KeyDef &key, const QVariantList &range,
                int link, RecordFile &linked,
                const std::function<bool(const RecordRow &, const RecordRow &)> &visit)
{
    SqliteDb &db = linked.database();
    SqlStatement *statement = db.prepare(linkedSql(file, fileSchema, key, range.size(), link, linked));
    if (!statement) {
        reportFailure(file, db);
        return false;
    }
    for (int i = 0; i < range.size(); ++i)
        statement->bind(i + 1, range[i]);
    const RecordRow row(file.layout(), *statement);
    const RecordRow linkedRow(linked.layout(), *statement, int(file.layout().fields.size()) + 1);
    SqlStatement::Step step = SqlStatement::Step::Done;
    bool stopped = false;
    while (!stopped && (step = statement->step()) == SqlStatement::Step::Row)
        stopped = !visit(row, linkedRow);
    if (step == SqlStatement::Step::Error)
        reportFailure(file, db);
    statement->reset();
    return !stopped && step == SqlStatement::Step::Done;
}

} // namespace

bool walkLinked(RecordFile &file, const KeyDef &key, const QVariantList &range, int link, RecordFile &linked,
                const std::function<bool(const Record &record, const Record &linkedRecord)> &visit)
{
    const LinkedSchema schema(file, linked);
    if (schema.failed())
        return false;
    if (schema.name().isEmpty()) {
        return file.walk(key, range, [&](const Record &record) {
            const std::optional<Record> other = linked.fetchNumber(record.number(link));
            return !other || visit(record, *other);
        });
    }
    return stepLinked(file, schema.name(), key, range, link, linked,
                      [&](const RecordRow &row, const RecordRow &linkedRow) {
                          return visit(row.record(), linkedRow.record());
                      });
}

bool walkLinkedRows(RecordFile &file, const KeyDef &key, const QVariantList &range, int link,
                    RecordFile &linked,
                    const std::function<bool(const RecordRow &row, const RecordRow &linkedRow)> &visit)
{
    const LinkedSchema schema(file, linked);
    if (schema.failed())
        return false;
    if (schema.name().isEmpty()) {
        MessageService::instance().raise(
            MessageId::ReadError,
            {.file = file.externalName(),
             .errorText = u"the file cannot be read together with %1 now"_s.arg(linked.externalName())});
        return false;
    }
    return stepLinked(file, schema.name(), key, range, link, linked, visit);
}

qint64 countLinked(RecordFile &file, const KeyDef &key, const QVariantList &range, int link,
                   RecordFile &linked)
{
    const LinkedSchema schema(file, linked);
    if (schema.failed())
        return -1;
    if (schema.name().isEmpty()) {
        qint64 count = 0;
        const bool walked = walkLinked(file, key, range, link, linked, [&](const Record &, const Record &) {
            ++count;
            return true;
        });
        return walked ? count : -1;
    }
    SqliteDb &db = linked.database();
    const QString sql = u"SELECT count(*) FROM ("_s +
                        linkedSql(file, schema.name(), key, range.size(), link, linked) + u")"_s;
    SqlStatement *statement = db.prepare(sql);
    if (!statement) {
        reportFailure(file, db);
        return -1;
    }
    for (int i = 0; i < range.size(); ++i)
        statement->bind(i + 1, range[i]);
    const bool read = statement->step() == SqlStatement::Step::Row;
    const qint64 count = read ? statement->int64(0) : -1;
    if (!read)
        reportFailure(file, db);
    statement->reset();
    return count;
}

qint64 copyLinkedFields(RecordFile &file, const KeyDef &key, const QVariantList &range, int link,
                        RecordFile &linked, const std::vector<std::pair<int, int>> &fields)
{
    const LinkedSchema schema(linked, file);
    if (schema.failed())
        return -1;
    SqliteDb &db = file.database();
    if (schema.name().isEmpty()) {
        MessageService::instance().raise(
            MessageId::UpdateError,
            {.file = file.externalName(), .errorText = u"the file is in the middle of another change"_s});
        return -1;
    }
    const FileLayout &layout = file.layout();
    const FileLayout &source = linked.layout();
    const QString from = u"FROM \"%1\".%2 AS l WHERE l.rowid = %3.%4"_s.arg(
        schema.name(), schema::quotedTable(source), file.qualifiedTable(), schema::columnName(layout, link));
    QStringList assignments;
    for (const auto &[field, sourceField] : fields) {
        const QString column = schema::columnName(layout, field);
        QString value = u"l."_s + schema::columnName(source, sourceField);
        if (layout.fields.at(std::size_t(field)).isText()) {
            const int width = std::min(layout.fields.at(std::size_t(field)).size,
                                       source.fields.at(std::size_t(sourceField)).size);
            value = u"rtrim(substr(coalesce(%1, ''), 1, %2), ' ')"_s.arg(value).arg(width);
        } else {
            value = u"coalesce(%1, 0)"_s.arg(value);
        }
        assignments << u"%1 = coalesce((SELECT %2 %3), %1)"_s.arg(column, value, from);
    }
    QStringList conditions;
    for (qsizetype i = 0; i < range.size(); ++i)
        conditions << schema::columnName(layout, key.components[std::size_t(i)]) + u" = ?"_s;
    QString sql = u"UPDATE %1 SET %2"_s.arg(file.qualifiedTable(), assignments.join(u", "_s));
    if (!conditions.isEmpty())
        sql += u" WHERE "_s + conditions.join(u" AND "_s);
    SqlStatement *statement = db.prepare(sql);
    bool done = statement != nullptr;
    if (done) {
        for (int i = 0; i < range.size(); ++i)
            statement->bind(i + 1, range[i]);
        done = statement->step() == SqlStatement::Step::Done;
    }
    const QString errorText = db.errorText();
    if (statement)
        statement->reset();
    if (!done) {
        MessageService::instance().raise(MessageId::UpdateError,
                                         {.file = file.externalName(), .errorText = errorText});
        return -1;
    }
    return sqlite3_changes(db.handle());
}

} // namespace t4e
