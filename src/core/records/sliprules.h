#pragma once

#include "core/base/messageservice.h"
#include "core/records/addresscodes.h"
#include "core/store/record.h"

#include <QStringList>
#include <optional>

namespace t4e {

struct Globals;

inline constexpr AddressFields kRecipientAddress{emp::PROV, emp::PDL_PROV, emp::COUNTRY_CODE,
                                                 emp::PDL_COUNTRY};

// A new slip belongs to `payerId` and takes the preferred province and
// country as they are: no country is derived, the preferences are the
// user's own choice even when they disagree.
void applyRecipientPreferences(Record &slip, qint64 payerId, const Globals &preferences);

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

// The field of a box of the slip by its number (15: box 15's amount, 7:
// the repayment rate); -1 when the slip has no such box.
int slipBoxField(int box);

// The boxes that share the six "Other information" places of the slip:
// 18, 24, 26, 27, 30, 33, 36.
const QList<int> &sharedSlipBoxes();
// How many of them are above zero (more than six cannot be filed).
int sharedBoxesInUse(const Record &slip);
inline constexpr int kSharedBoxPlaces = 6;
// The refusal of a slip with more than six of them above zero.
MessageRequest sharedBoxLimitMessage(Language language);

// A derived total (box 14 or box 30) whose terms each fit their fields but
// whose sum does not fit its own: the slip cannot be saved truthfully.
struct TotalOverflow
{
    int field = -1; // emp::T4E_14_TOTALBENEFITSPAID or emp::T4E_30_TOTALREPAYMENT
    BilingualText text{};
};
std::optional<TotalOverflow> derivedTotalOverflow(const Record &slip);

// Everything a slip derives, in the order the form derives it: the name
// (and the second name line cleared), box 14, box 30, the print flag.
// A total that does not fit is left as it was and reported; the slip must
// then not be saved.
std::optional<TotalOverflow> applySlipDerivations(Record &slip);
// The name (and the second name line cleared); box 14; box 30: the steps
// the slip form takes as the fields concerned are accepted.
void applyRecipientName(Record &slip);
std::optional<TotalOverflow> applyTotalBenefits(Record &slip);
std::optional<TotalOverflow> applyTotalRepayment(Record &slip);

// The five lines of "The facts" for a recipient: names and address lines
// that are not blank, the city joined by the province and postal code
// (nothing for a province "ZZ").
QStringList recipientFactLines(const Record &slip);

} // namespace t4e
