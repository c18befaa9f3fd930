/*
 * Prints the selected payers one after another, each as rows of slips, a total line and a summary
 * band. For each slip that prints, printAudit feeds both the payer's AuditTotals and the controls
 * of the row; after the group footer, fillSummary moves the totals, the contact and the address
 * into the summary. The layout is built once and its controls are reused for every payer. They are
 * found by name, so the names in the layout functions, the tables of constants and fillSummary
 * have to agree.
 */
#include "core/reports/audit.h"

#include "core/records/addresslines.h"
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

// The six fixed columns. The captions name another slip type's quantities
// (income, pension, CPP and EI) over the T4E boxes 14, 15, 17, 20, 22 and
// 26; they are kept as they are because users and stored copies of the
// report know them by these words.
struct AuditColumn
{
    // The slip field whose amount the column shows; printAudit reads it for each row.
    int field;
    QStringView caption1;
    QStringView caption2;
};

// The position in this array is the column number: entry i goes with kAuditCaptionX[i] in the
// layout and with the control amountName(i) in the row. Reordering the entries moves captions and
// amounts together, but AuditTotals::add names its fields itself and is not affected.
constexpr std::array<AuditColumn, 6> kAuditColumns{{
    {emp::T4E_14_TOTALBENEFITSPAID, u"Gross", u"Income"},
    {emp::T4E_15_REGULARBENEFITS, u"CPP", u"Deduction"},
    {emp::T4E_17_EMPLOYMENTBENEFITS, u"EI", u"Deduction"},
    {emp::T4E_20_TUITIONTAXABLE, u"Reg'd", u"Pension"},
    {emp::T4E_22_INCOMETAX, u"", u"Income Tax"},
    {emp::T4E_26_OVERPAYMENTREPAID, u"Pension", u"Adjustment"},
}};

// Where the six columns' captions begin.
constexpr int kAuditCaptionX[6] = {2625, 3521, 4417, 5313, 6208, 7125};
// The lowest line, the balance, starts at 5281, so the band keeps 2292 units empty from there to
// its end.
constexpr int kSummaryHeight = 7573;

// The summary's columns: labels (and the address block), box numbers, values.
constexpr int kLabelX = 1740;
constexpr int kBoxX = 6385;
constexpr int kValueX = 6700;
// 7990 - 6700 = 1290, so the right-aligned values end at 7990.
constexpr int kValueWidth = 7990 - kValueX;
constexpr int kAddressTop = 406;
// Six lines at this step start at 406 to 1136, clear of the first summary line at 1990.
constexpr int kAddressStep = 146;

// The column headings of the page header, hidden while a summary prints.
QStringList headingNames()
{
    // Each name has to be a control of the page header, since showHeadings writes through the
    // pointer it gets. The columns count from 1 here, though their index in the layout counts from
    // 0.
    QStringList names{u"identifierHeading"_s, u"recipientHeading"_s};
    for (int i = 1; i <= 6; ++i)
        names << u"caption%1a"_s.arg(i) << u"caption%1b"_s.arg(i) << u"underline%1"_s.arg(i);
    return names;
}

// One line of the summary: its label, its box number (if any) and its value.
// The labels, like the column captions, are another slip type's and are
// kept as they are.
struct SummaryLine
{
    // Also the stem of the other controls of the line: "gross14" gives "gross14Label" and
    // "gross14Box". fillSummary sets the value under the plain name, so a renamed line must be
    // renamed there too.
    QStringView name; // the value control
    QStringView label;
    QStringView box;
    int y;
    QStringView picture;
};

// clang-format off
constexpr std::array<SummaryLine, 16> kSummaryLines{{
    {u"businessNumber", u"Business number", u"", 1990, u"@p##### #### RP####pB"},
    {u"contactName", u"Contact name", u"76", 2313, u""},
    {u"contactPhone", u"Telephone", u"78", 2469, u"@P(###) ###-####PB"},
    {u"contactExtension", u"Extension", u"", 2625, u"@P####PB"},
    {u"slipCount", u"Number of slips filed", u"88", 3063, u"@n7"},
    {u"gross14", u"Employment income", u"14", 3198, u"@n-15.2"},
    {u"pension20", u"Registered pension plan contributions", u"20", 3354, u"@n-15.2"},
    {u"pensionAdjustment52", u"Pension adjustment", u"52", 3510, u"@n-15.2"},
    {u"usaAddresses", u"Number of addresses in USA", u"", 3667, u"@n7"},
    {u"cpp16", u"CPP contributions - employee", u"16", 4104, u"@n-15.2"},
    {u"cpp27", u"CPP contributions - employer", u"27", 4260, u"@n-15.2"},
    {u"eiDeduction18", u"EI premiums - employee", u"18", 4417, u"@n-15.2"},
    {u"eiPayer19", u"EI premiums - employer", u"19", 4573, u"@n-15.2"},
    {u"incomeTax22", u"Income tax deducted", u"22", 4729, u"@n-15.2"},
    {u"deductions80", u"Total deductions reported", u"80", 4927, u"@n-15.2"},
    {u"remittances", u"Remittances", u"82", 5083, u"@n-15.2"},
}};
// clang-format on
constexpr int kBalanceY = 5281;

