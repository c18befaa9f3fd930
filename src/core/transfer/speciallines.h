#pragma once

#include "core/base/language.h"
#include "core/base/money.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace t4e {

// One line of the special import file, the fixed columns read out. A line
// is 151 characters; a shorter one reads as if padded with blanks.
inline constexpr int kSpecialLineLength = 151;

struct SpecialLine
{
    QString surname;
    QString givenName;
    bool nameHadComma = true; // false: the whole name field was taken as the surname
    QString address;
    QString city;
    QString province;   // the first two characters of its column, in capitals
    QString postalCode; // in capitals, at most 10 characters, "K1A 0B1" when written "K1A0B1"
    // The nine digits of the three SIN groups; nothing when a group holds
    // something else than digits (the SIN is then not valid). All blank: 0.
    std::optional<qint64> sin;
    Money employmentBenefits; // box 17
    Money incomeTax;          // box 22
};

struct ParsedSpecialLine
{
    std::optional<SpecialLine> line;
    BilingualText problem{}; // why the line was not read, when it was not
};

// Reads the columns of `text` (one line, without its line ending). A line
// whose amount columns do not hold an amount of the picture "@n15.2" that
// fits its box (or hold a negative one) is not read.
ParsedSpecialLine parseSpecialLine(QStringView text);

// The old codes of three provinces replaced by the current ones: "PQ" by
// "QC", "LB" and "NF" by "NL".
QString currentProvinceCode(const QString &code);

// "K1A0B1" as "K1A 0B1": a code whose fourth character is not a blank gets
// one after its first three characters.
QString spacedPostalCode(const QString &code);

} // namespace t4e
