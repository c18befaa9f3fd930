/*
 * Gathers payers with their recipients in batches on two destination files and commits them in
 * groups. After a successful open(), add() starts the batches when none are running, stores the
 * payer under a new number and links its recipients to that number. The pending counts tell add()
 * when to call flush(), which adds them to the written totals once the commit has worked. A failed
 * write goes through drop(), which discards everything pending; finish() flushes the rest and
 * settles the outcome.
 */
#include "core/transfer/payerwriter.h"

#include "core/base/messageservice.h"
#include "core/records/payercounters.h"
#include "core/session/globals.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "core/transfer/transfermessages.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

MessageRequest tooManyRecipientsMessage(const QString &payer, qint64 recipients)
{
    const BilingualText text{
        u"The payer %1 has %2 recipients, more than its counters can hold (32,767): it was not copied, and "
        u"the transfer stopped."_s.arg(payer)
            .arg(recipients),
        u"Le payeur %1 a %2 bénéficiaires, plus que ses compteurs ne peuvent en tenir (32 767) : il n'a pas "
        u"été copié, et le transfert s'est arrêté."_s.arg(payer)
            .arg(recipients)};
    const Language language = globals().language();
    return {.title = transferProgressTitle().in(language),
            .text = text.in(language),
            .icon = MessageIcon::Warning};
}

} // namespace

// Fields are matched by position, so both layouts must list the same fields in the same order. The
// shortcut asks whether both share one field list in memory, not whether two lists are equal.
Record copiedInto(const Record &source, const FileLayout &layout)
{
    // Files of the very same fields take the values as they are, without
    // fitting each text to its width again.
    if (&source.layout().fields == &layout.fields)
        return Record(layout, source);
    Record copy(layout);
    for (int field = 0; field < int(layout.fields.size()); ++field) {
        const FieldDef &def = layout.fields[std::size_t(field)];
        if (def.isText())
            copy.setText(field, source.text(field));
        else if (def.isAmount())
            copy.setAmount(field, source.amount(field));
        else
            copy.setNumber(field, source.number(field));
    }
    return copy;
}

// The payer file's batch, and the recipient file's, which joins it on the
// connection the two files share: the payer batch's end writes both.
struct PayerWriter::Batches
{
    std::unique_ptr<RecordFile::Batch> payers;
    std::unique_ptr<RecordFile::Batch> recipients;
};

// A flush size of zero or less becomes 1, which commits after each payer.
PayerWriter::PayerWriter(RecordStore &destination, Counters counters, int recordsPerFlush)
    : m_destination(destination), m_counters(counters), m_recordsPerFlush(std::max(recordsPerFlush, 1))
{
}

PayerWriter::~PayerWriter()
{
    // The batches work on the two files, so they go before the files are closed.
    drop();
    if (m_recipients)
        m_destination.close(FileLabel::Employee);
    if (m_payers)
        m_destination.close(FileLabel::Payer);
}

bool PayerWriter::open()
{
    // When only the second file fails to open, m_payers stays set so that the destructor still
    // closes the first; add() then refuses because m_recipients is null.
    m_payers = m_destination.open(FileLabel::Payer);
    m_recipients = m_payers ? m_destination.open(FileLabel::Employee) : nullptr;
    return m_recipients != nullptr;
}

bool PayerWriter::begin()
{
    if (m_batches)
        return true;
    // The pair is built in a local and stored only when both batches have started, so a set
    // m_batches means both exist.
    auto batches = std::make_unique<Batches>();
    batches->payers = m_payers->beginBatch();
    batches->recipients = batches->payers ? m_recipients->beginBatch() : nullptr;
    if (!batches->recipients)
        return false;
    m_batches = std::move(batches);
    return true;
}

void PayerWriter::drop()
{
    if (m_batches) {
        // The recipient batch first: it joined the payer batch's transaction.
        m_batches->recipients.reset();
        m_batches->payers.reset();
        m_batches.reset();
    }
    m_pendingRecords = m_pendingPayers = m_pendingRecipients = 0;
}

// A payer goes in before its recipients because they need its number. Each failure drops the whole
// pending group, so payers added earlier but not yet flushed are lost too.
std::optional<qint64> PayerWriter::add(const Record &payer, const QList<Record> &recipients)
{
    if (!m_recipients || !begin()) {
        drop();
        return std::nullopt;
    }
    Record stored = copiedInto(payer, m_payers->layout());
    // Number 0 asks the store for a new one, which is read back from the record after the insert.
    stored.setNumber(pyr::AUTOINC, 0);
    if (m_counters == Counters::Recount) {
        SlipTotals totals;
        for (const Record &recipient : recipients)
            addSlip(totals, recipient);
        // A payer with more recipients than its 16-bit counters hold is not
        // copied rather than copied with counters that are wrong.
        if (!stored.setNumber(pyr::NUMBERONFILE, totals.onFile) ||
            !stored.setNumber(pyr::NUMBERSLIPST4E, totals.slipCount)) {
            MessageService::instance().show(
                tooManyRecipientsMessage(payer.clippedText(pyr::SLIPNAME_01), totals.onFile));
            drop();
            return std::nullopt;
        }
    }
    if (!m_payers->insert(stored)) {
        drop();
        return std::nullopt;
    }
    const qint64 payerId = stored.number(pyr::AUTOINC);
    std::vector<Record> slips;
    slips.reserve(std::size_t(recipients.size()));
    for (const Record &recipient : recipients) {
        // Records of the destination's layout already are taken as they are.
        slips.push_back(&recipient.layout() == &m_recipients->layout()
                            ? recipient
                            : copiedInto(recipient, m_recipients->layout()));
        slips.back().setNumber(emp::AUTOINC, 0);
        slips.back().setNumber(emp::PAYERAUTOINC, payerId);
    }
    // A count short of the full list is a failure: a payer must not be kept with some of its
    // recipients missing.
    if (m_recipients->insertAll(slips) != qsizetype(slips.size())) {
        drop();
        return std::nullopt;
    }
    ++m_pendingPayers;
    m_pendingRecipients += recipients.size();
    // The payer counts as a record too: one with 3 recipients adds 4. The limit is tested only
    // after a whole payer, so a group may exceed it but does not split a payer.
    m_pendingRecords += 1 + recipients.size();
    if (m_pendingRecords >= m_recordsPerFlush && !flush())
        return std::nullopt;
    return payerId;
}

TransferResult PayerWriter::finish(bool readFailed, bool cancelled)
{
    // flush() stands first so that it runs even after a read failure; whole payers gathered before
    // it are still committed. A failure outranks a cancel.
    const bool failed = !flush() || readFailed;
    return {failed      ? JobEnd::Failed
            : cancelled ? JobEnd::Cancelled
                        : JobEnd::Finished,
            m_payersWritten, m_recipientsWritten};
}

bool PayerWriter::flush()
{
    if (!m_batches)
        return true;
    // The recipient batch finishes first because it joined the payer batch's transaction, whose
    // end commits both.
    const bool written = m_batches->recipients->finish() && m_batches->payers->finish();
    if (written) {
        m_payersWritten += m_pendingPayers;
        m_recipientsWritten += m_pendingRecipients;
    }
    // Success needs this as well: it clears the finished batches so the next add() starts new
    // ones. It also zeroes the pending counts, so the totals must be raised before it.
    drop();
    return written;
}

} // namespace t4e
