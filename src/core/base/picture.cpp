#include "core/base/picture.h"

#include "core/base/asciidigit.h"

#include <QStringList>
#include <algorithm>
#include <iterator>
#include <limits>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// No picture of the program comes near this; it keeps a mistyped width from allocating a huge
// string.
constexpr int kMaxWidth = 1000;

int digitValue(QChar ch)
{
    return ch.unicode() - u'0';
}

// A run of digits at `pos` read as a count; nothing when there is none or it is too large.
std::optional<int> readCount(QStringView text, qsizetype &pos)
{
    const qsizetype start = pos;
    int value = 0;
    while (pos < text.size() && isAsciiDigit(text[pos])) {
        value = value * 10 + digitValue(text[pos]);
        if (value > kMaxWidth)
            return std::nullopt;
        ++pos;
    }
    if (pos == start)
        return std::nullopt;
    return value;
}

bool isDigitPosition(QChar ch)
{
    return ch == u'#' || ch == u'<';
}

// The magnitude of a signed value, correct for the most negative one as well.
quint64 magnitude(qint64 value)
{
    return value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
}

QString groupedDigits(quint64 units, bool grouped)
{
    QString digits = QString::number(units);
    if (grouped) {
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, u',');
    }
    return digits;
}

} // namespace

std::optional<Picture> Picture::parse(QStringView text)
{
    QStringView rest = text.startsWith(u'@') ? text.mid(1) : text;
    if (rest.isEmpty())
        return std::nullopt;
    const QChar letter = rest.front();
    rest = rest.mid(1);

    Picture picture;
    qsizetype pos = 0;
    switch (letter.toLower().unicode()) {
    case u'n': {
        picture.m_kind = Kind::Numeric;
        picture.m_grouped = true;
        // A "-" only states that the field takes negative values, which every numeric field shows.
        if (pos < rest.size() && rest[pos] == u'-')
            ++pos;
        if (pos < rest.size() && rest[pos] == u'_') {
            picture.m_grouped = false;
            ++pos;
        }
        const std::optional<int> width = readCount(rest, pos);
        if (!width)
            return std::nullopt;
        picture.m_width = *width;
        if (pos < rest.size() && rest[pos] == u'.') {
            ++pos;
            const std::optional<int> decimals = readCount(rest, pos);
            if (!decimals)
                return std::nullopt;
            picture.m_decimals = *decimals;
        }
        if (pos < rest.size() && rest[pos] == u'B') {
            picture.m_blankWhenZero = true;
            ++pos;
        }
        // At least "0.", the decimals and one digit before the point must fit.
        const int smallest = picture.m_decimals > 0 ? picture.m_decimals + 2 : 1;
        if (pos != rest.size() || picture.m_width < smallest)
            return std::nullopt;
        return picture;
    }
    case u'p': {
        picture.m_kind = Kind::Pattern;
        // The body may hold the letter in the other case ("RP" in "p#########RP####p"), or even in
        // the same case: only its last occurrence closes the pattern.
        const qsizetype closing = rest.lastIndexOf(letter);
        if (closing <= 0)
            return std::nullopt;
        const QStringView tail = rest.mid(closing + 1);
        if (!tail.isEmpty() && tail != u"B")
            return std::nullopt;
        picture.m_blankWhenZero = !tail.isEmpty();
        picture.m_pattern = rest.left(closing).toString();
        picture.m_width = int(picture.m_pattern.size());
        if (picture.m_width > kMaxWidth ||
            std::none_of(picture.m_pattern.cbegin(), picture.m_pattern.cend(), isDigitPosition))
            return std::nullopt;
        return picture;
    }
    case u's': {
        picture.m_kind = Kind::String;
        const std::optional<int> width = readCount(rest, pos);
        if (!width || *width == 0 || pos != rest.size())
            return std::nullopt;
        picture.m_width = *width;
        return picture;
    }
    case u't':
        if (rest != u"4")
            return std::nullopt;
        picture.m_kind = Kind::Time;
        picture.m_width = 8;
        return picture;
    default:
        return std::nullopt;
    }
}

QString Picture::overflow() const
{
    return QString(m_width, u'#');
}

QString Picture::formatNumber(bool negative, quint64 units, QStringView fraction, bool zero) const
{
    if (zero && m_blankWhenZero)
        return QString(m_width, u' ');
    const auto compose = [&](bool grouped) {
        QString text = groupedDigits(units, grouped);
        if (negative)
            text.prepend(u'-');
        if (m_decimals > 0) {
            text += u'.';
            text += fraction;
        }
        return text;
    };
    QString text = compose(m_grouped);
    // Separators are a courtesy: a value whose digits fit is shown without
    // them rather than hidden behind overflow marks.
    if (text.size() > m_width && m_grouped)
        text = compose(false);
    if (text.size() > m_width)
        return overflow();
    return text.rightJustified(m_width, u' ');
}

