#pragma once

#include "widgets/report/reportrunner.h"

#include <QtGlobal>

class QWidget;

namespace t4e {

// "Make RevCan T4E file": the filing job with its windows, the file-name
// window, the payer selection (PayerSelectionWindow for job 7, the current payer
// tagged in advance), the check of the chosen payers, the progress windows
// of the two passes and the messages, then the three filing reports straight
// to the default printer (no preview, no question), each with its progress
// window: a cancelled one goes on with the next. Returns when the job has
// ended: the check's window when its errors were found and the user chose to
// see them (the frame shows it), else nullptr. `printer` is the way to the
// print queues (tests put their own in).
QWidget *runFilingJobOnDesktop(QWidget *parent, ReportRequest::Printer printer = {});

// The job's last step on the desktop: the three reports of the summary
// records the job wrote, one print job each, in their order.
void printFilingReportsOnDesktop(const QByteArray &summaryRecords,
                                 const ReportRequest::Printer &printer = {});

} // namespace t4e
