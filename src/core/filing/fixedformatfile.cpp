/*
 * Makes the fixed-format filing in one pass over the operator's selected payers. Two QSaveFile
 * objects collect the output aside: the filing gets the transmitter record, then each payer's
 * slips followed by their summary, and the work file gets the summaries in their longer form. A
 * refusal or a cancel inside the nested walks stops them by returning false and is sorted out
 * after the read has ended. The summary count is then patched into the transmitter record, the
 * files are committed, and the earlier filing's leftovers are removed last.
 */
#include "core/filing/fixedformatfile.h"

#include "core/base/jobprogress.h"
#include "core/filing/filingfiles.h"
#include "core/filing/filingmessages.h"
#include "core/filing/filingrecords.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/store/recordstore.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The earlier filing's other files go when the new ones take their place;
// "TERCTTAX.001" and "RCSumsT4E" are replaced in one step each.
void removeEarlierFiles(const QString &folder)
{
    // The names run from "TERCTTAX.010" down to "TERCTTAX.002", the number padded to three digits.
    // The loop stops at 2 because "TERCTTAX.001" has just been committed.
    for (int number = 10; number >= 2; --number)
        QFile::remove(folder + u"TERCTTAX.%1"_s.arg(number, 3, 10, QChar(u'0')));
    QFile::remove(folder + kSlipWorkFileName);
}

} // namespace

QString lookupAbbreviation(RecordFile &lookup, qint64 id)
{
    // An id of 0 or less is taken as no reference and is not looked up.
    const std::optional<Record> row = id > 0 ? lookup.fetchNumber(id) : std::nullopt;
    return row ? row->clippedText(loo::ABBREVIATION) : QString();
}

