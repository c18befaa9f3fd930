/*
 * Adds the country to a recipient's address lines when the province equals kOutsideNorthAmerica,
 * and otherwise returns the lines unchanged.
 */
#include "core/selection/selectionfacts.h"

#include "core/records/lookupcodes.h"
#include "core/records/sliprules.h"
#include "core/store/recordfile.h"

using namespace Qt::StringLiterals;

namespace t4e {

QStringList recipientAddressLines(const Record &slip, const QString &countryDescription)
{
    QStringList lines = recipientFactLines(slip);
    if (slip.clippedText(emp::PROV) != kOutsideNorthAmerica)
        return lines;
    int cityLine = 0; // below the name and address lines that are not blank
    for (int field : {emp::NAME_01, emp::NAME_02, emp::ADDR_01, emp::ADDR_02})
        cityLine += slip.clippedText(field).isEmpty() ? 0 : 1;
    // With three lines filled, the city is lines[3] and the country replaces lines[4]; with four,
    // it is appended to lines[4].
    if (cityLine < 4)
        lines[cityLine + 1] = countryDescription;
    else
        lines[cityLine] += u"  "_s + countryDescription;
    return lines;
}

} // namespace t4e