ReportBand summaryBand()
{
    ReportBand band;
    band.name = u"summary"_s;
    band.height = kSummaryHeight;
    band.controls.push_back(
        textControl(u"addressLabel"_s, {kLabelX, 125, 2500, 0}, u"Name & Address"_s, kRowFont));
    for (int i = 0; i < 6; ++i) {
        band.controls.push_back(fieldControl(
            u"address%1"_s.arg(i + 1), {kLabelX, kAddressTop + i * kAddressStep, 2500, 0}, {}, kRowFont));
    }
    for (const SummaryLine &line : kSummaryLines) {
        // The label is 6385 - 1740 - 100 = 4545 wide, which leaves a gap of 100 before the box
        // number.
        band.controls.push_back(textControl(line.name.toString() + u"Label"_s,
                                            {kLabelX, line.y, kBoxX - kLabelX - 100, 0},
                                            line.label.toString(), kRowFont));
        // Lines without a box number get no box control at all, so there is no such name to look
        // up for them.
        if (!line.box.isEmpty())
            band.controls.push_back(textControl(line.name.toString() + u"Box"_s, {kBoxX, line.y, 300, 0},
                                                line.box.toString(), kRowFont));
        band.controls.push_back(fieldControl(line.name.toString(), {kValueX, line.y, kValueWidth, 0},
                                             line.picture.toString(), kRowFont, Qt::AlignRight));
    }
    // The label and the box number of the balance start without text because they depend on its
    // sign; fillSummary sets them for each payer.
    band.controls.push_back(
        textControl(u"balanceLabel"_s, {kLabelX, kBalanceY, kBoxX - kLabelX - 100, 0}, {}, kRowFont));
    band.controls.push_back(textControl(u"balanceBox"_s, {kBoxX, kBalanceY, 300, 0}, {}, kRowFont));
    band.controls.push_back(fieldControl(u"balance"_s, {kValueX, kBalanceY, kValueWidth, 0}, u"@n-15.2"_s,
                                         kRowFont, Qt::AlignRight));
    // Rules above the total of the deductions and above the balance.
    band.controls.push_back(
        lineControl(u"deductionsRule"_s, {kValueX + 200, 4927 - 21, kValueWidth - 200, 0}));
    band.controls.push_back(
        lineControl(u"balanceRule"_s, {kValueX + 200, kBalanceY - 21, kValueWidth - 200, 0}));
    return band;
}

ReportLayout auditLayout(const Globals &g)
{
    const QString name =
        g.languageIsFrench ? u"Verification des T4 - Détails"_s : u"T4 Audit Report - Details"_s;
    ReportLayout layout = amountListLayout(name, u"Employee"_s, g);
    for (int i = 0; i < 6; ++i) {
        const AuditColumn &column = kAuditColumns[std::size_t(i)];
        addAmountColumn(layout, i, kAuditCaptionX[i], column.caption1.toString(), column.caption2.toString(),
                        u"@n-15.2"_s);
    }
    // The summary is a detail band of its own, which printAudit prints by name after the payer's
    // total.
    layout.details.push_back(summaryBand());
    return layout;
}

// The payer's block: its two names, two address lines, the city line and a
// sixth line, closed up from the bottom. In Canada and the United States
// the city rule of the slips; elsewhere "CITY   POSTAL" (three blanks, no
// comma, unlike the slips) over the country's description.
AddressLines payerAuditAddress(const Record &payer, RecordFile *lookup)
{
    // Only the first four lines are set here; the last two are filled by one of the branches
    // below.
    AddressLines lines{payer.clippedText(pyr::SLIPNAME_01), payer.clippedText(pyr::SLIPNAME_02),
                       payer.clippedText(pyr::SLIPADDR_01), payer.clippedText(pyr::SLIPADDR_02)};
    if (payer.clippedText(pyr::SLIPPROV) == kOutsideNorthAmerica) {
        lines[4] = payer.clippedText(pyr::SLIPCITY) + u"   "_s + payer.clippedText(pyr::SLIPPCODE);
        // Without the lookup file the country line stays blank and the rest of the address still
        // prints.
        lines[5] = lookup ? clippedLine(countryDescription(*lookup, payer.number(pyr::PDL_SLIPCOUNTRY), {}))
                          : QString();
    } else {
        fillCityLines(lines, payer.text(pyr::SLIPCITY), payer.text(pyr::SLIPPROV), payer.text(pyr::SLIPPCODE),
                      {});
    }
    // This has to come after both branches, since only then is it known which of the six lines are
    // blank.
    compactAddress(lines);
    return lines;
}

