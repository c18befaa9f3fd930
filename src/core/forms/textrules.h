#pragma once

#include "core/base/language.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace t4e {

// What a text field takes besides its width.
struct TextRules
{
    int width = 0;
    bool multiLine = false;   // notes: line breaks are taken, other control characters are not
    bool lettersOnly = false; // an initial: letters only
};

// Why text was refused, in both languages.
BilingualText tooLongText(int width);

// Why `text` cannot go into a field with these rules, or nothing when it
// can: a control character (a tab, a line break in a one-line field, any
// other C0 or C1 character), a character Windows-1252 cannot hold, a
// character that is no letter where only letters go, more characters than
// the width. A refused character is named by its code (U+0009) and its
// position in the text, counted from 1.
std::optional<BilingualText> textRefusal(QStringView text, const TextRules &rules);

// The capital of a letter, when Windows-1252 holds it ("µ" stays as it is).
QChar capitalOf(QChar ch);

} // namespace t4e
