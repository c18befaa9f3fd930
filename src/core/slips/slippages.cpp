/*
 * Describes the two slip pages as report layouts and prints a run by refilling one slip band for
 * each selected record. Controls are found by name, so the code that builds the band and the code
 * that fills it share the same name helpers. The two-up page prints the band twice and is ended
 * explicitly; the three-up page relies on three bands filling the detail area, and the run counts
 * slips to know how many blanks complete a payer's last page.
 */
#include "core/slips/slippages.h"

#include "core/records/lookupcodes.h"
#include "core/report/reportrun.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/slips/slipvalues.h"
#include "core/store/recordstore.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

const ReportFont kCourier10{u"Courier New"_s, 10, false};

// Numbers are right-aligned within the width of their picture, in Courier
// New 10 points: six points, 1000 * 6 / 72 mils, a character.
int pictureWidth(int characters)
{
    // Twelve characters give 1000 mils, two give 167 after rounding.
    return qRound(characters * 6000.0 / 72.0);
}

// One row ties a control's name to the record field it shows, its place in mils and its picture.
// `characters` must agree with the length of the picture, because the control's width is computed
// from it.
struct AmountBox
{
    const char16_t *name;
    int field;
    int x, y;
    const char16_t *picture;
    int characters;
};

// The slip's own amount boxes, at their places in the band.
constexpr AmountBox kAmountBoxes[] = {
    {u"box7", emp::T4E_07_REPAYMENTRATE, 1310, 530, u"@n2", 2},
    {u"box14", emp::T4E_14_TOTALBENEFITSPAID, 1900, 530, u"@n12.2", 12}, // 0.00 when zero
    {u"box15", emp::T4E_15_REGULARBENEFITS, 3200, 530, u"@n12.2B", 12},
    {u"box17", emp::T4E_17_EMPLOYMENTBENEFITS, 4400, 530, u"@n12.2B", 12},
    {u"box20", emp::T4E_20_TUITIONTAXABLE, 5600, 530, u"@n12.2B", 12},
    {u"box21", emp::T4E_21_TUITIONNONTAXABLE, 6800, 530, u"@n12.2B", 12},
    {u"box22", emp::T4E_22_INCOMETAX, 600, 1030, u"@n12.2B", 12},
    {u"box23", emp::T4E_23_INCOMETAXQUE, 1900, 1030, u"@n12.2B", 12},
};

// "Other information": the box numbers and amounts, left column then right.
constexpr int kOtherBoxX[6] = {4790, 4780, 4770, 6500, 6500, 6500};
constexpr int kOtherAmountX[6] = {5200, 5200, 5200, 6900, 6900, 6900};
// Indexes 0 to 2 are the left column and 3 to 5 the right, so the heights repeat: the fourth entry
// stands beside the first.
constexpr int kOtherY[6] = {1120, 1287, 1447, 1120, 1287, 1447};

constexpr int kRecipientY[6] = {2140, 2310, 2460, 2610, 2760, 2910};
// Five lines are enough for the payer, because payerSlipAddress() leaves the sixth blank. The
// two-up block starts 130 mils higher than the three-up one.
constexpr int kPayerTwoUpY[5] = {2010, 2160, 2310, 2460, 2610};
constexpr int kPayerThreeUpY[5] = {2140, 2310, 2460, 2610, 2760};

// Names count from 1 while the arrays count from 0: index 0 is "otherBox1". The other name helpers
// do the same.
QString otherBoxName(int i)
{
    return u"otherBox%1"_s.arg(i + 1);
}

QString otherAmountName(int i)
{
    return u"otherAmount%1"_s.arg(i + 1);
}

QString recipientLineName(int i)
{
    return u"recipient%1"_s.arg(i + 1);
}

QString payerLineName(int i)
{
    return u"payer%1"_s.arg(i + 1);
}

// `x` is the left edge, but the digits end at x plus the width: box 22, at 600 with 12 characters,
// ends at 1600.
ReportControl numberControl(QString name, int x, int y, QString picture, int characters)
{
    return fieldControl(std::move(name), {x, y, pictureWidth(characters), 0}, std::move(picture), kCourier10,
                        Qt::AlignRight);
}

