#pragma once

#include "core/base/jobprogress.h"
#include "core/filingreports/filingreportrequest.h"
#include "core/report/pagesink.h"

namespace t4e {

// The internal report of the filing, "T4E Disk Filing Report": one row per
// summary of the summary work file (identifier, payer, slips and the totals
// of boxes 14, 15, 17, 20, 21 and 22), and at the end the number of
// summaries, the slips and the six totals. Every fourth row is shaded when
// the green-bar preference is on.
JobEnd printFilingInternalReport(const FilingReportRequest &request, PageSink &sink, JobProgress &progress);

} // namespace t4e
