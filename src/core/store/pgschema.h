#pragma once

#include "core/store/layouts.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace t4e {

class PgConnection;

// How the record files are laid out in the office's PostgreSQL database:
// the program's own schema "t4e" (the key orders as functions, the list of
// files with their labels and layout versions) and one schema per file,
// named after the file, with the file's table, an index per key and, for
// an auto-numbered file, the trigger that numbers a record stored without
// its number.
namespace pgschema {

// Makes the program's schema when it is missing; the connection's role
// needs the right to create schemas in the database.
bool prepareDatabase(PgConnection &db, QString *errorText);

enum class State {
    Ok,
    Missing, // no such file in the database
    NotOurs, // the schema holds another file of the data model
    Newer,   // made by a later edition (layout version above ours)
    Failed,  // the server refused (see errorText)
};
// Checks the file `schemaName` against `layout`, making it first when it is
// missing and `create` is true (under the file's lock, leaving alone a file
// another station made meanwhile).
State openFile(PgConnection &db, const FileLayout &layout, const QString &schemaName, bool create,
               QString *errorText);

// Whether the database holds the program's schema at all (a database no
// data directory has used yet holds none); nothing when the server refused.
std::optional<bool> isPrepared(PgConnection &db, QString *errorText);

// The key indexes of the file `schemaName` that are not there as this
// edition makes them ("TagFile_:ValKey"); nothing when the server refused.
std::optional<QStringList> missingKeys(PgConnection &db, const FileLayout &layout, const QString &schemaName,
                                       QString *errorText);

// Whether the connection's role may add records to the file.
bool mayWrite(PgConnection &db, const FileLayout &layout, const QString &schemaName);

} // namespace pgschema
} // namespace t4e
