/*
 * Turns an operator's tags into the list a job works through, and walks that list for the job.
 * Confirming comes first: it writes the payer's name and number into the tags, or refills the
 * print sequence for jobs that print per recipient. The walks then depend on those stored values,
 * going from tag to payer, or from sequence row to slip to payer. Each function opens the files it
 * needs through Files, whose destructor closes them again on every return path.
 */
#include "core/selection/selection.h"

#include "core/selection/jobnumbers.h"
#include "core/selection/tagstore.h"
#include "core/store/linkedwalk.h"
#include "core/store/printsequencefill.h"
#include "core/store/recordstore.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The slip job lists, and prints, only the slips whose print flag is set.
bool onlyPrintedListed(qint16 job)
{
    return job == job::Slips;
}

// Opens the files a confirmation needs and closes them again.
class Files
{
public:
    // Stops at the first file that will not open. The ones opened before it are already noted in
    // m_open, so the destructor still closes them.
    Files(RecordStore &store, std::initializer_list<FileLabel> labels) : m_store(store)
    {
        for (FileLabel label : labels) {
            RecordFile *file = store.open(label);
            if (!file) {
                m_ok = false;
                return;
            }
            m_open.push_back(label);
            m_files[label] = file;
        }
    }
    ~Files()
    {
        for (FileLabel label : m_open)
            m_store.close(label);
    }
    bool ok() const { return m_ok; }
    // Use it only after ok() has returned true and with a label given to the constructor; at()
    // throws for any other.
    RecordFile &operator[](FileLabel label) { return *m_files.at(label); }

private:
    RecordStore &m_store;
    std::vector<FileLabel> m_open;
    std::map<FileLabel, RecordFile *> m_files;
    bool m_ok = true;
};

} // namespace

// Jobs differ in what makes a payer worth listing: the audit needs at least one slip, jobs 7, 14,
// 15 and 16 need the tax year to match as text, and the rest take any payer.
bool payerListedForJob(const Record &payer, qint16 job, const QString &taxYear)
{
    switch (job) {
    case job::AuditReport:
        return payer.number(pyr::NUMBERSLIPST4E) > 0;
    case job::Filing:
    case 14:
    case 15:
    case 16:
        return payer.clippedText(pyr::YEAR) == taxYear;
    default:
        return true;
    }
}

// A slip with a print flag of 0 is left out for job 501 but still listed for job 504, which does
// not look at the flag.
bool recipientListedForJob(const Record &slip, qint16 job)
{
    return !onlyPrintedListed(job) || slip.number(emp::PRINT_T4E) != 0;
}

// Returns -1 on failure. Otherwise the count is of tags filled for an ordinary job, and the result
// of the sequence refill for a print job.
qint64 confirmPayerSelection(RecordStore &store, qint16 job)
{
    // All four files are opened even when the job needs no sequence, so a file that cannot be
    // opened is found before any tag is changed.
    Files files(store, {FileLabel::TagFile, FileLabel::Payer, FileLabel::Employee, FileLabel::PrintOne45});
    if (!files.ok())
        return -1;
    RecordFile &tags = files[FileLabel::TagFile];
    RecordFile &payers = files[FileLabel::Payer];
    const qint32 user = tagUser();

    // The payer's name and number go into each tag, in one statement: the
    // jobs read the tags in that order.
    const qint64 named =
        copyLinkedFields(tags, *tags.layout().key(u"PtrKey"), {qint64(user), qint64(job)}, tf::PTR, payers,
                         {{tf::SUMNAME, pyr::SLIPNAME_01}, {tf::PAYERAUTOINC, pyr::AUTOINC}});
    if (named < 0)
        return -1;
    // With no tags filled there are no payers to expand, so a print job also ends here with 0.
    if (!isPrintJob(job) || named == 0)
        return named;

    // A print job prints per recipient: its sequence, by payer and name.
    return refillPrintSequence(files[FileLabel::PrintOne45], tags, files[FileLabel::Employee], user, job,
                               PrintSequenceSource::RecipientsOfTaggedPayers, onlyPrintedListed(job));
}

