#pragma once

#include "core/printsettings/alignmentchange.h"
#include "core/report/reportlayout.h"

namespace t4e {

// Where the labels of a stock ("FormType" of section "Labels") sit on a
// letter page, in thousandths of an inch. Labels print across, a gap band
// between two labels of a row, rows down the page.
struct LabelSheet
{
    int across;
    int rows;
    int labelWidth;
    int labelHeight;
    int gapWidth;
    int textLeft;  // of the text lines, within the label
    int textWidth; // a longer line is cut at this width
    qreal points;  // Arial
    int left;      // of the first column on the page, before the offsets
    int top;

    int perSheet() const { return across * rows; }
};

// Stock 1: 4 by 1 inch, two across, 20 a sheet; stock 2: 2 5/8 by 1 inch,
// three across, 30 a sheet. Any other number is stock 1.
const LabelSheet &labelSheet(int stock);

namespace labelband {
inline constexpr QStringView kLabel = u"label";
inline constexpr QStringView kGap = u"gap";
} // namespace labelband

// The name of text line `line` (1 to 6) of the label band.
QString labelLineName(int line);

// A page of labels: the label band with its six lines, the gap band, and
// the area they fill (8300 by 10000) moved by the alignment offsets.
ReportLayout labelPageLayout(const LabelSheet &sheet, LabelOffsets offsets);

} // namespace t4e
