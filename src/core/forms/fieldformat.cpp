/*
 * Turns the value of a record field into the text a form shows, and typed text back into a value
 * or a refusal in two languages. make() settles the kind from the field and its picture;
 * display(), read() and readPlain() then branch on that kind. Amounts and whole numbers go through
 * one amount parser, while a pattern field is read position by position against m_body, the
 * pattern without its delimiters. A FieldFormat holds a pointer to the FieldDef it was made from,
 * so that definition has to outlive it.
 */
#include "core/forms/fieldformat.h"

#include "core/base/cp1252.h"
#include "core/forms/textrules.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

bool isDigitPosition(QChar ch)
{
    return ch == u'#' || ch == u'<';
}

// Divides by ten until one digit is left: 255 goes to 25 and then 2, which gives 3. Zero gives 1.
int digitsOf(qint64 value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

BilingualText tooLargeNumberText(qint64 maximum)
{
    return {u"The number is too large for this field: at most %1."_s.arg(maximum),
            u"Le nombre est trop grand pour ce champ\u00A0: au plus %1."_s.arg(maximum)};
}

} // namespace

// Takes the first letter as the delimiter and looks for its last occurrence in the same case, so
// "P##p" has no end and is no pattern. For "@P###-###-###PB" the "@" is dropped, the closing P is
// found at index 12, "B" is left over, and the 11 characters between the delimiters are the body.
std::optional<QString> patternBody(QStringView picture)
{
    QStringView text = picture.startsWith(u'@') ? picture.mid(1) : picture;
    if (text.isEmpty() || (text[0] != u'P' && text[0] != u'p'))
        return std::nullopt;
    const QChar letter = text[0];
    const qsizetype close = text.lastIndexOf(letter);
    // Index 0 is the opening letter itself, which means that no closing one follows.
    if (close <= 0)
        return std::nullopt;
    const QStringView rest = text.mid(close + 1);
    if (!rest.isEmpty() && rest != u"B" && rest != u"b")
        return std::nullopt;
    return text.mid(1, close - 1).toString();
}

FieldFormat::FieldFormat(const FieldDef &field, Kind kind, std::optional<Picture> picture,
                         EntryOptions options)
    : m_field(&field), m_kind(kind), m_picture(std::move(picture)), m_options(options)
{
}

std::optional<FieldFormat> FieldFormat::make(const FieldDef &field, QStringView picture, EntryOptions options)
{
    if (field.isText()) {
        int width = field.size;
        if (!picture.isEmpty()) {
            const auto parsed = Picture::parse(picture);
            if (!parsed || parsed->kind() != Picture::Kind::String)
                return std::nullopt;
            // The narrower of the two wins: a field of 30 with a picture of 20 takes 20
            // characters, and a wider picture cannot stretch the field.
            width = std::min(width, parsed->width());
        }
        FieldFormat format(field, Kind::Text, std::nullopt, options);
        format.m_width = width;
        return format;
    }
    const auto parsed = Picture::parse(picture);
    if (!parsed)
        return std::nullopt;
    // The picture only says that the field is numeric; whether it holds an amount or a whole
    // number comes from the field.
    if (parsed->kind() == Picture::Kind::Numeric)
        return FieldFormat(field, field.isAmount() ? Kind::Amount : Kind::WholeNumber, parsed, options);
    if (parsed->kind() == Picture::Kind::Pattern && field.isWholeNumber()) {
        FieldFormat format(field, Kind::Pattern, parsed, options);
        format.m_body = *patternBody(picture);
        return format;
    }
    return std::nullopt;
}

// Translates the body one character at a time: "<##-##" becomes "099\-99". The other kinds have no
// mask and give an empty text.
QString FieldFormat::inputMask() const
{
    if (m_kind != Kind::Pattern)
        return {};
    // "#" takes a digit and nothing else (no blank); "<" may stay blank.
    QString mask;
    for (QChar ch : m_body) {
        if (ch == u'#') {
            mask += u'9';
        } else if (ch == u'<') {
            mask += u'0';
        } else {
            // Without the backslash the line edit would take a literal such as "A" or "0" for a
            // mask character of its own.
            mask += u'\\';
            mask += ch;
        }
    }
    return mask;
}