QString Picture::formatPattern(qint64 value) const
{
    if (value == 0 && m_blankWhenZero)
        return QString(m_width, u' ');
    const auto positions = std::count_if(m_pattern.cbegin(), m_pattern.cend(), isDigitPosition);
    const QString digits = QString::number(value);
    if (value < 0 || digits.size() > positions)
        return overflow();
    const QString padded = digits.rightJustified(positions, u'0');

    QString text;
    text.reserve(m_width);
    qsizetype next = 0;
    bool leading = true;
    for (const QChar ch : m_pattern) {
        if (!isDigitPosition(ch)) {
            text += ch;
            continue;
        }
        const QChar digit = padded[next++];
        if (digit != u'0')
            leading = false;
        text += (ch == u'<' && leading) ? QChar(u' ') : digit;
    }
    return text;
}

QString Picture::format(Money value) const
{
    const qint64 cents = value.cents();
    if (m_kind == Kind::Pattern) {
        // A pattern holds whole numbers only; cents it cannot show are not dropped.
        return cents % 100 == 0 ? formatPattern(cents / 100) : overflow();
    }
    if (m_kind != Kind::Numeric)
        return overflow();

    const quint64 size = magnitude(cents);
    const auto below = int(size % 100);
    QString fraction;
    if (m_decimals == 0) {
        if (below != 0)
            return overflow();
    } else if (m_decimals == 1) {
        if (below % 10 != 0)
            return overflow();
        fraction = QString::number(below / 10);
    } else {
        fraction = QString::number(below).rightJustified(2, u'0') + QString(m_decimals - 2, u'0');
    }
    return formatNumber(value.isNegative(), size / 100, fraction, value.isZero());
}

QString Picture::format(qint64 value) const
{
    if (m_kind == Kind::Pattern)
        return formatPattern(value);
    if (m_kind != Kind::Numeric)
        return overflow();
    return formatNumber(value < 0, magnitude(value), QString(m_decimals, u'0'), value == 0);
}

QString Picture::format(QStringView text) const
{
    if (m_kind != Kind::String)
        return overflow();
    qsizetype kept = std::min<qsizetype>(text.size(), m_width);
    // Cutting between the two halves of a surrogate pair would leave half a character.
    if (kept < text.size() && kept > 0 && text[kept - 1].isHighSurrogate())
        --kept;
    return text.left(kept).toString().leftJustified(m_width, u' ');
}

QString Picture::format(QTime time) const
{
    if (m_kind != Kind::Time || !time.isValid())
        return overflow();
    return time.toString(u"HH:mm:ss"_s);
}

namespace {

template <typename Value> QString formatWith(QStringView picture, Value value)
{
    const std::optional<Picture> parsed = Picture::parse(picture);
    return parsed ? parsed->format(value) : QString();
}

} // namespace

QString formatPicture(QStringView picture, Money value)
{
    return formatWith(picture, value);
}

QString formatPicture(QStringView picture, qint64 value)
{
    return formatWith(picture, value);
}

QString formatPicture(QStringView picture, QStringView text)
{
    return formatWith(picture, text);
}

QString formatPicture(QStringView picture, QTime time)
{
    return formatWith(picture, time);
}

QString formatReportDate(QDate date, Language language)
{
    // Four characters a month, January first; a short name is padded with blanks.
    static constexpr char16_t english[] = u"Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec ";
    static constexpr char16_t french[] = u"Jan Fév MarsAvr Mai JuinJul AoûtSep Oct Nov Déc ";
    static_assert(std::size(english) == 12 * 4 + 1 && std::size(french) == 12 * 4 + 1);

    if (!date.isValid())
        return QString();
    const QStringView months(language == Language::French ? french : english);
    QStringView month = months.mid((date.month() - 1) * 4, 4);
    while (month.endsWith(u' '))
        month.chop(1);
    return u"%1 %2 %3"_s.arg(QString::number(date.day()), month,
                             QString::number(date.year()).rightJustified(4, u'0'));
}

DecimalWidth entryWidth(int places, DecimalWidth limit)
{
    // The decimals of the picture, no more than the column keeps; the
    // column's whole digits stay what they are.
    const int kept = std::clamp(std::min(places, limit.places), 0, 2);
    return DecimalWidth{limit.digits - limit.places + kept, kept};
}

ParsedMoney parseAmount(QStringView text, int places, DecimalWidth limit, MoneyParseOptions options)
{
    return Money::parse(text, entryWidth(places, limit), options);
}

QString describeAmountError(MoneyError error, int places, DecimalWidth limit, MoneyParseOptions options,
                            Language language)
{
    return Money::describe(error, entryWidth(places, limit), options, language);
}

} // namespace t4e
