#pragma once

#include <QString>

namespace t4e {

// The interface language. Correspondence languages of payers and recipients
// are separate record fields and never use this type implicitly.
enum class Language { English, French };

// A text the program builds itself, in both languages, chosen at the moment
// it is shown.
struct BilingualText
{
    QString english;
    QString french;

    const QString &in(Language language) const { return language == Language::French ? french : english; }
};

} // namespace t4e
