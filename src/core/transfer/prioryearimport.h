#pragma once

#include "core/transfer/payerwriter.h"

#include <QString>

namespace t4e {

class RecordStore;

// The three choices of last year's import, all on unless the user turns
// them off.
struct PriorYearOptions
{
    bool yearToCurrent = true;  // payers of last year and before become this year's
    bool moneyToZero = true;    // last year's amounts and remittances become 0
    bool dropEmptySlips = true; // recipients whose slip was not printed last year are left out

    friend bool operator==(const PriorYearOptions &, const PriorYearOptions &) = default;
};

// The options as one byte (year 1, money 2, empty slips 4), the way the
// options window hands them to the copy.
quint8 packPriorYearOptions(const PriorYearOptions &options);
PriorYearOptions unpackPriorYearOptions(quint8 packed);

// One of last year's payers as this year's, already copied field by field:
// counters to 0, the year, filing method and summary type moved forward
// when that option is on (a payer already of `taxYear` or later keeps
// them), any earlier year made last year's when it is off, the remittances
// cleared with the money option.
void carryPayerForward(Record &payer, const PriorYearOptions &options, const QString &taxYear);

// One of last year's recipients, already copied: its amounts cleared when
// its payer's year (`sourcePayerYear`, before the payer was carried
// forward) is before `taxYear` and the money option is on. False when the
// recipient is left out: its slip was not to be printed last year and the
// option to leave such recipients out is on.
bool carrySlipForward(Record &slip, const QString &sourcePayerYear, const PriorYearOptions &options,
                      const QString &taxYear);

// Copies every payer of last year's files of `source` (its session names
// the folder) with its recipients into the payer and recipient files of
// `destination`, in order of last year's payer numbers, each payer under a
// new number. A cancel stops after the current payer; payers already
// written stay. A store failure ends it (the message shown); the payers
// written before stay, whole.
TransferResult importPriorYear(RecordStore &source, RecordStore &destination, const PriorYearOptions &options,
                               const QString &taxYear, JobProgress &progress);

} // namespace t4e
