/*
 * Applies a list of assignments to a record, address fields first because they depend on each
 * other: the province settles the country, and a country is then taken only if it agrees or the
 * province is ZZ. Handled address entries are removed from the list, and the rest go to
 * assignValue in their given order. The first refusal ends the work and is returned; changes
 * already made to the record are not undone.
 */
#include "core/records/addressassignments.h"

#include "core/records/addresscodes.h"
#include "core/records/lookupcodes.h"
#include "core/store/recordfile.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

AssignmentError refusal(Language language, const BilingualText &text, int field)
{
    return {false, text.in(language), field};
}

// The country the province gives (a written record names it beside its
// province, so it reads back unchanged).
bool isImpliedCountry(RecordFile &lookup, const QString &province, const QString &code)
{
    // For ZZ no country is derived, so the answer is false whatever the code; applyAddress tests
    // for ZZ before it asks.
    const DerivedCountry derived = deriveCountryFromProvince(lookup, province);
    return derived.country &&
           derived.country->clippedText(loo::ABBREVIATION).compare(code, Qt::CaseInsensitive) == 0;
}

// A record that keeps a country code is matched by that field's index. One without it (countryCode
// -1) has no index to compare, so the assignment is known by its name, COUNTRY in upper or lower
// case, and only when its own index is negative.
bool isCountry(const Assignment &assignment, const AddressFields &fields)
{
    return fields.countryCode >= 0 ? assignment.index == fields.countryCode
                                   : assignment.index < 0 && assignment.field.toUpper() == u"COUNTRY";
}

} // namespace

std::optional<AssignmentError> applyAddress(Record &record, RecordFile &lookup, const AddressFields &fields,
                                            QList<Assignment> &assignments, Language language)
{
    // The province first: it decides the country.
    bool provinceGiven = false;
    for (qsizetype i = 0; i < assignments.size(); ++i) {
        if (assignments[i].index != fields.province)
            continue;
        provinceGiven = true;
        // Removing the entry moves the next one into its place, and i-- makes the loop's ++i land
        // on that one instead of skipping it. If the list holds several provinces, each is applied
        // in turn and the last one stands.
        const QString code = assignments.takeAt(i--).value.toUpper();
        const auto row = findLookupCode(lookup, topic::ProvinceOrState, code);
        if (!row)
            return refusal(
                language,
                {u"The province code \"%1\" is not in the list of provinces and states."_s.arg(code),
                 u"Le code de province « %1 » n'est pas dans la liste des provinces et États."_s.arg(code)},
                fields.province);
        // This sets the implied country too, so the loop below already sees the new province and
        // country in the record.
        applyProvince(record, lookup, fields, code, row->number(loo::AUTOINC));
    }
    for (qsizetype i = 0; i < assignments.size(); ++i) {
        if (!isCountry(assignments[i], fields))
            continue;
        const QString code = assignments.takeAt(i--).value.toUpper();
        // Read from the record rather than the list, so a country given without a province is
        // checked against the province already stored.
        const bool zz = record.clippedText(fields.province) == kOutsideNorthAmerica;
        // The country a province just given has set already: nothing to change.
        if (!zz && provinceGiven && fields.countryCode >= 0 && record.clippedText(fields.countryCode) == code)
            continue;
        // With a Canadian province, CAN passes and goes on to the lookup, while USA is refused.
        if (!zz && !isImpliedCountry(lookup, record.clippedText(fields.province), code))
            return refusal(language,
                           {u"The country follows from the province; it is chosen only with province ZZ."_s,
                            u"Le pays découle de la province; on ne le choisit qu'avec la province ZZ."_s},
                           fields.countryCode);
        const auto row = findLookupCode(lookup, topic::Country, code);
        if (!row)
            return refusal(language,
                           {u"The country code \"%1\" is not in the list of countries."_s.arg(code),
                            u"Le code de pays « %1 » n'est pas dans la liste des pays."_s.arg(code)},
                           fields.countryCode);
        if (fields.countryCode >= 0)
            record.setText(fields.countryCode, code);
        // The id is written even for a record without a country code field, where it alone holds
        // the country.
        record.setNumber(fields.countryId, row->number(loo::AUTOINC));
    }
    return std::nullopt;
}

std::optional<AssignmentError> applyAssignments(Record &record, RecordFile &lookup,
                                                const AddressFields &fields, QList<Assignment> assignments,
                                                Language language)
{
    // The list came in by value, so entries taken out here do not disappear from the caller's
    // list.
    if (auto error = applyAddress(record, lookup, fields, assignments, language))
        return error;
    for (const Assignment &assignment : assignments) {
        if (auto error = assignValue(record, assignment, language, &lookup))
            return error;
    }
    return std::nullopt;
}

} // namespace t4e
