#pragma once

#include "core/base/jobprogress.h"
#include "core/filingreports/filingreportrequest.h"
#include "core/report/pagesink.h"

namespace t4e {

// The supporting schedule that goes with the transmittal form: one row per
// summary of the summary work file (order number from 1, the filing file
// "RCTTAX.###", the payer's remittance number, its slips and two name
// lines), and at the end the number of summaries and of slips. Every fourth
// row is shaded when the green-bar preference is on.
JobEnd printFilingSchedule(const FilingReportRequest &request, PageSink &sink, JobProgress &progress);

// The schedule's "Diskette" value of a filing file: "RCTTAX." and its number in three digits.
QString scheduleDiskette(int fileNumber);

} // namespace t4e
