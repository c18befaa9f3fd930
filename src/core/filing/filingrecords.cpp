/*
 * Lays stored records out as the fixed-width records of the filing: transmitter, slip and summary.
 * The slip and summary builders and the totals are templates, so a Record and a walk's RecordRow
 * go through the same rules. A builder goes on filling fields after a refused value, so the caller
 * must look at rejected() before using the bytes. For each payer the caller starts a fresh
 * SummaryTotals, adds the slips it accepts and builds the summary from it. The summary count is a
 * separate piece, known only after the last payer.
 */
#include "core/filing/filingrecords.h"

#include "core/base/cp1252.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr FieldName boxName(int box)
{
    return {u"box %1", u"case %1", box};
}

// Names a payer's total apart from a slip's box, so the user can tell whether the sum or a single
// slip was refused.
constexpr FieldName totalName(int box)
{
    return {u"total of box %1", u"total de la case %1", box};
}

// The other-information boxes in the order they take the taken.
struct OtherBox
{
    int code;
    emp::Field field;
};
// The row order decides who gets a slot. There are seven rows for six slots, so with all seven
// amounts above zero it is box 36, the last, that is not taken.
constexpr OtherBox kOtherBoxes[] = {
    {18, emp::T4E_18_TAXEXEMPTBENEFITS}, {24, emp::T4E_24_NONRESIDENTTAX},
    {26, emp::T4E_26_OVERPAYMENTREPAID}, {27, emp::T4E_27_REVERSAL_INCOMETAX},
    {30, emp::T4E_30_TOTALREPAYMENT},    {33, emp::T4E_33_CONSOLIDATEDREVENUE},
    {36, emp::T4E_36_QUEPARENTAL},
};

struct SlipBox
{
    int box;
    emp::Field field;
    FixedField slipField;
    FixedField totalField;
};
constexpr SlipBox kSlipBoxes[] = {
    {14, emp::T4E_14_TOTALBENEFITSPAID, slip::T4E_14_TOTALBENEFITSPAID, sums::T4E_14_TOTALBENEFITSPAID},
    {15, emp::T4E_15_REGULARBENEFITS, slip::T4E_15_REGULARBENEFITS, sums::T4E_15_REGULARBENEFITS},
    {17, emp::T4E_17_EMPLOYMENTBENEFITS, slip::T4E_17_EMPLOYMENTBENEFITS, sums::T4E_17_EMPLOYMENTBENEFITS},
    {20, emp::T4E_20_TUITIONTAXABLE, slip::T4E_20_TUITIONTAXABLE, sums::T4E_20_TUITIONTAXABLE},
    {21, emp::T4E_21_TUITIONNONTAXABLE, slip::T4E_21_TUITIONNONTAXABLE, sums::T4E_21_TUITIONNONTAXABLE},
    {22, emp::T4E_22_INCOMETAX, slip::T4E_22_INCOMETAX, sums::T4E_22_INCOMETAX},
    {23, emp::T4E_23_INCOMETAXQUE, slip::T4E_23_INCOMETAXQUE, sums::T4E_23_INCOMETAXQUE},
};

// A text field for the record's putText: the text of a Record, the stored
// bytes of a walk's row.
QString textOf(const Record &record, int field)
{
    return record.text(field);
}
// Gives the templates below one name to call, whichever source they were made for.
StoredText textOf(const RecordRow &row, int field)
{
    return row.storedText(field);
}

// The other-information amounts above zero of a slip, at most six, in
// `taken`; their number.
template <class Slip> int takeOtherAmounts(const Slip &recipient, OtherAmount (&taken)[slip::kNoteSlots])
{
    int count = 0;
    for (const OtherBox &box : kOtherBoxes) {
        const Money amount = recipient.amount(box.field);
        // Zero and negative amounts are passed over; buildSlipRecord refuses the negative ones
        // itself. The count check keeps a seventh amount from being written past the array.
        if (amount.isPositive() && count < slip::kNoteSlots)
            taken[count++] = {box.code, amount};
    }
    return count;
}

