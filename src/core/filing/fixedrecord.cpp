/*
 * Puts values into the columns of a fixed-width filing record and explains, in French or English,
 * the ones that do not fit. The put functions write into one shared byte array; those taking a
 * FieldName check the value first and hand a bad one to reject(). They return no status, so a
 * caller must look at rejected() or rejections() before using bytes(). Text ends up as
 * Windows-1252 padded with blanks, numbers as zero-filled digits. The free functions at the end
 * turn a RejectedValue into wording for the user.
 */
#include "core/filing/fixedrecord.h"

#include "core/base/cp1252.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The first number too large for that many digits, so callers compare with >=: three digits give
// 1000, and 999 still fits. A qint64 holds the result up to 18 digits.
qint64 powerOfTen(int digits)
{
    qint64 limit = 1;
    for (int i = 0; i < digits; ++i)
        limit *= 10;
    return limit;
}

// The text as a message can show it: control characters by their codes.
QString shownWithCodes(QStringView text)
{
    QString shown;
    for (QChar ch : cp1252::clipped(text)) {
        // A tab comes out as "[U+0009]", which keeps the message on one line and lets the user see
        // what is wrong.
        if (cp1252::isControlCharacter(ch.unicode()))
            shown += u"[U+"_s + QString::number(ch.unicode(), 16).toUpper().rightJustified(4, u'0') + u']';
        else
            shown += ch;
    }
    return shown;
}

// Printable ASCII: its own byte in Windows-1252, and no control character.
bool plainAscii(QByteArrayView bytes)
{
    // Bytes from 0x80 up fail whether char is signed (they are negative) or unsigned (they are
    // above 0x7E). An empty view passes, so an empty value takes the fast path.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

} // namespace

QString FieldName::in(Language language) const
{
    const QStringView text = language == Language::French ? french : english;
    // Only a negative number means there is none; with 14, "box %1" becomes "box 14".
    return number < 0 ? text.toString() : text.toString().arg(number);
}

void FixedRecord::reject(FieldName name, const QString &value, FixedValueProblem problem, int digits)
{
    m_rejections.append(RejectedValue{name.in(m_language), value, problem, digits});
    // Later refusals join the list but never replace the first one.
    if (!m_rejected)
        m_rejected = m_rejections.first();
}

void FixedRecord::putBytes(FixedField field, QByteArrayView bytes)
{
    m_bytes.replace(field.pos - 1, field.width, bytes.first(qMin<qsizetype>(bytes.size(), field.width)));
}

// Field positions count from 1, hence the - 1 on the offset. Each UTF-16 unit yields one byte, so
// the width limits characters and bytes alike. Characters past the width are neither written nor
// checked.
void FixedRecord::putText(FixedField field, QStringView text, FieldName name)
{
    // Encoded in place: a record is built without a text of its own per field.
    char *out = m_bytes.data() + field.pos - 1;
    const qsizetype used = qMin<qsizetype>(text.size(), field.width);
    for (qsizetype i = 0; i < used; ++i) {
        if (cp1252::isControlCharacter(text[i].unicode())) {
            reject(name, shownWithCodes(text), FixedValueProblem::ControlCharacter, 0);
            return;
        }
        const int byte = cp1252::byteFor(text[i].unicode());
        if (byte < 0) {
            reject(name, text.toString(), FixedValueProblem::NotWindows1252, 0);
            return;
        }
        out[i] = char(byte);
    }
    // Blanks the rest of the field, so nothing from an earlier put remains there.
    std::fill(out + used, out + field.width, ' ');
}

void FixedRecord::putRequiredText(FixedField field, QStringView text, FieldName name)
{
    // trimmed() removes tabs and line breaks as well as blanks, so a text of nothing but a tab is
    // refused as Blank, not as ControlCharacter.
    if (text.trimmed().isEmpty()) {
        reject(name, QString(), FixedValueProblem::Blank, 0);
        return;
    }
    putText(field, text, name);
}

void FixedRecord::putText(FixedField field, const StoredText &text, FieldName name)
{
    // Nearly every value is plain ASCII, copied as it stands; any other goes
    // through its characters.
    const QByteArrayView used =
        text.utf8.first(std::min<qsizetype>({text.utf8.size(), text.width, field.width}));
    // When the bytes to be copied are all ASCII, each is one character, so cutting by bytes equals
    // cutting by characters. Otherwise a cut could split a UTF-8 sequence, and the decoded text is
    // used instead.
    if (!plainAscii(used)) {
        putText(field, text.padded(), name);
        return;
    }
    char *out = m_bytes.data() + field.pos - 1;
    std::copy(used.begin(), used.end(), out);
    std::fill(out + used.size(), out + field.width, ' ');
}

void FixedRecord::putRequiredText(FixedField field, const StoredText &text, FieldName name)
{
    // Blank over the width the record gives the field, as from its text.
    const QByteArrayView held = text.utf8.first(std::min<qsizetype>(text.utf8.size(), text.width));
    if (!plainAscii(held)) {
        putRequiredText(field, text.padded(), name);
        return;
    }
    // all_of is true for an empty range, so a value with no bytes is refused here too.
    if (std::all_of(held.begin(), held.end(), [](char c) { return c == ' '; })) {
        reject(name, QString(), FixedValueProblem::Blank, 0);
        return;
    }
    putText(field, text, name);
}

void FixedRecord::putLetter(FixedField field, QStringView text, FieldName name)
{
    const QStringView letter = text.trimmed();
    // Empty is accepted and leaves the field blank; " J " is stored as "J". A letter outside
    // Windows-1252 passes this test and is refused by putText().
    if (!letter.isEmpty() && !(letter.size() == 1 && letter[0].isLetter())) {
        reject(name, text.toString(), FixedValueProblem::NotALetter, 0);
        return;
    }
    putText(field, letter, name);
}

