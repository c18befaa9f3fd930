#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace t4e {

class IniFile;
class RecordFile;
struct Globals;

// What the default province implies when the preferences close: its lookup
// row and the country, the United States for a code of the state list
// (topic 3) and Canada for any other.
struct ProvinceDefaults
{
    qint32 provincePDL = 0;
    QString country;
    qint32 countryPDL = 0;
};

// Nothing when the code is blank, "ZZ" or not in the province and state
// list (topic 4): the preferences then stay open.
std::optional<ProvinceDefaults> provinceDefaultsOf(RecordFile &lookup, QStringView province);

// Writes the seven preference keys of section "Global" in this order:
// "GreenBar", "PreviewFormsT4E", "PreviewRprtsT4E", "DefaultProv",
// "DefaultProvPDL", "DefaultCountry", "DefaultCountryPDL". Stops at the
// first key that cannot be written, with why in `error`.
bool writePreferences(IniFile &settings, const Globals &values, QString *error);

} // namespace t4e
