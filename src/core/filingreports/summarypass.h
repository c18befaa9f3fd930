#pragma once

#include "core/base/jobprogress.h"
#include "core/filingreports/filingreportrequest.h"
#include "core/filingreports/summaryfile.h"

#include <functional>

namespace t4e {

class ReportRun;

// The pass of a filing report over the summary work file: each summary in
// file order with the progress (the payer's name) and the cancel heard
// before each one, then `atEnd` (the totals, the last page), then the run's
// end. Cancelled with the pages made so far; Failed when `row` or `atEnd`
// returned false (the run failed) or the file could not be read, which the
// user is told in the request's language.
JobEnd passOverSummaries(ReportRun &run, const FilingReportRequest &request, JobProgress &progress,
                         const std::function<bool(const FilingSummary &)> &row,
                         const std::function<bool()> &atEnd);

} // namespace t4e