void FixedRecord::putNumber(FixedField field, quint64 value)
{
    char *out = m_bytes.data() + field.pos - 1;
    // Fills from the last column leftwards: 42 in a field of five becomes "00042". Digits beyond
    // the width would be lost without notice, so callers compare the value with powerOfTen()
    // first.
    for (int i = field.width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
}

void FixedRecord::putDigits(FixedField field, qint64 value, FieldName name)
{
    // Must come before the conversion to quint64, since a negative value would pass the upper
    // limit and turn into a huge unsigned number.
    if (value < 0) {
        reject(name, QString::number(value), FixedValueProblem::Negative, field.width);
        return;
    }
    // Ten digits is the widest whole-number field; a qint64 holds its limit.
    if (value >= powerOfTen(field.width)) {
        reject(name, QString::number(value), FixedValueProblem::TooManyDigits, field.width);
        return;
    }
    putNumber(field, quint64(value));
}

void FixedRecord::putAmount(FixedField field, Money value, FieldName name)
{
    if (value.isNegative()) {
        reject(name, value.toPlainString(), FixedValueProblem::Negative, field.width);
        return;
    }
    // The limit applies to cents: nine columns hold at most 9999999.99, and 1234.50 is written as
    // "000123450".
    if (value.cents() >= powerOfTen(field.width)) {
        reject(name, value.toPlainString(), FixedValueProblem::TooManyDigits, field.width);
        return;
    }
    putNumber(field, quint64(value.cents()));
}

void FixedRecord::putRemittanceNumber(FixedField field, qint64 number, FieldName name)
{
    // Only the field's position is used; the form always takes 15 columns, 13 of them digits,
    // whatever width the field has.
    if (number < 0 || number >= powerOfTen(13)) {
        reject(name, QString::number(number),
               number < 0 ? FixedValueProblem::Negative : FixedValueProblem::TooManyDigits, 13);
        return;
    }
    // "#########RP####": the first nine digits, the letters, the last four.
    putNumber({field.pos, 9}, quint64(number / 10000));
    putBytes({field.pos + 9, 2}, "RP");
    // 1234567890001 splits into 123456789 and 1, giving "123456789RP0001"; the zero-fill keeps the
    // leading zeros of both parts.
    putNumber({field.pos + 11, 4}, quint64(number % 10000));
}

void FixedRecord::putZeros(FixedField field)
{
    std::fill_n(m_bytes.data() + field.pos - 1, field.width, '0');
}

QString closedPostalCode(QStringView code)
{
    // Index 3 is the fourth character. A code with anything else there, or with fewer than four
    // characters, comes back unchanged; characters after the tenth are dropped only when the blank
    // is removed.
    if (code.size() >= 4 && code[3] == u' ')
        return code.left(3).toString() + code.mid(4, 6).toString();
    return code.toString();
}

QString rejectionReason(const RejectedValue &rejected, Language language)
{
    const bool french = language == Language::French;
    // There is no default case, so a compiler can warn when a new problem has no wording here.
    switch (rejected.problem) {
    case FixedValueProblem::Negative:
        return french ? u"est négatif, et le fichier de production n'a pas de place pour un signe"_s
                      : u"is negative, and the filing file has no room for a sign"_s;
    case FixedValueProblem::TooManyDigits:
        return french ? u"a plus de chiffres que les %1 que le fichier de production lui réserve"_s.arg(
                            rejected.digits)
                      : u"has more digits than the %1 the filing file holds for it"_s.arg(rejected.digits);
    case FixedValueProblem::NotWindows1252:
        return french ? u"contient un caractère que le fichier de production ne peut pas contenir"_s
                      : u"holds a character the filing file cannot hold"_s;
    case FixedValueProblem::ControlCharacter:
        return french ? u"contient un caractère de commande (tabulation, saut de ligne, etc.)"_s
                      : u"holds a control character (a tab, a line break or the like)"_s;
    case FixedValueProblem::NotALetter:
        return french ? u"n'est pas une lettre, et l'initiale doit en être une"_s
                      : u"is not a letter, and an initial must be one"_s;
    case FixedValueProblem::Blank:
        return french ? u"est vide, et la déclaration doit le porter"_s
                      : u"is blank, and the return must carry it"_s;
    }
    return {};
}

QString describeRejectedValue(const RejectedValue &rejected, const QString &where, Language language)
{
    const bool french = language == Language::French;
    const QString why = rejectionReason(rejected, language);
    // A blank has no value to show, so this wording leaves out the parentheses.
    if (rejected.problem == FixedValueProblem::Blank) {
        if (french)
            return u"%1 : %2 %3.|Aucun fichier n'a été écrit ; inscrivez-le et recommencez."_s.arg(
                where, rejected.field, why);
        return u"%1: %2 %3.|No file was written; fill it in and start again."_s.arg(where, rejected.field,
                                                                                    why);
    }
    if (french)
        return u"%1 : %2 (%3) %4.|Aucun fichier n'a été écrit ; corrigez la valeur et recommencez."_s.arg(
            where, rejected.field, rejected.value, why);
    // One arg() call with all the texts fills the markers in a single pass, so a "%1" inside the
    // user's own value is not taken for a marker.
    return u"%1: %2 (%3) %4.|No file was written; correct the value and start again."_s.arg(
        where, rejected.field, rejected.value, why);
}

} // namespace t4e
