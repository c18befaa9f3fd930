/*
 * Checks the records of a filing and hands the problems found to the caller's sink. A check first
 * builds its record and reports the values the builder refused, then tests the source data against
 * further rules, whatever was refused before. Slips and summaries come as a Record or as a
 * RecordRow, so their rules stand once, in two templates that the public overloads call. Nothing
 * is remembered between calls: a ProblemPlace carries whose record is being checked, and the sink
 * runs before the check returns.
 */
#include "core/filingcheck/filingrules.h"

#include "core/filingcheck/addressrules.h"
#include "core/records/identifiers.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Reports every value the filing job's builder refused.
void reportRejections(const FixedRecord &record, const ProblemPlace &place, Language language,
                      const ProblemSink &sink)
{
    // A record can have several refused values, and each becomes a problem of its own. With no
    // rejections the sink is not called.
    for (const RejectedValue &rejected : record.rejections()) {
        // The braces fill FilingProblem by position, so a change to the order of its members must
        // be followed here, in report() and in the two functions below that return a problem.
        sink({ProblemSeverity::Error, ProblemSource::FilingJob, place.payer, place.payerName, place.recipient,
              place.recipientName, rejected.field, rejected.value, rejectionReason(rejected, language)});
    }
}

// The source follows from the severity: a warning counts as advice, an error as a rule of the
// authority. A problem of the filing job cannot be expressed through this function, so
// reportRejections() fills in its own.
void report(const ProblemSink &sink, const ProblemPlace &place, ProblemSeverity severity,
            const BilingualText &field, const QString &value, const BilingualText &rule, Language language)
{
    sink({severity,
          severity == ProblemSeverity::Warning ? ProblemSource::Advice : ProblemSource::AuthorityRule,
          place.payer, place.payerName, place.recipient, place.recipientName, field.in(language), value,
          rule.in(language)});
}

// Each text is a predicate without a subject, because the field and the value are carried beside
// it in the problem. A new rule should keep that form in both languages.
BilingualText postalCodeRule(PostalCodeFault fault)
{
    // There is no default case, so a compiler that warns of unhandled enumerators will point here
    // when a fault is added.
    switch (fault) {
    case PostalCodeFault::None:
        break;
    case PostalCodeFault::NotCanadian:
        return {u"is not a Canadian postal code (letter, digit, letter, digit, letter, digit)"_s,
                u"n'est pas un code postal canadien (lettre, chiffre, lettre, chiffre, lettre, chiffre)"_s};
    case PostalCodeFault::OtherProvince:
        return {u"is a postal code of another province than the address's"_s,
                u"est un code postal d'une autre province que celle de l'adresse"_s};
    case PostalCodeFault::NotZip:
        return {u"is not a US ZIP code (five digits, or five, a hyphen and four)"_s,
                u"n'est pas un code ZIP américain (cinq chiffres, ou cinq, un trait d'union et quatre)"_s};
    case PostalCodeFault::ProvinceNotCanadian:
        return {u"is not a Canadian province or territory, and the country is Canada"_s,
                u"n'est pas une province ou un territoire du Canada, et le pays est le Canada"_s};
    case PostalCodeFault::StateNotUs:
        return {u"is not a state of the United States, and the country is the United States"_s,
                u"n'est pas un État des États-Unis, et le pays est les États-Unis"_s};
    }
    // Reached for None, which has no text; checkAddress() returns before it would ask for one.
    return {};
}

// The province and postal code of one address, by the rules of its country.
struct AddressCheck
{
    // Views own nothing: the texts they point into must live until checkAddress() returns. The
    // callers build the struct inside the call itself, which keeps their temporaries alive that
    // long.
    QStringView country, province, postalCode;
    BilingualText provinceField, postalCodeField;
};

void checkAddress(const AddressCheck &address, const ProblemPlace &place, Language language,
                  const ProblemSink &sink)
{
    // One fault comes back for the whole address, so at most one problem is reported here even
    // when the province and the postal code are both wrong.
    const PostalCodeFault fault = postalCodeFault(address.country, address.province, address.postalCode);
    if (fault == PostalCodeFault::None)
        return;
    // The fault decides which of the two fields is blamed and whose value is shown. OtherProvince
    // blames the postal code: the problem then names PCODE with its value, and the province is not
    // shown.
    const bool provinceFault =
        fault == PostalCodeFault::ProvinceNotCanadian || fault == PostalCodeFault::StateNotUs;
    report(
        sink, place, ProblemSeverity::Error, provinceFault ? address.provinceField : address.postalCodeField,
        (provinceFault ? address.province : address.postalCode).toString(), postalCodeRule(fault), language);
}

