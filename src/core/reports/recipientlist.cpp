/*
 * Prints the recipients of each selected payer as two-line entries, with a gap after each payer's
 * list. The layout takes the common page frame, moves its header controls, sets the words of the
 * chosen language and adds a row band and an empty spacer band. printRecipientList goes through
 * the selection and, inside it, through the recipients of each payer, refilling the same row
 * controls each time. The controls are found by name, so the names set there must match those in
 * the layout.
 */
#include "core/reports/recipientlist.h"

#include "core/records/lookupcodes.h"
#include "core/report/pageframe.h"
#include "core/report/reportrun.h"
#include "core/reports/reportbody.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/session/globals.h"
#include "core/store/recordstore.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Holds two lines of text, at 10 and 146.
constexpr int kEntryHeight = 333;
constexpr int kSpacerHeight = 125; // an eighth of an inch between payers
// Left edges shared by the fields and the heading rules. The headings repeat the same numbers as
// literals, so a moved column has to be changed there as well.
constexpr int kColumnX[5] = {10, 656, 2958, 5156, 7260};

struct Texts
{
    // The order matters: texts() fills these members by position, so a new or moved member must be
    // placed alike in both languages.
    QString time, taxYear, reportName, identifier, employee, address, city, country, postalCode;
};

Texts texts(bool french)
{
    if (french)
        return {u"Heure:"_s,
                u"Année d'imposition"_s,
                u"Liste des Employés"_s,
                u"Identité"_s,
                u"Employé & NAS"_s,
                u"Adresse"_s,
                u"Ville"_s,
                u"Pays"_s,
                u"Code Postal"_s};
    return {u"Time:"_s,   u"Tax year"_s, u"Employee List"_s, u"Identifier"_s, u"Employee & SIN"_s,
            u"Address"_s, u"City"_s,     u"Country"_s,       u"Postal Code"_s};
}

ReportLayout recipientListLayout(const Globals &g)
{
    const Texts t = texts(g.languageIsFrench);
    PageFrameTexts frame;
    frame.reportName = t.reportName;
    frame.date = QDate::currentDate();
    frame.start = QTime::currentTime();
    frame.language = g.language();
    ReportLayout layout = pageFrameLayout(frame);

    // The frame's header in this report's places.
    ReportBand &header = *layout.header;
    header.control(u"dateLabel")->rect.moveLeft(10);
    ReportControl *timeLabel = header.control(u"timeLabel");
    timeLabel->rect = {10, 135, 469, 0};
    timeLabel->text = t.time;
    ReportControl *time = header.control(u"time");
    time->rect = {417, 135, 450, 0};
    time->alignment = Qt::AlignRight;
    ReportControl *taxYearLabel = header.control(u"taxYearLabel");
    taxYearLabel->rect = {6899, 0, 1090, 0};
    taxYearLabel->text = t.taxYear;
    // Ends at 7599 + 390 = 7989, the same right edge as its label (6899 + 1090).
    header.control(pageframe::kTaxYear)->rect = {7599, 135, 390, 0};
    header.control(pageframe::kReportName)->rect.moveTop(188);

    // Where a column has two headings, the upper one names the first line of an entry and the
    // lower one the second: city over country, province over postal code. Single headings stand on
    // the lower line, next to the rule.
    const std::pair<QString, QPoint> headings[] = {
        {t.identifier, {10, 635}},   {t.employee, {656, 635}}, {t.address, {2958, 635}},
        {t.city, {5156, 500}},       {t.country, {5156, 635}}, {u"Province"_s, {7260, 500}},
        {t.postalCode, {7260, 635}},
    };
    int n = 0;
    for (const auto &[text, at] : headings)
        header.controls.push_back(textControl(u"heading%1"_s.arg(++n), {at, QSize(1800, 0)}, text, kRowFont));
    // One length for each entry of kColumnX; the last rule ends at 7260 + 729 = 7989, the right
    // edge of the header.
    const int ruleLength[5] = {448, 2104, 2000, 1896, 729};
    for (int i = 0; i < 5; ++i)
        header.controls.push_back(
            lineControl(u"headingRule%1"_s.arg(i + 1), {kColumnX[i], 781, ruleLength[i], 0}));

    ReportBand row;
    row.name = u"row"_s;
    row.height = kEntryHeight;
    ReportControl box = greenBarBox({10, 0});
    // Shorter than the row's 333, which leaves a strip of 31 unshaded below each entry.
    box.rect.setHeight(302);
    row.controls = {
        box,
        fieldControl(u"identifier"_s, {kColumnX[0], 10, 600, 0}, u"@s6"_s, kRowFont),
        fieldControl(u"name"_s, {kColumnX[1], 10, 2250, 0}, u"@s30"_s, kRowFont),
        fieldControl(u"sin"_s, {kColumnX[1], 146, 2250, 0}, u"@P###-###-###PB"_s, kRowFont),
        fieldControl(u"address1"_s, {kColumnX[2], 10, 2150, 0}, u"@s30"_s, kRowFont),
        fieldControl(u"address2"_s, {kColumnX[2], 146, 2150, 0}, u"@s30"_s, kRowFont),
        fieldControl(u"city"_s, {kColumnX[3], 10, 2050, 0}, u"@s26"_s, kRowFont),
        fieldControl(u"country"_s, {kColumnX[3], 146, 2050, 0}, u"@s30"_s, kRowFont),
        fieldControl(u"province"_s, {kColumnX[4], 10, 729, 0}, u"@s2"_s, kRowFont),
        fieldControl(u"postalCode"_s, {kColumnX[4], 146, 729, 0}, u"@s10"_s, kRowFont),
    };
    // This band has no controls; printing it only moves the next payer's rows down.
    ReportBand spacer;
    spacer.name = u"spacer"_s;
    spacer.height = kSpacerHeight;
    layout.details.push_back(std::move(row));
    layout.details.push_back(std::move(spacer));
    return layout;
}

} // namespace

