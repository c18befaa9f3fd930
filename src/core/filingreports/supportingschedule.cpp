/*
 * Prints a numbered list of the filing's summaries with the file each one went into, followed by
 * the counts. The table kColumns gives both the headings and the row fields, and printRow fills
 * the fields by the names in that table. Row number and slip total are kept in the printing
 * function and shared by its two callbacks, which passOverSummaries calls.
 */
#include "core/filingreports/supportingschedule.h"

#include "core/filingreports/filinglistframe.h"
#include "core/filingreports/summarypass.h"
#include "core/report/pageframe.h"
#include "core/report/reportrun.h"
#include "core/reports/reportbody.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// A column's heading and its field take position, width and alignment from the same entry, so they
// cannot drift apart. An entry without an alignment is set left.
struct Column
{
    QStringView name;
    QStringView heading;
    int x;
    int width;
    QStringView picture;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The names are also the keys printRow uses, so a name changed here must change there too. The
// remittance picture has 5 + 4 + 4 places, for the 13 digits of the number.
const Column kColumns[] = {
    {u"order", u"Order", 52, 400, u"@n6", Qt::AlignRight},
    {u"le", u"LE", 560, 250, {}},
    {u"diskette", u"Diskette", 860, 900, u"@s10"},
    {u"remittance", u"Remittance Number", 1800, 1400, u"@p##### #### RP####p"},
    {u"slips", u"Supplementaries", 3250, 950, u"@n7", Qt::AlignRight},
    {u"payer", u"Payer", 4350, 1800, u"@s30"},
    {u"payer2", u"Payer Line 2", 6200, 1800, u"@s30"},
};

ReportLayout scheduleLayout(const FilingReportRequest &request)
{
    // The title's first word is spelled as users know it from the printed schedule.
    ReportLayout layout = filingListLayout(u"Magentic Media Transmittal"_s,
                                           u"Supporting Schedule - T4E Supplementaries"_s, request);
    const ReportFont font = filingListFont();
    ReportBand row;
    row.name = u"row"_s;
    row.height = kFilingRowHeight;
    row.controls.push_back(greenBarBox());
    for (const Column &column : kColumns) {
        addFilingHeading(layout, column.name.toString(), column.x, column.width, {},
                         column.heading.toString(), column.alignment);
        row.controls.push_back(fieldControl(column.name.toString(), {column.x, 0, column.width, 0},
                                            column.picture.toString(), font, column.alignment));
    }
    ReportBand totals;
    totals.name = u"totals"_s;
    totals.height = 450;
    // Two lines of totals, the second one row height below the first: 120 + 146 = 266.
    totals.controls = {
        lineControl(u"ruleAbove"_s, {0, 60, 8000, 0}),
        fieldControl(u"summaries"_s, {52, 120, 400, 0}, u"@n6"_s, font, Qt::AlignRight),
        textControl(u"summariesLabel"_s, {500, 120, 1500, 0}, u"Summaries"_s, font),
        fieldControl(u"slips"_s, {52, 266, 400, 0}, u"@n7"_s, font, Qt::AlignRight),
        textControl(u"slipsLabel"_s, {500, 266, 1500, 0}, u"Supplementaries"_s, font),
    };
    layout.details.push_back(std::move(row));
    layout.details.push_back(std::move(totals));
    return layout;
}

} // namespace

QString scheduleDiskette(int fileNumber)
{
    // Three is the least number of digits, filled with zeros on the left: 7 gives "RCTTAX.007",
    // while 1234 would keep all four digits.
    return u"RCTTAX.%1"_s.arg(fileNumber, 3, 10, QChar(u'0'));
}

JobEnd printFilingSchedule(const FilingReportRequest &request, PageSink &sink, JobProgress &progress)
{
    ReportRun run(scheduleLayout(request), sink);
    ShadedRows rows(run, request.greenBar);
    // Serves both as the number of the row and, once the pass is over, as the count of summaries
    // in the totals.
    qint64 order = 0;
    qint64 slips = 0;
    const auto printRow = [&](const FilingSummary &summary) {
        run.control(u"row", u"order")->value = ++order;
        run.control(u"row", u"diskette")->value = scheduleDiskette(summary.fileNumber);
        ReportControl *remittance = run.control(u"row", u"remittance");
        remittance->value = summary.remittanceNumber;
        // A payer without a remittance number gets a blank there instead of a formatted zero. The
        // control is reused for the following rows, so visibility is set both ways each time; only
        // ever hiding it would also blank the payers that come after.
        remittance->visible = summary.remittanceNumber != 0;
        run.control(u"row", u"slips")->value = summary.slips;
        run.control(u"row", u"payer")->value = summary.name1;
        run.control(u"row", u"payer2")->value = summary.name2;
        slips += summary.slips;
        return rows.print(u"row");
    };
    const auto printTotals = [&] {
        run.control(u"totals", u"summaries")->value = order;
        run.control(u"totals", u"slips")->value = slips;
        return run.printBand(u"totals");
    };
    return passOverSummaries(run, request, progress, printRow, printTotals);
}

} // namespace t4e
