/*
 * Derives from the slip and payer records what a slip prints beside its fixed boxes. Both address
 * blocks take the same path: four name and street lines, then the city lines, then compaction; the
 * payer's is further reduced to five lines. Countries are looked up through the caller's function,
 * so this code needs no access to the store.
 */
#include "core/slips/slipvalues.h"

#include "core/records/lookupcodes.h"
#include "core/store/record.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

struct OtherBox
{
    qint64 box;
    int field;
};

// The order here is the order of printing, and decides which box is dropped when more than six
// have amounts.
constexpr std::array<OtherBox, 7> kOtherBoxes{{
    {18, emp::T4E_18_TAXEXEMPTBENEFITS},
    {24, emp::T4E_24_NONRESIDENTTAX},
    {26, emp::T4E_26_OVERPAYMENTREPAID},
    {27, emp::T4E_27_REVERSAL_INCOMETAX},
    {30, emp::T4E_30_TOTALREPAYMENT},
    {33, emp::T4E_33_CONSOLIDATEDREVENUE},
    {36, emp::T4E_36_QUEPARENTAL},
}};

} // namespace

OtherInformation otherInformation(const Record &slip)
{
    OtherInformation info;
    for (const OtherBox &other : kOtherBoxes) {
        const Money amount = slip.amount(other.field);
        // Zero and negative amounts take no entry. With amounts in boxes 24 and 30 alone, the
        // entries are 24, 30 and four zeros, and count is 2.
        if (!amount.isPositive() || info.count == int(info.boxes.size()))
            continue;
        info.boxes[std::size_t(info.count)] = other.box;
        info.amounts[std::size_t(info.count)] = amount;
        ++info.count;
    }
    return info;
}

AddressLines recipientAddress(const Record &slip, const CountryName &countryName)
{
    AddressLines lines{slip.clippedText(emp::NAME_01), slip.clippedText(emp::NAME_02),
                       slip.clippedText(emp::ADDR_01), slip.clippedText(emp::ADDR_02)};
    fillCityLines(lines, slip.text(emp::CITY), slip.text(emp::PROV), slip.text(emp::PCODE),
                  countryName(slip.number(emp::PDL_COUNTRY)));
    compactAddress(lines);
    return lines;
}

AddressLines payerSlipAddress(const Record &payer, const CountryName &countryName)
{
    AddressLines lines{payer.clippedText(pyr::SLIPNAME_01), payer.clippedText(pyr::SLIPNAME_02),
                       payer.clippedText(pyr::SLIPADDR_01), payer.clippedText(pyr::SLIPADDR_02)};
    fillCityLines(lines, payer.text(pyr::SLIPCITY), payer.text(pyr::SLIPPROV), payer.text(pyr::SLIPPCODE),
                  countryName(payer.number(pyr::PDL_SLIPCOUNTRY)));
    compactAddress(lines);
    if (!lines[5].trimmed().isEmpty()) {
        if (payer.clippedText(pyr::SLIPPROV) != kOutsideNorthAmerica) {
            lines[4] = clippedLine(lines[4]) + u"  "_s + lines[5];
            lines[5].clear();
        } else {
            moveAddressLinesUp(lines, 2);
        }
    }
    return lines;
}

qreal recipientNamePoints(const Record &slip)
{
    const QString name = slip.text(emp::NAME_01);
    // mid() counts from 0, so this is the 42nd character onward. A name of up to 41 characters
    // leaves nothing there and prints at 10 points.
    return name.mid(41).trimmed().isEmpty() ? 10 : 9;
}

} // namespace t4e
