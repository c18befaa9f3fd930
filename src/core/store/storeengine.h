#pragma once

#include "core/store/layouts.h"
#include "core/store/openreporter.h"

#include <QString>
#include <memory>

namespace t4e {

class RecordFile;

// Which engine keeps a data directory's records. A data directory holds
// either the SQLite files or this connection file, whose one line is a
// libpq connection string or URI naming the office's PostgreSQL database
// (never a password: libpq takes it from its password or service file).
inline constexpr char kServerFileName[] = "postgresql.conn";

// The connection string of the data directory `directory` (ending in "/"),
// or empty when its records are SQLite files.
QString serverOfDataDirectory(const QString &directory);

// Makes `directory` (ending in "/") a data directory on the server
// `connection` (a libpq connection string or URI) by writing its connection
// file. Refused, with nothing written, when the string does not parse,
// when it holds a password (libpq takes that from its password or service
// file, so that no secret lies in the data directory), when the directory
// names another server already, or when it holds SQLite store files (their
// records would be left behind unseen: `store copy` moves them), or when
// the PostgreSQL client library cannot be loaded.
enum class ServerFileOutcome {
    Written,
    NoClientLibrary,
    Unchanged,
    Unreadable,
    HoldsPassword,
    OtherServer,
    HoldsFiles,
    WriteFailed
};
ServerFileOutcome writeServerFile(const QString &directory, const QString &connection, QString *detail);

// Connects to the server `connection` names and prepares the program's
// schema there when it is missing: empty when that worked, else the
// server's reason (a refused login, a missing right).
QString reachServer(const QString &connection);

// Whether a data directory on a server keeps the file of `label` there as
// well: every file of the data model but the shipped lookup file and last
// year's files, which stay the files they are (so that the statements
// over several files, a print sequence made from tags and recipients, run
// on one engine).
bool serverKeeps(FileLabel label);

// Opens the file of `label` named `externalName` on the office's server,
// with the opening rules of the SQLite files where they apply (made when
// missing and allowed, read-only with a notice when the role may not write
// it). nullptr when it cannot be used; `reporter` has said why.
std::unique_ptr<RecordFile> openServerFile(const FileLayout &layout, const QString &server,
                                           const QString &externalName, OpenReporter &reporter);

} // namespace t4e
