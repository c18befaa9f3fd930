/*
 * Names the filing reports and sends each to the function that prints it, alone or as one run over
 * a shared sink. In the joint run every report prints through a relay, and the real sink is
 * finished once, after the loop. Only the transmittal needs the record store; the other two work
 * from the request alone.
 */
#include "core/filingreports/filingreports.h"

#include "core/filingreports/internalreport.h"
#include "core/filingreports/supportingschedule.h"
#include "core/filingreports/transmittal.h"

using namespace Qt::StringLiterals;

namespace t4e {

QString filingReportName(FilingReport report)
{
    switch (report) {
    case FilingReport::Internal:
        return u"T4E Disk Filing Report"_s;
    case FilingReport::Schedule:
        return u"Supporting Schedule - T4E Supplementaries"_s;
    case FilingReport::Transmittal:
        return u"T619 Magnetic Media Transmittal"_s;
    }
    // Reached only by a value outside the enumeration; a new report needs its case in both
    // switches.
    return {};
}

JobEnd printFilingReport(FilingReport report, RecordStore &store, const FilingReportRequest &request,
                         PageSink &sink, JobProgress &progress)
{
    switch (report) {
    case FilingReport::Internal:
        return printFilingInternalReport(request, sink, progress);
    case FilingReport::Schedule:
        return printFilingSchedule(request, sink, progress);
    case FilingReport::Transmittal:
        return printFilingTransmittal(store, request, sink, progress);
    }
    return JobEnd::Failed;
}

JobEnd printFilingReports(RecordStore &store, const FilingReportRequest &request, PageSink &sink,
                          JobProgress &progress)
{
    PageRelay relay(sink); // the sink is finished after the last report
    JobEnd end = JobEnd::Finished;
    for (FilingReport report : kFilingReports) {
        const JobEnd one = printFilingReport(report, store, request, relay, progress);
        if (one == JobEnd::Failed)
            return JobEnd::Failed;
        // A cancel is remembered while the loop goes on, and a later success does not clear it:
        // Finished, Cancelled, Finished gives Cancelled.
        if (one == JobEnd::Cancelled)
            end = JobEnd::Cancelled;
    }
    return sink.finish() ? end : JobEnd::Failed;
}

} // namespace t4e
