#pragma once

#include <QString>
#include <QStringView>
#include <array>

namespace t4e {

// A printed name-and-address block: six lines of 50 characters, without
// trailing blanks; blank lines are empty. The slips and the audit report
// build theirs with these rules.
using AddressLines = std::array<QString, 6>;

// The text without its trailing blanks.
QString clippedLine(QStringView text);

// Lines 5 and 6 of a block from its city, province, postal code and country:
// in Canada and the United States "CITY,  PR" and the postal code; outside
// them (province "ZZ") "CITY,  POSTAL" and the country's description. The
// mailing labels put `foreignSeparator` (three blanks) between a foreign
// city and its postal code instead.
void fillCityLines(AddressLines &lines, QStringView city, QStringView province, QStringView postalCode,
                   const QString &country, QStringView foreignSeparator = u",  ");

// Lines from..5 (from 1) move up one place; line 6 becomes blank.
void moveAddressLinesUp(AddressLines &lines, std::size_t from);

// One pass from the bottom up that closes blank lines: a blank line 5 takes
// line 6, then a blank 4 takes 5 and 6, and so on up to line 1; each move
// leaves line 6 blank.
void compactAddress(AddressLines &lines);

} // namespace t4e
