/*
 * Does exact arithmetic on amounts held as signed 64-bit cents, and turns them into and out of
 * text. A field width becomes a largest magnitude and a smallest step in cents, and the range
 * check, the parser and the limits quoted in messages all start from that magnitude. Parsing
 * settles the syntax before it computes a value, so the order of its checks decides which error a
 * bad text reports. The error is then worded by a separate call, which needs the same width and
 * options to describe the rules that were applied.
 */
#include "core/base/money.h"

#include "core/base/asciidigit.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The result fits 64 bits up to exponent 18; a zero or negative exponent gives 1.
constexpr std::int64_t pow10(int exponent)
{
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// Cents per smallest step of a field: 1 for two places, 100 for none.
std::int64_t stepCents(DecimalWidth width)
{
    // One place gives 10, so 12.30 is a whole number of steps and 12.34 is not.
    return pow10(2 - width.places);
}

// "a", "a and b", "a, b and c".
QString spokenList(const QStringList &items, QStringView lastJoin)
{
    // Also keeps back() from being called on an empty list.
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(u", "_s) + lastJoin.toString() + items.back();
}

// The largest value a field takes, as typed: "99,999.99", "9,999,999,999,999".
QString largestText(DecimalWidth width)
{
    const std::int64_t cents = width.maxCents();
    QString digits = QString::number(cents / 100);
    // Working from the right leaves the positions still to be visited unchanged: "9999999" gets a
    // comma at 4, then at 1.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    // With one place, 9,990 cents leaves 90, of which only "9" is kept: "99.9".
    if (width.places > 0)
        digits += u'.' + QString::number(cents % 100).rightJustified(2, u'0').left(width.places);
    return digits;
}

} // namespace

std::int64_t DecimalWidth::maxCents() const
{
    // DECIMAL(5,0) gives 99,999 * 100 = 9,999,900 cents, so widths with and without decimals
    // compare in the same unit.
    return (pow10(digits) - 1) * stepCents(*this);
}

QString DecimalWidth::name() const
{
    return u"DECIMAL(%1,%2)"_s.arg(digits).arg(places);
}

bool Money::fits(DecimalWidth width) const
{
    // Negating in unsigned arithmetic is defined even for the most negative value, which has no
    // positive signed counterpart.
    const std::uint64_t magnitude =
        m_cents < 0 ? std::uint64_t(0) - std::uint64_t(m_cents) : std::uint64_t(m_cents);
    // The remainder test refuses cents the field cannot keep: 1250 % 100 is 50, so 12.50 does not
    // fit DECIMAL(5,0).
    return magnitude <= std::uint64_t(width.maxCents()) && m_cents % stepCents(width) == 0;
}

Money Money::operator+(Money other) const
{
    std::int64_t sum = 0;
    // The builtin reports the overflow instead of running into undefined signed arithmetic.
    if (__builtin_add_overflow(m_cents, other.m_cents, &sum))
        throw std::overflow_error("amount sum overflows 64 bits");
    return Money(sum);
}

Money Money::operator-(Money other) const
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(m_cents, other.m_cents, &difference))
        throw std::overflow_error("amount difference overflows 64 bits");
    return Money(difference);
}

Money Money::operator-() const
{
    // Going through the checked subtraction makes the most negative value throw.
    return Money() - *this;
}

QString Money::toPlainString(int places) const
{
    // Work on the magnitude as unsigned so that the most negative value
    // cannot overflow.
    const bool negative = m_cents < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - std::uint64_t(m_cents) : std::uint64_t(m_cents);
    QString text = QString::number(magnitude / 100);
    if (places > 0) {
        const std::uint64_t fraction = magnitude % 100;
        // Padding keeps 5 cents as ".05" rather than ".5".
        text += u'.' + QString::number(fraction).rightJustified(2, u'0');
    }
    // The sign is added last because the whole part can be 0: -5 cents gives "-0.05".
    return negative ? u'-' + text : text;
}

// The default options accept both grouping commas and a leading minus.
ParsedMoney Money::parse(QStringView text, DecimalWidth width)
{
    return parse(text, width, MoneyParseOptions{});
}

