/*
 * Ties province codes to countries: it derives the country from a province, refuses ZZ with Canada
 * or the United States, and writes codes and lookup ids into records. applyProvince stores the
 * province and then lets the derivation decide the country. refreshCountryCode works the other
 * way, from a stored country id to its code.
 */
#include "core/records/addresscodes.h"

#include "core/base/cp1252.h"
#include "core/base/messageservice.h"
#include "core/records/lookupcodes.h"
#include "core/store/recordfile.h"

using namespace Qt::StringLiterals;

namespace t4e {

// The country is also empty when the CAN or USA row is not found, so `editable`, not an empty
// country, is what marks ZZ.
DerivedCountry deriveCountryFromProvince(RecordFile &lookup, QStringView province)
{
    const QStringView code = cp1252::clipped(province);
    if (findLookupCode(lookup, topic::CanadianProvince, code))
        return {findLookupCode(lookup, topic::Country, u"CAN"), false};
    // Any code missing from the Canadian list ends up here, even a misspelt one, and gives USA.
    // Whether the code exists must be checked beforehand, as applyAddress does.
    if (code.compare(kOutsideNorthAmerica, Qt::CaseInsensitive) != 0)
        return {findLookupCode(lookup, topic::Country, u"USA"), false};
    return {std::nullopt, true};
}

bool isProvinceCountryMismatch(QStringView province, QStringView countryCode)
{
    // ZZ matches in either case, but the country must be in upper case, as applyAddress stores it.
    const QStringView country = cp1252::clipped(countryCode);
    return cp1252::clipped(province).compare(kOutsideNorthAmerica, Qt::CaseInsensitive) == 0 &&
           (country == u"CAN" || country == u"USA");
}

MessageRequest provinceCountryMismatchMessage(Language language)
{
    const BilingualText title{u"ERROR requiring correction"_s, u"ERREUR - Correction requise"_s};
    const BilingualText text{u"Mismatched province and country"_s,
                             u"Le province n'existe pas dans ce pays."_s};
    return {.title = title.in(language), .text = text.in(language), .icon = MessageIcon::Question};
}

bool checkProvinceCountry(QStringView province, QStringView countryCode, Language language)
{
    if (!isProvinceCountryMismatch(province, countryCode))
        return true;
    MessageService::instance().show(provinceCountryMismatchMessage(language));
    return false;
}

void applyProvince(Record &record, RecordFile &lookup, const AddressFields &fields, const QString &province,
                   qint64 provinceId)
{
    record.setText(fields.province, province);
    record.setNumber(fields.provinceId, provinceId);
    const DerivedCountry derived = deriveCountryFromProvince(lookup, province);
    // For ZZ the record keeps the country it had, until one is chosen separately.
    if (!derived.country)
        return;
    if (fields.countryCode >= 0)
        record.setText(fields.countryCode, derived.country->clippedText(loo::ABBREVIATION));
    record.setNumber(fields.countryId, derived.country->number(loo::AUTOINC));
}

void refreshCountryCode(Record &record, RecordFile &lookup, int codeField, int idField)
{
    if (const auto row = lookup.fetchNumber(record.number(idField))) {
        record.setText(codeField, row->clippedText(loo::ABBREVIATION));
        return;
    }
    // Code and id are both replaced, so that they do not name different countries.
    record.setText(codeField, u"CAN");
    record.setNumber(idField, lookupid::Canada);
}

} // namespace t4e
