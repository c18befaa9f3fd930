#pragma once

#include "core/base/language.h"
#include "core/base/money.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <optional>

namespace t4e {

// Display pictures: how the program shows and prints a value in a fixed number of characters.
// A picture is parsed once (Picture::parse) and then formats any number of values. The leading
// "@" is optional and the type letter may be in either case ("@n12.2", "N_15.2", "pPage <<<#p").
//
// Numeric "@n[-][_]W[.P][B]": W is the width of every result, P the decimals (0 when absent).
//   The text is right-aligned in W with leading blanks; "," separates thousands unless "_"
//   follows the letter, and is left out when the digits would fit only without it; "." is
//   the point. A negative value always shows a leading "-" (the
//   "-" of "@n-15.2" is accepted and changes nothing). "B" gives W blanks for zero.
//   An integer under P > 0 shows P zeros after the point; an amount under P < 2 must have
//   nothing in the cents it cannot show.
// Pattern "@P...P" or "@p...p": the closing delimiter is the last occurrence of the opening
//   letter, in the same case; an optional "B" after it gives blanks for zero. Inside, "#" is a
//   digit, "<" a digit shown as a blank while it is a leading zero, anything else is literal.
//   The value fills the digit positions right-aligned, zero-padded ("P####PB": 12 -> "0012").
// String "@sN": the text cut to N characters or padded on the right with blanks to N.
// Time "@T4": "HH:mm:ss", 24-hour.
//
// Overflow: a value the picture cannot show truthfully (too many digits, a negative value in a
// pattern, cents under a picture without them, a value of the wrong kind, an invalid time) is
// shown as the picture's width of "#". Nothing is ever wrapped, cut or rounded silently.
class Picture
{
public:
    enum class Kind { Numeric, Pattern, String, Time };

    // Nothing for text that is not a picture of one of the four kinds.
    static std::optional<Picture> parse(QStringView text);

    Kind kind() const { return m_kind; }
    // Characters of every formatted result.
    int width() const { return m_width; }
    // Decimals of a numeric picture; 0 for the other kinds.
    int decimals() const { return m_decimals; }
    bool isGrouped() const { return m_grouped; }
    bool isBlankWhenZero() const { return m_blankWhenZero; }

    // Numeric and pattern pictures. A pattern shows an amount as whole units.
    QString format(Money value) const;
    QString format(qint64 value) const;
    // String pictures.
    QString format(QStringView text) const;
    // Time pictures; an invalid time overflows.
    QString format(QTime time) const;

private:
    Picture() = default;
    QString overflow() const;
    QString formatNumber(bool negative, quint64 units, QStringView fraction, bool zero) const;
    QString formatPattern(qint64 value) const;

    Kind m_kind = Kind::String;
    int m_width = 0;
    int m_decimals = 0;
    bool m_grouped = false;
    bool m_blankWhenZero = false;
    QString m_pattern; // body of a pattern picture, without its delimiters
};

// Shortcuts for a picture written in the code. Text that is not a picture gives an empty string,
// which shows as a missing value rather than as a wrong one.
// The picture of every telephone number: blank when zero.
inline constexpr QStringView kPhonePicture = u"P(###) ###-####PB";

QString formatPicture(QStringView picture, Money value);
QString formatPicture(QStringView picture, qint64 value);
QString formatPicture(QStringView picture, QStringView text);
QString formatPicture(QStringView picture, QTime time);

// The date at the top of every report: day of month without a leading zero, the month's
// abbreviation and the four-digit year ("5 Mar 2009", in French "5 Mars 2009"). An invalid date
// gives an empty string.
QString formatReportDate(QDate date, Language language);

// Reads an amount typed into a numeric field or found in an import column: optional blanks
// around it, an optional leading "-", digits with "," between groups of three, an optional "."
// and at most `places` decimals. Blank text is zero. The value must also fit `limit` (its
// places and its largest magnitude); a value that does not is refused, never rounded or cut.
// `places` is the picture's decimals, so a caller passes Picture::decimals().
ParsedMoney parseAmount(QStringView text, int places, DecimalWidth limit, MoneyParseOptions options = {});

// The width an entry with `places` decimals takes on a column of width `limit`.
DecimalWidth entryWidth(int places, DecimalWidth limit);

// The user's message for a refusal by parseAmount with the same arguments, naming
// the largest value the field takes. The number is written as the field shows it (",", "."),
// in both languages, since that is the form the field accepts. Empty for MoneyError::None.
QString describeAmountError(MoneyError error, int places, DecimalWidth limit, MoneyParseOptions options,
                            Language language);

} // namespace t4e