// Fills one slip from either source. Each value has its own position, so the order of the calls
// moves nothing in the record; it decides which refusal is reported when there are several, as the
// first one is kept.
template <class Slip>
FixedRecord buildSlipRecord(const Slip &recipient, qint64 businessNumber, Language language)
{
    FixedRecord record(kFilingRecordSize, language);
    record.putBytes(slip::RCTTYPE, slip::kType);
    // The return names every recipient by a surname at least.
    record.putRequiredText(slip::SURNAME_1, textOf(recipient, emp::SURNAME_1), u"SURNAME_1");
    record.putText(slip::GIVEN_1, textOf(recipient, emp::GIVEN_1), u"GIVEN_1");
    record.putLetter(slip::INITIAL_1, recipient.text(emp::INITIAL_1), u"INITIAL_1");
    record.putText(slip::ADDR_01, textOf(recipient, emp::ADDR_01), u"ADDR_01");
    record.putText(slip::ADDR_02, textOf(recipient, emp::ADDR_02), u"ADDR_02");
    record.putText(slip::CITY, textOf(recipient, emp::CITY), u"CITY");
    record.putText(slip::PROV, textOf(recipient, emp::PROV), u"PROV");
    // Cut before the comparison below, so a stored "CANADA" counts as "CAN" and its postal code is
    // closed up too.
    const QString country = recipient.text(emp::COUNTRY_CODE).left(3);
    record.putText(slip::COUNTRY_CODE, country, u"COUNTRY_CODE");
    // Only a Canadian postal code loses its blank; other countries' codes stay as typed.
    const QString code = recipient.text(emp::PCODE);
    record.putText(slip::PCODE, country == u"CAN" ? closedPostalCode(code) : code, u"PCODE");
    record.putDigits(slip::SIN_1, recipient.number(emp::SIN_1), FieldName{u"SIN", u"NAS"});
    record.putText(slip::USER_ID, textOf(recipient, emp::USER_ID), u"USER_ID");
    // The number is the payer's, not the recipient's: the payer's summary carries the same one,
    // which ties the slip to it.
    record.putRemittanceNumber(slip::REMITTANCENUMBER, businessNumber,
                               FieldName{u"payer's business number", u"numéro d'entreprise du payeur"});
    record.putBytes(slip::REPORTCODE, "0");
    record.putDigits(slip::T4E_07_REPAYMENTRATE, recipient.number(emp::T4E_07_REPAYMENTRATE), boxName(7));
    for (const SlipBox &box : kSlipBoxes)
        record.putAmount(box.slipField, recipient.amount(box.field), boxName(box.box));
    record.putBytes(slip::AMENDMENTCODE, "00");

    // A negative other-information amount has no slot to go to; it is refused
    // like any other, rather than left out of the filing unseen.
    for (const OtherBox &box : kOtherBoxes) {
        // Slot 0 merely gives putAmount a field to refuse the amount for. What ends up there does
        // not matter, because makeFilingFile does not write a rejected record.
        if (recipient.amount(box.field).isNegative())
            record.putAmount(slip::noteAmount(0), recipient.amount(box.field), boxName(box.code));
    }
    OtherAmount taken[slip::kNoteSlots];
    const int count = takeOtherAmounts(recipient, taken);
    for (int slot = 0; slot < slip::kNoteSlots; ++slot) {
        // Entries of `taken` from `count` on have not been set, so code 0 and a zero amount are
        // used instead of reading them. With only boxes 24 and 30 above zero, slot 0 has code 24
        // at position 262 and its amount at 264, slot 1 has code 30 at 273 and its amount at 275,
        // and slots 2 to 5 get zeros.
        const OtherAmount other = slot < count ? taken[slot] : OtherAmount{0, Money()};
        record.putDigits(slip::noteCode(slot), other.code, boxName(other.code));
        record.putAmount(slip::noteAmount(slot), other.amount, boxName(other.code));
    }
    return record;
}

// Box 24 is summed although the slip carries it among the other-information amounts, whose other
// codes have no total here. As the second row of kOtherBoxes, a positive box 24 is sure of a slot,
// so this total agrees with the slips.
template <class Slip> void addToTotals(SummaryTotals &totals, const Slip &recipient)
{
    totals.box14 += recipient.amount(emp::T4E_14_TOTALBENEFITSPAID);
    totals.box15 += recipient.amount(emp::T4E_15_REGULARBENEFITS);
    totals.box17 += recipient.amount(emp::T4E_17_EMPLOYMENTBENEFITS);
    totals.box20 += recipient.amount(emp::T4E_20_TUITIONTAXABLE);
    totals.box21 += recipient.amount(emp::T4E_21_TUITIONNONTAXABLE);
    totals.box22 += recipient.amount(emp::T4E_22_INCOMETAX);
    totals.box23 += recipient.amount(emp::T4E_23_INCOMETAXQUE);
    totals.box24 += recipient.amount(emp::T4E_24_NONRESIDENTTAX);
    ++totals.slips;
}