JobEnd printRecipientList(RecordStore &store, const RecipientListRequest &request, PageSink &sink,
                          JobProgress &progress)
{
    const Globals g = globals();
    ReportRun run(recipientListLayout(g), sink);

    RecordFile *tags = store.open(FileLabel::TagFile);
    RecordFile *recipients = store.open(FileLabel::Employee);
    if (!tags || !recipients)
        return JobEnd::Failed;
    // May be null: the country is then left blank and the list still prints.
    RecordFile *lookup = store.open(FileLabel::Lookup);
    // The order applies within a payer; the order of the payers comes from the selection walk.
    const KeyDef *key =
        recipients->layout().key(request.order == RecipientListOrder::ByName ? u"KeyName" : u"KeyUser");
    progress.setTotal(tags->count());

    ReportPass pass(run, progress);
    ShadedRows rows(run, g.greenBarOnRpt, 2); // every second recipient of a payer
    const auto set = [&run](QStringView name, FieldValue value) { run.control(u"row", name)->value = value; };
    const bool walked = forEachSelectedPayer(
        store, request.user, job::RecipientList, [&](const Record &, const Record &payer) {
            if (!pass.goOn())
                return false;
            setPayerHeader(run, payer);
            // Restarted for each payer so that the shading begins alike, and so that the count
            // tested for the spacer is this payer's own.
            rows.restart();
            // A read error on the recipients ends this payer's rows only.
            recipients->walk(*key, {payer.number(pyr::AUTOINC)}, [&](const Record &slip) {
                // Cut to 30 characters, the width of the country field's picture.
                const QString country =
                    lookup ? countryDescription(*lookup, slip.number(emp::PDL_COUNTRY), {}).left(30)
                           : QString();
                set(u"identifier", slip.clippedText(emp::USER_ID));
                set(u"name", slip.clippedText(emp::NAME_01));
                set(u"sin", slip.number(emp::SIN_1));
                set(u"address1", slip.clippedText(emp::ADDR_01));
                set(u"address2", slip.clippedText(emp::ADDR_02));
                set(u"city", slip.clippedText(emp::CITY));
                set(u"country", country);
                set(u"province", slip.clippedText(emp::PROV));
                set(u"postalCode", slip.clippedText(emp::PCODE));
                // A row that cannot be printed is noted in pass, which is how the failure is seen
                // after the walk, whose own result is not used.
                return rows.print(u"row") || pass.fail();
            });
            // Tested before the spacer, so nothing more is printed for a payer whose rows failed.
            if (pass.failed())
                return false;
            // A payer without recipients leaves no gap, so empty payers do not add up to blank
            // space.
            if (rows.count() > 0 && !run.printBand(u"spacer"))
                return pass.fail();
            pass.advance(companyLine(payer));
            return true;
        });
    return pass.finish(walked);
}

} // namespace t4e
