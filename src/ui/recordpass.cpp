#include "ui/recordpass.h"

#include "data/collation.h"
#include "data/recordfile.h"
#include "data/schema.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The value a key component is compared by in the store.
QVariant keyValue(const Record &record, int field)
{
    const Record::Value &value = record.value(field);
    if (std::holds_alternative<QString>(value))
        return record.clippedText(field);
    if (const auto *amount = std::get_if<Money>(&value))
        return qint64(amount->cents());
    return std::get<qint64>(value);
}

// Equal under the key's own order: text compares as its column does.
bool sameKey(const FileLayout &layout, const KeyDef &key, qsizetype first, const Record &a, const Record &b)
{
    for (std::size_t i = std::size_t(first); i < key.components.size(); ++i) {
        const int field = key.components[i];
        if (!layout.fields.at(std::size_t(field)).isText()) {
            if (keyValue(a, field) != keyValue(b, field))
                return false;
            continue;
        }
        const QString left = a.clippedText(field);
        const QString right = b.clippedText(field);
        const bool noCase = schema::collationOf(layout, field) == QLatin1StringView(collation::kNoCaseName);
        if ((noCase ? collation::compareNoCase(left, right) : collation::compareExact(left, right)) != 0)
            return false;
    }
    return true;
}

} // namespace

JobEnd runRecordPass(RecordFile &file, const RecordPass &pass, JobProgress &progress,
                     const std::function<bool(const Record &)> &hook)
{
    Q_ASSERT(pass.key);
    const FileLayout &layout = file.layout();
    const KeyDef &key = *pass.key;
    progress.setTotal(pass.total > 0 ? pass.total : file.count());

    PageRequest request{.key = &key, .range = pass.range, .limit = std::max(pass.pageSize, 1)};
    // Each page starts at the key of the last record read, itself included,
    // so that records sharing that key are not lost between pages; those
    // already read are known by their rows.
    std::optional<Record> boundary;
    QSet<qint64> readAtBoundary;
    qint64 done = 0;
    for (;;) {
        const QList<Record> page = file.page(request);
        bool progressed = false;
        for (const Record &record : page) {
            if (readAtBoundary.contains(record.rowId()))
                continue;
            if (progress.cancelled())
                return JobEnd::Cancelled;
            progressed = true;
            if (!boundary || !sameKey(layout, key, pass.range.size(), *boundary, record))
                readAtBoundary.clear();
            boundary = record;
            readAtBoundary.insert(record.rowId());
            ++done;
            if ((!pass.filter || pass.filter(record)) && !hook(record))
                return JobEnd::Failed;
            progress.advance(done, pass.describe ? pass.describe(record) : QString());
        }
        if (page.size() < request.limit)
            return JobEnd::Finished;
        if (!progressed) {
            // A whole page of one key value already read: read more at once.
            request.limit *= 2;
            continue;
        }
        request.from.clear();
        for (std::size_t i = std::size_t(pass.range.size()); i < key.components.size(); ++i)
            request.from << keyValue(*boundary, key.components[i]);
        request.inclusive = true;
    }
}

} // namespace t4e
