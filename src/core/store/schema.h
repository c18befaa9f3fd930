#pragma once

#include "core/store/layouts.h"

#include <QString>
#include <QStringList>

namespace t4e {

class SqliteDb;

// How the record files are laid out in SQLite: one table named after the
// file label, one column per field, one index per key.
namespace schema {

// Layout version written into every file; a later edition that changes a
// table raises it and migrates older files.
inline constexpr int kLayoutVersion = 1;
// Marks a database file as one of this program's record files.
inline constexpr int kApplicationId = 0x54344538; // "T4E8"

// A name as SQL quotes it: "Payer", "T4EP080.TPS".
QString quotedName(const QString &identifier);
QString columnName(const FileLayout &layout, int field);
// The column as the store's statements write it, quoted so that a field
// named like a word of the SQL of one engine or another ("USER", "DESC")
// stays a column on both: "SLIPNAME_01".
QString quotedColumn(const FileLayout &layout, int field);
// The file's table name as SQL writes it: "Payer".
QString quotedTable(const FileLayout &layout);
// Columns in field order, as a select list: AUTOINC, USER_ID, ...; quoted
// by quotedColumnList().
QString columnList(const FileLayout &layout);
QString quotedColumnList(const FileLayout &layout);
// The collation text columns of a key compare with.
QString collationOf(const FileLayout &layout, int field);

QString createTableSql(const FileLayout &layout);
// The index of each key that is not the table's own row number.
QStringList createIndexSql(const FileLayout &layout);
QString indexName(const FileLayout &layout, const KeyDef &key);
// The schema name a file gets when it is attached to another file's
// connection: "file_Employee".
QString attachedName(FileLabel label);
// Whether the key is the table's row number (the auto-numbered key).
bool isRowIdKey(const FileLayout &layout, const KeyDef &key);

// Creates table and indexes and stamps the version, in one transaction
// that holds the file's lock. Another station may have made the file between
// our look for it and our lock: then the file is left as it is and
// `madeByOther` says so. On failure `errorText` holds the store's error.
bool create(SqliteDb &db, const FileLayout &layout, bool *madeByOther, QString *errorText);

enum class State {
    Ok,
    NotOurs,     // a database, but not a record file of this program
    Newer,       // written by a later edition (layout version above ours)
    KeysDamaged, // an index is missing, altered or inconsistent with the table
    Unreadable,  // the check itself failed (see the connection's error)
};
struct Check
{
    State state = State::Ok;
    int version = 0;
    QString detail;
    int code = 0; // SQLite's result code when Unreadable
};
// Checks the file's table, version and key indexes. `deep` also verifies
// the index entries against the table (a full pass over the file).
Check check(SqliteDb &db, const FileLayout &layout, bool deep);

// Rebuilds every key index from the table. When the damaged index cannot
// even be dropped, the records are copied into a fresh file and that file's
// pages are written back over the damaged one through SQLite's backup, so
// that other stations' connections stay valid. On failure `error` gets the
// reason.
bool rebuildKeys(SqliteDb &db, const FileLayout &layout, QString *error);

} // namespace schema
} // namespace t4e