int FieldFormat::digitCount() const
{
    return int(std::count_if(m_body.begin(), m_body.end(), isDigitPosition));
}

// The widest number the parser may accept. A field that is not a decimal has no places, and its
// digits come from the bound that is larger without its sign: -32768 to 32767 gives 5. This is
// only a digit count; readNumber() checks the exact range afterwards.
DecimalWidth FieldFormat::limit() const
{
    if (m_field->type == FieldType::Decimal)
        return DecimalWidth{m_field->size, m_field->places};
    return DecimalWidth{digitsOf(std::max(m_field->maximum(), -m_field->minimum())), 0};
}

QString FieldFormat::display(const Record::Value &value) const
{
    switch (m_kind) {
    case Kind::Text:
        return cp1252::clipped(std::get<QString>(value)).toString();
    case Kind::Amount:
        return m_picture->format(std::get<Money>(value)).trimmed();
    case Kind::WholeNumber:
        return m_picture->format(std::get<qint64>(value)).trimmed();
    // Not trimmed like the numbers above, because each character has to stay at its own position
    // in the mask. A zero that the picture blanks gives an empty text, which readPattern() reads
    // back as zero.
    case Kind::Pattern: {
        const qint64 number = std::get<qint64>(value);
        if (number == 0 && m_picture->isBlankWhenZero())
            return {};
        return m_picture->format(number);
    }
    }
    return {};
}

FieldEntry FieldFormat::read(QStringView text) const
{
    switch (m_kind) {
    case Kind::Text:
        return readText(text);
    case Kind::Amount:
    case Kind::WholeNumber:
        return readNumber(text);
    case Kind::Pattern:
        return readPattern(text);
    }
    return {};
}

FieldEntry FieldFormat::readText(QStringView text) const
{
    QString value = text.toString();
    // Capitals are made before the check, so that the rules judge the same text that is returned
    // as the value. Replacing one character by one keeps the length and the positions a refusal
    // names.
    if (m_options.upperCase) {
        for (QChar &ch : value)
            ch = capitalOf(ch);
    }
    if (const auto refused = textRefusal(value, textRules()))
        return {std::nullopt, *refused};
    return {Record::Value(value), {}};
}

int FieldFormat::places() const
{
    return m_kind == Kind::Amount ? m_picture->decimals() : 0;
}

MoneyParseOptions FieldFormat::parseOptions() const
{
    MoneyParseOptions options;
    // Both the form and the field must allow a sign: a field whose minimum is 0 takes none, even
    // though the option is on by default.
    options.allowNegative = m_options.allowNegative && m_field->minimum() < 0;
    return options;
}

// Uses the same places, limit and options as readNumber(), so that a key refused while typing and
// a text refused on acceptance are explained by the same rules. A text field gets an empty text
// here.
BilingualText FieldFormat::refusedKeyText() const
{
    if (m_kind == Kind::Amount || m_kind == Kind::WholeNumber)
        return {describeAmountError(MoneyError::InvalidCharacter, places(), limit(), parseOptions(),
                                    Language::English),
                describeAmountError(MoneyError::InvalidCharacter, places(), limit(), parseOptions(),
                                    Language::French)};
    if (m_kind == Kind::Pattern)
        return {u"Only digits can be typed here."_s, u"Seuls des chiffres peuvent être tapés ici."_s};
    return {};
}

// Parses both numeric kinds as an amount; a whole number is parsed with 0 places and then taken
// out in whole units.
FieldEntry FieldFormat::readNumber(QStringView text) const
{
    const int places = this->places();
    const DecimalWidth width = limit();
    const MoneyParseOptions options = parseOptions();
    const ParsedMoney parsed = parseAmount(text, places, width, options);
    if (!parsed.value)
        return {std::nullopt,
                {describeAmountError(parsed.error, places, width, options, Language::English),
                 describeAmountError(parsed.error, places, width, options, Language::French)}};
    if (m_kind == Kind::Amount)
        return {Record::Value(*parsed.value), {}};
    const qint64 number = parsed.value->wholeUnits();
    // The parser was given a number of digits, not a range: with a maximum of 255, 999 also has
    // three digits and is turned away here.
    if (number < m_field->minimum() || number > m_field->maximum())
        return {std::nullopt,
                {u"Type a whole number from %1 to %2."_s.arg(m_field->minimum()).arg(m_field->maximum()),
                 u"Tapez un nombre entier de %1 à %2."_s.arg(m_field->minimum()).arg(m_field->maximum())}};
    return {Record::Value(number), {}};
}

