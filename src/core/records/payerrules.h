#pragma once

#include "core/records/addresscodes.h"
#include "core/store/record.h"

#include <QStringList>

namespace t4e {

class RecordFile;
struct Globals;

inline constexpr AddressFields kPayerAddress{pyr::SLIPPROV, pyr::PDL_SLIPPROV, pyr::SLIPCOUNTRY_CODE,
                                             pyr::PDL_SLIPCOUNTRY};

// A new payer's preferences over the record's starting values: the
// preferred country, then the preferred province and the country it implies
// (which may replace the preferred one).
void applyPayerPreferences(Record &payer, RecordFile &lookup, const Globals &preferences);

// The five name-and-address lines the payer list shows: the names and
// address lines that are not blank, the city joined by province and postal
// code; for a province "ZZ" the country's description (given by the caller,
// in the interface language) on the next line, or appended to the fifth.
QStringList payerAddressLines(const Record &payer, const QString &countryDescription);

} // namespace t4e
