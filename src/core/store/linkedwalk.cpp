#include "core/store/linkedwalk.h"

#include "core/base/messageservice.h"
#include "core/store/recordfile.h"
#include "core/store/schema.h"
#include "core/store/sqlitedb.h"

#include <QScopeGuard>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace t4e {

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

} // namespace

QString linkedSchemaName(FileLabel label)
{
    return u"linked_"_s + layoutOf(label).table.toString();
}

bool walkLinked(RecordFile &file, const KeyDef &key, const QVariantList &range, int link, RecordFile &linked,
                const std::function<bool(const Record &record, const Record &linkedRecord)> &visit)
{
    SqliteDb &db = linked.database();
    QString fileSchema = file.schemaName();
    bool attachedHere = false;
    if (file.sharedDatabase() != linked.sharedDatabase()) {
        fileSchema = linkedSchemaName(file.layout().label);
        if (!db.holds(fileSchema, file.externalName())) {
            // No attachment inside a transaction: one linked record at a time.
            if (db.inTransaction() || db.isAttached(fileSchema)) {
                return file.walk(key, range, [&](const Record &record) {
                    const std::optional<Record> other = linked.fetchNumber(record.number(link));
                    return !other || visit(record, *other);
                });
            }
            if (!db.attachReadOnly(file.externalName(), fileSchema)) {
                MessageService::instance().raise(MessageId::ReadError,
                                                 {.file = file.externalName(), .errorText = db.errorText()});
                return false;
            }
            attachedHere = true;
        }
    }
    const auto detach = qScopeGuard([&] {
        if (attachedHere)
            db.detach(fileSchema);
    });

    SqlStatement *statement = db.prepare(linkedSql(file, fileSchema, key, range.size(), link, linked));
    if (!statement) {
        MessageService::instance().raise(MessageId::ReadError,
                                         {.file = file.externalName(), .errorText = db.errorText()});
        return false;
    }
    for (int i = 0; i < range.size(); ++i)
        statement->bind(i + 1, range[i]);
    const RecordRow row(file.layout(), *statement);
    const RecordRow linkedRow(linked.layout(), *statement, int(file.layout().fields.size()) + 1);
    SqlStatement::Step step = SqlStatement::Step::Done;
    bool stopped = false;
    while (!stopped && (step = statement->step()) == SqlStatement::Step::Row)
        stopped = !visit(row.record(), linkedRow.record());
    const QString errorText = db.errorText();
    const bool busy = db.errorCode() == SQLITE_BUSY;
    statement->reset();
    if (stopped)
        return false;
    if (step == SqlStatement::Step::Error) {
        MessageService::instance().raise(busy ? MessageId::HeldByOther : MessageId::ReadError,
                                         {.file = file.externalName(), .errorText = errorText});
        return false;
    }
    return true;
}

} // namespace t4e