// The tags name recipients here, not payers, so no payer fields are copied into them and the
// sequence is filled from the tags directly.
qint64 confirmRecipientSelection(RecordStore &store, qint16 job)
{
    Files files(store, {FileLabel::TagFile, FileLabel::Employee, FileLabel::PrintOne45});
    if (!files.ok())
        return -1;
    return refillPrintSequence(files[FileLabel::PrintOne45], files[FileLabel::TagFile],
                               files[FileLabel::Employee], tagUser(), job,
                               PrintSequenceSource::TaggedRecipients, onlyPrintedListed(job));
}

// Depends on confirmPayerSelection having run for this user and job, since both the order and the
// link to the payer come from fields it fills in the tags. A false from `visit` ends the walk.
bool forEachSelectedPayer(RecordStore &store, qint32 user, qint16 job,
                          const std::function<bool(const Record &tag, const Record &payer)> &visit)
{
    Files files(store, {FileLabel::TagFile, FileLabel::Payer});
    if (!files.ok())
        return false;
    RecordFile &tags = files[FileLabel::TagFile];
    RecordFile &payers = files[FileLabel::Payer];
    return walkLinked(tags, *tags.layout().key(u"PayerKey"), {qint64(user), qint64(job)}, tf::PAYERAUTOINC,
                      payers, visit);
}

// Follows the same key and link as forEachSelectedPayer, so both give the payers in the same
// order; the tag's row is dropped before `visit` is called.
bool forEachSelectedPayerRow(RecordStore &store, qint32 user, qint16 job,
                             const std::function<bool(const RecordRow &payer)> &visit)
{
    Files files(store, {FileLabel::TagFile, FileLabel::Payer});
    if (!files.ok())
        return false;
    RecordFile &tags = files[FileLabel::TagFile];
    return walkLinkedRows(tags, *tags.layout().key(u"PayerKey"), {qint64(user), qint64(job)},
                          tf::PAYERAUTOINC, files[FileLabel::Payer],
                          [&](const RecordRow &, const RecordRow &payer) { return visit(payer); });
}

// Uses the same key and link as the walks. -1 means a file could not be opened, while 0 is an
// empty selection, so test for a negative result before using it as a total.
qint64 countSelectedPayers(RecordStore &store, qint32 user, qint16 job)
{
    Files files(store, {FileLabel::TagFile, FileLabel::Payer});
    if (!files.ok())
        return -1;
    RecordFile &tags = files[FileLabel::TagFile];
    return countLinked(tags, *tags.layout().key(u"PayerKey"), {qint64(user), qint64(job)}, tf::PAYERAUTOINC,
                       files[FileLabel::Payer]);
}

// The order is that of the stored sequence, so a confirmation must have filled it for this user
// and job beforehand.
bool forEachPrintRow(
    RecordStore &store, qint32 user, qint16 job,
    const std::function<bool(const Record &row, const Record &slip, const Record &payer)> &visit)
{
    Files files(store, {FileLabel::PrintOne45, FileLabel::Employee, FileLabel::Payer});
    if (!files.ok())
        return false;
    RecordFile &sequence = files[FileLabel::PrintOne45];
    RecordFile &recipients = files[FileLabel::Employee];
    RecordFile &payers = files[FileLabel::Payer];
    return sequence.walk(
        *sequence.layout().key(u"KeyPrintSeq"), {qint64(user), qint64(job)}, [&](const Record &row) {
            const std::optional<Record> slip = recipients.fetchNumber(row.number(one::RCPTAUTOINC));
            // The payer is reached through the slip's own payer number, so without a slip there is
            // no payer to look for either.
            const std::optional<Record> payer =
                slip ? payers.fetchNumber(slip->number(emp::PAYERAUTOINC)) : std::nullopt;
            // When the slip or its payer is not found, the row is passed over and the walk goes
            // on; `visit` is called only with both present.
            return !payer || visit(row, *slip, *payer);
        });
}

} // namespace t4e
