/*
 * Reads or updates two record files together through one SQL statement, joining them where a
 * number field of the first holds the row of the second. Each operation starts with a
 * LinkedSchema, which makes one file visible on the other's connection, then builds the SQL, binds
 * the range values in key order and steps the statement. Reads run on the connection of `linked`,
 * the copy on that of `file`. The LinkedSchema has to outlive the statement's use, because its
 * destructor may detach the file being read. When it can offer no schema, walking and counting
 * fall back to single fetches, while the other two operations refuse.
 */
#include "core/store/linkedwalk.h"

#include "core/base/messageservice.h"
#include "core/store/recordfile.h"
#include "core/store/schema.h"
#include "core/store/storeconnection.h"

using namespace Qt::StringLiterals;

namespace t4e {

// The name depends on the label alone, so a file attached earlier by a Read is found again under
// the same name.
QString linkedSchemaName(FileLabel label)
{
    return u"linked_"_s + layoutOf(label).table.toString();
}

namespace {

// "<alias>.<row>, <alias>.<column>, ..." of a layout's fields, as `db` names them.
QString aliasedColumns(const StoreConnection &db, const FileLayout &layout, const QString &alias)
{
    // The row number comes first, so field i lands in result column i + 1. stepLinked relies on
    // this when it places the second record.
    QStringList columns{alias + u'.' + db.rowColumn(layout)};
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        columns << alias + u'.' + schema::quotedColumn(layout, int(i));
    return columns.join(u", "_s);
}

// "<key term> = <value term>" of a range's components, as `db` orders and
// compares them, for the table named `alias` where given.
QStringList rangeConditions(const StoreConnection &db, const FileLayout &layout, const KeyDef &key,
                            qsizetype rangeSize, const QString &alias)
{
    // Covers the leading `rangeSize` components of the key, which must not exceed the number it
    // has. Condition i takes the value bound as parameter i + 1, so the order here must match the
    // binding loops.
    QStringList conditions;
    for (qsizetype i = 0; i < rangeSize; ++i) {
        const int field = key.components[std::size_t(i)];
        conditions << db.keyTerm(layout, field, alias) + u" = "_s + db.keyValueTerm(layout, field);
    }
    return conditions;
}

QString linkedSql(const RecordFile &file, const QString &fileSchema, const KeyDef &key, qsizetype rangeSize,
                  int link, const RecordFile &linked)
{
    const StoreConnection &db = linked.connection();
    const FileLayout &layout = file.layout();
    const QStringList conditions = rangeConditions(db, layout, key, rangeSize, u"f"_s);
    // Sorts by the whole key, not only the components the range fixes: with one value given for a
    // three-part key, the other two parts still decide the order. The row number settles ties
    // between equal keys.
    QStringList order;
    for (int field : key.components)
        order << db.keyTerm(layout, field, u"f"_s);
    order << u"f."_s + db.rowColumn(layout);
    // The inner join is what drops records whose linked row is gone. `file` is named through the
    // schema it has on this connection, `linked` by its own qualified name.
    QString sql = u"SELECT %1, %2 FROM %3 AS f JOIN %4 AS l ON l.%5 = f.%6"_s.arg(
        aliasedColumns(db, layout, u"f"_s), aliasedColumns(db, linked.layout(), u"l"_s),
        db.tableName(layout, fileSchema), linked.qualifiedTable(), db.rowColumn(linked.layout()),
        schema::quotedColumn(layout, link));
    // An empty range means the whole file, so no WHERE is written.
    if (!conditions.isEmpty())
        sql += u" WHERE "_s + conditions.join(u" AND "_s);
    return sql + u" ORDER BY "_s + order.join(u", "_s);
}

// Where `file` is seen from `linked`'s connection for the length of a joined
// read: its own schema there, where a Read made it reachable, or joined
// for this read and released with it. Nothing when the connection cannot
// see it now (the caller reads one linked record at a time) or joining
// failed (`failed`).
class LinkedSchema
{
public:
    // Tries the cheapest way first: same database, already attached, attach now. An empty name
    // without failed() means that attaching is not allowed at present, which callers treat
    // differently from an error.
    LinkedSchema(RecordFile &file, RecordFile &linked) : m_db(linked.connection())
    {
        if (file.sharedDatabase() == linked.sharedDatabase()) {
            m_name = file.schemaName();
            return;
        }
        const QString name = linkedSchemaName(file.layout().label);
        // m_joinedHere stays false here, so the destructor leaves the schema to whoever attached
        // it.
        if (const std::optional<QString> reached = m_db.reachedAs(file.externalName(), name)) {
            m_name = *reached;
            return;
        }
        if (!m_db.mayJoinForReading(name))
            return;
        const std::optional<QString> joined =
            m_db.joinFileForReading(file.layout(), file.externalName(), name);
        if (!joined) {
            m_failed = true;
            // The message is shown here, so callers only have to return their failure value.
            MessageService::instance().raise(MessageId::ReadError,
                                             {.file = file.externalName(), .errorText = m_db.errorText()});
            return;
        }
        m_name = *joined;
        m_joinedHere = true;
    }
    ~LinkedSchema()
    {
        if (m_joinedHere)
            m_db.releaseFile(m_name);
    }
    // A copy would release the same schema a second time.
    LinkedSchema(const LinkedSchema &) = delete;
    LinkedSchema &operator=(const LinkedSchema &) = delete;

