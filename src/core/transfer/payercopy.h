#pragma once

#include "core/transfer/payerwriter.h"

namespace t4e {

class RecordStore;

// Copies the payers the operator `user` chose for the copy (job 1), in the
// order of the payer names, each with all its recipients, from the payer and
// recipient files of `source` into those of `destination`. Every field comes
// across as it is, the counters too; each copy gets a new number. The two
// sessions may name the same files: a payer's recipients are read before
// its copy is written. `chosenPayers` is the progress's total. A cancel
// stops after the current payer.
TransferResult copyChosenPayers(RecordStore &source, RecordStore &destination, qint32 user,
                                qint64 chosenPayers, JobProgress &progress);

} // namespace t4e
