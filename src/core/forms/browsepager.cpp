/*
 * Keeps one page of records and the current row in it, and moves by reading the records next to
 * the page's edge. They come from walk, readEnd or locate's own request through read, which
 * applies the filter; the moves join them to what is held, cut out one page and hand it to
 * setPage, the one place that replaces m_records. Backward reads come nearest first and are
 * reversed before joining. A place in the file is given by key values, with the row id to tell
 * equal keys apart, and the range must not have more values than the key has components.
 */
#include "core/forms/browsepager.h"

#include "core/store/collation.h"
#include "core/store/schema.h"

#include <algorithm>

namespace t4e {

namespace {

QList<Record> reversed(QList<Record> records)
{
    std::reverse(records.begin(), records.end());
    return records;
}

} // namespace

// The file is held by reference and the key by address, so both must outlive the pager. Nothing is
// read yet, and a page size below 1 becomes 1.
BrowsePager::BrowsePager(RecordFile &file, const KeyDef &key, QVariantList range, int pageSize,
                         QObject *parent)
    : QObject(parent), m_file(file), m_key(&key), m_range(std::move(range)), m_pageSize(qMax(pageSize, 1))
{
    Q_ASSERT(m_range.size() <= qsizetype(key.components.size()));
}

// The pointer leads into m_records and is good only until the next setPage.
const Record *BrowsePager::currentRecord() const
{
    return m_current >= 0 ? &m_records.at(m_current) : nullptr;
}

void BrowsePager::setCurrent(int row)
{
    if (m_records.isEmpty())
        return;
    row = std::clamp(row, 0, int(m_records.size()) - 1);
    if (row == m_current)
        return;
    m_current = row;
    emit currentChanged(row);
}

// currentChanged goes out even when the row number stays the same, as another record may now stand
// on that row. Slots on pageAboutToChange still see the old page.
void BrowsePager::setPage(QList<Record> records, int current)
{
    emit pageAboutToChange();
    m_loaded = true;
    m_records = std::move(records);
    m_current = m_records.isEmpty() ? -1 : std::clamp(current, 0, int(m_records.size()) - 1);
    emit pageChanged();
    emit currentChanged(m_current);
}

// The values of the components the range leaves free, in key order: a key of three with one fixed
// gives two. They serve as the starting place of a request, amounts as cents.
QVariantList BrowsePager::freeValues(const Record &record) const
{
    QVariantList values;
    const FileLayout &layout = m_file.layout();
    for (std::size_t i = std::size_t(m_range.size()); i < m_key->components.size(); ++i) {
        const int field = m_key->components[i];
        const FieldDef &def = layout.fields.at(std::size_t(field));
        if (def.isText())
            values << record.clippedText(field); // stored without its padding
        else if (def.isAmount())
            values << qint64(record.amount(field).cents());
        else
            values << record.number(field);
    }
    return values;
}

// Needs a free component, which locate checks first. Amounts are typed in whole units, so "125"
// becomes 12500 cents; text that is no whole number counts as 0.
QVariant BrowsePager::locatorValue(const QString &text) const
{
    const int field = m_key->components.at(std::size_t(m_range.size()));
    const FieldDef &def = m_file.layout().fields.at(std::size_t(field));
    if (def.isText())
        return text.left(def.size);
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok)
        return qint64(0);
    return def.isAmount() ? number * 100 : number;
}

// A key whose values never repeat: a page can start just after a record by
// its key values alone. Otherwise records with equal values follow one
// another in the order they were entered, and a walk must find its place
// inside such a run.
bool BrowsePager::isStrict() const
{
    const int autoField = m_file.layout().autoField();
    return m_key->unique || (autoField >= 0 && std::find(m_key->components.begin(), m_key->components.end(),
                                                         autoField) != m_key->components.end());
}

bool BrowsePager::sameKey(const Record &a, const Record &b) const
{
    const FileLayout &layout = m_file.layout();
    for (int field : m_key->components) {
        if (layout.fields.at(std::size_t(field)).isText()) {
            // Text is compared under the field's own collation: where that ignores letter case,
            // names differing only in case belong to one run, and walk has to see them as one.
            const bool noCase =
                schema::collationOf(layout, field) == QLatin1StringView(collation::kNoCaseName);
            const QString left = a.clippedText(field);
            const QString right = b.clippedText(field);
            if ((noCase ? collation::compareNoCase(left, right) : collation::compareExact(left, right)) != 0)
                return false;
        } else if (a.value(field) != b.value(field)) {
            return false;
        }
    }
    return true;
}

