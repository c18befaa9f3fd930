#pragma once

#include <QSet>
#include <QString>
#include <QStringView>
#include <functional>

namespace t4e {

class RecordFile;
class RecordStore;

// The operator whose tag rows the operations touch: one value for the
// whole program, set by each selection window when it opens.
void setTagUser(qint32 user);
qint32 tagUser();

// A value as a tag row keeps it: a number right-aligned in 10 characters
// (payer 7 is nine blanks and "7"), anything else cut to 10.
QString normalizedTagValue(QStringView value);

// The picks of a selection: one row per record, per operator (the current
// tag user) and per job. Rows of other operators are never read, written
// or removed. Operations with job or record 0 do nothing.
class TagStore
{
public:
    explicit TagStore(RecordStore &store);
    ~TagStore();
    TagStore(const TagStore &) = delete;
    TagStore &operator=(const TagStore &) = delete;

    bool isOpen() const { return m_tags != nullptr; }

    // Adds the row; true when it was new (an existing row only takes the value).
    bool tagRecord(qint16 job, qint32 record, QStringView value);
    void untagRecord(qint16 job, qint32 record);
    void flipTag(qint16 job, qint32 record, QStringView value);
    bool isTagged(qint16 job, qint32 record);
    // The records of the operator's job that are tagged, read in one pass.
    QSet<qint32> taggedRecords(qint16 job);

    // Tag All and Flip All: the same for many records, in one batch (the
    // file's lock is held until all are done), calling `yield` after every
    // 10 records. Returns the number of rows added.
    struct Pick
    {
        qint32 record;
        QString value;
    };
    int tagRecords(qint16 job, const QList<Pick> &picks, const std::function<void()> &yield = {});
    void flipTags(qint16 job, const QList<Pick> &picks, const std::function<void()> &yield = {});

    // Removes every row of the operator's job: the whole file at once when
    // it holds nothing else and its lock comes within a second, else row by
    // row, calling `yield` after every 10 rows so that a window stays
    // responsive.
    void clearTags(qint16 job, const std::function<void()> &yield = {});

    // Rows read, for tests of the fast path.
    RecordFile *file() const { return m_tags; }

private:
    RecordStore &m_store;
    RecordFile *m_tags = nullptr;
};

} // namespace t4e
