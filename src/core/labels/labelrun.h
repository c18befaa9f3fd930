#pragma once

#include "core/base/jobprogress.h"
#include "core/printsettings/alignmentchange.h"
#include "core/printsettings/labelprintsettings.h"
#include "core/report/pagesink.h"

#include <QString>
#include <functional>

namespace t4e {

class RecordStore;

// One printing run of a label job: the payer labels over the operator's
// tagged payers of job 17 in payer-name order, or the recipient labels over
// the print sequence of job 504. `settings` are the label window's values
// (its "SkipQty" is where the run starts on the first sheet); a test run
// prints one label per column filled with X for the first record and stops.
struct LabelRunRequest
{
    LabelCode kind = LabelCode::PayerLabels;
    LabelPrintSettings settings;
    LabelOffsets offsets;
    bool test = false;
    qint32 user = 0;
    qint64 total = 0; // the records the selection made (the progress total)
};

// Keeps the sheet position after each record, as "SkipQty"; false, with
// the reason in `failure`, when it could not.
using SkipKeeper = std::function<bool(int skip, QString *failure)>;

// Prints the run into `sink`: first as many empty labels as the sheet
// position says (the used places of a partly used sheet), then each
// record's labels, the position kept after every record. Cancelled when
// the progress was cancelled (the position stays as after the last whole
// record), Failed when the store, the sink or `keepSkip` failed; the
// keeper's reason is then in `failure`, for the caller to show once the
// pass has ended.
JobEnd printLabelRun(RecordStore &store, const LabelRunRequest &request, const SkipKeeper &keepSkip,
                     PageSink &sink, JobProgress &progress, QString *failure = nullptr);

} // namespace t4e