struct Contact
{
    QString name;
    qint64 phone = 0;
    qint64 extension = 0;
};

// The payer's own contact, or with "use default name" the operator's; an
// operator record that cannot be read gives a blank name and zeros.
Contact payerContact(RecordStore &store, const Record &payer, qint32 user)
{
    // Zero means that the payer has a contact of its own; another value selects the operator's.
    if (payer.number(pyr::CONTACTDEFAULT) == 0)
        return {payer.clippedText(pyr::CONTACTNAME), payer.number(pyr::CONTACTPHONE),
                payer.number(pyr::CONTACTPHONEEXTN)};
    RecordFile *users = store.open(FileLabel::Users);
    // A users file that does not open and an operator that is not found end the same way, as an
    // empty Contact.
    const std::optional<Record> op = users ? users->fetchNumber(user) : std::nullopt;
    if (!op)
        return {};
    // Trimming the given name leaves one blank between the names. If the given name is empty the
    // text begins with that blank, which fillSummary trims off. The extension is given as 0 for an
    // operator.
    return {op->clippedText(usr::CONTACTGIVENNAME).trimmed() + u' ' + op->clippedText(usr::CONTACTSURNAME),
            op->number(usr::CONTACTPHONE), 0};
}

struct BalanceLabel
{
    QString label;
    QString box;
};

// The balance is deductions minus remittances: 500 against 450 gives 50, which is due in box 86,
// and 450 against 500 gives -50, a refund in box 84. An exact zero has a neutral label and no box
// number.
BalanceLabel balanceLabel(Money balance, bool french)
{
    if (balance.isPositive())
        return {french ? u"Solde à payer"_s : u"BALANCE DUE"_s, u"86"_s};
    if (balance.isNegative())
        return {french ? u"Paiement en trop"_s : u"REFUND DUE"_s, u"84"_s};
    return {french ? u"Différence"_s : u"Difference"_s, {}};
}

void fillSummary(ReportRun &run, const Record &payer, const AuditTotals &totals, const Contact &contact,
                 const AddressLines &address, bool french)
{
    // The same controls serve every payer, so each value is set again, blanks and zeros included;
    // one left out could print the previous payer's value.
    const auto set = [&run](QStringView name, FieldValue value) {
        run.control(u"summary", name)->value = value;
    };
    for (int i = 0; i < 6; ++i)
        set(u"address%1"_s.arg(i + 1), address[std::size_t(i)]);
    set(u"businessNumber", payer.number(pyr::BUSNUMPD7A));
    set(u"contactName", contact.name.left(26).trimmed());
    set(u"contactPhone", contact.phone);
    set(u"contactExtension", contact.extension);
    set(u"slipCount", qint64(totals.slips));
    set(u"gross14", totals.gross14);
    set(u"pension20", totals.pension20);
    set(u"pensionAdjustment52", totals.pensionAdjustment52);
    set(u"usaAddresses", qint64(totals.usaAddresses));
    set(u"cpp16", totals.cpp16);
    set(u"cpp27", totals.cpp27);
    set(u"eiDeduction18", totals.eiDeduction18);
    set(u"eiPayer19", totals.eiPayer19);
    set(u"incomeTax22", totals.incomeTax22);
    set(u"deductions80", totals.deductions80);
    set(u"remittances", payer.amount(pyr::REMITTANCE_T4));
    set(u"balance", totals.balance);
    // These two are text controls, so their text is changed, where the lines above set a value.
    const BalanceLabel balance = balanceLabel(totals.balance, french);
    run.control(u"summary", u"balanceLabel")->text = balance.label;
    run.control(u"summary", u"balanceBox")->text = balance.box;
}

void showHeadings(ReportRun &run, bool shown)
{
    for (const QString &name : headingNames())
        run.control(pageframe::kHeader, name)->visible = shown;
}

} // namespace

