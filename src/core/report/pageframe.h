#pragma once

#include "core/base/language.h"
#include "core/report/reportlayout.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace t4e {

// The page frame the control reports share: a letter page with its detail
// area, the header (report date and starting time at the left, the company
// line and the report name centred, the tax year at the right) and the
// footer's centred page number. The header's company line and tax year are
// fields, so a report that runs over several payers sets them before each
// payer's first band (pageframe::kCompany, pageframe::kTaxYear).
namespace pageframe {
inline constexpr QStringView kHeader = u"pageHeader";
inline constexpr QStringView kFooter = u"pageFooter";
inline constexpr QStringView kCompany = u"company";
inline constexpr QStringView kTaxYear = u"taxYear";
inline constexpr QStringView kReportName = u"reportName";
inline constexpr QStringView kPageNumber = u"pageNumber";
inline constexpr QStringView kGreenBar = u"greenBar";
} // namespace pageframe

struct PageFrameTexts
{
    QString reportName; // "Reconciliation List - T4E"
    QString company;
    QString taxYear;
    QDate date;  // the report date
    QTime start; // when the report started
    Language language = Language::English;
};

// The report name the header shows: the title, " - " and "T4E".
QString frameReportName(const QString &title);

// A layout holding the frame: page, detail area (250, 1052, 8000 by 9375),
// header and footer. The caller adds its column headings to the header and
// its bands.
ReportLayout pageFrameLayout(const PageFrameTexts &texts);

// The light grey box behind a row (233, 233, 233; no border; 7979 by 146),
// hidden until a row is to be shaded. A report puts it first in its row band
// so the row's texts print over it.
ReportControl greenBarBox(QPoint at = {0, 0});

// Whether the `row`th printed row (counted from 1) is shaded: every fourth
// row, when the green-bar preference is on.
bool shadedRow(int row, bool greenBarOn);

} // namespace t4e
