#pragma once

#include "core/store/collationorder.h"

#include <QStringView>

struct sqlite3;

namespace t4e::collation {

// Key orders of the record store. Text compares character by character in
// the order of the Windows-1252 code page: "exact" as stored, "nocase" with
// lower-case letters taken as their capitals over the whole code page
// ("é" = "É", "œ" = "Œ", "ÿ" = "Ÿ").
int compareExact(QStringView a, QStringView b);
int compareNoCase(QStringView a, QStringView b);

// Makes both orders known to a connection; false when SQLite refused.
bool registerCollations(sqlite3 *db);

} // namespace t4e::collation
