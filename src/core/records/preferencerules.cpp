/*
 * Derives the row ids and country that go with a default province, and stores the preferences in
 * the settings file. The two functions do not call each other; the caller moves the derived values
 * into Globals.
 */
#include "core/records/preferencerules.h"

#include "core/records/lookupcodes.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/store/recordfile.h"

using namespace Qt::StringLiterals;

namespace t4e {

std::optional<ProvinceDefaults> provinceDefaultsOf(RecordFile &lookup, QStringView province)
{
    const QStringView code = province.trimmed();
    // Trimmed and compared without regard to case, so " zz " is refused like "ZZ".
    if (code.isEmpty() || code.compare(kOutsideNorthAmerica, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const std::optional<Record> row = findLookupCode(lookup, topic::ProvinceOrState, code);
    if (!row)
        return std::nullopt;
    ProvinceDefaults defaults;
    defaults.provincePDL = qint32(row->number(loo::AUTOINC));
    // The id kept above is that of the combined list's row; the state list only decides the
    // country.
    const bool state = findLookupCode(lookup, topic::UsState, code).has_value();
    defaults.country = state ? u"USA"_s : u"CAN"_s;
    defaults.countryPDL = qint32(state ? lookupid::UnitedStates : lookupid::Canada);
    return defaults;
}

bool writePreferences(IniFile &settings, const Globals &values, QString *error)
{
    constexpr QStringView global = u"Global";
    // The && chain ends at the first failure, and nothing here takes back the keys already set.
    return settings.setIntValue(global, u"GreenBar", values.greenBarOnRpt ? 1 : 0, error) &&
           settings.setIntValue(global, u"PreviewFormsT4E", values.previewForms ? 1 : 0, error) &&
           settings.setIntValue(global, u"PreviewRprtsT4E", values.previewReports ? 1 : 0, error) &&
           settings.setValue(global, u"DefaultProv", values.defaultProv, error) &&
           settings.setIntValue(global, u"DefaultProvPDL", values.defaultProvPDL, error) &&
           settings.setValue(global, u"DefaultCountry", values.defaultCountry, error) &&
           settings.setIntValue(global, u"DefaultCountryPDL", values.defaultCountryPDL, error);
}

} // namespace t4e
