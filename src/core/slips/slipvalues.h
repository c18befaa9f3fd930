#pragma once

#include "core/base/money.h"
#include "core/records/addresslines.h"

#include <QString>
#include <QStringView>
#include <array>
#include <functional>

namespace t4e {

class Record;

// What a printed slip shows beyond the record's own boxes: the "Other
// information" entries and the two name-and-address blocks.

// Up to six code-and-amount pairs of the "Other information" area, filled
// in box order (18, 24, 26, 27, 30, 33, 36) from the boxes holding more than
// zero; entries 1 to 3 print in the left column, 4 to 6 in the right. A
// seventh box with an amount is left out; unused entries are 0.
struct OtherInformation
{
    std::array<qint64, 6> boxes{};
    std::array<Money, 6> amounts{};
    int count = 0;
};
OtherInformation otherInformation(const Record &slip);

// The description of a country by its lookup row; empty when there is no
// such row.
using CountryName = std::function<QString(qint64 lookupId)>;

// The recipient's block: NAME_01, NAME_02, ADDR_01, ADDR_02, then the city
// lines, compacted.
AddressLines recipientAddress(const Record &slip, const CountryName &countryName);

// The payer's block as a slip prints it, in five lines: SLIPNAME_01,
// SLIPNAME_02, SLIPADDR_01, SLIPADDR_02 and the city lines, compacted; when
// a sixth line is left, a payer in Canada or the United States gets it after
// two blanks on line 5, and a payer elsewhere loses line 2 so that lines 3
// to 6 move up. Line 6 is then blank.
AddressLines payerSlipAddress(const Record &payer, const CountryName &countryName);

// The recipient's first line prints at 10 points when the last four of the
// name's 45 characters are blank, else at 9.
qreal recipientNamePoints(const Record &slip);

} // namespace t4e