// Up to `count` records beyond `boundary` in the walk's direction (from it,
// when `include`), in the walk's order. The boundary need not be on file any
// more.
QList<Record> BrowsePager::walk(const Record &boundary, bool backward, bool include, int count)
{
    // locate asks for 0 when the records it found already fill the page.
    if (count <= 0)
        return {};
    PageRequest request{.key = m_key,
                        .range = m_range,
                        .from = freeValues(boundary),
                        .inclusive = include,
                        .backward = backward,
                        .limit = count};
    if (isStrict())
        return read(request);

    // Records of the boundary's run that come before it in the walk are read
    // and dropped; those on the page tell how many to expect.
    const auto behind = [&](const Record &record) {
        if (!sameKey(record, boundary))
            return false;
        if (record.rowId() == boundary.rowId())
            return !include;
        return backward ? record.rowId() > boundary.rowId() : record.rowId() < boundary.rowId();
    };
    // Say rows 4, 7 and 9 share a key and 9 ends the page: going forward without it, all three are
    // behind, so a count of 10 reads 13. This is only a first guess, since the run may begin
    // before the page, and after setKey the page is still in the old order.
    int extra = int(std::count_if(m_records.begin(), m_records.end(), behind));
    request.inclusive = true;
    for (;;) {
        request.limit = count + extra;
        const QList<Record> read = this->read(request);
        qsizetype skip = 0;
        while (skip < read.size() && behind(read.at(skip)))
            ++skip;
        // Done when enough are left, or when a short read shows the range has no more. With 5 to
        // skip out of 13 only 8 are left, so the next round reads 13 + 10 = 23.
        if (read.size() - skip >= count || read.size() < request.limit)
            return read.mid(skip, count);
        extra = request.limit; // the run began before this page: read further
    }
}

QList<Record> BrowsePager::readEnd(bool backward)
{
    return read({.key = m_key, .range = m_range, .backward = backward, .limit = m_pageSize});
}

void BrowsePager::first()
{
    setPage(readEnd(false), 0);
}

void BrowsePager::last()
{
    QList<Record> records = reversed(readEnd(true));
    // An empty range gives -1 here, which setPage accepts.
    const int row = int(records.size()) - 1;
    setPage(std::move(records), row);
}

bool BrowsePager::nextPage()
{
    if (m_records.isEmpty()) {
        first();
        return !m_records.isEmpty();
    }
    const QList<Record> more = walk(m_records.last(), false, false, m_pageSize);
    if (more.isEmpty()) {
        const int lastRow = int(m_records.size()) - 1;
        if (m_current == lastRow)
            return false;
        setCurrent(lastRow);
        return true;
    }
    const QList<Record> combined = m_records + more;
    // With 10 rows and current row 7, ten more records give target 17 and start 10, so the row
    // stays 7. With only four more, target stops at 13 and start is 4: row 9, the last record.
    const int target = std::min(m_current + m_pageSize, int(combined.size()) - 1);
    const int start = std::max(0, int(combined.size()) - m_pageSize);
    setPage(combined.mid(start, m_pageSize), target - start);
    return true;
}

bool BrowsePager::priorPage()
{
    if (m_records.isEmpty()) {
        first();
        return !m_records.isEmpty();
    }
    const QList<Record> more = reversed(walk(m_records.first(), true, false, m_pageSize));
    if (more.isEmpty()) {
        if (m_current == 0)
            return false;
        setCurrent(0);
        return true;
    }
    const QList<Record> combined = more + m_records;
    // The added records push the current one down by more.size(). From row 3 of 10, ten more give
    // 3 + 10 - 10 = 3, the same row; four more give -3, which becomes row 0.
    const int target = std::max(m_current + int(more.size()) - m_pageSize, 0);
    setPage(combined.mid(0, m_pageSize), target);
    return true;
}

bool BrowsePager::nextRecord()
{
    if (m_records.isEmpty()) {
        first();
        return !m_records.isEmpty();
    }
    if (m_current < m_records.size() - 1) {
        setCurrent(m_current + 1);
        return true;
    }
    const QList<Record> more = walk(m_records.last(), false, false, 1);
    if (more.isEmpty())
        return false;
    QList<Record> records = m_records + more;
    // A full page drops the record at its other end; a page not yet full grows by one.
    if (records.size() > m_pageSize)
        records.removeFirst();
    const int row = int(records.size()) - 1;
    setPage(std::move(records), row);
    return true;
}

bool BrowsePager::priorRecord()
{
    if (m_records.isEmpty()) {
        first();
        return !m_records.isEmpty();
    }
    if (m_current > 0) {
        setCurrent(m_current - 1);
        return true;
    }
    const QList<Record> more = walk(m_records.first(), true, false, 1);
    if (more.isEmpty())
        return false;
    QList<Record> records = more + m_records;
    if (records.size() > m_pageSize)
        records.removeLast();
    setPage(std::move(records), 0);
    return true;
}

bool BrowsePager::locate(const QString &text)
{
    if (m_range.size() >= qsizetype(m_key->components.size()))
        return false;
    const QList<Record> found =
        read({.key = m_key, .range = m_range, .from = {locatorValue(text)}, .limit = m_pageSize});
    if (found.isEmpty()) {
        last();
        return true;
    }
    // Near the end of the range the page is filled with the records before.
    const QList<Record> before = reversed(walk(found.first(), true, false, m_pageSize - int(found.size())));
    // With 10 rows and 4 records found, up to 6 are put in front, and the one found then stands on
    // row 6 instead of the top.
    const int row = int(before.size());
    setPage(before + found, row);
    return true;
}

