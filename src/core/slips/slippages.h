#pragma once

#include "core/base/jobprogress.h"
#include "core/report/pagesink.h"
#include "core/report/reportlayout.h"

namespace t4e {

class RecordStore;

// The two slip pages on plain letter paper: the two-up recipient page (one
// recipient a page, the slip twice over the artwork of copies 2 and 3, the
// back-of-slip text below in the recipient's language) and the three-up
// page (three recipients a page over the artwork with the payer-copy
// caption; each payer starts on a new page).
enum class SlipLayout { TwoUp, ThreeUp };

namespace slipband {
inline constexpr QStringView kSlip = u"slip";
inline constexpr QStringView kEnglishBack = u"englishBack"; // in the two-up page footer
inline constexpr QStringView kFrenchBack = u"frenchBack";
} // namespace slipband

// The layout of a page, with every value of the slip's detail band at its
// place and picture.
ReportLayout slipPageLayout(SlipLayout layout);

// One run of a layout over the print sequence of (operator, slip job):
// every slip of it, payer by payer, into `sink`. `total` is the number of
// rows the selection made (the progress total). Ends Cancelled when the
// progress was cancelled, Failed when the store or the sink failed.
JobEnd printSlipRun(RecordStore &store, qint32 user, SlipLayout layout, PageSink &sink, JobProgress &progress,
                    qint64 total);

} // namespace t4e
