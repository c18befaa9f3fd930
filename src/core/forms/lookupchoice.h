#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace t4e {

// A row chosen for a lookup entry: the code typed in the entry, the row's
// record number and its description ("BC", 183, "British Columbia").
struct LookupChoice
{
    QString code;
    qint64 id = 0;
    QString description;
};

// Asks the user for a row, starting from the text of the entry. Nothing
// when the chooser ended without a choice (cancelled or closed).
using LookupChooser = std::function<std::optional<LookupChoice>(const QString &typed)>;

// Finds the row whose code is `typed` without asking; nothing when no row matches.
using LookupMatcher = std::function<std::optional<LookupChoice>(const QString &typed)>;

} // namespace t4e
