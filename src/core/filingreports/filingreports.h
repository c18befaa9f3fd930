#pragma once

#include "core/base/jobprogress.h"
#include "core/filingreports/filingreportrequest.h"
#include "core/report/pagesink.h"

#include <array>

namespace t4e {

class RecordStore;

// The three reports the filing job prints once its files are made, in the
// order they always print.
enum class FilingReport { Internal, Schedule, Transmittal };
inline constexpr std::array<FilingReport, 3> kFilingReports{FilingReport::Internal, FilingReport::Schedule,
                                                            FilingReport::Transmittal};

// The report's name, for its print job and its progress window.
QString filingReportName(FilingReport report);

// One of the three into `sink` (a run of its own: the sink is finished).
JobEnd printFilingReport(FilingReport report, RecordStore &store, const FilingReportRequest &request,
                         PageSink &sink, JobProgress &progress);

// The three one after another into one sink, finished after the last. A
// cancelled report goes on with the next; the first that fails ends it.
// Finished when all three finished, else Cancelled or Failed.
JobEnd printFilingReports(RecordStore &store, const FilingReportRequest &request, PageSink &sink,
                          JobProgress &progress);

} // namespace t4e
