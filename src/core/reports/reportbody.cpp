/*
 * Builds the page layout shared by the amount lists and keeps the small run state their bodies
 * need. A layout starts with amountListLayout, which creates the bands, and addAmountColumn then
 * finds those bands by name and adds to them. While printing, a body asks ReportPass before each
 * payer, prints rows through ShadedRows, and lets ReportPass turn the outcome into a JobEnd.
 */
#include "core/reports/reportbody.h"

#include "core/report/pageframe.h"
#include "core/report/reportrun.h"
#include "core/session/globals.h"

using namespace Qt::StringLiterals;

namespace t4e {

const ReportFont kRowFont{u"Arial"_s, 8, false};

// The identifier is trimmed before the test, so one made of blanks counts as missing and leaves no
// stray dash. "A1 " with the name "ACME" gives "A1 - ACME".
QString companyLine(const Record &payer)
{
    const QString identifier = payer.clippedText(pyr::USER_ID).trimmed();
    const QString name = payer.clippedText(pyr::SLIPNAME_01);
    return identifier.isEmpty() ? name : identifier + u" - "_s + name;
}

void setPayerHeader(ReportRun &run, const Record &payer)
{
    run.control(pageframe::kHeader, pageframe::kCompany)->value = companyLine(payer);
    run.control(pageframe::kHeader, pageframe::kTaxYear)->value = payer.clippedText(pyr::YEAR);
}

namespace {

constexpr int kCaptionWidth = 865;
constexpr int kAmountInset = 31; // an amount ends where its caption ends
constexpr int kRuleWidth = 750;  // the total's rules end there too
constexpr int kRowHeight = 146;  // the green-bar box's height
constexpr int kTotalHeight = 300;

} // namespace

// The date and time are taken when the layout is built, so build it just before the run starts.
ReportLayout amountListLayout(const QString &reportName, const QString &nameHeading, const Globals &g)
{
    PageFrameTexts texts;
    texts.reportName = reportName;
    texts.date = QDate::currentDate();
    texts.start = QTime::currentTime();
    texts.language = g.language();
    ReportLayout layout = pageFrameLayout(texts);

    ReportBand &header = *layout.header;
    header.controls.push_back(
        textControl(u"identifierHeading"_s, {52, 635, 500, 0}, u"Identifier"_s, kRowFont));
    header.controls.push_back(textControl(u"recipientHeading"_s, {563, 635, 2000, 0}, nameHeading, kRowFont));

    ReportBand row;
    // The names "row" and "total" are what addAmountColumn and the report bodies look the bands up
    // by; changing one here means changing it there.
    row.name = u"row"_s;
    row.height = kRowHeight;
    row.controls = {greenBarBox(), fieldControl(u"identifier"_s, {52, 0, 500, 0}, u"@s6"_s, kRowFont),
                    fieldControl(u"name"_s, {563, 0, 2094, 0}, u"@s30"_s, kRowFont)};
    ReportBand total;
    total.name = u"total"_s;
    total.height = kTotalHeight;
    layout.details.push_back(std::move(row));
    layout.groupFooters.push_back(std::move(total));
    return layout;
}

QString amountName(int index)
{
    return u"amount%1"_s.arg(index + 1);
}

// Caption, amount and rules share one right edge. For captionX 2625 the caption ends at 3490, the
// amount starts at 2656 and is 834 wide, and the rules start at 2740 and are 750 wide, so both
// also end at 3490.
void addAmountColumn(ReportLayout &layout, int index, int captionX, const QString &caption1,
                     const QString &caption2, const QString &totalPicture)
{
    const int n = index + 1;
    const int amountX = captionX + kAmountInset;
    const int amountWidth = kCaptionWidth - kAmountInset;
    const int ruleX = captionX + kCaptionWidth - kRuleWidth;
    ReportBand &header = *layout.header;
    header.controls.push_back(textControl(u"caption%1a"_s.arg(n), {captionX, 500, kCaptionWidth, 0}, caption1,
                                          kRowFont, Qt::AlignRight));
    header.controls.push_back(textControl(u"caption%1b"_s.arg(n), {captionX, 625, kCaptionWidth, 0}, caption2,
                                          kRowFont, Qt::AlignRight));
    header.controls.push_back(lineControl(u"underline%1"_s.arg(n), {captionX, 781, kCaptionWidth, 0}));
    layout.band(u"row")->controls.push_back(
        fieldControl(amountName(index), {amountX, 0, amountWidth, 0}, u"@n14.2"_s, kRowFont, Qt::AlignRight));
    ReportBand &total = *layout.band(u"total");
    ReportControl sum = fieldControl(u"total%1"_s.arg(n), {amountX, 94, amountWidth, 0}, totalPicture,
                                     kRowFont, Qt::AlignRight);
    // The total is tied to its row amount by name, so both must come from amountName with the same
    // index.
    sum.sumOf = amountName(index);
    total.controls.push_back(sum);
    total.controls.push_back(lineControl(u"ruleAbove%1"_s.arg(n), {ruleX, 52, kRuleWidth, 0}));
    total.controls.push_back(lineControl(u"ruleBelow%1"_s.arg(n), {ruleX, 281, kRuleWidth, 0}));
}

// `every` is used as a divisor and must not be 0.
ShadedRows::ShadedRows(ReportRun &run, bool greenBarOn, int every)
    : m_run(run), m_greenBarOn(greenBarOn), m_every(every)
{
}

bool ShadedRows::print(QStringView band)
{
    // Counting comes before the test, so with the default of 4 the shaded rows are 4, 8, 12 and so
    // on, and the first row after a restart is plain.
    ++m_rows;
    // Set for each row, because the same control serves all rows and would otherwise keep the
    // state of the row before.
    m_run.control(band, pageframe::kGreenBar)->visible = m_greenBarOn && m_rows % m_every == 0;
    return m_run.printBand(band);
}

// The cancel is remembered once seen, so finish can still tell it from a failure after the walk
// has stopped.
bool ReportPass::goOn()
{
    if (m_progress.cancelled())
        m_cancelled = true;
    return !m_cancelled;
}

JobEnd ReportPass::finish(bool walked)
{
    // Tested before `walked`, because a cancelled pass also stops its walk early and would
    // otherwise be reported as failed.
    if (m_cancelled) {
        m_run.finish();
        return JobEnd::Cancelled;
    }
    if (m_failed || !walked)
        return JobEnd::Failed;
    return m_run.finish() ? JobEnd::Finished : JobEnd::Failed;
}

} // namespace t4e