// Box amounts accumulate, while the employer's premium, the deductions and the balance are worked
// out again from the running sums, so they are right after each call. The remittance is a payer's
// figure and is subtracted once from the whole, so each call must pass the same one. Two slips
// with 100 and 200 in box 15, 10 and 20 in box 17 and 50 each in box 22 give deductions of 300 + 0
// + 30 + 30 + 100 = 460; with a remittance of 400 the balance is 60.
void AuditTotals::add(const Record &slip, Money remittance)
{
    ++slips;
    if (slip.clippedText(emp::COUNTRY_CODE) == u"USA")
        ++usaAddresses;
    gross14 += slip.amount(emp::T4E_14_TOTALBENEFITSPAID);
    cpp16 += slip.amount(emp::T4E_15_REGULARBENEFITS);
    eiDeduction18 += slip.amount(emp::T4E_17_EMPLOYMENTBENEFITS);
    pension20 += slip.amount(emp::T4E_20_TUITIONTAXABLE);
    incomeTax22 += slip.amount(emp::T4E_22_INCOMETAX);
    pensionAdjustment52 += slip.amount(emp::T4E_26_OVERPAYMENTREPAID);
    eiPayer19 = eiDeduction18;
    deductions80 = cpp16 + cpp27 + eiDeduction18 + eiPayer19 + incomeTax22;
    balance = deductions80 - remittance;
}

JobEnd printAudit(RecordStore &store, const AuditRequest &request, PageSink &sink, JobProgress &progress)
{
    const Globals g = globals();
    ReportRun run(auditLayout(g), sink);

    RecordFile *tags = store.open(FileLabel::TagFile);
    RecordFile *recipients = store.open(FileLabel::Employee);
    if (!tags || !recipients)
        return JobEnd::Failed;
    // Not checked with the other files: a null lookup only leaves the country line of a foreign
    // address blank.
    RecordFile *lookup = store.open(FileLabel::Lookup);
    const KeyDef *key = recipients->layout().key(u"KeyName");
    progress.setTotal(tags->count());

    ReportPass pass(run, progress);
    ShadedRows rows(run, g.greenBarOnRpt);
    // The row's controls, found once: a run never adds or removes controls.
    ReportControl *identifier = run.control(u"row", u"identifier");
    ReportControl *name = run.control(u"row", u"name");
    std::array<ReportControl *, 6> amounts{};
    for (int i = 0; i < 6; ++i)
        amounts[std::size_t(i)] = run.control(u"row", amountName(i));
    const bool walked =
        forEachSelectedPayer(store, request.user, job::AuditReport, [&](const Record &, const Record &payer) {
            // Asked before a payer is begun, not between its slips.
            if (!pass.goOn())
                return false;
            setPayerHeader(run, payer);
            run.startGroup(u"total");
            // The count has to start again for each payer, because it decides below whether this
            // payer gets a total and a summary.
            rows.restart();
            AuditTotals totals;
            const Money remittance = payer.amount(pyr::REMITTANCE_T4);
            // The payer's AUTOINC as the leading key value limits the walk to that payer's slips,
            // in the order of KeyName.
            const bool listed = recipients->walk(*key, {payer.number(pyr::AUTOINC)}, [&](const Record &slip) {
                // A slip not marked for printing stays out of the rows and the totals alike;
                // returning true moves on to the next slip.
                if (slip.number(emp::PRINT_T4E) == 0)
                    return true;
                totals.add(slip, remittance);
                identifier->value = slip.clippedText(emp::USER_ID);
                name->value = slip.clippedText(emp::NAME_01);
                for (std::size_t i = 0; i < 6; ++i)
                    amounts[i]->value = slip.amount(kAuditColumns[i].field);
                return rows.print(u"row") || pass.fail();
            });
            // A walk that did not complete ends the report here, before totals that cover only
            // part of the slips can be printed.
            if (pass.failed() || !listed)
                return pass.fail();
            // A payer without printed slips gets neither total nor summary but still counts as
            // progress.
            if (rows.count() > 0) {
                if (!run.printGroupFooter(u"total"))
                    return pass.fail();
                fillSummary(run, payer, totals, payerContact(store, payer, request.user),
                            payerAuditAddress(payer, lookup), g.languageIsFrench);
                showHeadings(run, false);
                // The result is kept until the headings are visible again, so they come back for
                // the next payer's pages even when the band fails to print.
                const bool printed = run.printBand(u"summary");
                showHeadings(run, true);
                if (!printed)
                    return pass.fail();
            }
            pass.advance(companyLine(payer));
            return true;
        });
    return pass.finish(walked);
}

} // namespace t4e
