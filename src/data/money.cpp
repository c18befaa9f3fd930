/*
 * Keeps amounts as whole cents in 64 bits and checks them against decimal fields of a given number
 * of digits and places. Sums and differences throw rather than wrap, while parsing reports an
 * error code that describe turns into a sentence in the chosen language. Parsing checks the text
 * in stages, the sign, the grouped whole part, the decimals, then the size, and the first stage
 * that fails decides the error.
 */
#include "data/money.h"

#include <QLocale>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// A zero or negative exponent gives 1, as the loop does not run.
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
    return pow10(2 - width.places);
}

} // namespace

std::int64_t DecimalWidth::maxCents() const
{
    // With 7 digits and 2 places this is 9,999,999 cents, or 99,999.99; with 5 digits and no
    // places it is 99,999 steps of 100 cents, or 99,999.00.
    return (pow10(digits) - 1) * stepCents(*this);
}

QString DecimalWidth::name() const
{
    return u"DECIMAL(%1,%2)"_s.arg(digits).arg(places);
}

bool Money::fits(DecimalWidth width) const
{
    // The magnitude is taken in unsigned arithmetic because the most negative 64-bit value has no
    // positive counterpart.
    const std::uint64_t magnitude =
        m_cents < 0 ? std::uint64_t(0) - std::uint64_t(m_cents) : std::uint64_t(m_cents);
    // The remainder test refuses cents the field cannot hold: 150 cents does not fit a field
    // without places, although it is small enough.
    return magnitude <= std::uint64_t(width.maxCents()) && m_cents % stepCents(width) == 0;
}

Money Money::operator+(Money other) const
{
    std::int64_t sum = 0;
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
    // Going through the subtraction brings its overflow check, so negating the most negative
    // amount throws.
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
    // Any positive number of places shows both digits of the cents, so 1205 gives "12.05". With 0
    // the cents are dropped, not rounded.
    if (places > 0) {
        const std::uint64_t fraction = magnitude % 100;
        text += u'.' + QString::number(fraction).rightJustified(2, u'0');
    }
    return negative ? u'-' + text : text;
}

ParsedMoney Money::parse(QStringView text, DecimalWidth width)
{
    return parse(text, width, MoneyParseOptions{});
}

ParsedMoney Money::parse(QStringView text, DecimalWidth width, MoneyParseOptions options)
{
    const QStringView input = text.trimmed();
    // A blank field counts as zero and not as an error.
    if (input.isEmpty())
        return {Money(), MoneyError::None};

    qsizetype pos = 0;
    bool negative = false;
    if (input.front() == u'-') {
        if (!options.allowNegative)
            return {std::nullopt, MoneyError::Negative};
        negative = true;
        ++pos;
    }

    // Integer part: digits, with "," only between complete groups of three.
    QString integerDigits;
    qsizetype digitsSinceSeparator = 0;
    bool sawSeparator = false;
    for (; pos < input.size() && input[pos] != u'.'; ++pos) {
        const QChar ch = input[pos];
        // isDigit also accepts the digits of other scripts; the second test keeps only 0 to 9,
        // which the arithmetic below relies on.
        if (ch.isDigit() && ch.unicode() < 128) {
            integerDigits += ch;
            ++digitsSinceSeparator;
        } else if (ch == u',' && options.allowGrouping) {
            // The first group may have one to three digits, each later one exactly three:
            // "1,234,567" passes, "1234,567" stops at its comma.
            const bool groupOk = sawSeparator ? digitsSinceSeparator == 3
                                              : digitsSinceSeparator >= 1 && digitsSinceSeparator <= 3;
            if (!groupOk)
                return {std::nullopt, MoneyError::MisplacedSeparator};
            sawSeparator = true;
            digitsSinceSeparator = 0;
        } else {
            return {std::nullopt, MoneyError::InvalidCharacter};
        }
    }
    // The loop checks a group only when a comma follows it, so the last one is checked here:
    // "1,23" is refused.
    if (sawSeparator && digitsSinceSeparator != 3)
        return {std::nullopt, MoneyError::MisplacedSeparator};

    QString fractionDigits;
    if (pos < input.size()) {
        ++pos; // the point
        for (; pos < input.size(); ++pos) {
            const QChar ch = input[pos];
            if (!ch.isDigit() || ch.unicode() >= 128)
                return {std::nullopt, MoneyError::InvalidCharacter};
            fractionDigits += ch;
        }
    }
    // A lone "-" or "." ends here, while "5." and ".5" pass with the missing part as zero.
    if (integerDigits.isEmpty() && fractionDigits.isEmpty())
        return {std::nullopt, MoneyError::InvalidCharacter};

    // Decimals beyond the field's places are refused unless they are zeros:
    // "1.50" and "1.500" are the same amount, "1.505" is not storable.
    while (fractionDigits.size() > width.places && fractionDigits.endsWith(u'0'))
        fractionDigits.chop(1);
    // What is left beyond the places is not zero, so the amount is refused rather than rounded.
    if (fractionDigits.size() > width.places)
        return {std::nullopt, MoneyError::TooManyPlaces};

    // Leading zeros carry no digit of the field.
    qsizetype firstSignificant = 0;
    while (firstSignificant < integerDigits.size() && integerDigits[firstSignificant] == u'0')
        ++firstSignificant;
    const QStringView significant = QStringView(integerDigits).mid(firstSignificant);
    // A field of 7 digits with 2 places leaves five for the whole part: "0012345" passes, "123456"
    // does not. Testing the length first also keeps an endlessly long number out of the
    // multiplication below.
    if (significant.size() > width.digits - width.places)
        return {std::nullopt, MoneyError::TooLarge};

    std::int64_t cents = 0;
    for (QChar ch : significant)
        cents = cents * 10 + (ch.unicode() - u'0');
    cents *= 100;
    // A single decimal means tens of cents. "1,234.5" gives 1234, then 123400, and its "5" padded
    // to "50" makes 123450 cents.
    const QString paddedFraction = fractionDigits.leftJustified(2, u'0');
    cents += (paddedFraction[0].unicode() - u'0') * 10 + (paddedFraction[1].unicode() - u'0');

    const Money value(negative ? -cents : cents);
    if (!value.fits(width))
        return {std::nullopt, MoneyError::TooLarge};
    return {value, MoneyError::None};
}

