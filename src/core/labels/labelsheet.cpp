/*
 * Holds the measures of the two label stocks and builds a page layout from them. The text lines
 * start without text or a height, all at the top of the label. The label run then finds each one
 * through labelLineName and gives it text, top and visibility per record.
 */
#include "core/labels/labelsheet.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The area of the page the labels fill, from its top left corner.
constexpr int kAreaWidth = 8300;
// Ten rows of 1000 fill this exactly. Across, two labels of 4000 and a gap of 200 take 8200 of the
// 8300; three of 2625 and two gaps of 125 take 8125.
constexpr int kAreaHeight = 10000;

} // namespace

const LabelSheet &labelSheet(int stock)
{
    static const LabelSheet fourByOne{2, 10, 4000, 1000, 200, 500, 3000, 10, 150, 500};
    static const LabelSheet threeAcross{3, 10, 2625, 1000, 125, 160, 2300, 9, 200, 500};
    return stock == 2 ? threeAcross : fourByOne;
}

QString labelLineName(int line)
{
    return u"line%1"_s.arg(line);
}

ReportLayout labelPageLayout(const LabelSheet &sheet, LabelOffsets offsets)
{
    ReportLayout page;
    page.pageSize = {8500, 11000};
    // On stock 1 an offset of -250 gives x = -100, yet the text, 500 further in, still starts on
    // the page.
    page.detailArea = {sheet.left + offsets.right, sheet.top + offsets.down, kAreaWidth, kAreaHeight};
    ReportBand label;
    label.name = labelband::kLabel.toString();
    label.width = sheet.labelWidth;
    label.height = sheet.labelHeight;
    for (int line = 1; line <= 6; ++line)
        label.controls.push_back(fieldControl(labelLineName(line), {sheet.textLeft, 0, sheet.textWidth, 0},
                                              {}, ReportFont{u"Arial"_s, sheet.points, false}));
    ReportBand gap;
    gap.name = labelband::kGap.toString();
    gap.width = sheet.gapWidth;
    gap.height = sheet.labelHeight;
    page.details = {std::move(label), std::move(gap)};
    return page;
}

} // namespace t4e