// Builds the longer work-file form in one go. A field placed beyond position 432, like the two at
// 522 and 530, reaches "RCSumsT4E" but not the filing.
template <class Payer>
FixedRecord buildSummaryRecord(const Payer &payer, const OperatorContact &contact,
                               const SummaryTotals &totals, Language language)
{
    FixedRecord record(kSummaryWorkRecordSize, language);
    record.putBytes(sums::RCTTYPE, sums::kType);
    record.putRemittanceNumber(sums::REMITTANCENUMBER, payer.number(pyr::BUSNUMPD7A),
                               FieldName{u"business number", u"numéro d'entreprise"});
    record.putRequiredText(sums::SLIPNAME_01, textOf(payer, pyr::SLIPNAME_01), u"SLIPNAME_01");
    record.putText(sums::SLIPNAME_02, textOf(payer, pyr::SLIPNAME_02), u"SLIPNAME_02");
    record.putText(sums::FILERNAME_03, textOf(payer, pyr::FILERNAME_03), u"FILERNAME_03");
    record.putText(sums::SLIPADDR_01, textOf(payer, pyr::SLIPADDR_01), u"SLIPADDR_01");
    record.putText(sums::SLIPADDR_02, textOf(payer, pyr::SLIPADDR_02), u"SLIPADDR_02");
    record.putText(sums::SLIPCITY, textOf(payer, pyr::SLIPCITY), u"SLIPCITY");
    record.putText(sums::SLIPPROV, textOf(payer, pyr::SLIPPROV), u"SLIPPROV");
    record.putText(sums::SLIPCOUNTRY_CODE, payer.text(pyr::SLIPCOUNTRY_CODE).left(3), u"SLIPCOUNTRY_CODE");
    // The payer's code is closed up whatever its country.
    record.putText(sums::SLIPPCODE, closedPostalCode(payer.text(pyr::SLIPPCODE)), u"SLIPPCODE");
    // Zero selects the payer's own contact, any other value the operator's. Name and telephone
    // follow the same flag, so they are not mixed from two sources.
    const bool ownContact = payer.number(pyr::CONTACTDEFAULT) == 0;
    record.putText(sums::ACCTGNAME, ownContact ? payer.text(pyr::CONTACTNAME) : contact.name, u"CONTACTNAME");
    record.putDigits(sums::ACCTGPHONE, ownContact ? payer.number(pyr::CONTACTPHONE) : contact.phone,
                     FieldName{u"contact's telephone", u"téléphone de la personne-ressource"});
    record.putText(sums::YEAR, textOf(payer, pyr::YEAR), u"YEAR");
    record.putDigits(sums::NUMBERSLIPS, totals.slips, FieldName{u"number of slips", u"nombre de feuillets"});
    record.putBytes(sums::REPORTCODE, "0");
    // The box number travels with each total so that a refusal can name it. Totals have 13
    // positions where a slip's box has 9, which leaves room for the sum of many slips.
    const std::pair<FixedField, std::pair<int, Money>> amounts[] = {
        {sums::T4E_14_TOTALBENEFITSPAID, {14, totals.box14}},
        {sums::T4E_15_REGULARBENEFITS, {15, totals.box15}},
        {sums::T4E_17_EMPLOYMENTBENEFITS, {17, totals.box17}},
        {sums::T4E_20_TUITIONTAXABLE, {20, totals.box20}},
        {sums::T4E_21_TUITIONNONTAXABLE, {21, totals.box21}},
        {sums::T4E_22_INCOMETAX, {22, totals.box22}},
        {sums::T4E_23_INCOMETAXQUE, {23, totals.box23}},
        {sums::T4E_24_NONRESIDENTTAX, {24, totals.box24}},
    };
    for (const auto &[field, total] : amounts)
        record.putAmount(field, total.second, totalName(total.first));
    record.putZeros(sums::FILLER_01);
    record.putZeros(sums::FILLER_02);
    record.putZeros(sums::FILLER_03);
    record.putText(sums::TILVOPAYERUSER_ID, textOf(payer, pyr::USER_ID), u"USER_ID");
    record.putBytes(sums::TILVORCTDISKNUMBER, "001");
    return record;
}

} // namespace

OperatorContact operatorContact(const std::optional<Record> &user)
{
    if (!user)
        return {};
    const QString name =
        user->clippedText(usr::CONTACTGIVENNAME) + u' ' + user->clippedText(usr::CONTACTSURNAME);
    // 22 is the width of ACCTGNAME. A given name of 12 characters and a surname of 14 make 27 with
    // the blank, so the surname keeps its first 9.
    return {name.left(22), user->number(usr::CONTACTPHONE)};
}