    const QString &name() const { return m_name; }
    bool failed() const { return m_failed; }

private:
    StoreConnection &m_db;
    QString m_name;
    bool m_joinedHere = false;
    bool m_failed = false;
};

void reportFailure(const RecordFile &file, const StoreConnection &db)
{
    MessageService::instance().raise(db.lastFailure() == StoreFailure::Busy ? MessageId::HeldByOther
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
    StoreConnection &db = linked.connection();
    StoreStatement *statement = db.prepare(linkedSql(file, fileSchema, key, range.size(), link, linked));
    if (!statement) {
        reportFailure(file, db);
        return false;
    }
    for (int i = 0; i < range.size(); ++i)
        statement->bind(i + 1, range[i]);
    const RecordRow row(file.layout(), *statement);
    // The linked record starts after the first one's row number and fields. With 6 fields in
    // `file`, columns 0 to 6 belong to it and the linked row number is column 7.
    const RecordRow linkedRow(linked.layout(), *statement, int(file.layout().fields.size()) + 1);
    StoreStatement::Step step = StoreStatement::Step::Done;
    bool stopped = false;
    // `stopped` is tested before stepping, so no further row is fetched once the visitor has
    // declined.
    while (!stopped && (step = statement->step()) == StoreStatement::Step::Row)
        stopped = !visit(row, linkedRow);
    if (step == StoreStatement::Step::Error)
        reportFailure(file, db);
    // Ends the read before the caller's LinkedSchema is destroyed; SQLite refuses to detach a
    // database that a running statement still uses.
    statement->reset();
    return !stopped && step == StoreStatement::Step::Done;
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
            // A missing linked record returns true to carry on, which matches the inner join of
            // the single statement.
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
        // Falling back as walkLinked does is impossible here: the visitor expects rows held by a
        // joined statement, and single fetches give Records.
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
        // walkLinked builds its own LinkedSchema, meets the same obstacle and so counts through
        // single fetches.
        const bool walked = walkLinked(file, key, range, link, linked, [&](const Record &, const Record &) {
            ++count;
            return true;
        });
        return walked ? count : -1;
    }
    StoreConnection &db = linked.connection();
    // Wrapping the walk's own statement makes the count follow the same range and join, so records
    // without a linked row are left out.
    const QString sql = u"SELECT count(*) FROM ("_s +
                        linkedSql(file, schema.name(), key, range.size(), link, linked) + u") AS walk"_s;
    StoreStatement *statement = db.prepare(sql);
    if (!statement) {
        reportFailure(file, db);
        return -1;
    }
    for (int i = 0; i < range.size(); ++i)
        statement->bind(i + 1, range[i]);
    const bool read = statement->step() == StoreStatement::Step::Row;
    const qint64 count = read ? statement->int64(0) : -1;
    if (!read)
        reportFailure(file, db);
    statement->reset();
    return count;
}

qint64 copyLinkedFields(RecordFile &file, const KeyDef &key, const QVariantList &range, int link,
                        RecordFile &linked, const std::vector<std::pair<int, int>> &fields)
{
    // The roles are swapped: `linked` is made visible on the connection of `file`, because that is
    // where the UPDATE runs.
    const LinkedSchema schema(linked, file);
    if (schema.failed())
        return -1;
    StoreConnection &db = file.connection();
    if (schema.name().isEmpty()) {
        MessageService::instance().raise(
            MessageId::UpdateError,
            {.file = file.externalName(), .errorText = u"the file is in the middle of another change"_s});
        return -1;
    }
    const FileLayout &layout = file.layout();
    const FileLayout &source = linked.layout();
    const QString from =
        u"FROM %1 AS l WHERE l.%2 = %3.%4"_s.arg(db.tableName(source, schema.name()), db.rowColumn(source),
                                                 file.qualifiedTable(), schema::quotedColumn(layout, link));
    // `fields` needs at least one pair, since SET with nothing after it is not valid SQL.
    QStringList assignments;
    for (const auto &[field, sourceField] : fields) {
        const QString column = schema::quotedColumn(layout, field);
        QString value = u"l."_s + schema::quotedColumn(source, sourceField);
        if (layout.fields.at(std::size_t(field)).isText()) {
            const int width = std::min(layout.fields.at(std::size_t(field)).size,
                                       source.fields.at(std::size_t(sourceField)).size);
            // Cutting comes before trimming, as the cut can expose a blank: "Main Street" cut to
            // width 5 is "Main ", stored as "Main".
            value = u"rtrim(substr(coalesce(%1, ''), 1, %2), ' ')"_s.arg(value).arg(width);
        } else {
            value = u"coalesce(%1, 0)"_s.arg(value);
        }
        // The inner coalesce has already turned a null in a found row into '' or 0. The subquery
        // is therefore null only when there is no linked row, and then the outer coalesce keeps
        // the column's present value.
        assignments << u"%1 = coalesce((SELECT %2 %3), %1)"_s.arg(column, value, from);
    }
    const QStringList conditions = rangeConditions(db, layout, key, range.size(), QString());
    QString sql = u"UPDATE %1 SET %2"_s.arg(file.qualifiedTable(), assignments.join(u", "_s));
    if (!conditions.isEmpty())
        sql += u" WHERE "_s + conditions.join(u" AND "_s);
    StoreStatement *statement = db.prepare(sql);
    bool done = statement != nullptr;
    if (done) {
        for (int i = 0; i < range.size(); ++i)
            statement->bind(i + 1, range[i]);
        done = statement->step() == StoreStatement::Step::Done;
    }
    // Taken before the reset, which could replace the connection's last error.
    const QString errorText = db.errorText();
    if (statement)
        statement->reset();
    if (!done) {
        MessageService::instance().raise(MessageId::UpdateError,
                                         {.file = file.externalName(), .errorText = errorText});
        return -1;
    }
    // The WHERE selects by range alone, so records that kept their values for want of a linked row
    // are counted too.
    return db.changedRows();
}

} // namespace t4e
