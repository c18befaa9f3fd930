/*
 * Keeps an operator's tagged records per job as rows of the tag file. A program-wide tag user,
 * guarded by a mutex, supplies the operator part of the key, so setTagUser must run before a
 * TagStore works for that operator. Single-record operations look the row up through findTag and
 * then insert, update or remove it; the bulk ones work in a batch and yield at intervals. When the
 * file did not open, the operations return early.
 */
#include "core/selection/tagstore.h"

#include "core/store/recordstore.h"

#include <QMutex>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

QMutex g_tagUserMutex;
qint32 g_tagUser = 0;

constexpr int kValueWidth = 10;
constexpr int kFastPathLockMs = 1000;
constexpr int kYieldEvery = 10;
// Tag rows are named by their file label in the messages, as the user
// knows the file.
const QString kTagFileName = u"TagFile_"_s;

} // namespace

void setTagUser(qint32 user)
{
    QMutexLocker lock(&g_tagUserMutex);
    g_tagUser = user;
}

qint32 tagUser()
{
    QMutexLocker lock(&g_tagUserMutex);
    return g_tagUser;
}

// Right alignment makes numbers compare as text in numeric order, so a padded "9" sorts before a
// padded "10". Only the digits 0 to 9 count: "-5" stays as it is. A 12-digit number is too wide to
// pad and keeps its first ten characters.
QString normalizedTagValue(QStringView value)
{
    const QStringView trimmed = value.trimmed();
    bool numeric = !trimmed.isEmpty();
    for (QChar ch : trimmed)
        numeric = numeric && ch >= u'0' && ch <= u'9';
    if (numeric && trimmed.size() <= kValueWidth)
        return trimmed.toString().rightJustified(kValueWidth, u' ');
    return value.left(kValueWidth).toString();
}

TagStore::TagStore(RecordStore &store) : m_store(store), m_tags(store.open(FileLabel::TagFile)) {}

// Closes only what the constructor managed to open; the store is held by reference and must
// outlive this object.
TagStore::~TagStore()
{
    if (m_tags)
        m_store.close(FileLabel::TagFile);
}

namespace {

std::optional<Record> findTag(RecordFile &tags, qint16 job, qint32 record)
{
    return tags.fetch(*tags.layout().key(u"PtrKey"), {qint64(tagUser()), qint64(job), qint64(record)});
}

} // namespace

bool TagStore::tagRecord(qint16 job, qint32 record, QStringView value)
{
    if (!m_tags || job == 0 || record == 0)
        return false;
    // A second tag of the same record only refreshes the value and returns false, so tagRecords
    // does not count it.
    if (const std::optional<Record> row = findTag(*m_tags, job, record)) {
        Record changed = *row;
        changed.setText(tf::VAL, normalizedTagValue(value));
        m_tags->update(*row, changed, ConflictReport::Plain);
        return false;
    }
    Record row(m_tags->layout());
    applyStartingValues(row, {});
    row.setNumber(tf::USR, tagUser());
    row.setNumber(tf::TBL, job);
    row.setNumber(tf::PTR, record);
    row.setText(tf::VAL, normalizedTagValue(value));
    return m_tags->insert(row);
}

void TagStore::untagRecord(qint16 job, qint32 record)
{
    if (!m_tags || job == 0 || record == 0)
        return;
    if (const std::optional<Record> row = findTag(*m_tags, job, record))
        m_tags->remove(*row, kTagFileName);
}

void TagStore::flipTag(qint16 job, qint32 record, QStringView value)
{
    if (!m_tags || job == 0 || record == 0)
        return;
    if (const std::optional<Record> row = findTag(*m_tags, job, record))
        m_tags->remove(*row, kTagFileName);
    else
        tagRecord(job, record, value);
}

bool TagStore::isTagged(qint16 job, qint32 record)
{
    if (!m_tags || job == 0 || record == 0)
        return false;
    return findTag(*m_tags, job, record).has_value();
}

QSet<qint32> TagStore::taggedRecords(qint16 job)
{
    QSet<qint32> records;
    if (!m_tags)
        return records;
    // Giving only the first two parts of the key limits the walk to the operator's rows of this
    // job.
    m_tags->walk(*m_tags->layout().key(u"PtrKey"), {qint64(tagUser()), qint64(job)}, [&](const Record &row) {
        records.insert(qint32(row.number(tf::PTR)));
        return true;
    });
    return records;
}

int TagStore::tagRecords(qint16 job, const QList<Pick> &picks, const std::function<void()> &yield)
{
    if (!m_tags)
        return 0;
    auto batch = m_tags->beginBatch();
    int added = 0;
    int done = 0;
    // With 25 picks yield runs twice, after the 10th and the 20th; the work goes on even when no
    // batch was obtained.
    for (const Pick &pick : picks) {
        added += tagRecord(job, pick.record, pick.value) ? 1 : 0;
        if (++done % kYieldEvery == 0 && yield)
            yield();
    }
    if (batch)
        batch->finish();
    return added;
}

void TagStore::flipTags(qint16 job, const QList<Pick> &picks, const std::function<void()> &yield)
{
    if (!m_tags)
        return;
    auto batch = m_tags->beginBatch();
    int done = 0;
    for (const Pick &pick : picks) {
        flipTag(job, pick.record, pick.value);
        if (++done % kYieldEvery == 0 && yield)
            yield();
    }
    if (batch)
        batch->finish();
}

void TagStore::clearTags(qint16 job, const std::function<void()> &yield)
{
    if (!m_tags)
        return;
    const KeyDef *byPointer = m_tags->layout().key(u"PtrKey");
    // Read once, so that the checks and the walk concern the same operator even if the tag user
    // changes during a yield.
    const qint64 user = tagUser();
    const auto ours = [&](const Record &row) {
        return row.number(tf::USR) == user && row.number(tf::TBL) == job;
    };

    // Fast path: when the first and the last row of the whole file are the
    // operator's rows of this job, every row is (the key keeps them together).
    std::unique_ptr<RecordFile::Batch> lock = m_tags->tryBatch(kFastPathLockMs);
    if (lock) {
        const QList<Record> first = m_tags->page({.key = byPointer, .limit = 1});
        if (first.isEmpty())
            return;
        const QList<Record> last = m_tags->page({.key = byPointer, .backward = true, .limit = 1});
        // With (3, 2, 5) first and (3, 2, 90) last, no other operator or job can sort between
        // them. Both tests must come before empty(), which spares no one's rows. If empty() or
        // finish() fails, the loop below takes over.
        if (ours(first.front()) && !last.isEmpty() && ours(last.front()) && m_tags->empty() && lock->finish())
            return;
    }

    // Row by row, within the operator's job only.
    int removed = 0;
    m_tags->walk(*byPointer, {user, qint64(job)}, [&](const Record &row) {
        m_tags->remove(row, kTagFileName); // a failure is reported; the loop goes on
        if (++removed % kYieldEvery == 0 && yield)
            yield();
        return true;
    });
    if (lock)
        lock->finish();
}

} // namespace t4e