// Built before any payer is read, so SUMMARYCOUNT is not filled here; makeFilingFile overwrites
// its six positions once the number is known.
FixedRecord transmitterRecord(const Record &transmitter, QStringView province, QStringView country,
                              Language language)
{
    FixedRecord record(kFilingRecordSize, language);
    record.putBytes(rct::RCTTYPE, rct::kType);
    record.putBytes(rct::FEDDATATYPE, "O");
    record.putBytes(rct::TRANSMITTERALPHA, "MM");
    record.putDigits(rct::TRANSMITTERNUMERIC, transmitter.number(tra::FEDMMNUMBER),
                     FieldName{u"transmitter number", u"numéro de transmetteur"});
    record.putText(rct::FEDTRANSMITTERTYPE, transmitter.text(tra::FEDTRANSMITTERTYPE), u"FEDTRANSMITTERTYPE");
    record.putRequiredText(rct::NAME01, transmitter.text(tra::NAME01), u"NAME01");
    record.putText(rct::NAME02, transmitter.text(tra::NAME02), u"NAME02");
    record.putText(rct::ADDR01, transmitter.text(tra::ADDR01), u"ADDR01");
    record.putText(rct::ADDR02, transmitter.text(tra::ADDR02), u"ADDR02");
    record.putText(rct::CITY, transmitter.text(tra::CITY), u"CITY");
    // An empty code, whether the Lookup record is missing or its abbreviation is blank, becomes
    // "ZZ" here and "CAN" on the next line. Longer codes are cut to the width of the field.
    record.putText(rct::PROV, province.isEmpty() ? u"ZZ"_s : province.left(2).toString(), u"PROV");
    record.putText(rct::COUNTRY_CODE, country.isEmpty() ? u"CAN"_s : country.left(3).toString(), u"COUNTRY");
    record.putText(rct::POSTCODE, closedPostalCode(transmitter.text(tra::POSTCODE)), u"POSTCODE");
    record.putText(rct::TECHNAME, transmitter.text(tra::TECHNAME), u"TECHNAME");
    record.putDigits(
        rct::TECHPHONE, transmitter.number(tra::TECHPHONE),
        FieldName{u"technical contact's telephone", u"téléphone de la personne-ressource technique"});
    // Only the text "1" gives French; a blank or any other value gives English.
    record.putBytes(rct::LANGCODE, transmitter.clippedText(tra::LANGUAGEISFRENCH) == u"1" ? "F" : "E");
    return record;
}

FixedRecord summaryCountField(qint64 summaries, Language language)
{
    // A record of six bytes by itself, so its field starts at position 1; the caller puts it where
    // SUMMARYCOUNT lies. 999999 still fits, while 1000000 needs a seventh digit and is rejected.
    FixedRecord field(rct::SUMMARYCOUNT.width, language);
    field.putDigits({1, rct::SUMMARYCOUNT.width}, summaries,
                    FieldName{u"number of summaries", u"nombre de sommaires"});
    return field;
}

QList<OtherAmount> otherInformationSlots(const Record &recipient)
{
    OtherAmount taken[slip::kNoteSlots];
    const int count = takeOtherAmounts(recipient, taken);
    // Copies only the filled part, so the list has from none to six entries. The choice is the one
    // the slip record makes, which keeps the two in step.
    return QList<OtherAmount>(taken, taken + count);
}

FixedRecord slipRecord(const Record &recipient, qint64 businessNumber, Language language)
{
    return buildSlipRecord(recipient, businessNumber, language);
}

FixedRecord slipRecord(const RecordRow &recipient, qint64 businessNumber, Language language)
{
    return buildSlipRecord(recipient, businessNumber, language);
}

void SummaryTotals::add(const Record &recipient)
{
    addToTotals(*this, recipient);
}

// Meant for a slip that has been accepted, once: adding one that is not written would put the
// totals and the slip count above what the file holds.
void SummaryTotals::add(const RecordRow &recipient)
{
    addToTotals(*this, recipient);
}

FixedRecord summaryRecord(const Record &payer, const OperatorContact &contact, const SummaryTotals &totals,
                          Language language)
{
    return buildSummaryRecord(payer, contact, totals, language);
}

FixedRecord summaryRecord(const RecordRow &payer, const OperatorContact &contact, const SummaryTotals &totals,
                          Language language)
{
    return buildSummaryRecord(payer, contact, totals, language);
}

} // namespace t4e
