/*
 * Keeps a payer's two counters in step with its slips, in two ways. While a slip form is saved,
 * the companion compares the print flag before and after and adds the difference to the payer. For
 * a recount, countSlips runs addSlip over the payer's recipients and storeCounters then replaces
 * both counters with the totals. The first adds to what is stored, the second overwrites it.
 */
#include "core/records/payercounters.h"

#include "core/base/jobprogress.h"
#include "core/store/recordfile.h"
#include "core/store/recordpass.h"

using namespace Qt::StringLiterals;

namespace t4e {

// Anything that is neither an insert nor a delete counts as a change, which leaves the on-file
// count alone.
SlipEdit slipEditOf(FormRequest request)
{
    switch (request) {
    case FormRequest::Insert:
        return SlipEdit::Insert;
    case FormRequest::Delete:
        return SlipEdit::Delete;
    default:
        return SlipEdit::Change;
    }
}

CounterChange counterChange(SlipEdit edit, bool printedBefore, bool printedAfter)
{
    switch (edit) {
    case SlipEdit::Insert:
        return {1, printedAfter ? 1 : 0};
    case SlipEdit::Change:
        // A flag going from off to on gives 1 - 0 = 1, from on to off -1, and an unchanged flag 0,
        // which applyCounterChange then skips.
        return {0, int(printedAfter) - int(printedBefore)};
    case SlipEdit::Delete:
        return {-1, printedBefore ? -1 : 0};
    }
    return {};
}

bool applyCounterChange(RecordFile &payers, qint64 payerId, CounterChange change)
{
    if (change.onFile == 0 && change.slips == 0)
        return true;
    return payers.addToNumbers(payerId,
                               {{pyr::NUMBERONFILE, change.onFile}, {pyr::NUMBERSLIPST4E, change.slips}});
}

FormSession::Companion payerCountersCompanion()
{
    return {FileLabel::Payer,
            [](RecordFile &payers, FormRequest request, const Record &before, const Record &after) {
                // An insert has no earlier slip and a delete leaves none, so the flag on that side
                // is taken as off whatever the record holds.
                const bool printedBefore =
                    request != FormRequest::Insert && before.number(emp::PRINT_T4E) != 0;
                const bool printedAfter = request != FormRequest::Delete && after.number(emp::PRINT_T4E) != 0;
                // The payer is read from `after` for deletes too, so the caller must fill that
                // record in all cases.
                return applyCounterChange(payers, after.number(emp::PAYERAUTOINC),
                                          counterChange(slipEditOf(request), printedBefore, printedAfter));
            }};
}

const std::array<int, 14> &totalledBoxes()
{
    // Position i here is position i of SlipTotals::boxes, so the two arrays must keep the same
    // order and length.
    static const std::array<int, 14> boxes = {
        emp::T4E_14_TOTALBENEFITSPAID,   emp::T4E_15_REGULARBENEFITS,    emp::T4E_17_EMPLOYMENTBENEFITS,
        emp::T4E_18_TAXEXEMPTBENEFITS,   emp::T4E_20_TUITIONTAXABLE,     emp::T4E_21_TUITIONNONTAXABLE,
        emp::T4E_22_INCOMETAX,           emp::T4E_23_INCOMETAXQUE,       emp::T4E_24_NONRESIDENTTAX,
        emp::T4E_26_OVERPAYMENTREPAID,   emp::T4E_27_REVERSAL_INCOMETAX, emp::T4E_30_TOTALREPAYMENT,
        emp::T4E_33_CONSOLIDATEDREVENUE, emp::T4E_36_QUEPARENTAL,
    };
    return boxes;
}

void addSlip(SlipTotals &totals, const Record &slip)
{
    // Counted before the print test: three recipients with one printed give onFile 3 and slipCount
    // 1, and only that slip's boxes are summed.
    ++totals.onFile;
    if (slip.number(emp::PRINT_T4E) == 0)
        return;
    ++totals.slipCount;
    for (std::size_t i = 0; i < totalledBoxes().size(); ++i)
        totals.boxes[i] += slip.amount(totalledBoxes()[i]);
}

JobEnd countSlips(RecordFile &recipients, RecordFile &payers, qint64 payerId, JobProgress &progress,
                  SlipTotals &totals)
{
    // Cleared first, so a repeated count does not add to the previous one.
    totals = {};
    const std::optional<Record> payer = payers.fetchNumber(payerId);
    const qint64 stored = payer ? payer->number(pyr::NUMBERONFILE) : 0;
    RecordPass pass;
    pass.key = recipients.layout().key(u"KeyPayer");
    pass.range = {payerId};
    pass.total = stored; // 0: the pass measures against the file's count
    return runRecordPass(recipients, pass, progress, [&totals](const Record &slip) {
        addSlip(totals, slip);
        return true;
    });
}

bool storeCounters(RecordFile &payers, qint64 payerId, const SlipTotals &totals)
{
    const std::optional<Record> stored = payers.fetchNumber(payerId);
    if (!stored)
        return true; // no payer to count for
    Record counted = *stored;
    counted.setNumber(pyr::NUMBERONFILE, totals.onFile);
    counted.setNumber(pyr::NUMBERSLIPST4E, totals.slipCount);
    // The row as it was read is passed along with the new one, and any outcome but Written is
    // reported as failure.
    return payers.update(*stored, counted, ConflictReport::Plain).outcome == UpdateOutcome::Written;
}

} // namespace t4e
