#pragma once

#include "core/store/record.h"

#include <QStringList>

namespace t4e {

// The five address lines the recipient selection shows: the recipient's
// lines as its list shows them, and for a province "ZZ" the country on the
// line after the city, or after it on the fifth line when that is the
// city's.
QStringList recipientAddressLines(const Record &slip, const QString &countryDescription);

} // namespace t4e
