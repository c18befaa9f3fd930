/*
 * Fills a new payer from the preferences and lays out its address for the payer list. Blank names
 * and address lines are closed up, so the city's line depends on how many were filled.
 */
#include "core/records/payerrules.h"

#include "core/records/lookupcodes.h"
#include "core/session/globals.h"

using namespace Qt::StringLiterals;

namespace t4e {

void applyPayerPreferences(Record &payer, RecordFile &lookup, const Globals &preferences)
{
    payer.setText(pyr::SLIPCOUNTRY_CODE, preferences.defaultCountry);
    payer.setNumber(pyr::PDL_SLIPCOUNTRY, preferences.defaultCountryPDL);
    applyProvince(payer, lookup, kPayerAddress, preferences.defaultProv, preferences.defaultProvPDL);
}

QStringList payerAddressLines(const Record &payer, const QString &countryDescription)
{
    QStringList lines(5);
    int n = 0; // the line being filled, from 0
    for (int field : {pyr::SLIPNAME_01, pyr::SLIPNAME_02, pyr::SLIPADDR_01, pyr::SLIPADDR_02}) {
        if (!payer.clippedText(field).isEmpty())
            lines[n++] = payer.clippedText(field);
    }
    if (!payer.clippedText(pyr::SLIPCITY).isEmpty())
        lines[n] = payer.clippedText(pyr::SLIPCITY);
    if (payer.clippedText(pyr::SLIPPROV) != kOutsideNorthAmerica) {
        // Here n is the city's line. With three lines filled, n is 3 and a "ZZ" payer's country
        // takes the fifth line; with four filled, n is 4 and it joins the city.
        lines[n] += u"  "_s + payer.clippedText(pyr::SLIPPROV) + u"  "_s + payer.clippedText(pyr::SLIPPCODE);
    } else if (n < 4) {
        lines[n + 1] = countryDescription;
    } else {
        lines[n] += u"  "_s + countryDescription;
    }
    return lines;
}

} // namespace t4e
