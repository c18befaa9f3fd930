/*
 * Translates between Qt paper sources and paper-bin codes through one table searched in both
 * directions. The two directions are not exact inverses, because each has its own fallback.
 */
#include "printing/paperbins.h"

#include <array>
#include <utility>

namespace t4e {

namespace {

constexpr std::array<std::pair<QPrinter::PaperSource, int>, 14> kBins{{
    {QPrinter::OnlyOne, 1},
    {QPrinter::Lower, 2},
    {QPrinter::Middle, 3},
    {QPrinter::Manual, 4},
    {QPrinter::Envelope, 5},
    {QPrinter::EnvelopeManual, 6},
    {QPrinter::Auto, 7},
    {QPrinter::Tractor, 8},
    {QPrinter::SmallFormat, 9},
    {QPrinter::LargeFormat, 10},
    {QPrinter::LargeCapacity, 11},
    {QPrinter::Cassette, 14},
    {QPrinter::FormSource, 15},
    {QPrinter::CustomSource, 265},
}};

} // namespace

int paperBinCode(QPrinter::PaperSource source)
{
    for (const auto &[paperSource, code] : kBins) {
        if (paperSource == source)
            return code;
    }
    return 265;
}

QPrinter::PaperSource paperSourceOf(int paperBin)
{
    for (const auto &[paperSource, code] : kBins) {
        // CustomSource is passed over so that 265 ends in the Auto fallback below: CustomSource
        // gives 265, but 265 gives back Auto.
        if (code == paperBin && paperSource != QPrinter::CustomSource)
            return paperSource;
    }
    return QPrinter::Auto;
}

} // namespace t4e
