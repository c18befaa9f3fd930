#pragma once

#include "data/record.h"

#include <QStringList>

namespace t4e {

// The values a slip derives from what the user typed. The slip form applies
// them as each field is accepted, so a saved slip always carries them.

// "Surname, Given I"; blank when that text, clipped, is shorter than two
// characters.
QString recipientName(const Record &slip);
// Box 14 = 15 + 17 + 18 + 33 + 36.
Money totalBenefits(const Record &slip);
// Box 30 = 26 + 27.
Money totalRepayment(const Record &slip);
// A slip is printed and filed when one of boxes 14, 15, 17, 18, 20, 21, 22,
// 23 and 26 is above zero; 24, 27, 30, 33 and 36 do not count on their own.
bool slipIsPrinted(const Record &slip);

// The boxes that share the six "Other information" places of the slip:
// 18, 24, 26, 27, 30, 33, 36.
const QList<int> &sharedSlipBoxes();
// How many of them are above zero (more than six cannot be filed).
int sharedBoxesInUse(const Record &slip);
inline constexpr int kSharedBoxPlaces = 6;

// Everything a slip derives, in the order the form derives it: the name
// (and the second name line cleared), box 14, box 30, the print flag.
void applySlipDerivations(Record &slip);

// The five lines of "The facts" for a recipient: names and address lines
// that are not blank, the city joined by the province and postal code
// (nothing for a province "ZZ").
QStringList recipientFactLines(const Record &slip);

} // namespace t4e
