#pragma once

#include "core/base/language.h"

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace t4e {

// The width of a DECIMAL(d,p) field of the data model: at most `digits`
// digits, `places` of them after the point.
struct DecimalWidth
{
    int digits = 0;
    int places = 0;

    // Largest magnitude the field holds, in cents (DECIMAL(7,2): 9,999,999).
    std::int64_t maxCents() const;
    QString name() const; // "DECIMAL(7,2)"

    friend constexpr bool operator==(DecimalWidth, DecimalWidth) = default;
};

namespace widths {
inline constexpr DecimalWidth Decimal5_0{5, 0};
inline constexpr DecimalWidth Decimal7_2{7, 2};
inline constexpr DecimalWidth Decimal9_2{9, 2};
inline constexpr DecimalWidth Decimal11_0{11, 0};
inline constexpr DecimalWidth Decimal11_2{11, 2};
inline constexpr DecimalWidth Decimal13_0{13, 0};
inline constexpr DecimalWidth Decimal15_0{15, 0};
} // namespace widths

// Why a value was refused. Each has a message in both languages (describe()).
enum class MoneyError {
    None,
    InvalidCharacter, // something other than digits, one sign, one point, separators
    MisplacedSeparator,
    TooManyPlaces, // more decimals than the field keeps: never rounded
    TooLarge,      // more digits than the field keeps: never wrapped
    TooSmall,      // a negative amount with more digits than the field keeps
    Negative,      // a sign where the caller allows none
};

struct ParsedMoney;

struct MoneyParseOptions
{
    bool allowGrouping = true; // "," every three digits left of the point
    bool allowNegative = true;
};

// An exact decimal amount: a signed 64-bit count of cents. Every amount of
// the program is one of these; no floating point is used for money.
class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents); }

    constexpr std::int64_t cents() const { return m_cents; }
    constexpr bool isZero() const { return m_cents == 0; }
    constexpr bool isNegative() const { return m_cents < 0; }
    constexpr bool isPositive() const { return m_cents > 0; }
    // Whole units (cents / 100), the sign kept; the cents are dropped, so
    // callers use it only for values known to be whole (DECIMAL(d,0)).
    constexpr std::int64_t wholeUnits() const { return m_cents / 100; }

    // True when the value can be stored in a field of that width unchanged.
    bool fits(DecimalWidth width) const;

    // Sums are exact; an overflow of 64 bits throws std::overflow_error
    // rather than wrapping (no field of the program comes near it).
    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator-() const;
    Money &operator+=(Money other) { return *this = *this + other; }
    Money &operator-=(Money other) { return *this = *this - other; }

    friend constexpr auto operator<=>(Money, Money) = default;
    friend constexpr bool operator==(Money, Money) = default;

    // Plain decimal notation with exactly `places` decimals (0 or 2), "." as
    // the point, no separators, a leading "-" when negative: "-1234.50".
    QString toPlainString(int places = 2) const;

    // Reads an amount typed by a user or found in an import file: optional
    // blanks around it, an optional leading "-", ASCII digits with ","
    // between groups of three, an optional "." and at most `width.places`
    // decimals. Blank text is zero. A value that does not fit `width` is
    // refused, never rounded or cut.
    static ParsedMoney parse(QStringView text, DecimalWidth width, MoneyParseOptions options);
    static ParsedMoney parse(QStringView text, DecimalWidth width);

    // The user's message for a refusal by parse() with the same width and
    // options, naming the field's largest value. Empty for MoneyError::None.
    static QString describe(MoneyError error, DecimalWidth width, MoneyParseOptions options,
                            Language language);

private:
    constexpr explicit Money(std::int64_t cents) : m_cents(cents) {}
    std::int64_t m_cents = 0;
};

struct ParsedMoney
{
    std::optional<Money> value; // empty when refused
    MoneyError error = MoneyError::None;
};

} // namespace t4e
