/*
 * Judges the whole text of a field at each edit. Both validators answer only Invalid or
 * Acceptable, so no text counts as unfinished. TextFieldValidator changes the input before
 * checking it, so the rules see the capitals.
 */
#include "widgets/services/textfieldvalidator.h"

namespace t4e {

TextFieldValidator::TextFieldValidator(const TextRules &rules, bool upperCase, QObject *parent)
    : QValidator(parent), m_rules(rules), m_upperCase(upperCase)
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
    if (const auto refused = textRefusal(input, m_rules)) {
        m_refusal = *refused;
        return Invalid;
    }
    m_refusal = {};
    return Acceptable;
}

QValidator::State NumberCharactersValidator::validate(QString &input, int &position) const
{
    Q_UNUSED(position);
    for (QChar ch : input) {
        // Only characters are checked, not their order: "1-2,.3" passes, as does empty text.
        if (!(ch.unicode() >= u'0' && ch.unicode() <= u'9') && ch != u' ' && ch != u'.' && ch != u',' &&
            ch != u'-')
            return Invalid;
    }
    return Acceptable;
}

} // namespace t4e
