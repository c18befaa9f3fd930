/*
 * Builds a sample report and prints it through a ReportRun into the given sink. testPageLayout
 * takes the page frame and adds column headings, background artwork, a detail band "row" and a
 * group footer "total". printTestPages then sets the values of the row's controls by name before
 * each printBand, and closes each page with the footer. The two functions are tied by these band
 * and control names: ReportRun::control returns nullptr for an unknown one, and the loop uses the
 * result unchecked.
 */
#include "core/report/testpage.h"

#include "core/report/pageframe.h"
#include "core/report/reportrun.h"
#include "core/session/globals.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr int kRowsPerPage = 40;

} // namespace

ReportLayout testPageLayout()
{
    const Globals g = globals();
    PageFrameTexts texts;
    texts.reportName = frameReportName(u"Test Page"_s);
    texts.company = u"Report layer test"_s;
    texts.taxYear = g.currentTaxYear;
    texts.date = QDate::currentDate();
    texts.start = QTime::currentTime();
    texts.language = g.language();
    ReportLayout layout = pageFrameLayout(texts);

    const ReportFont band{u"Arial"_s, 8, false};
    // The headings use the same left edges and widths as the row's fields below, and a height of 0
    // takes the line height of the font. The frame's layout must come with a header, as it is used
    // here without a test.
    layout.header->controls.push_back(textControl(u"leftHeading"_s, {52, 635, 1500, 0}, u"Left"_s, band));
    layout.header->controls.push_back(
        textControl(u"centreHeading"_s, {2000, 635, 2000, 0}, u"Centre"_s, band, Qt::AlignHCenter));
    layout.header->controls.push_back(
        textControl(u"rightHeading"_s, {2656, 635, 2134, 0}, u"Right"_s, band, Qt::AlignRight));
    layout.header->controls.push_back(lineControl(u"headingRule"_s, {52, 781, 7900, 0}, 10));

    ReportBand background;
    background.name = u"background"_s;
    background.origin = {250, 8350};
    background.controls = {imageControl(u"artwork"_s, {0, 0, 8000, 2000}, u":/report/testpage.svg"_s)};
    layout.background = std::move(background);
    // Exactly 40 rows of 180 mils, 7200 in all; the top and width stay as the frame set them.
    layout.detailArea.setHeight(kRowsPerPage * 180);

    ReportBand row;
    row.name = u"row"_s;
    row.height = 180;
    // Controls are drawn in this order, so the green bar has to come first to lie beneath the
    // texts.
    row.controls = {
        greenBarBox(),
        fieldControl(u"left"_s, {52, 0, 1500, 0}, u"@s20"_s, band),
        fieldControl(u"centre"_s, {2000, 0, 2000, 0}, u"@s30"_s, band, Qt::AlignHCenter),
        fieldControl(u"amount"_s, {2656, 0, 2134, 0}, u"@n14.2"_s, band, Qt::AlignRight),
        fieldControl(u"serif"_s, {5284, 0, 1300, 0}, {}, ReportFont{u"Times New Roman"_s, 8, false}),
        fieldControl(u"mono"_s, {6600, 0, 1300, 0}, {}, ReportFont{u"Courier New"_s, 8, true}),
    };
    layout.details.push_back(std::move(row));

    ReportBand total;
    total.name = u"total"_s;
    total.height = 300;
    ReportControl sum = fieldControl(u"sum"_s, {2656, 94, 2134, 0}, u"@n14.2"_s, band, Qt::AlignRight);
    // Ties the total to the row's "amount" field by name; renaming that field alone would leave
    // the sum at 0.
    sum.sumOf = u"amount"_s;
    total.controls = {
        lineControl(u"ruleAbove"_s, {4040, 52, 750, 0}),
        textControl(u"label"_s, {52, 94, 2000, 0}, u"Running sum"_s, ReportFont{u"Arial"_s, 8, true}),
        sum,
        lineControl(u"ruleBelow"_s, {4040, 281, 750, 0}),
        boxControl(u"box"_s, {6600, 40, 1300, 200}, QColor(200, 220, 255), true),
    };
    layout.groupFooters.push_back(std::move(total));
    return layout;
}

bool printTestPages(PageSink &sink, int pages)
{
    ReportRun run(testPageLayout(), sink);
    const bool greenBar = globals().greenBarOnRpt;
    // Started once, before the first page, so the sum runs on from page to page.
    run.startGroup(u"total");
    int rowNumber = 0;
    // One row fewer than a page holds leaves room for the total at its foot.
    for (int page = 1; page <= pages; ++page) {
        // This prints 38 rows, which end at 6840; the total's 300 mils then end at 7140, within
        // the 7200 of the detail area. With 39 rows the total would move to a page of its own.
        for (int i = 1; i < kRowsPerPage - 1; ++i) {
            ++rowNumber;
            run.control(u"row", pageframe::kGreenBar)->visible = shadedRow(rowNumber, greenBar);
            run.control(u"row", u"left")->value = u"Row %1"_s.arg(rowNumber);
            run.control(u"row", u"centre")->value = u"Page %1, line %2"_s.arg(page).arg(i);
            // Row 1 holds 1234.56 and row 2 holds 2469.12, so the total on page 1 is 741 times
            // 1234.56, or 914808.96.
            run.control(u"row", u"amount")->value = Money::fromCents(qint64(rowNumber) * 123456);
            run.control(u"row", u"serif")->value = u"Serif"_s;
            run.control(u"row", u"mono")->value = u"Mono"_s;
            if (!run.printBand(u"row"))
                return false;
        }
        // Ending the page here makes the next row begin a new one, although 60 mils are still
        // free.
        if (!run.printGroupFooter(u"total") || !run.endPage())
            return false;
    }
    return run.finish();
}

} // namespace t4e
