/*
 * Cuts one line of fixed columns into a recipient's fields. The line is first padded, then each
 * text column is taken by position and tidied, and the two amount columns are parsed last against
 * the widths their boxes have in the employee layout. The result holds either the filled line or a
 * problem text in both languages. Nothing is kept between calls.
 */
#include "core/transfer/speciallines.h"

#include "core/base/picture.h"
#include "core/store/layouts.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The columns of a line, counted from 0.
struct Column
{
    int start;
    int width;
};
constexpr Column kName{0, 30};
constexpr Column kAddress{30, 38};
constexpr Column kCity{68, 20};
constexpr Column kProvince{88, 6};
constexpr Column kPostalCode{94, 12};
// The gaps at 109 and 113 are not read, so "123 456 789" and "123-456-789" give the same nine
// digits.
constexpr Column kSinGroups[] = {{106, 3}, {110, 3}, {114, 3}};
constexpr Column kBox17{121, 15};
constexpr Column kBox22{136, 15};

QString columnText(QStringView padded, Column column)
{
    return padded.mid(column.start, column.width).toString();
}

QString clippedColumn(QStringView padded, Column column)
{
    QString text = columnText(padded, column);
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// Three blank groups give 0, but one blank group among filled ones leaves blanks in the joined
// text and gives no value.
std::optional<qint64> sinOf(QStringView padded)
{
    QString digits;
    for (Column group : kSinGroups)
        digits += columnText(padded, group);
    if (digits.trimmed().isEmpty())
        return 0;
    for (QChar ch : digits) {
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    }
    return digits.toLongLong();
}

DecimalWidth widthOf(int field)
{
    const FieldDef &def = layoutOf(FileLabel::Employee).fields[std::size_t(field)];
    return {def.size, def.places};
}

// The amount of a column as the picture "@n15.2" reads it into its box.
std::optional<Money> amountOf(QStringView padded, Column column, int field)
{
    const ParsedMoney parsed = parseAmount(columnText(padded, column), 2, widthOf(field),
                                           {.allowGrouping = true, .allowNegative = false});
    return parsed.value;
}

} // namespace

ParsedSpecialLine parseSpecialLine(QStringView text)
{
    // Padding makes every column exist in a short line. A longer text is not cut, but nothing past
    // character 151 is read.
    const QString padded = text.toString().leftJustified(kSpecialLineLength, u' ');
    SpecialLine line;
    const QString name = columnText(padded, kName);
    const qsizetype comma = name.indexOf(u',');
    if (comma < 0) {
        line.surname = clippedColumn(padded, kName);
        line.nameHadComma = false;
    } else {
        // "Surname, Given": the blank after the comma is usual but not
        // assumed, so "Surname,Given" keeps the given name's first letter.
        line.surname = name.left(comma).trimmed();
        line.givenName = name.mid(comma + 1).trimmed();
    }
    line.address = clippedColumn(padded, kAddress);
    line.city = clippedColumn(padded, kCity);
    line.province = columnText(padded, kProvince).left(2).toUpper().trimmed();
    line.postalCode = spacedPostalCode(clippedColumn(padded, kPostalCode).toUpper().left(10));
    line.sin = sinOf(padded);

    const std::optional<Money> box17 = amountOf(padded, kBox17, emp::T4E_17_EMPLOYMENTBENEFITS);
    const std::optional<Money> box22 = amountOf(padded, kBox22, emp::T4E_22_INCOMETAX);
    if (!box17 || !box22) {
        // When both amounts fail, box 17 is the one reported.
        const QString value = columnText(padded, box17 ? kBox22 : kBox17).trimmed();
        const QString box = box17 ? u"22"_s : u"17"_s;
        return {std::nullopt,
                {u"box %1 holds \"%2\", which is not an amount of the box"_s.arg(box, value),
                 u"la case %1 contient « %2 », qui n'est pas un montant de la case"_s.arg(box, value)}};
    }
    line.employmentBenefits = *box17;
    line.incomeTax = *box22;
    return {line, {}};
}

QString currentProvinceCode(const QString &code)
{
    QString current = code;
    if (current == u"PQ")
        current = u"QC"_s;
    // This must come before the next test: "LB" becomes "NF" here and "NL" there.
    if (current == u"LB")
        current = u"NF"_s;
    if (current == u"NF")
        current = u"NL"_s;
    return current;
}

QString spacedPostalCode(const QString &code)
{
    if (code.size() < 4 || code[3] == u' ')
        return code;
    // Three characters, the blank and at most six more keep the result within ten characters.
    return (code.left(3) + u' ' + code.mid(3, 6)).trimmed();
}

} // namespace t4e
