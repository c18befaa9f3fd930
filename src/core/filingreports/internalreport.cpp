/*
 * Prints one row per filing summary and a closing band of totals. The table kAmounts drives the
 * amount columns throughout: the layout makes a heading, a row field and a total field from each
 * entry, and the printing code finds those fields again by the same name. The sums build up while
 * the rows print, and passOverSummaries decides when the row and totals callbacks run.
 */
#include "core/filingreports/internalreport.h"

#include "core/filingreports/filinglistframe.h"
#include "core/filingreports/summarypass.h"
#include "core/report/pageframe.h"
#include "core/report/reportrun.h"
#include "core/reports/reportbody.h"

#include <array>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// One amount column. The member pointer says which box of a summary it shows, so adding an entry
// to the table extends headings, rows and totals together, as long as the page has room for it.
struct AmountColumn
{
    QStringView name;
    QStringView heading1;
    QStringView heading2;
    Money FilingSummary::*amount;
};

// Boxes 23 and 24 are not shown.
constexpr std::array<AmountColumn, 6> kAmounts{{
    {u"box14", u"Total", u"Benefits", &FilingSummary::box14},
    {u"box15", u"Regular", u"Benefits", &FilingSummary::box15},
    {u"box17", u"Employment", u"Benefits", &FilingSummary::box17},
    {u"box20", u"Tuition", u"Taxable", &FilingSummary::box20},
    {u"box21", u"Tuition", u"Non Taxable", &FilingSummary::box21},
    {u"box22", u" ", u"Income Tax", &FilingSummary::box22},
}};

// Each amount column ends at its right edge: 4000, 4800 ... 8000.
constexpr int kAmountWidth = 800;
// The columns fit side by side within the 8000 wide rule: the payer ends at 700 + 1850 = 2550, the
// slips at 2600 + 550 = 3150, and six amounts of 800 from 3200 end at 8000. A seventh amount would
// run past it.
constexpr int kFirstAmountX = 3200;
constexpr int kSlipsX = 2600;
constexpr int kSlipsWidth = 550;

// The left edge of a column counted from 0: column 2 starts at 3200 + 2 * 800 = 4800 and so ends
// at 5600.
int amountX(std::size_t column)
{
    return kFirstAmountX + int(column) * kAmountWidth;
}

ReportLayout internalLayout(const FilingReportRequest &request)
{
    ReportLayout layout =
        filingListLayout(u"T4E Disk Filing Report"_s, u"Summary Details - Internal Use Only"_s, request);
    const ReportFont font = filingListFont();
    addFilingHeading(layout, u"identifier"_s, 52, 600, {}, u"Identifier"_s);
    addFilingHeading(layout, u"payer"_s, 700, 1850, {}, u"Payer"_s);
    addFilingHeading(layout, u"slips"_s, kSlipsX, kSlipsWidth, u"T4E"_s, u"Slips"_s, Qt::AlignRight);

    ReportBand row;
    row.name = u"row"_s;
    row.height = kFilingRowHeight;
    row.controls = {greenBarBox(), fieldControl(u"identifier"_s, {52, 0, 600, 0}, u"@s8"_s, font),
                    fieldControl(u"payer"_s, {700, 0, 1850, 0}, u"@s30"_s, font),
                    fieldControl(u"slips"_s, {kSlipsX, 0, kSlipsWidth, 0}, u"@n7"_s, font, Qt::AlignRight)};

    ReportBand totals;
    totals.name = u"totals"_s;
    totals.height = 400;
    totals.controls = {
        lineControl(u"ruleAbove"_s, {0, 60, 8000, 0}),
        fieldControl(u"summaries"_s, {52, 120, 350, 0}, u"@n6"_s, font, Qt::AlignRight),
        textControl(u"summariesLabel"_s, {450, 120, 1000, 0}, u"Summaries"_s, font),
        fieldControl(u"slips"_s, {kSlipsX, 120, kSlipsWidth, 0}, u"@n7"_s, font, Qt::AlignRight),
    };

    for (std::size_t i = 0; i < kAmounts.size(); ++i) {
        const AmountColumn &column = kAmounts[i];
        const QString name = column.name.toString();
        addFilingHeading(layout, name, amountX(i), kAmountWidth, column.heading1.toString(),
                         column.heading2.toString(), Qt::AlignRight);
        row.controls.push_back(
            fieldControl(name, {amountX(i), 0, kAmountWidth, 0}, u"@n14.2B"_s, font, Qt::AlignRight));
        totals.controls.push_back(
            fieldControl(name, {amountX(i), 120, kAmountWidth, 0}, u"@n14.2"_s, font, Qt::AlignRight));
    }
    // The bands are moved into the layout only now, because the loop above still adds controls to
    // both; after the move they must not be used.
    layout.details.push_back(std::move(row));
    layout.details.push_back(std::move(totals));
    return layout;
}

} // namespace

JobEnd printFilingInternalReport(const FilingReportRequest &request, PageSink &sink, JobProgress &progress)
{
    ReportRun run(internalLayout(request), sink);
    ShadedRows rows(run, request.greenBar);
    qint64 summaries = 0;
    qint64 slips = 0;
    std::array<Money, kAmounts.size()> totals{};

    // The row band is one set of controls reused for each summary, so every value is assigned each
    // time, or the previous payer's would print again. The sums are raised before the row prints;
    // should printing fail, the pass stops and the totals are never shown.
    const auto printRow = [&](const FilingSummary &summary) {
        run.control(u"row", u"identifier")->value = summary.payerIdentifier;
        run.control(u"row", u"payer")->value = summary.name1;
        run.control(u"row", u"slips")->value = summary.slips;
        for (std::size_t i = 0; i < kAmounts.size(); ++i) {
            const Money amount = summary.*kAmounts[i].amount;
            run.control(u"row", kAmounts[i].name)->value = amount;
            totals[i] += amount;
        }
        ++summaries;
        slips += summary.slips;
        return rows.print(u"row");
    };
    // Runs once, after the last summary. A file with no records also gets here, and then the band
    // prints with zero counts and amounts.
    const auto printTotals = [&] {
        run.control(u"totals", u"summaries")->value = summaries;
        run.control(u"totals", u"slips")->value = slips;
        for (std::size_t i = 0; i < kAmounts.size(); ++i)
            run.control(u"totals", kAmounts[i].name)->value = totals[i];
        return run.printBand(u"totals");
    };
    return passOverSummaries(run, request, progress, printRow, printTotals);
}

} // namespace t4e
