/*
 * Tests text on each edit. Text fields are first put in capitals where asked, then searched for a
 * character Windows-1252 lacks, then measured; the first test to fail leaves its bilingual message
 * for refusal(). Number fields are tested character by character and give no message.
 */
#include "ui/textfieldvalidator.h"

#include "data/cp1252.h"

using namespace Qt::StringLiterals;

namespace t4e {

BilingualText unstorableCharacterText(QStringView character)
{
    const QString ch = character.toString();
    return {u"The character “%1” cannot be stored in this field."_s.arg(ch),
            u"Le caractère «\u00A0%1\u00A0» ne peut pas être enregistré dans ce "
            u"champ."_s.arg(ch)};
}

BilingualText tooLongText(int width)
{
    return {u"This field holds at most %1 characters."_s.arg(width),
            u"Ce champ contient au plus %1 caractères."_s.arg(width)};
}

QChar capitalOf(QChar ch)
{
    // "ÿ" becomes "Ÿ", which Windows-1252 has, but the capital of "ƒ" is outside it, so "ƒ" is
    // kept.
    const QChar capital = ch.toUpper();
    return cp1252::canEncode(capital.unicode()) ? capital : ch;
}

TextFieldValidator::TextFieldValidator(int width, bool upperCase, QObject *parent)
    : QValidator(parent), m_width(width), m_upperCase(upperCase)
{
}

QValidator::State TextFieldValidator::validate(QString &input, int &position) const
{
    Q_UNUSED(position);
    if (m_upperCase) {
        // One character for one, so the cursor stays where it was.
        for (QChar &ch : input)
            ch = capitalOf(ch);
    }
    if (const qsizetype bad = cp1252::firstUnencodable(input); bad >= 0) {
        m_refusal = unstorableCharacterText(QStringView(input).mid(bad, 1));
        return Invalid;
    }
    // Text of exactly the width passes. Invalid, not Intermediate, makes the line edit drop the
    // change.
    if (input.size() > m_width) {
        m_refusal = tooLongText(m_width);
        return Invalid;
    }
    m_refusal = {};
    return Acceptable;
}

QValidator::State NumberCharactersValidator::validate(QString &input, int &position) const
{
    Q_UNUSED(position);
    for (QChar ch : input) {
        if (!(ch.unicode() >= u'0' && ch.unicode() <= u'9') && ch != u' ' && ch != u'.' && ch != u',' &&
            ch != u'-')
            return Invalid;
    }
    // Order is not tested: empty text and "1-2" both pass.
    return Acceptable;
}

} // namespace t4e
