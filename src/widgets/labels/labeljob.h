#pragma once

#include "core/printsettings/labelprintsettings.h"
#include "widgets/report/reportrunner.h"

class QWidget;

namespace t4e {

// The label jobs of the Forms menu: payer labels ("Payer &Address"), and
// recipient labels by payers (mode 2) or by the recipients of the current
// payer (mode 1). The selection, the label settings over `frame`, then the
// alignment window: each "Print &Xs && 9s" prints a test row and opens it
// again, "Print &Data" saves the offsets and prints the labels, "&Cancel"
// ends the job. Every run goes straight to the printer and tray of the
// label settings. Returns once the settings window is up (or the job has
// ended); each step starts when the one before it has ended. `printer` is
// how the pages reach a printer (tests put their own in).
void runLabelJob(LabelCode kind, int mode, QWidget *frame, ReportRequest::Printer printer = {});

} // namespace t4e
