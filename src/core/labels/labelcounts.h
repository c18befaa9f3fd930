#pragma once

#include "core/printsettings/labelprintsettings.h"

namespace t4e {

class Record;

// How many labels a payer gets: the larger of its T4E slips ("T4E slips"
// ticked) and its recipients on file ("On file" ticked), plus the extras.
int payerLabelCount(const Record &payer, const LabelPrintSettings &settings);

// A recipient gets one label when "On file" is ticked, or when "T4E slips"
// is ticked and its slip prints; else none.
int recipientLabelCount(const Record &slip, const LabelPrintSettings &settings);

} // namespace t4e
