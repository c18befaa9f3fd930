#pragma once

#include "core/base/jobprogress.h"
#include "core/base/money.h"
#include "core/forms/formrequest.h"
#include "core/forms/formsession.h"

#include <array>

namespace t4e {

class Record;
class RecordFile;

// How one slip form changes its payer's two counters: recipients on file
// and slips to print. Only a completed form changes them.
struct CounterChange
{
    int onFile = 0;
    int slips = 0;
};
enum class SlipEdit { Insert, Change, Delete };
SlipEdit slipEditOf(FormRequest request);
CounterChange counterChange(SlipEdit edit, bool printedBefore, bool printedAfter);

// Adds the change to the payer's counters, in one statement over what they
// hold at that moment, so that two stations' slips both count. A payer that
// is gone is skipped without a word, as the slip form does.
bool applyCounterChange(RecordFile &payers, qint64 payerId, CounterChange change);

// The slip form's counters, written with the slip in its transaction: the
// difference the completed form made (a new slip, a slip whose print flag
// changed, a deleted slip). The command line's slip commands use it too.
FormSession::Companion payerCountersCompanion();

// The totals of a payer's slips: recipients read, printed slips, and the
// fourteen boxes summed over the printed slips (box 7 is a rate, never
// summed).
struct SlipTotals
{
    qint64 onFile = 0;
    qint64 slipCount = 0;
    std::array<Money, 14> boxes{}; // in the order of totalledBoxes()
};
const std::array<int, 14> &totalledBoxes();
void addSlip(SlipTotals &totals, const Record &slip);

// Reads the payer's recipients in order of entry and sums them, reporting
// progress against the payer's stored count (the file's count when that is
// 0). Nothing is written.
JobEnd countSlips(RecordFile &recipients, RecordFile &payers, qint64 payerId, JobProgress &progress,
                  SlipTotals &totals);
// The recounted counters written into the payer.
bool storeCounters(RecordFile &payers, qint64 payerId, const SlipTotals &totals);

} // namespace t4e
