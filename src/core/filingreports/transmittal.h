#pragma once

#include "core/base/jobprogress.h"
#include "core/filingreports/filingreportrequest.h"
#include "core/report/pagesink.h"
#include "core/report/reportlayout.h"
#include "core/store/record.h"

#include <optional>

namespace t4e {

class RecordStore;

// The transmittal of the filing: the T619 form (our drawing, the page's
// background at 0.4 inch from the left and 0.26 inch from the top) filled
// in from the transmitter record with id 1 and the counts of the summary
// work file, then the page of instructions that says where the XML file is
// and how to send it: in French when the interface language is French,
// else in English.
JobEnd printFilingTransmittal(RecordStore &store, const FilingReportRequest &request, PageSink &sink,
                              JobProgress &progress);

// The drawing of the form (tools/t619artwork.py; its boxes that take a
// value have the ids "box-NAME", NAME being the control that prints there)
// and its place on the page.
namespace t619 {
inline constexpr QStringView kArtwork = u":/filingreports/t619.svg";
inline constexpr int kFormX = 400; // the form's place on the page, in mils
inline constexpr int kFormY = 260;
} // namespace t619

// The instruction page in the language given, a band of the transmittal's
// layout ("instructionsEnglish", "instructionsFrench"), a page high.
ReportBand transmittalInstructions(Language language, const Record &transmitter,
                                   const FilingReportRequest &request);

} // namespace t4e
