#pragma once

#include "core/store/record.h"

#include <QString>
#include <optional>

namespace t4e {

class RecordFile;

// Topics of the lookup file.
namespace topic {
inline constexpr qint64 Country = 1;
inline constexpr qint64 CanadianProvince = 2;
inline constexpr qint64 UsState = 3;
inline constexpr qint64 ProvinceOrState = 4; // every code a form accepts, "ZZ" included
inline constexpr qint64 Language = 7;
inline constexpr qint64 SummaryType = 9;
inline constexpr qint64 FilingMethod = 10;
inline constexpr qint64 DataTypeFederal = 13;
inline constexpr qint64 DataTypeQuebec = 14;
inline constexpr qint64 TransmitterTypeFederal = 15;
inline constexpr qint64 TransmitterTypeQuebec = 16;
inline constexpr qint64 SlipSourceQuebec = 17;
inline constexpr qint64 ReconciliationColumn = 27;
} // namespace topic

// Lookup ids the program relies on; the shipped data carries them.
namespace lookupid {
inline constexpr qint64 UnitedStates = 1;
inline constexpr qint64 Canada = 4;
inline constexpr qint64 BritishColumbia = 183;
inline constexpr qint64 Quebec = 190;
} // namespace lookupid

// The province code of places outside Canada and the United States.
inline constexpr QStringView kOutsideNorthAmerica = u"ZZ";

// The lookup row of a code under a topic (codes compare without case).
std::optional<Record> findLookupCode(RecordFile &lookup, qint64 topicNumber, QStringView code);

// The country's description beside an address outside North America: the
// lookup row of `lookupId`, else the row of `code` under the country topic;
// empty when neither is on file.
QString countryDescription(RecordFile &lookup, qint64 lookupId, QStringView code);

// The choices of a drop-down list: the topic's descriptions in code order,
// joined by "|", at most 255 characters.
QString buildLookupList(RecordFile &lookup, qint64 topicNumber);

} // namespace t4e