const BilingualText kNoAddressRule{u"has no address line: the slip cannot be mailed"_s,
                                   u"n'a aucune ligne d'adresse : le feuillet ne peut être posté"_s};
// Serves the transmitter's technical contact as well as a payer's contact, so the text names
// neither; the field reported with it tells them apart.
const BilingualText kNoPhoneRule{u"is missing: the authority needs a telephone number to reach the contact"_s,
                                 u"est absent : l'Agence a besoin d'un numéro pour joindre la personne"_s};

// The rules of one slip, for a Record or a RecordRow: both must offer number(), amount() and
// clippedText(), and slipRecord() must accept them. The record is returned even when values were
// refused, so the caller has to look at its rejections.
template <class Slip>
FixedRecord checkSlipOf(const Slip &recipient, qint64 businessNumber, const ProblemPlace &place,
                        Language language, const ProblemSink &sink)
{
    FixedRecord record = slipRecord(recipient, businessNumber, language);
    reportRejections(record, place, language, sink);

    // Zero is handled before the check digit: it means that no number was given, which is only a
    // warning, while a number that fails its check digit is an error.
    const qint64 sin = recipient.number(emp::SIN_1);
    const BilingualText sinField{u"SIN"_s, u"NAS"_s};
    if (sin == 0) {
        report(sink, place, ProblemSeverity::Warning, sinField, u"0"_s,
               {u"is zero: the slip is filed without the recipient's social insurance number"_s,
                u"est zéro : le feuillet est produit sans le numéro d'assurance sociale du bénéficiaire"_s},
               language);
    } else if (!isValidSin(sin)) {
        report(sink, place, ProblemSeverity::Error, sinField, QString::number(sin),
               {u"fails the check digit of a social insurance number"_s,
                u"ne passe pas le chiffre de contrôle d'un numéro d'assurance sociale"_s},
               language);
    }
    // The amount is known to be zero in this branch, so the value shown is a fixed text.
    if (recipient.amount(emp::T4E_14_TOTALBENEFITSPAID).isZero()) {
        report(sink, place, ProblemSeverity::Warning, {u"box 14"_s, u"case 14"_s}, u"0.00"_s,
               {u"is zero on a slip that prints: no benefits were paid?"_s,
                u"est zéro sur un feuillet qui s'imprime : aucune prestation versée ?"_s},
               language);
    }
    // One filled line is enough. The warning comes only when both are blank, and a line of spaces
    // counts as blank.
    if (recipient.clippedText(emp::ADDR_01).trimmed().isEmpty() &&
        recipient.clippedText(emp::ADDR_02).trimmed().isEmpty()) {
        report(sink, place, ProblemSeverity::Warning, {u"ADDR_01"_s, u"ADDR_01"_s}, {}, kNoAddressRule,
               language);
    }
    // Only the first three characters of the country take part in the check. The field names are
    // column names, the same in both languages.
    checkAddress({recipient.clippedText(emp::COUNTRY_CODE).left(3),
                  recipient.clippedText(emp::PROV),
                  recipient.clippedText(emp::PCODE),
                  {u"PROV"_s, u"PROV"_s},
                  {u"PCODE"_s, u"PCODE"_s}},
                 place, language, sink);
    return record;
}

