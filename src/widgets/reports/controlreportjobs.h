#pragma once

#include "widgets/report/reportrunner.h"

class QWidget;

namespace t4e {

// The control reports of the Reports menu, each through the previewer
// ("Report Preview"). `mode` 1 orders by name, 2 by identifier. Each
// returns once its first window is up (or the job has ended); `printer`
// is how the previewer's pages reach a printer (tests put their own in).

// The payer selection of job 4, then "Financial Data to be Reported" over
// `frame`, then the report on the columns chosen there.
void runReconciliationJob(int mode, QWidget *frame, ReportRequest::Printer printer = {});
// The payer selection of job 2, then the audit report.
void runAuditJob(ReportRequest::Printer printer = {});
// Every payer on file; no selection.
void runPayerStatusJob(int mode, ReportRequest::Printer printer = {});
// The payer selection of job 3 (the current payer tagged in advance), then
// the recipient list.
void runRecipientListJob(int mode, ReportRequest::Printer printer = {});

} // namespace t4e
