/*
 * Builds the address block of a mailing label from a payer or a slip and decides where its lines
 * are printed. The two address functions gather names, street and city lines and then compact the
 * block; placeLabelLines counts the lines that hold text and picks the heights for that count. It
 * expects a compacted block, because it takes the first lines as the filled ones.
 */
#include "core/labels/labeladdress.h"

#include "core/store/record.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Each of the three tables has a step of 150 and is centred on 425: (50 + 800) / 2, (125 + 725) /
// 2 and (275 + 575) / 2.
constexpr std::array<int, 6> kSixLinePlaces{50, 200, 350, 500, 650, 800};
constexpr std::array<int, 5> kFiveLinePlaces{125, 275, 425, 575, 725};
constexpr std::array<int, 3> kThreeLinePlaces{275, 425, 575};

// Outside North America a label writes the postal code after the city with
// three blanks, not the slip's comma.
constexpr QStringView kForeignSeparator = u"   ";

LabelLines atSixPlaces(const AddressLines &block)
{
    LabelLines lines;
    for (std::size_t i = 0; i < 6; ++i)
        lines.text[i] = block[i];
    lines.y = kSixLinePlaces;
    lines.shown.fill(true);
    return lines;
}

} // namespace

QString mailingName(const Record &slip)
{
    const QString given = slip.clippedText(emp::GIVEN_1);
    const QString initial = slip.clippedText(emp::INITIAL_1);
    // With an initial the surname is not clipped here; recipientLabelAddress clips the joined name
    // instead.
    if (!initial.trimmed().isEmpty())
        return given + u' ' + initial + u' ' + slip.text(emp::SURNAME_1);
    return given + u' ' + slip.clippedText(emp::SURNAME_1);
}

AddressLines payerLabelAddress(const Record &payer, const LabelCountryName &countryName)
{
    // Only the first four lines are set here; the rest start empty for fillCityLines.
    AddressLines lines{payer.clippedText(pyr::SLIPNAME_01), payer.clippedText(pyr::SLIPNAME_02),
                       payer.clippedText(pyr::SLIPADDR_01), payer.clippedText(pyr::SLIPADDR_02)};
    fillCityLines(lines, payer.text(pyr::SLIPCITY), payer.text(pyr::SLIPPROV), payer.text(pyr::SLIPPCODE),
                  countryName(payer.number(pyr::PDL_SLIPCOUNTRY)), kForeignSeparator);
    compactAddress(lines);
    return lines;
}

AddressLines recipientLabelAddress(const Record &slip, const LabelCountryName &countryName)
{
    AddressLines lines{clippedLine(mailingName(slip)), slip.clippedText(emp::NAME_02),
                       slip.clippedText(emp::ADDR_01), slip.clippedText(emp::ADDR_02)};
    fillCityLines(lines, slip.text(emp::CITY), slip.text(emp::PROV), slip.text(emp::PCODE),
                  countryName(slip.number(emp::PDL_COUNTRY)), kForeignSeparator);
    compactAddress(lines);
    return lines;
}

LabelLines placeLabelLines(const AddressLines &block)
{
    int count = 0;
    for (const QString &line : block)
        count += line.trimmed().isEmpty() ? 0 : 1;
    LabelLines lines = atSixPlaces(block);
    switch (count) {
    case 5:
        for (std::size_t i = 0; i < 5; ++i)
            lines.y[i] = kFiveLinePlaces[i];
        // In a compacted block of five the sixth line is blank, so hiding it loses no text.
        lines.shown[5] = false;
        break;
    case 4:
        // Lines 2 to 5 of the six places; the first stays blank.
        for (std::size_t i = 5; i > 0; --i)
            lines.text[i] = block[i - 1];
        lines.text[0].clear();
        break;
    case 3:
        for (std::size_t i = 0; i < 6; ++i) {
            lines.shown[i] = i < 3;
            if (i < 3)
                lines.y[i] = kThreeLinePlaces[i];
        }
        break;
    default: // six, two or one line: the six places as they are
        break;
    }
    return lines;
}

// Fills all six lines with 50 characters each, so a test print shows every place in use.
LabelLines testLabelLines()
{
    AddressLines block;
    block.fill(QString(50, u'X'));
    return atSixPlaces(block);
}

} // namespace t4e
