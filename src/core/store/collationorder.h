#pragma once

#include <cstdint>

// The two text orders of the record store, without Qt, so that the program
// and the SQLite extension that lets the stock sqlite3 shell read the files
// compile the same functions.
namespace t4e::collation {

// The orders' names in SQL: COLLATE T4E_EXACT and COLLATE T4E_NOCASE.
inline constexpr char kExactName[] = "T4E_EXACT";
inline constexpr char kNoCaseName[] = "T4E_NOCASE";

// The place of a character in the order: its Windows-1252 byte, lower-case
// letters taken as their capitals when `nocase`; characters the code page
// has no byte for come after every byte.
std::uint32_t weight(std::uint32_t codePoint, bool nocase);

// Compares two UTF-8 texts character by character by their weights.
int compareUtf8(const void *a, int aLength, const void *b, int bLength, bool nocase);

// The comparison functions as SQLite's sqlite3_create_collation takes them.
int sqliteExact(void *, int aLength, const void *a, int bLength, const void *b);
int sqliteNoCase(void *, int aLength, const void *a, int bLength, const void *b);

} // namespace t4e::collation
