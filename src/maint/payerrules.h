#pragma once

#include "data/record.h"

#include <QStringList>

namespace t4e {

// The five name-and-address lines the payer list shows: the names and
// address lines that are not blank, the city joined by province and postal
// code; for a province "ZZ" the country's description (given by the caller,
// in the interface language) on the next line, or appended to the fifth.
QStringList payerAddressLines(const Record &payer, const QString &countryDescription);

} // namespace t4e