// The rules of one payer's summary, for a Record or a RecordRow. The place names the payer alone,
// with recipient 0, since no slip is concerned.
template <class Payer>
FixedRecord checkSummaryOf(const Payer &payer, const OperatorContact &contact, const SummaryTotals &totals,
                           Language language, const ProblemSink &sink)
{
    const ProblemPlace place = ProblemPlace::ofPayer(payer);
    FixedRecord record = summaryRecord(payer, contact, totals, language);
    reportRejections(record, place, language, sink);

    const qint64 remittance = payer.number(pyr::BUSNUMPD7A);
    // The stored number is the nine-digit business number followed by the four digits after RP, so
    // the division drops those four: 1234567890001 gives 123456789. The nine digits are tested
    // with isValidSin() below, the same check digit test as for a social insurance number.
    const qint64 business = remittance / 10000;
    const BilingualText numberField{u"business number"_s, u"numéro d'entreprise"_s};
    if (remittance == 0) {
        report(
            sink, place, ProblemSeverity::Error, numberField, u"0"_s,
            {u"is missing: every return names the payer's business number (nine digits, RP, four digits)"_s,
             u"est absent : chaque déclaration porte le numéro d'entreprise du payeur (neuf chiffres, RP, "
             u"quatre chiffres)"_s},
            language);
    } else if (remittance > 0 &&
               (business < 100'000'000 || business > 999'999'999 || !isValidSin(business))) {
        // Puts the number back in its written form, with the last four digits padded by zeros. A
        // stored 42 gives business number 0, fails the range test and is shown as 0RP0042.
        const QString shown = u"%1RP%2"_s.arg(business).arg(remittance % 10000, 4, 10, QChar(u'0'));
        report(sink, place, ProblemSeverity::Error, numberField, shown,
               {u"is not a business number: nine digits passing their check digit, RP, four digits"_s,
                u"n'est pas un numéro d'entreprise : neuf chiffres avec leur chiffre de contrôle, RP, quatre "
                u"chiffres"_s},
               language);
    }
    // CONTACTDEFAULT chooses whose telephone is filed: zero means the payer's own contact, another
    // value the operator's. Only the chosen one is tested, so with CONTACTDEFAULT 1 a missing
    // operator telephone is reported even if the payer has a CONTACTPHONE.
    const bool ownContact = payer.number(pyr::CONTACTDEFAULT) == 0;
    if ((ownContact ? payer.number(pyr::CONTACTPHONE) : contact.phone) == 0) {
        report(sink, place, ProblemSeverity::Error,
               {u"contact's telephone"_s, u"téléphone de la personne-ressource"_s}, u"0"_s, kNoPhoneRule,
               language);
    }
    // As for a slip, both lines must be blank for the warning, and one filled line is enough.
    if (payer.clippedText(pyr::SLIPADDR_01).trimmed().isEmpty() &&
        payer.clippedText(pyr::SLIPADDR_02).trimmed().isEmpty()) {
        report(sink, place, ProblemSeverity::Warning, {u"SLIPADDR_01"_s, u"SLIPADDR_01"_s}, {},
               {u"has no address line"_s, u"n'a aucune ligne d'adresse"_s}, language);
    }
    checkAddress({payer.clippedText(pyr::SLIPCOUNTRY_CODE).left(3),
                  payer.clippedText(pyr::SLIPPROV),
                  payer.clippedText(pyr::SLIPPCODE),
                  {u"SLIPPROV"_s, u"SLIPPROV"_s},
                  {u"SLIPPCODE"_s, u"SLIPPCODE"_s}},
                 place, language, sink);
    return record;
}

} // namespace

BilingualText severityText(ProblemSeverity severity)
{
    // A severity other than Error reads as a warning, so a third one would need its own text here.
    return severity == ProblemSeverity::Error ? BilingualText{u"error"_s, u"erreur"_s}
                                              : BilingualText{u"warning"_s, u"avertissement"_s};
}

// The zero and the empty name at the end mark the payer's own record, as opposed to one of its
// slips.
ProblemPlace ProblemPlace::ofPayer(const Record &payer)
{
    return {payer.number(pyr::AUTOINC), payer.clippedText(pyr::SLIPNAME_01), 0, {}};
}

ProblemPlace ProblemPlace::ofPayer(const RecordRow &payer)
{
    return {payer.number(pyr::AUTOINC), payer.clippedText(pyr::SLIPNAME_01), 0, {}};
}

ProblemPlace ProblemPlace::ofSlip(const Record &recipient, const Record &payer)
{
    return {payer.number(pyr::AUTOINC), payer.clippedText(pyr::SLIPNAME_01), recipient.number(emp::AUTOINC),
            recipient.clippedText(emp::NAME_01)};
}

ProblemPlace ProblemPlace::ofSlip(const RecordRow &recipient, const ProblemPlace &payer)
{
    return {payer.payer, payer.payerName, recipient.number(emp::AUTOINC),
            recipient.clippedText(emp::NAME_01)};
}

