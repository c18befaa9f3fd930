#pragma once

#include "core/records/addresslines.h"

#include <QString>
#include <array>
#include <functional>

namespace t4e {

class Record;

// The description of a country by its lookup row; empty when there is no
// such row.
using LabelCountryName = std::function<QString(qint64 lookupId)>;

// The recipient's name as an envelope shows it: given name, initial and
// surname ("JEAN P TREMBLAY"), or given name and surname without an initial.
QString mailingName(const Record &slip);

// A label's address block, compacted from the bottom up: the payer's four
// slip name and address lines, or the recipient's mailing name, NAME_02,
// ADDR_01 and ADDR_02, then the city lines ("CITY,  PR" and the postal
// code; outside North America "CITY   POSTAL" and the country).
AddressLines payerLabelAddress(const Record &payer, const LabelCountryName &countryName);
AddressLines recipientLabelAddress(const Record &slip, const LabelCountryName &countryName);

// What the six lines of a label print and where (y within the label, in
// thousandths of an inch). A block is centred on the label by its number of
// lines: five and three lines sit between the six places, four move down
// one place; a hidden line prints nothing.
struct LabelLines
{
    std::array<QString, 6> text;
    std::array<int, 6> y{};
    std::array<bool, 6> shown{};
};
LabelLines placeLabelLines(const AddressLines &block);

// The test label of the alignment: every line 50 letters X.
LabelLines testLabelLines();

} // namespace t4e
