/*
 * Supplies the country text and the address lines of a selected recipient. The country goes on the
 * address only when the slip's province is the code for outside North America.
 */
#include "tags/selectionfacts.h"

#include "data/recordfile.h"
#include "maint/lookupcodes.h"
#include "maint/sliprules.h"

using namespace Qt::StringLiterals;

namespace t4e {

QString countryDescription(RecordFile &lookup, qint64 lookupId, QStringView code)
{
    // The stored row number wins; the typed code is searched only when that number is 0 or less,
    // or its row is gone.
    std::optional<Record> row = lookupId > 0 ? lookup.fetchNumber(lookupId) : std::nullopt;
    if (!row && !code.trimmed().isEmpty())
        row = findLookupCode(lookup, topic::Country, code.trimmed());
    return row ? row->clippedText(loo::DESC) : QString();
}

QStringList recipientAddressLines(const Record &slip, const QString &countryDescription)
{
    QStringList lines = recipientFactLines(slip);
    if (slip.clippedText(emp::PROV) != kOutsideNorthAmerica)
        return lines;
    int cityLine = 0; // below the name and address lines that are not blank
    for (int field : {emp::NAME_01, emp::NAME_02, emp::ADDR_01, emp::ADDR_02})
        cityLine += slip.clippedText(field).isEmpty() ? 0 : 1;
    // With three filled lines the city is at index 3 and the country gets index 4. With four, the
    // city is already at index 4, the last, so the country joins it.
    if (cityLine < 4)
        lines[cityLine + 1] = countryDescription;
    else
        lines[cityLine] += u"  "_s + countryDescription;
    return lines;
}

} // namespace t4e
