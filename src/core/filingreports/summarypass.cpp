/*
 * Drives the reader of the summary file for a report: it asks for a cancel, calls the row callback
 * and then advances the progress, summary by summary. The end callback runs only after a complete
 * pass.
 */
#include "core/filingreports/summarypass.h"

#include "core/filing/filingmessages.h"
#include "core/report/reportrun.h"
#include "core/reports/reportbody.h"

namespace t4e {

JobEnd passOverSummaries(ReportRun &run, const FilingReportRequest &request, JobProgress &progress,
                         const std::function<bool(const FilingSummary &)> &row,
                         const std::function<bool()> &atEnd)
{
    progress.setTotal(filingSummaryCount(request.summaryRecords));
    ReportPass pass(run, progress);
    bool stopped = false;
    const std::optional<BilingualText> problem =
        readFilingSummaries(request.summaryRecords, request.summaryFile, [&](const FilingSummary &summary) {
            if (!pass.goOn() || !row(summary)) {
                stopped = true;
                return false;
            }
            pass.advance(summary.name1);
            return true;
        });
    if (problem) {
        showFilingMessage({reportsNotice().title, *problem}, request.language);
        return JobEnd::Failed;
    }
    // A cancel and a failed row both end up here; the state of the run tells them apart.
    if (stopped)
        return pass.finish(!run.failed());
    return pass.finish(atEnd());
}

} // namespace t4e
