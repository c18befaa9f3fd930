#pragma once

#include "core/base/jobprogress.h"
#include "core/report/pagesink.h"

#include <QString>
#include <array>
#include <optional>

namespace t4e {

class RecordStore;

// The reconciliation report: for each payer of the operator's selection
// (job 4), its recipients whose slips print, with up to six amount columns
// the user picks among the slip's boxes, and a total line per payer.

// A column the report can show: its Lookup record (topic 27), the slip's
// field and the caption's two lines (the same in both languages).
struct ReconColumn
{
    qint64 lookupId;
    int field;
    QStringView caption1;
    QStringView caption2;
};

// The column of a Lookup record number; nothing outside 500..513.
std::optional<ReconColumn> reconColumn(qint64 lookupId);

enum class ReconOrder { ByName = 1, ByIdentifier = 2 };

struct ReconRequest
{
    ReconOrder order = ReconOrder::ByName;
    std::array<qint64, 6> columns{}; // "Col_1".."Col_6": a Lookup record number, 0 for none
    qint32 user = 0;
};

// Prints the report into `sink`. Ends Cancelled when the progress was
// cancelled (the pages made so far are in the sink), Failed when the store
// or the sink failed.
JobEnd printReconciliation(RecordStore &store, const ReconRequest &request, PageSink &sink,
                           JobProgress &progress);

} // namespace t4e