// The province and the country are passed in by the caller, not read from the transmitter's record
// here; the builder and the address check receive the same province.
FixedRecord checkTransmitter(const Record &transmitter, QStringView province, QStringView country,
                             Language language, const ProblemSink &sink)
{
    // Left at its defaults: payer 0 and recipient 0 stand for the transmitter.
    const ProblemPlace place;
    FixedRecord record = transmitterRecord(transmitter, province, country, language);
    reportRejections(record, place, language, sink);
    if (transmitter.number(tra::FEDMMNUMBER) == 0) {
        report(sink, place, ProblemSeverity::Error, {u"transmitter number"_s, u"numéro de transmetteur"_s},
               u"0"_s,
               {u"is missing: the authority gives every transmitter a number (MM and six digits)"_s,
                u"est absent : l'Agence donne à chaque transmetteur un numéro (MM et six chiffres)"_s},
               language);
    }
    if (transmitter.number(tra::TECHPHONE) == 0) {
        report(sink, place, ProblemSeverity::Error,
               {u"technical contact's telephone"_s, u"téléphone de la personne-ressource technique"_s},
               u"0"_s, kNoPhoneRule, language);
    }
    // An empty country is checked as Canada. This default serves the address check only:
    // transmitterRecord() above was given the country as it came.
    checkAddress({country.isEmpty() ? u"CAN" : country,
                  province,
                  transmitter.text(tra::POSTCODE),
                  {u"PROV"_s, u"PROV"_s},
                  {u"POSTCODE"_s, u"POSTCODE"_s}},
                 place, language, sink);
    return record;
}

// Reads the business number and the names again for each slip; in a walk over many slips, the
// other overload takes them ready made. The number handed on is the whole stored one, with the
// four digits after RP, not the nine-digit part.
FixedRecord checkSlip(const Record &recipient, const Record &payer, Language language,
                      const ProblemSink &sink)
{
    return checkSlipOf(recipient, payer.number(pyr::BUSNUMPD7A), ProblemPlace::ofSlip(recipient, payer),
                       language, sink);
}

FixedRecord checkSlip(const RecordRow &recipient, qint64 businessNumber, const ProblemPlace &place,
                      Language language, const ProblemSink &sink)
{
    return checkSlipOf(recipient, businessNumber, place, language, sink);
}

FixedRecord checkSummary(const Record &payer, const OperatorContact &contact, const SummaryTotals &totals,
                         Language language, const ProblemSink &sink)
{
    return checkSummaryOf(payer, contact, totals, language, sink);
}

FixedRecord checkSummary(const RecordRow &payer, const OperatorContact &contact, const SummaryTotals &totals,
                         Language language, const ProblemSink &sink)
{
    return checkSummaryOf(payer, contact, totals, language, sink);
}

// Returned to the caller instead of sent to a sink, as there is no record to build or check. Payer
// 0 places it with the transmitter.
FilingProblem missingTransmitterProblem(Language language)
{
    const BilingualText rule{
        u"is missing: enter it (XML Service, Transmitter) before filing"_s,
        u"est absent : saisissez-le (Fichier sur disque, Transmetteur) avant la production"_s};
    return {ProblemSeverity::Error,
            ProblemSource::FilingJob,
            0,
            {},
            0,
            {},
            BilingualText{u"transmitter"_s, u"transmetteur"_s}.in(language),
            {},
            rule.in(language)};
}

// Counts nothing itself: the caller must already know that no slip of this payer prints, and the
// value 0 is a fixed text. It is a warning, since the payer is left out of the filing.
FilingProblem noPrintableSlipProblem(const Record &payer, Language language)
{
    const ProblemPlace place = ProblemPlace::ofPayer(payer);
    const BilingualText rule{u"has no slip that prints: the payer is left out of the filing"_s,
                             u"n'a aucun feuillet qui s'imprime : le payeur est omis de la production"_s};
    return {ProblemSeverity::Warning,
            ProblemSource::Advice,
            place.payer,
            place.payerName,
            0,
            {},
            BilingualText{u"slips"_s, u"feuillets"_s}.in(language),
            u"0"_s,
            rule.in(language)};
}

void checkSummaryCount(qint64 summaries, Language language, const ProblemSink &sink)
{
    // The count is built as a small record only to learn whether the builder refuses it, and that
    // record is then dropped. The empty place puts the problem with the transmitter, not with a
    // payer.
    reportRejections(summaryCountField(summaries, language), ProblemPlace{}, language, sink);
}

} // namespace t4e
