/*
 * Decides whether a text may be stored in a field and words the refusal in English and French.
 * textRefusal() goes through the text character by character, stops at the first one that breaks a
 * rule, and names it by its code and its position counted from 1. The width is tested only after
 * that, so a text that is too long and also holds a bad character is refused for the character.
 */
#include "core/forms/textrules.h"

#include "core/base/cp1252.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// "U+1F600" for a character, "U+0009" for a tab.
QString codeOf(char32_t ch)
{
    return u"U+"_s + QString::number(uint(ch), 16).toUpper().rightJustified(4, u'0');
}

BilingualText controlCharacterText(char32_t ch, qsizetype position)
{
    return {u"Control characters (tabs, line breaks and the like) cannot be stored here: %1 at position %2."_s
                .arg(codeOf(ch))
                .arg(position),
            u"Les caractères de commande (tabulations, sauts de ligne, etc.) ne peuvent pas être "
            u"enregistrés ici\u00A0: %1 à la position %2."_s.arg(codeOf(ch))
                .arg(position)};
}

BilingualText unstorableCharacterText(const QString &character, char32_t ch, qsizetype position)
{
    return {u"The character “%1” (%2) at position %3 cannot be stored: Windows-1252 does not hold it."_s
                .arg(character, codeOf(ch))
                .arg(position),
            u"Le caractère «\u00A0%1\u00A0» (%2) à la position %3 ne peut pas être enregistré\u00A0: "
            u"Windows-1252 ne le contient pas."_s.arg(character, codeOf(ch))
                .arg(position)};
}

BilingualText notALetterText(const QString &character, char32_t ch, qsizetype position)
{
    return {u"Only a letter can go here, not “%1” (%2) at position %3."_s.arg(character, codeOf(ch))
                .arg(position),
            u"Seule une lettre peut aller ici, et non «\u00A0%1\u00A0» (%2) à la position %3."_s
                .arg(character, codeOf(ch))
                .arg(position)};
}

} // namespace

BilingualText tooLongText(int width)
{
    return {u"This field holds at most %1 characters."_s.arg(width),
            u"Ce champ contient au plus %1 caractères."_s.arg(width)};
}

std::optional<BilingualText> textRefusal(QStringView text, const TextRules &rules)
{
    qsizetype position = 0; // in characters, not UTF-16 units
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype start = at;
        char32_t ch = text[at++].unicode();
        // Joins the two halves of a surrogate pair: "ab" followed by U+1F600 is reported as that
        // one character at position 3. A half without its partner goes on alone.
        if (QChar::isHighSurrogate(ch) && at < text.size() && text[at].isLowSurrogate())
            ch = QChar::surrogateToUcs4(char16_t(ch), text[at++].unicode());
        ++position;
        if (cp1252::isControlCharacter(ch)) {
            // Skips the remaining rules too, so a line break passes even where only letters are
            // allowed. It still counts towards the position and the width.
            if (rules.multiLine && ch == u'\n')
                continue;
            return controlCharacterText(ch, position);
        }
        const QString character = text.mid(start, at - start).toString();
        // The first test protects the cast: cut to 16 bits, U+10041 would become U+0041 and pass
        // as "A".
        if (ch > 0xFFFF || !cp1252::canEncode(char16_t(ch)))
            return unstorableCharacterText(character, ch, position);
        if (rules.lettersOnly && !QChar::isLetter(ch))
            return notALetterText(character, ch, position);
    }
    // The size is in UTF-16 units, which equals the number of characters here, because the loop
    // has refused every character that takes two.
    if (text.size() > rules.width)
        return tooLongText(rules.width);
    return std::nullopt;
}

// Keeps the letter as typed when its capital has no place in Windows-1252: "µ" would become the
// Greek capital U+039C, which textRefusal() would then refuse.
QChar capitalOf(QChar ch)
{
    const QChar capital = ch.toUpper();
    return cp1252::canEncode(capital.unicode()) ? capital : ch;
}

} // namespace t4e
