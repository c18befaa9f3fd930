#pragma once

#include "core/base/jobprogress.h"
#include "core/store/record.h"

#include <QList>
#include <memory>
#include <optional>

namespace t4e {

class RecordFile;
class RecordStore;

// How a transfer of payers ended, and what it wrote.
struct TransferResult
{
    JobEnd end = JobEnd::Failed;
    qint64 payers = 0;     // payers written
    qint64 recipients = 0; // recipients written
};

// A record of one file copied field by field into a record of another file
// of the same layout (last year's payer into this year's, a payer of one
// data directory into another's).
Record copiedInto(const Record &source, const FileLayout &layout);

// Writes whole payers, each with its recipients, into the payer and
// recipient files of a session. Payers gather in one transaction over both
// files until `recordsPerFlush` records are waiting, then flush() commits
// them: a kill or a failed write leaves each payer either on file with all
// its recipients or absent, never half copied.
class PayerWriter
{
public:
    enum class Counters {
        Recount, // the payer's counters set from the recipients written
        AsGiven, // the payer's counters kept as they are
    };
    PayerWriter(RecordStore &destination, Counters counters, int recordsPerFlush);
    ~PayerWriter(); // what has not been flushed is dropped
    PayerWriter(const PayerWriter &) = delete;
    PayerWriter &operator=(const PayerWriter &) = delete;

    // False when the files cannot be opened (the store's message shown).
    bool open();

    // Stores `payer` as a new record of the destination (the store numbers
    // it) and each recipient as a new record of that payer. The new payer's
    // number, or nothing when a write failed: the payers since the last
    // flush are then dropped with it.
    std::optional<qint64> add(const Record &payer, const QList<Record> &recipients);
    // Commits what add() gathered; false when the commit failed (nothing of
    // it is kept).
    bool flush();
    // The last flush, and how the pass over the source ended: `readFailed`
    // when it stopped on a store failure, `cancelled` when the user stopped it.
    TransferResult finish(bool readFailed, bool cancelled);

    // Payers and recipients committed so far.
    qint64 payersWritten() const { return m_payersWritten; }
    qint64 recipientsWritten() const { return m_recipientsWritten; }

private:
    struct Batches;
    bool begin();
    void drop();

    RecordStore &m_destination;
    Counters m_counters;
    int m_recordsPerFlush;
    RecordFile *m_payers = nullptr;
    RecordFile *m_recipients = nullptr;
    std::unique_ptr<Batches> m_batches;
    qint64 m_pendingRecords = 0;
    qint64 m_pendingPayers = 0;
    qint64 m_pendingRecipients = 0;
    qint64 m_payersWritten = 0;
    qint64 m_recipientsWritten = 0;
};

} // namespace t4e
