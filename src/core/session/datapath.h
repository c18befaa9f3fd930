#pragma once

#include "core/base/language.h"

#include <QString>
#include <optional>

namespace t4e {

// The choice of the data directory (File, Datapath): the rule an entry of
// the directory-creation window must follow, the creation of a new folder
// level by level, and the switch to another directory.

// An entry the creation window accepts: an absolute path ("/" first) with
// at least two characters after the root once trailing blanks are dropped,
// and no "?" or "*" in it.
bool isCreatableDirectoryEntry(const QString &entry);

// Creates the folder of an accepted entry level by level from the root
// down ("/a", then "/a/b", ...); a level that exists already is not an
// error. Returns the folder with a final "/" when it exists afterwards,
// nothing when it could not be made.
std::optional<QString> createDirectoryLevels(const QString &entry);

// Whether `directory` (ending with "/") holds the payer file "T4EP080.TPS",
// or is a data directory whose records are on a server (its connection file).
bool holdsPayerFile(const QString &directory);

// Makes `directory` the data directory: "DataPathT4E08" is written first,
// then G:DataPath, G:FileParent and G:FileChild change and the current
// payer is cleared (it belongs to the old directory). The payer zone of the
// status bar is not told: it keeps its text until a payer is chosen again.
// When the settings file cannot be written nothing changes and `error`
// receives why.
bool switchDataPath(const QString &directory, QString *error);

// The messages of the two windows, in both languages ("|" is a line break).
namespace datapathtext {
extern const BilingualText incorrectFormatTitle;
extern const BilingualText incorrectFormatText;
extern const BilingualText cannotCreateTitle;
extern const BilingualText cannotCreateText;
extern const BilingualText emptyTitle;
extern const BilingualText emptyText;
extern const BilingualText confusionTitle;
extern const BilingualText confusionText;
extern const BilingualText notSavedTitle;
extern const BilingualText notSavedText; // followed by the settings file's own reason
} // namespace datapathtext

} // namespace t4e
