#pragma once

#include "widgets/report/reportrunner.h"

class QWidget;

namespace t4e {

// The slip job of the Forms menu: mode 1 "Slips - Select Individuals" (the
// recipients of the current payer), mode 2 "Slips - Select Payers" (the
// current payer tagged in advance). The selection window, then the slip
// print settings over `frame`; once those are confirmed with plain paper,
// the copy sets ticked run one after another, the first alone previewed
// when the forms preview preference is on. Returns once the settings window
// is up (or the job has ended); each run starts when the one before it has
// ended. `printer` is how the pages reach a printer (tests put their own in).
void runSlipJob(int mode, QWidget *frame, ReportRequest::Printer printer = {});

} // namespace t4e
