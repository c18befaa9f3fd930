#pragma once

#include "core/store/recordstore.h"

#include <QString>

namespace t4e {

// How a copy of a data directory's records ended.
struct StoreCopyResult
{
    enum class Outcome {
        Copied,
        TargetNotEmpty, // the target holds records already: nothing written
        Failed,         // a file could not be read or written (its message shown): nothing written
        CountsDiffer,   // written, but the target's counts are not the source's
    };
    Outcome outcome = Outcome::Failed;
    qint64 payers = 0;
    qint64 recipients = 0;
};

// Copies the payer and recipient records of the data directory `from` into
// the empty data directory `to`, whichever engine each keeps them on, with
// their numbers, in one transaction of the target: all of them or none.
// The target's counts are checked against the source's at the end.
StoreCopyResult copyStoreRecords(const RecordStore::LocationProvider &from,
                                 const RecordStore::LocationProvider &to);

} // namespace t4e