ParsedMoney Money::parse(QStringView text, DecimalWidth width, MoneyParseOptions options)
{
    const auto refused = [](MoneyError error) { return ParsedMoney{std::nullopt, error}; };

    QStringView rest = text.trimmed();
    if (rest.isEmpty())
        return ParsedMoney{Money(), MoneyError::None};

    // Only one sign is taken off; a second one, or a blank after it, fails the character check
    // below.
    const bool negative = rest.startsWith(u'-');
    if (negative)
        rest = rest.mid(1);
    // Past this loop only ASCII digits, points and permitted commas remain, which the digit
    // arithmetic below relies on.
    for (const QChar ch : rest) {
        if (!isAsciiDigit(ch) && ch != u'.' && !(ch == u',' && options.allowGrouping))
            return refused(MoneyError::InvalidCharacter);
    }
    const qsizetype point = rest.indexOf(u'.');
    const QStringView whole = point < 0 ? rest : rest.left(point);
    const QStringView fraction = point < 0 ? QStringView() : rest.mid(point + 1);
    if (fraction.contains(u'.'))
        return refused(MoneyError::InvalidCharacter);
    if (fraction.contains(u','))
        return refused(MoneyError::MisplacedSeparator);
    // Grouping is optional, but once a comma appears every group counts: "1234,567" and ",123" are
    // refused, "1234567" is not.
    if (whole.contains(u',')) {
        // One to three digits first, then groups of exactly three.
        const QList<QStringView> groups = whole.split(u',');
        if (groups.front().isEmpty() || groups.front().size() > 3 ||
            std::any_of(groups.cbegin() + 1, groups.cend(), [](QStringView g) { return g.size() != 3; }))
            return refused(MoneyError::MisplacedSeparator);
    }
    // One side may be missing, so ".5" and "5." are both accepted.
    if (whole.isEmpty() && fraction.isEmpty())
        return refused(MoneyError::InvalidCharacter); // a sign or a point without digits
    // Trailing zeros count as places: "1.50" is refused where one place is allowed.
    if (fraction.size() > width.places)
        return refused(MoneyError::TooManyPlaces);
    // Tests the typed sign, not the value, so "-0" is refused too.
    if (negative && !options.allowNegative)
        return refused(MoneyError::Negative);

    // Checked digit by digit so that no number of digits can wrap the 64 bits.
    const auto most = std::uint64_t(width.maxCents());
    const MoneyError beyond = negative ? MoneyError::TooSmall : MoneyError::TooLarge;
    std::uint64_t units = 0;
    for (const QChar ch : whole) {
        if (ch == u',')
            continue;
        // The check after each digit keeps units small enough for the next multiplication. For
        // DECIMAL(7,2) the bound is 99,999, so "100000" stops at its sixth digit, while leading
        // zeros do no harm.
        units = units * 10 + std::uint64_t(ch.unicode() - u'0');
        if (units > most / 100)
            return refused(beyond);
    }
    std::uint64_t cents = units * 100;
    // The first decimal counts tens of cents: "12.5" becomes 1200 + 50.
    if (!fraction.isEmpty())
        cents += std::uint64_t(fraction[0].unicode() - u'0') * 10;
    if (fraction.size() > 1)
        cents += std::uint64_t(fraction[1].unicode() - u'0');
    // Decides when a width has fewer digits than places: with one digit and two places the most is
    // 9 cents, and "0.10" passes the unit check but not this one.
    if (cents > most)
        return refused(beyond);
    // The bound came from a signed value, so neither the cast nor the negation can overflow.
    const auto signedCents = static_cast<std::int64_t>(cents);
    return ParsedMoney{Money(negative ? -signedCents : signedCents), MoneyError::None};
}

QString Money::describe(MoneyError error, DecimalWidth width, MoneyParseOptions options, Language language)
{
    const bool french = language == Language::French;
    switch (error) {
    case MoneyError::None:
        return QString();
    case MoneyError::InvalidCharacter: {
        // The list follows the same options as parse(), so it names only characters that would
        // have been accepted.
        QStringList items{french ? u"des chiffres"_s : u"digits"_s};
        if (options.allowNegative)
            items += french ? u"un signe moins au début"_s : u"a leading minus sign"_s;
        if (options.allowGrouping)
            items += french ? u"des virgules entre les milliers"_s : u"commas between thousands"_s;
        if (width.places > 0)
            items += french ? u"un point décimal"_s : u"one decimal point"_s;
        return french ? u"Le montant ne peut contenir que "_s + spokenList(items, u" et ") + u'.'
                      : u"The amount may contain only "_s + spokenList(items, u" and ") + u'.';
    }
    case MoneyError::MisplacedSeparator:
        return french ? u"Les virgules doivent séparer la partie entière en groupes de trois chiffres, "
                        u"comme dans 1,234,567."_s
                      : u"Commas must split the whole part into groups of three digits, as in 1,234,567."_s;
    case MoneyError::TooManyPlaces:
        if (width.places == 0)
            return french ? u"Le montant doit être un nombre entier, sans décimales."_s
                          : u"The amount must be a whole number, without decimals."_s;
        if (width.places == 1)
            return french ? u"Le montant peut avoir au plus une décimale."_s
                          : u"The amount may have at most one decimal."_s;
        return french ? u"Le montant peut avoir au plus deux décimales."_s
                      : u"The amount may have at most two decimals."_s;
    case MoneyError::TooLarge: {
        // The limit is written as the field takes it ("99,999.99") in both
        // languages, since that is what the user has to type.
        const QString most = largestText(width);
        return french ? u"Le montant est trop élevé\u00A0: au plus %1."_s.arg(most)
                      : u"The amount is too large: at most %1."_s.arg(most);
    }
    case MoneyError::TooSmall: {
        // The lower limit mirrors the upper one because parse() compares magnitudes: "-99,999.99"
        // for DECIMAL(7,2).
        const QString least = u'-' + largestText(width);
        return french ? u"Le montant est trop bas\u00A0: au moins %1."_s.arg(least)
                      : u"The amount is too small: at least %1."_s.arg(least);
    }
    case MoneyError::Negative:
        return french ? u"Le montant ne peut pas être négatif."_s : u"The amount cannot be negative."_s;
    }
    // Reached only by a value outside the enumerators, since every case returns.
    return QString();
}

} // namespace t4e