MakeFileResult makeFilingFile(RecordStore &store, const MakeFileRequest &request, JobProgress &progress)
{
    // The result starts as NotMade and changes only at the very end, so an early return reports a
    // filing not made; storeError tells a file failure from a refusal.
    MakeFileResult outcome;
    const Language language = request.language;
    const FilingFiles files(store);
    if (!files.opened()) {
        outcome.storeError = true;
        return outcome;
    }
    RecordFile *recipients = &files.recipients();
    RecordFile *lookup = &files.lookup();
    RecordFile *users = &files.users();

    const std::optional<Record> transmitter = files.transmitters().fetchNumber(1);
    if (!transmitter) {
        showFilingMessage(noTransmitterMessage(), language);
        return outcome;
    }

    // Nothing appears under the final names until commit(). Returning earlier destroys these
    // objects, which discards what they hold.
    QSaveFile filing(request.folder + kFilingFileName);
    QSaveFile summaries(request.folder + kSummaryWorkFileName);
    if (!filing.open(QIODevice::WriteOnly)) {
        outcome.storeError = true;
        showFileError(filing.fileName(), filing.errorString(), language);
        return outcome;
    }
    if (!summaries.open(QIODevice::WriteOnly)) {
        outcome.storeError = true;
        showFileError(summaries.fileName(), summaries.errorString(), language);
        return outcome;
    }
    // A value that cannot be written stops everything: the files built so
    // far are dropped and the earlier filing stays as it was.
    const auto refuse = [&](const RejectedValue &rejected, const QString &where) {
        filing.cancelWriting();
        summaries.cancelWriting();
        showRejectedValue(rejected, where, language);
        return outcome;
    };

    const FixedRecord header =
        transmitterRecord(*transmitter, lookupAbbreviation(*lookup, transmitter->number(tra::PDL_PROV)),
                          lookupAbbreviation(*lookup, transmitter->number(tra::PDL_COUNTRY)), language);
    if (header.rejected())
        return refuse(*header.rejected(), transmitterPlace(language));
    filing.write(header.bytes());

    const OperatorContact contact = operatorContact(users->fetchNumber(request.user));

    // The selection and its slips are read as of one moment, in one read of
    // the files; it ends before any message is shown.
    std::optional<std::pair<RejectedValue, QString>> rejected;
    bool walked = false;
    {
        const std::unique_ptr<RecordStore::Read> read =
            store.beginRead({FileLabel::Payer, FileLabel::TagFile, FileLabel::Employee});
        // A read that did not begin skips the count and yields -1, so both failures take the same
        // way out. Zero payers is not a failure.
        const qint64 payerCount = read ? countSelectedPayers(store, request.user, job::Filing) : -1;
        if (payerCount < 0) {
            outcome.storeError = true;
            return outcome;
        }
        progress.setTotal(payerCount);

        const KeyDef &byPayer = *recipients->layout().key(u"KeyPayer");
        qint64 payersDone = 0;
        walked = forEachSelectedPayerRow(store, request.user, job::Filing, [&](const RecordRow &payer) {
            // Asked only before a payer begins, so a cancel does not part a payer's slips from
            // their summary. The pass then goes on to the commit below with the payers done.
            if (progress.cancelled()) {
                outcome.cancelled = true;
                return false;
            }
            progress.advance(payersDone, payer.clippedText(pyr::SLIPNAME_01));
            SummaryTotals totals;
            const qint64 businessNumber = payer.number(pyr::BUSNUMPD7A);
            const bool ok =
                recipients->walkRows(byPayer, {payer.number(pyr::AUTOINC)}, [&](const RecordRow &recipient) {
                    // Returning true moves on to the next recipient; this one enters neither the
                    // file nor the totals.
                    if (recipient.number(emp::PRINT_T4E) == 0)
                        return true;
                    const FixedRecord record = slipRecord(recipient, businessNumber, language);
                    if (record.rejected()) {
                        // Kept for later, since the message has to wait until the read is over.
                        rejected = {*record.rejected(),
                                    recipientPlace(recipient.record(), payer.record(), language)};
                        return false;
                    }
                    totals.add(recipient);
                    // The result is not looked at here: QSaveFile remembers a failed write, and
                    // commit() then returns false.
                    filing.write(record.bytes());
                    return true;
                });
            if (!ok)
                return false;
            // A payer without a slip gets no summary and is not counted. One with three slips adds
            // three slip records and a summary, 4 x 432 = 1728 bytes, to the filing and 532 bytes
            // to the work file.
            if (totals.slips > 0) {
                const FixedRecord summary = summaryRecord(payer, contact, totals, language);
                if (summary.rejected()) {
                    rejected = {*summary.rejected(), payerPlace(payer.record(), language)};
                    return false;
                }
                summaries.write(summary.bytes());
                filing.write(summary.bytes().first(kFilingRecordSize));
                ++outcome.summaries;
                outcome.slips += totals.slips;
            }
            progress.advance(++payersDone, payer.clippedText(pyr::SLIPNAME_01));
            return true;
        });
    }
    // Tested first, because a refusal also ends the walk early and would pass for a read failure
    // in the next test.
    if (rejected)
        return refuse(rejected->first, rejected->second);
    if (!walked && !outcome.cancelled) {
        filing.cancelWriting();
        summaries.cancelWriting();
        outcome.storeError = true;
        return outcome; // the store has told the user
    }

    // The summary count goes into the transmitter record, written first.
    const FixedRecord count = summaryCountField(outcome.summaries, language);
    if (count.rejected())
        return refuse(*count.rejected(), transmitterPlace(language));
    // Positions count from 1 and file offsets from 0: position 14 is offset 13, and the six bytes
    // end at offset 18, just before NAME01.
    if (!filing.seek(rct::SUMMARYCOUNT.pos - 1) || filing.write(count.bytes()) < 0) {
        outcome.storeError = true;
        // Shown before cancelWriting(), which replaces the error text with its own.
        showFileError(filing.fileName(), filing.errorString(), language);
        filing.cancelWriting();
        summaries.cancelWriting();
        return outcome;
    }
    for (QSaveFile *file : {&filing, &summaries}) {
        if (!file->commit()) {
            outcome.storeError = true;
            showFileError(file->fileName(), file->errorString(), language);
            return outcome;
        }
    }
    // Only once the new files are in place: a failed replacement keeps them.
    removeEarlierFiles(request.folder);
    QFile slipWork(request.folder + kSlipWorkFileName);
    if (!slipWork.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        outcome.storeError = true;
        showFileError(slipWork.fileName(), slipWork.errorString(), language);
        return outcome;
    }
    outcome.result = MakeFileOutcome::Made;
    return outcome;
}

} // namespace t4e
