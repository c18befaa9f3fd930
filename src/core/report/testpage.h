#pragma once

#include "core/report/pagesink.h"
#include "core/report/reportlayout.h"

namespace t4e {

// A report that uses every kind of control of the layer, so that printing
// can be tried end to end: texts left, centred and right, an amount through
// a picture, lines, a filled box, artwork as the page background, the page
// frame with its page numbers, and a group footer's running sum. `pages`
// pages of rows; the last row of each page carries the sum so far.
ReportLayout testPageLayout();

// Prints `pages` pages of the test report into `sink`; false when the sink
// failed (its failure() says why).
bool printTestPages(PageSink &sink, int pages);

} // namespace t4e