// Both layouts get the same controls under the same names, so fillSlip() need not know which page
// it fills. They differ in the band's height and the heights of the payer lines.
ReportBand slipBand(SlipLayout layout)
{
    ReportBand band;
    band.name = slipband::kSlip.toString();
    // The height is also the distance from one slip to the next on the page, so it has to follow
    // the artwork.
    band.height = layout == SlipLayout::TwoUp ? 3740 : 3531;
    band.controls.push_back(
        fieldControl(u"year"_s, {600, 530, 430, 0}, u"@s50"_s, {u"Arial"_s, 10, false}, Qt::AlignHCenter));
    for (const AmountBox &box : kAmountBoxes)
        band.controls.push_back(numberControl(QString::fromUtf16(box.name), box.x, box.y,
                                              QString::fromUtf16(box.picture), box.characters));
    band.controls.push_back(
        fieldControl(u"sin"_s, {3450, 1030, pictureWidth(11), 0}, u"@P###-###-###PB"_s, kCourier10));
    for (int i = 0; i < 6; ++i) {
        band.controls.push_back(numberControl(otherBoxName(i), kOtherBoxX[i], kOtherY[i], u"@n2B"_s, 2));
        band.controls.push_back(
            numberControl(otherAmountName(i), kOtherAmountX[i], kOtherY[i], u"@n10.2B"_s, 10));
    }
    for (int i = 0; i < 6; ++i)
        band.controls.push_back(fieldControl(recipientLineName(i), {750, kRecipientY[i], pictureWidth(45), 0},
                                             u"@s45"_s, kCourier10));
    const int *payerY = layout == SlipLayout::TwoUp ? kPayerTwoUpY : kPayerThreeUpY;
    for (int i = 0; i < 5; ++i)
        band.controls.push_back(
            fieldControl(payerLineName(i), {4850, payerY[i], pictureWidth(50), 0}, u"@s50"_s, kCourier10));
    return band;
}

// Every value of the band shown or hidden: a blank slip prints the page's
// artwork with no value on it.
void showValues(ReportBand &band, bool shown)
{
    // Hiding leaves the values in place; the previous slip's data is still in the band until
    // fillSlip() overwrites it.
    for (ReportControl &control : band.controls)
        control.visible = shown;
}

// The band is reused from slip to slip, so each value is assigned again, even when blank or zero;
// one left out would print the previous recipient's data. The control lookups are dereferenced
// unchecked, so a name used here must exist in slipBand().
void fillSlip(ReportBand &band, const Record &slip, const Record &payer, const CountryName &countryName)
{
    // The year comes from the payer's record, not from the slip.
    band.control(u"year")->value = payer.clippedText(pyr::YEAR);
    // The repayment rate is read as a plain number; the other boxes of the table are money
    // amounts.
    for (const AmountBox &box : kAmountBoxes)
        band.control(QString::fromUtf16(box.name))->value = box.field == emp::T4E_07_REPAYMENTRATE
                                                                ? FieldValue(slip.number(box.field))
                                                                : FieldValue(slip.amount(box.field));
    band.control(u"sin")->value = slip.number(emp::SIN_1);

    // Unused entries hold 0, which the "B" pictures of these controls print as blank.
    const OtherInformation other = otherInformation(slip);
    for (int i = 0; i < 6; ++i) {
        band.control(otherBoxName(i))->value = other.boxes[std::size_t(i)];
        band.control(otherAmountName(i))->value = other.amounts[std::size_t(i)];
    }
    const AddressLines recipient = recipientAddress(slip, countryName);
    for (int i = 0; i < 6; ++i)
        band.control(recipientLineName(i))->value = recipient[std::size_t(i)];
    // Set for each slip, because a 9 point size chosen for a long name would otherwise stay for
    // the recipients after it.
    band.control(recipientLineName(0))->font.points = recipientNamePoints(slip);
    const AddressLines payerLines = payerSlipAddress(payer, countryName);
    for (int i = 0; i < 5; ++i)
        band.control(payerLineName(i))->value = payerLines[std::size_t(i)];
}

} // namespace

