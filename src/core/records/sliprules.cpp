/*
 * Computes what a slip derives from its typed fields and writes it back. The plain functions such
 * as totalBenefits only read the record, while the apply functions store the result and report a
 * total that its field refuses. applySlipDerivations runs them in a fixed order, since the print
 * flag depends on box 14. The other functions find boxes by number, count the shared ones, copy
 * preferences and lay out the address lines.
 */
#include "core/records/sliprules.h"

#include "core/base/cp1252.h"
#include "core/base/picture.h"
#include "core/records/lookupcodes.h"
#include "core/session/globals.h"
#include "core/store/layouts.h"

using namespace Qt::StringLiterals;

namespace t4e {

QString recipientName(const Record &slip)
{
    const QString name = slip.clippedText(emp::SURNAME_1) + u", "_s + slip.clippedText(emp::GIVEN_1) + u' ' +
                         slip.text(emp::INITIAL_1);
    // With all three parts blank only the comma is left after clipping, one character, so the name
    // is blank. A given name alone still gives ", Ann".
    return cp1252::clipped(name).size() < 2 ? QString() : name;
}

Money totalBenefits(const Record &slip)
{
    return slip.amount(emp::T4E_15_REGULARBENEFITS) + slip.amount(emp::T4E_17_EMPLOYMENTBENEFITS) +
           slip.amount(emp::T4E_18_TAXEXEMPTBENEFITS) + slip.amount(emp::T4E_33_CONSOLIDATEDREVENUE) +
           slip.amount(emp::T4E_36_QUEPARENTAL);
}

Money totalRepayment(const Record &slip)
{
    return slip.amount(emp::T4E_26_OVERPAYMENTREPAID) + slip.amount(emp::T4E_27_REVERSAL_INCOMETAX);
}

bool slipIsPrinted(const Record &slip)
{
    static const int printedBoxes[] = {
        emp::T4E_14_TOTALBENEFITSPAID, emp::T4E_15_REGULARBENEFITS, emp::T4E_17_EMPLOYMENTBENEFITS,
        emp::T4E_18_TAXEXEMPTBENEFITS, emp::T4E_20_TUITIONTAXABLE,  emp::T4E_21_TUITIONNONTAXABLE,
        emp::T4E_22_INCOMETAX,         emp::T4E_23_INCOMETAXQUE,    emp::T4E_26_OVERPAYMENTREPAID};
    // Box 14 is read from the record, not summed here, so it must be up to date. A slip with only
    // box 33 at 100.00 gets 100.00 in box 14 and is therefore printed. Negative amounts do not
    // count.
    return std::any_of(std::begin(printedBoxes), std::end(printedBoxes),
                       [&slip](int box) { return slip.amount(box).isPositive(); });
}

int slipBoxField(int box)
{
    // Padded to two digits and closed by an underscore: box 7 looks for "T4E_07_". The first field
    // whose name starts so is taken.
    const QString prefix = u"T4E_%1_"_s.arg(box, 2, 10, QChar(u'0'));
    const FileLayout &layout = layoutOf(FileLabel::Employee);
    for (std::size_t field = 0; field < layout.fields.size(); ++field) {
        if (box > 0 && layout.fields[field].name.startsWith(prefix))
            return int(field);
    }
    return -1;
}

const QList<int> &sharedSlipBoxes()
{
    static const QList<int> boxes = {emp::T4E_18_TAXEXEMPTBENEFITS, emp::T4E_24_NONRESIDENTTAX,
                                     emp::T4E_26_OVERPAYMENTREPAID, emp::T4E_27_REVERSAL_INCOMETAX,
                                     emp::T4E_30_TOTALREPAYMENT,    emp::T4E_33_CONSOLIDATEDREVENUE,
                                     emp::T4E_36_QUEPARENTAL};
    return boxes;
}

int sharedBoxesInUse(const Record &slip)
{
    // Zero and negative amounts take no place.
    return int(std::count_if(sharedSlipBoxes().begin(), sharedSlipBoxes().end(),
                             [&slip](int box) { return slip.amount(box).isPositive(); }));
}

namespace {

std::optional<TotalOverflow> applyTotal(Record &slip, int field, Money total, int box)
{
    // The field itself decides whether the total fits; the text below is built only when it
    // refuses.
    if (slip.setAmount(field, total))
        return std::nullopt;
    // The limit in the message comes from the field's definition, so it follows a change of the
    // layout. The total gets the wider picture because it can exceed that limit.
    const FieldDef &def = layoutOf(FileLabel::Employee).fields.at(std::size_t(field));
    const QString largest = formatPicture(u"@n12.2", Money::fromCents(def.maximum()));
    return TotalOverflow{
        field,
        {u"Box %1 would be %2, more than the largest amount it holds (%3)."_s.arg(box).arg(
             formatPicture(u"@n-16.2", total).trimmed(), largest.trimmed()),
         u"La case %1 serait de %2, plus que le montant maximal qu'elle peut contenir (%3)."_s.arg(box).arg(
             formatPicture(u"@n-16.2", total).trimmed(), largest.trimmed())}};
}

} // namespace

void applyRecipientName(Record &slip)
{
    slip.setText(emp::NAME_01, recipientName(slip));
    slip.setText(emp::NAME_02, u"");
}

std::optional<TotalOverflow> applyTotalBenefits(Record &slip)
{
    return applyTotal(slip, emp::T4E_14_TOTALBENEFITSPAID, totalBenefits(slip), 14);
}

std::optional<TotalOverflow> applyTotalRepayment(Record &slip)
{
    return applyTotal(slip, emp::T4E_30_TOTALREPAYMENT, totalRepayment(slip), 30);
}

std::optional<TotalOverflow> derivedTotalOverflow(const Record &slip)
{
    // Tried on a copy, so the caller's slip stays as it was. When both totals overflow, box 14 is
    // the one reported.
    Record copy = slip;
    if (auto overflow = applyTotalBenefits(copy))
        return overflow;
    return applyTotalRepayment(copy);
}

std::optional<TotalOverflow> applySlipDerivations(Record &slip)
{
    applyRecipientName(slip);
    // An overflow returns at once: the name is already set by then, but the print flag keeps its
    // old value.
    if (auto overflow = applyTotalBenefits(slip))
        return overflow;
    if (auto overflow = applyTotalRepayment(slip))
        return overflow;
    // Comes last because slipIsPrinted reads box 14, which must hold the new total.
    slip.setNumber(emp::PRINT_T4E, slipIsPrinted(slip) ? 1 : 0);
    return std::nullopt;
}

void applyRecipientPreferences(Record &slip, qint64 payerId, const Globals &preferences)
{
    slip.setNumber(emp::PAYERAUTOINC, payerId);
    slip.setText(emp::PROV, preferences.defaultProv);
    slip.setNumber(emp::PDL_PROV, preferences.defaultProvPDL);
    slip.setText(emp::COUNTRY_CODE, preferences.defaultCountry);
    slip.setNumber(emp::PDL_COUNTRY, preferences.defaultCountryPDL);
}

MessageRequest sharedBoxLimitMessage(Language language)
{
    return {.title =
                BilingualText{u"ERROR requiring correction"_s, u"ERREUR - Correction requise"_s}.in(language),
            .text = BilingualText{u"A maximum of six, please."_s, u"Un maximum de six, SVP."_s}.in(language),
            .icon = MessageIcon::Question};
}

QStringList recipientFactLines(const Record &slip)
{
    QStringList lines(5);
    int n = 0;
    for (int field : {emp::NAME_01, emp::NAME_02, emp::ADDR_01, emp::ADDR_02}) {
        if (!slip.clippedText(field).isEmpty() && n < 5)
            lines[n++] = slip.clippedText(field);
    }
    const int last = n; // at most four lines above: the city line is at most the fifth
    if (!slip.clippedText(emp::CITY).isEmpty())
        lines[last] = slip.clippedText(emp::CITY);
    // With two lines filled, the third becomes the city, two blanks, the province, two blanks and
    // the postal code. Without a city that line still appears and starts with the two blanks.
    if (slip.clippedText(emp::PROV) != kOutsideNorthAmerica)
        lines[last] =
            lines[last] + u"  "_s + slip.clippedText(emp::PROV) + u"  "_s + slip.clippedText(emp::PCODE);
    return lines;
}

} // namespace t4e