QString Money::describe(MoneyError error, DecimalWidth width, Language language)
{
    const Money largest(width.maxCents());
    const int places = width.places;
    // The limit in each language's own notation: 99,999.99 and 99 999,99.
    const QString englishLimit = QLocale(QLocale::English, QLocale::Canada).toString(largest.wholeUnits()) +
                                 (places > 0 ? u".99"_s : QString());
    QString frenchLimit = QLocale(QLocale::French, QLocale::Canada).toString(largest.wholeUnits());
    // Turns the narrow no-break space some locale data groups with into the ordinary no-break
    // space; the number still cannot be split at a line end.
    frenchLimit.replace(QChar(0x202F), QChar(0x00A0));
    if (places > 0)
        frenchLimit += u",99"_s;

    switch (error) {
    case MoneyError::None:
        return {};
    case MoneyError::InvalidCharacter:
        return BilingualText{u"Only digits, one decimal point and a leading minus sign are allowed."_s,
                             u"Seuls les chiffres, un point décimal et un signe moins en tête sont permis."_s}
            .in(language);
    case MoneyError::MisplacedSeparator:
        return BilingualText{u"Thousands separators must stand between groups of three digits."_s,
                             u"Les séparateurs de milliers doivent séparer des groupes de trois chiffres."_s}
            .in(language);
    case MoneyError::TooManyPlaces:
        // The wording depends on the field, as one without places takes no decimals at all.
        return places == 0 ? BilingualText{u"This field holds whole numbers only."_s,
                                           u"Ce champ n'accepte que des nombres entiers."_s}
                                 .in(language)
                           : BilingualText{u"This field holds at most two decimals."_s,
                                           u"Ce champ accepte au plus deux décimales."_s}
                                 .in(language);
    case MoneyError::TooLarge:
        return BilingualText{u"The value is too large for this field: at most %1."_s.arg(englishLimit),
                             u"La valeur est trop élevée pour ce champ : au plus %1."_s.arg(frenchLimit)}
            .in(language);
    case MoneyError::Negative:
        return BilingualText{u"A negative value is not allowed here."_s,
                             u"Une valeur négative n'est pas permise ici."_s}
            .in(language);
    }
    // Reached only with a value outside the cases above.
    return {};
}

} // namespace t4e
