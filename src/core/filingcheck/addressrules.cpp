/*
 * Judges a postal code against its country and province, using two fixed tables and two shape
 * tests. The province or state is checked before the code, so a wrong one is reported even when
 * the code is blank. Only the first fault found is returned, and a country other than CAN or USA
 * gets None. Nothing is kept between calls.
 */
#include "core/filingcheck/addressrules.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The first letters of the postal codes of each province and territory.
struct ProvinceLetters
{
    QStringView province;
    // Each character is one permitted first letter, so "GHJ" means G, H or J. NT and NU both hold
    // X, so an X code fits either.
    QStringView letters;
};
constexpr ProvinceLetters kProvinceLetters[] = {
    {u"NL", u"A"},     {u"NS", u"B"}, {u"PE", u"C"}, {u"NB", u"E"}, {u"QC", u"GHJ"},
    {u"ON", u"KLMNP"}, {u"MB", u"R"}, {u"SK", u"S"}, {u"AB", u"T"}, {u"BC", u"V"},
    {u"NT", u"X"},     {u"NU", u"X"}, {u"YT", u"Y"},
};

constexpr QStringView kUsStates[] = {
    u"AL", u"AK", u"AZ", u"AR", u"CA", u"CO", u"CT", u"DE", u"DC", u"FL", u"GA", u"HI", u"ID", u"IL", u"IN",
    u"IA", u"KS", u"KY", u"LA", u"ME", u"MD", u"MA", u"MI", u"MN", u"MS", u"MO", u"MT", u"NE", u"NV", u"NH",
    u"NJ", u"NM", u"NY", u"NC", u"ND", u"OH", u"OK", u"OR", u"PA", u"RI", u"SC", u"SD", u"TN", u"TX", u"UT",
    u"VT", u"VA", u"WA", u"WV", u"WI", u"WY", u"PR", u"AS", u"FM", u"GU", u"MH", u"MP", u"PW", u"VI",
};

// Expects a code already trimmed, as both callers do. The pointer is into the constant table and
// stays valid; null means no such province.
const ProvinceLetters *provinceLetters(QStringView province)
{
    for (const ProvinceLetters &entry : kProvinceLetters) {
        if (entry.province.compare(province, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

// "A9A9A9" after the blank in the middle, if any, is taken out.
bool isCanadianShape(QStringView code)
{
    QString closed = code.trimmed().toString().toUpper();
    // "k1a 0b1" becomes "K1A0B1"; "K1A-0B1" keeps its seven characters and fails the size test
    // below.
    if (closed.size() == 7 && closed[3] == u' ')
        closed.remove(3, 1);
    if (closed.size() != 6)
        return false;
    for (int i = 0; i < 6; ++i) {
        const bool letter = closed[i] >= u'A' && closed[i] <= u'Z';
        const bool digit = closed[i].isDigit();
        if (i % 2 == 0 ? !letter : !digit)
            return false;
    }
    return true;
}

bool isZip(QStringView code)
{
    const QStringView zip = code.trimmed();
    if (zip.size() != 5 && zip.size() != 10)
        return false;
    for (int i = 0; i < zip.size(); ++i) {
        // Index 5 is reached only in the ten-character form, where it must be the hyphen, as in
        // "12345-6789".
        if (i == 5 ? zip[i] != u'-' : !zip[i].isDigit())
            return false;
    }
    return true;
}

} // namespace

bool isCanadianProvince(QStringView province)
{
    return provinceLetters(province.trimmed()) != nullptr;
}

bool isUsState(QStringView state)
{
    const QStringView code = state.trimmed();
    return std::any_of(std::begin(kUsStates), std::end(kUsStates),
                       [&](QStringView us) { return us.compare(code, Qt::CaseInsensitive) == 0; });
}

PostalCodeFault postalCodeFault(QStringView country, QStringView province, QStringView code)
{
    if (country.trimmed() == u"CAN") {
        const ProvinceLetters *letters = provinceLetters(province.trimmed());
        if (!letters)
            return PostalCodeFault::ProvinceNotCanadian;
        if (code.trimmed().isEmpty())
            return PostalCodeFault::None; // a code left out is not a wrong one
        if (!isCanadianShape(code))
            return PostalCodeFault::NotCanadian;
        // The shape test has passed, so the trimmed code is not empty and front() is valid. "M5V
        // 1A1" fits ON, but with QC it gives OtherProvince.
        if (!letters->letters.contains(code.trimmed().front().toUpper()))
            return PostalCodeFault::OtherProvince;
        return PostalCodeFault::None;
    }
    if (country.trimmed() == u"USA") {
        if (!isUsState(province))
            return PostalCodeFault::StateNotUs;
        if (!code.trimmed().isEmpty() && !isZip(code))
            return PostalCodeFault::NotZip;
    }
    return PostalCodeFault::None;
}

} // namespace t4e
