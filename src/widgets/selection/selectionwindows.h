#pragma once

#include "core/store/recordstore.h"

#include <QtGlobal>

namespace t4e {

// The selection every batch job starts with. Each opens its window (a child
// of the main frame when the frame is open, a window of its own otherwise),
// waits until it closes, and returns the number of records chosen: 0 when
// nothing was chosen, the window was cancelled or could not open (its
// message has been shown); a result of 0 ends the job. The job then reads
// the picks of the current operator for its job number (selection.h).

// Payers: the number of payers chosen, or for a print job (above 500) the
// number of print-sequence rows made. `preTag` tags the current payer in
// advance.
// `listedFrom` names the files of another data directory whose payers are
// listed; empty: the current data directory's.
qint64 runTagPayers(qint16 job, bool preTag, RecordStore::LocationProvider listedFrom = {});
// Recipients of the current payer, for a print job: the number of
// print-sequence rows made.
qint64 runTagRecipients(qint16 job);

} // namespace t4e