FieldEntry FieldFormat::readPlain(QStringView text) const
{
    if (m_kind != Kind::Pattern)
        return read(text);
    // Nothing given is zero, as a pattern field left blank.
    if (text.trimmed().isEmpty())
        return {Record::Value(qint64(0)), {}};
    const int count = digitCount();
    // Compares with "0" to "9" directly, since QChar::isDigit() also accepts the digits of other
    // scripts. The text is not trimmed, so a blank before or after the number is refused.
    const bool digits = std::all_of(text.begin(), text.end(),
                                    [](QChar ch) { return ch.unicode() >= u'0' && ch.unicode() <= u'9'; });
    if (!digits)
        return {
            std::nullopt,
            {u"Type the number as digits only, at most %1 of them (0 when it is not known)."_s.arg(count),
             u"Tapez le nombre en chiffres seulement, au plus %1 (0 s'il n'est pas connu)."_s.arg(count)}};
    // Leading zeros are no digits of the number ("0" is the number not known).
    qsizetype first = 0;
    // Stops before the last character, so that "000" still leaves "0" to convert.
    while (first < text.size() - 1 && text[first] == u'0')
        ++first;
    const QStringView significant = text.mid(first);
    // Counted without the leading zeros: in a pattern of nine digits "0046454286" is accepted, as
    // its ten characters hold only eight significant digits.
    if (significant.size() > count)
        return {std::nullopt,
                {u"This number takes at most %1 digits, not %2."_s.arg(count).arg(significant.size()),
                 u"Ce nombre prend au plus %1 chiffres, et non %2."_s.arg(count).arg(significant.size())}};
    const qint64 number = significant.toLongLong();
    if (number > m_field->maximum())
        return {std::nullopt, tooLargeNumberText(m_field->maximum())};
    return {Record::Value(number), {}};
}

// Walks the pattern and the text by the same index, skipping literals, and gathers the digits.
// With the pattern "<<#-##" the text "  5-12" gives "00512", which is 512.
FieldEntry FieldFormat::readPattern(QStringView text) const
{
    // A position the user left empty shows as a blank. Either every digit
    // is typed or none; leading positions shown blank for zero ("<") may
    // stay empty. Zeros alone are zero, however many were typed: "0" is
    // how a number that is not known is entered.
    QString digits;
    // True until a digit or a gap is met. Only up to that point may an empty "<" stand for zero; a
    // blank after a typed digit is a gap.
    bool leading = true;
    bool zero = true;
    bool gap = false;
    for (qsizetype i = 0; i < m_body.size(); ++i) {
        if (!isDigitPosition(m_body[i]))
            continue;
        // A text shorter than the pattern counts as blank in the positions it lacks, so an empty
        // text is read without a special case.
        const QChar ch = i < text.size() ? text[i] : u' ';
        if (ch.isDigit() && ch.unicode() < 128) {
            digits += ch;
            zero = zero && ch == u'0';
            leading = false;
        } else if (leading && m_body[i] == u'<') {
            digits += u'0';
        } else {
            // The gap is only noted here, because the digits still to come decide whether it
            // matters.
            gap = true;
            leading = false;
        }
    }
    // Has to come before the test for gaps: in "###" a "0" followed by two blanks is accepted as
    // zero, while "1 3" goes on and is refused.
    if (zero)
        return {Record::Value(qint64(0)), {}};
    const int count = digitCount();
    if (gap)
        return {std::nullopt,
                {u"Type all %1 digits, or leave the field blank."_s.arg(count),
                 u"Tapez les %1 chiffres, ou laissez le champ vide."_s.arg(count)}};
    const qint64 number = digits.toLongLong();
    // A number can fill the pattern and still be too large for the field: ten positions take
    // 9999999999, but an unsigned 32-bit field ends at 4294967295.
    if (number > m_field->maximum())
        return {std::nullopt, tooLargeNumberText(m_field->maximum())};
    return {Record::Value(number), {}};
}

} // namespace t4e
