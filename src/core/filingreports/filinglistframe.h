#pragma once

#include "core/filingreports/filingreportrequest.h"
#include "core/report/reportlayout.h"

namespace t4e {

// The frame of the two list reports of the filing: the page frame's page
// and page number, and a header of their own: "Date:" and the report date
// at the left, "Time:" and the starting time at the right, the title with
// the tax year centred and the subtitle under it. The caller adds its
// column headings (filingHeading) and bands.
ReportLayout filingListLayout(const QString &title, const QString &subtitle,
                              const FilingReportRequest &request);

// The font of the headings, rows and totals.
ReportFont filingListFont();

// A column heading of two lines (y 500 and 625 of the header) over the
// column at `x` of width `width`, aligned as the column's values are.
void addFilingHeading(ReportLayout &layout, const QString &name, int x, int width, const QString &line1,
                      const QString &line2, Qt::Alignment alignment = Qt::AlignLeft);

// The rows' height: the green-bar box's.
inline constexpr int kFilingRowHeight = 146;

} // namespace t4e
