/*
 * Lays out printed address blocks: it trims the parts, fills the last two lines and closes the
 * gaps. fillCityLines writes to fixed places, so it must run before compactAddress, or it would
 * overwrite lines that have moved up.
 */
#include "core/records/addresslines.h"

#include "core/records/lookupcodes.h"

using namespace Qt::StringLiterals;

namespace t4e {

QString clippedLine(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.first(end).toString();
}

void fillCityLines(AddressLines &lines, QStringView city, QStringView province, QStringView postalCode,
                   const QString &country, QStringView foreignSeparator)
{
    if (clippedLine(province) == kOutsideNorthAmerica) {
        lines[4] = clippedLine(city) + foreignSeparator.toString() + clippedLine(postalCode);
        lines[5] = clippedLine(country);
    } else {
        lines[4] = clippedLine(city) + u",  "_s + clippedLine(province);
        lines[5] = clippedLine(postalCode);
    }
}

void moveAddressLinesUp(AddressLines &lines, std::size_t from)
{
    // `from` counts from 1 and must be at least 1. With 3, lines[3] to lines[5] move to lines[2]
    // to lines[4], overwriting the third line.
    for (std::size_t i = from; i < lines.size(); ++i)
        lines[i - 1] = lines[i];
    lines.back().clear();
}

void compactAddress(AddressLines &lines)
{
    // Line n (from 1) blank: the lines below it move up. Bottom first, one pass.
    for (std::size_t blank = 5; blank >= 1; --blank) {
        // A, blank, blank, D, E, F becomes A, blank, D, E, F and then A, D, E, F. From the top
        // down, one of the two gaps would remain.
        if (lines[blank - 1].trimmed().isEmpty())
            moveAddressLinesUp(lines, blank);
    }
}

} // namespace t4e
