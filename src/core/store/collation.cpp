/*
 * Both key orders run through one comparison of UTF-16 text, with weights from the same weight()
 * that the UTF-8 functions use, so strings in memory and keys in SQLite are ranked by one table.
 */
#include "core/store/collation.h"

#include <sqlite3.h>

namespace t4e::collation {

namespace {

int compareUtf16(QStringView a, QStringView b, bool nocase)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const std::uint32_t wa = weight(a[i].unicode(), nocase);
        const std::uint32_t wb = weight(b[i].unicode(), nocase);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // No difference within the shared length, so the shorter text sorts first: "AB" before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

int compareExact(QStringView a, QStringView b)
{
    return compareUtf16(a, b, false);
}

int compareNoCase(QStringView a, QStringView b)
{
    return compareUtf16(a, b, true);
}

bool registerCollations(sqlite3 *db)
{
    return sqlite3_create_collation(db, kExactName, SQLITE_UTF8, nullptr, sqliteExact) == SQLITE_OK &&
           sqlite3_create_collation(db, kNoCaseName, SQLITE_UTF8, nullptr, sqliteNoCase) == SQLITE_OK;
}

} // namespace t4e::collation