void BrowsePager::positionOn(const Record &record, int preferredRow)
{
    const QList<Record> before = reversed(walk(record, true, false, m_pageSize));
    const QList<Record> after = walk(record, false, true, m_pageSize);
    const QList<Record> combined = before + after;
    if (combined.isEmpty()) {
        setPage({}, -1);
        return;
    }
    // The record itself, or the one after it when it is gone, or the last.
    const int row = std::min(int(before.size()), int(combined.size()) - 1);
    // With 10 rows, 10 records before and preferredRow 3, start is 7 and the record lands on row
    // 3. If only 3 records follow from it on, start stops at 13 - 10 = 3 and it lands on row 7, so
    // the page stays full.
    const int start = std::clamp(row - preferredRow, 0, std::max(0, int(combined.size()) - m_pageSize));
    setPage(combined.mid(start, m_pageSize), row - start);
}

void BrowsePager::refresh()
{
    // The record is copied because the pointer leads into the page that positionOn replaces.
    if (const Record *record = currentRecord())
        positionOn(Record(*record), m_current);
    else
        first();
}

void BrowsePager::setKey(const KeyDef &key)
{
    Q_ASSERT(m_range.size() <= qsizetype(key.components.size()));
    // Kept by address, as in the constructor. The refresh then looks for the current record by its
    // values under the new key.
    m_key = &key;
    if (m_loaded)
        refresh();
}

void BrowsePager::setRange(QVariantList range)
{
    Q_ASSERT(range.size() <= qsizetype(m_key->components.size()));
    m_range = std::move(range);
    // Reads even before the first move, unlike setKey and setFilter. The old current record may
    // lie outside the new range, so the page starts at the top.
    first();
}

QList<Record> BrowsePager::read(const PageRequest &request)
{
    return m_filter ? readMatching(request, m_filter) : m_file.page(request);
}

// Up to `request.limit` records that `accept` takes, read in pages of at
// least kFilteredPage records, each page starting just after the last record
// of the one before.
QList<Record> BrowsePager::readMatching(PageRequest request, const Filter &accept)
{
    constexpr int kFilteredPage = 100;
    // Must be at least 1: the count is tested only after a record is kept, so 0 would never be
    // met.
    const int wanted = request.limit;
    request.limit = qMax(wanted, kFilteredPage);
    QList<Record> kept;
    for (;;) {
        const QList<Record> page = m_file.page(request);
        for (const Record &record : page) {
            if (accept(record)) {
                kept << record;
                if (kept.size() == wanted)
                    return kept;
            }
        }
        // A short page means the range is at its end. Leaving here also keeps page.last() below
        // from being called on an empty page.
        if (page.size() < request.limit)
            return kept;
        // Goes on from the last record read, not the last one kept, or refused records would be
        // read again. Where keys repeat, the row id marks the place inside the run.
        request.from = freeValues(page.last());
        request.inclusive = false;
        if (!isStrict())
            request.afterRow = page.last().rowId();
    }
}

void BrowsePager::setFilter(Filter filter)
{
    m_filter = std::move(filter);
    if (m_loaded)
        refresh();
}

bool BrowsePager::forEachShown(const std::function<bool(const Record &)> &visit)
{
    // A hidden record answers true, so the walk goes on past it without calling visit.
    return m_file.walk(*m_key, m_range, [&](const Record &record) {
        return (m_filter && !m_filter(record)) || visit(record);
    });
}

bool BrowsePager::moveToMatch(const std::function<bool(const Record &)> &match, bool backward)
{
    const Record *current = currentRecord();
    if (!current)
        return false;
    PageRequest request{.key = m_key,
                        .range = m_range,
                        .from = freeValues(*current),
                        .inclusive = false,
                        .backward = backward,
                        .limit = 1};
    // By key values alone the search would pass over the rest of the current record's run.
    if (!isStrict())
        request.afterRow = current->rowId();
    // Filter and match are one test here, so the limit of 1 is met by the first record that passes
    // both.
    const QList<Record> found = readMatching(
        request, [&](const Record &record) { return (!m_filter || m_filter(record)) && match(record); });
    if (found.isEmpty())
        return false;
    positionOn(found.front(), m_current);
    return true;
}

void BrowsePager::setPageSize(int rows)
{
    rows = qMax(rows, 1);
    if (rows == m_pageSize)
        return;
    m_pageSize = rows;
    if (!m_loaded)
        return;
    // The row is pulled onto a smaller page: row 8 with 5 rows becomes row 4.
    if (const Record *record = currentRecord())
        positionOn(Record(*record), std::min(m_current, rows - 1));
    else
        first();
}

} // namespace t4e