ReportLayout slipPageLayout(SlipLayout layout)
{
    ReportLayout page;
    // Sizes are in thousandths of an inch: letter paper, 8.5 by 11 inches.
    page.pageSize = {8500, 11000};
    ReportBand background;
    background.name = u"background"_s;
    ReportBand footer;
    footer.name = u"footer"_s;
    if (layout == SlipLayout::TwoUp) {
        page.detailArea = {0, 260, 8500, 11000};
        background.controls = {
            imageControl(u"copies23"_s, {300, 260, 7900, 6970}, u":/report/t4eslip23.svg"_s)};
        // Both back texts occupy the same place, so one must be hidden before a page ends;
        // printSlipRun() does that by the slip's language.
        footer.origin = {500, 7329};
        footer.controls = {
            imageControl(slipband::kEnglishBack.toString(), {0, 0, 7500, 3410}, u":/report/t4eslip2e.svg"_s),
            imageControl(slipband::kFrenchBack.toString(), {0, 0, 7500, 3410}, u":/report/t4eslip2f.svg"_s)};
        page.footer = std::move(footer);
    } else {
        // Three bands of 3531 take 10593 of the 10740 available, so a fourth goes to a new page. A
        // taller band or a smaller area would break the count of three used for the blank slips.
        page.detailArea = {0, 260, 8500, 10740};
        background.controls = {
            imageControl(u"mainCopy"_s, {500, 260, 7500, 10480}, u":/report/t4eslip14.svg"_s),
            imageControl(u"payerCopy"_s, {5930, 3460, 1970, 7280}, u":/report/t4eslip4.svg"_s),
        };
    }
    page.background = std::move(background);
    page.details.push_back(slipBand(layout));
    return page;
}

// The row callback returns false to stop the walk, both on cancelling and on a print failure;
// `cancelled` tells the two apart afterwards.
JobEnd printSlipRun(RecordStore &store, qint32 user, SlipLayout layout, PageSink &sink, JobProgress &progress,
                    qint64 total)
{
    ReportRun run(slipPageLayout(layout), sink);
    // Refers to the band inside the run's own layout, so what is filled here is what printBand()
    // prints.
    ReportBand &band = *run.layout().band(slipband::kSlip);
    // A lookup file that cannot be opened does not stop the run; the country descriptions are then
    // empty.
    RecordFile *lookup = store.open(FileLabel::Lookup);
    const CountryName countryName = [lookup](qint64 id) {
        return lookup ? countryDescription(*lookup, id, {}) : QString();
    };
    progress.setTotal(total);
    qint64 done = 0;
    qint64 lastPayer = 0;
    int onPage = 0; // three-up: slips on the page being filled
    bool cancelled = false;

    const bool read = forEachPrintRow(
        store, user, job::Slips, [&](const Record &, const Record &slip, const Record &payer) {
            // Tested before the slip is filled, so a cancelled run stops between two recipients.
            if (progress.cancelled()) {
                cancelled = true;
                return false;
            }
            if (layout == SlipLayout::TwoUp) {
                const bool french = slip.number(emp::LANGUAGEISFRENCH) != 0;
                run.control(u"footer", slipband::kEnglishBack)->visible = !french;
                run.control(u"footer", slipband::kFrenchBack)->visible = french;
                fillSlip(band, slip, payer, countryName);
                // The page ends with its recipient, so its back text is that recipient's.
                if (!run.printBand(slipband::kSlip) || !run.printBand(slipband::kSlip) || !run.endPage())
                    return false;
            } else {
                const qint64 payerId = slip.number(emp::PAYERAUTOINC);
                // A first payer with a nonzero id also comes through here, but with onPage at 0 it
                // gets no blank slips.
                if (payerId != lastPayer) {
                    // Each payer starts at the top of a page: blank slips fill the last one.
                    showValues(band, false);
                    // onPage counts the payer's slips and is not reset when a page fills, hence
                    // the remainder: 4 slips leave 1 on the second page and need 2 blanks, while 3
                    // or 6 need none.
                    for (int blank = onPage % 3 == 0 ? 0 : 3 - onPage % 3; blank > 0; --blank) {
                        if (!run.printBand(slipband::kSlip))
                            return false;
                    }
                    // Must come before the next fill, or the new payer's slips would print without
                    // values.
                    showValues(band, true);
                    onPage = 0;
                }
                lastPayer = payerId;
                fillSlip(band, slip, payer, countryName);
                ++onPage;
                if (!run.printBand(slipband::kSlip))
                    return false;
            }
            // Counts recipients, not printed bands: a two-up page advances by one and blank slips
            // do not count, which keeps `done` in step with `total`.
            progress.advance(++done, slip.clippedText(emp::NAME_01));
            return true;
        });
    // Looked at before the failure test, since stopping the walk by cancelling is not an error.
    // The result of finish() does not alter the outcome here.
    if (cancelled) {
        run.finish();
        return JobEnd::Cancelled;
    }
    if (!read || run.failed())
        return JobEnd::Failed;
    // Finishing can itself fail, and the job then counts as failed although all its slips were
    // read.
    return run.finish() ? JobEnd::Finished : JobEnd::Failed;
}

} // namespace t4e
