/*
 * Decides whether a data directory's records live on a PostgreSQL server and opens them there. The
 * connection file is the link: writeServerFile() creates it after its checks, and
 * serverOfDataDirectory() reads the connection string back. openServerFile() takes such a string,
 * prepares the database, opens the file's schema and hands the connection to the RecordFile it
 * returns. Failures reach the caller as an outcome, a text or a call on the reporter.
 */
#include "core/store/storeengine.h"

#include "core/store/libpqloading.h"
#include "core/store/pgconnection.h"
#include "core/store/pgschema.h"
#include "core/store/recordfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <libpq-fe.h>

using namespace Qt::StringLiterals;

namespace t4e {

QString serverOfDataDirectory(const QString &directory)
{
    // A file that is absent, cannot be opened or holds only blanks and comments gives the same
    // empty result.
    QFile file(directory + QLatin1StringView(kServerFileName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The first line that is neither blank nor a comment.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            return line;
    }
    return {};
}

ServerFileOutcome writeServerFile(const QString &directory, const QString &connection, QString *detail)
{
    // PQconninfoParse below belongs to the client library, so the library has to be loaded first.
    if (!loadLibpq(detail))
        return ServerFileOutcome::NoClientLibrary;
    char *parseError = nullptr;
    PQconninfoOption *options = PQconninfoParse(connection.toUtf8().constData(), &parseError);
    // On failure libpq leaves a message the caller must free, or null when it ran out of memory.
    if (!options) {
        *detail = parseError ? QString::fromUtf8(parseError).trimmed() : u"out of memory"_s;
        PQfreemem(parseError);
        return ServerFileOutcome::Unreadable;
    }
    bool password = false;
    // The option array ends at a null keyword. Looking at parsed options finds a password in a URI
    // as well as in key=value form; an empty "password=" does not count.
    for (PQconninfoOption *option = options; option->keyword; ++option) {
        if (qstrcmp(option->keyword, "password") == 0 && option->val && *option->val)
            password = true;
    }
    PQconninfoFree(options);
    if (password)
        return ServerFileOutcome::HoldsPassword;

    const QString present = serverOfDataDirectory(directory);
    // The strings are compared as written, so the same server spelled another way counts as
    // another server.
    if (present == connection)
        return ServerFileOutcome::Unchanged;
    if (!present.isEmpty()) {
        *detail = present;
        return ServerFileOutcome::OtherServer;
    }
    for (const QString &name : {u"T4EP080.TPS"_s, u"T4EC080.TPS"_s}) {
        // size() is 0 for a file that does not exist, so an absent file and an empty one both let
        // the switch go ahead.
        if (QFileInfo(directory + name).size() > 0) {
            *detail = directory + name;
            return ServerFileOutcome::HoldsFiles;
        }
    }
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves no half-written connection file.
    QSaveFile file(directory + QLatin1StringView(kServerFileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) ||
        file.write("# The PostgreSQL database of this data directory (libpq connection string).\n"
                   "# No password here: libpq reads it from ~/.pgpass or a service file.\n") < 0 ||
        file.write(connection.toUtf8() + '\n') < 0 || !file.commit()) {
        *detail = file.errorString();
        return ServerFileOutcome::WriteFailed;
    }
    return ServerFileOutcome::Written;
}

QString reachServer(const QString &connection)
{
    QString errorText;
    const std::unique_ptr<PgConnection> db = PgConnection::connect(connection, &errorText);
    if (db && pgschema::prepareDatabase(*db, &errorText))
        return {};
    return errorText;
}

bool serverKeeps(FileLabel label)
{
    // A label not listed here counts as kept on the server.
    switch (label) {
    case FileLabel::Lookup:
    case FileLabel::Payer2007:
    case FileLabel::Employee2007BC:
        return false;
    default:
        return true;
    }
}

std::unique_ptr<RecordFile> openServerFile(const FileLayout &layout, const QString &server,
                                           const QString &externalName, OpenReporter &reporter)
{
    QString errorText;
    std::unique_ptr<PgConnection> db = PgConnection::connect(server, &errorText);
    if (!db || !pgschema::prepareDatabase(*db, &errorText)) {
        reporter.otherFailure(externalName, errorText);
        return nullptr;
    }
    const QString schemaName = pgSchemaOf(externalName);
    switch (pgschema::openFile(*db, layout, schemaName, layout.mayCreate, &errorText)) {
    case pgschema::State::Ok:
        break;
    case pgschema::State::Missing:
        reporter.missing(externalName);
        return nullptr;
    case pgschema::State::NotOurs:
    case pgschema::State::Newer:
        reporter.invalidFile(externalName, errorText);
        return nullptr;
    case pgschema::State::Failed:
        reporter.otherFailure(externalName, errorText);
        return nullptr;
    }
    // A missing write right does not fail the opening: the user is told and the file opens
    // read-only.
    const bool readOnly = !pgschema::mayWrite(*db, layout, schemaName);
    if (readOnly)
        reporter.readOnly(externalName);
    // Register the file before the connection moves into the RecordFile, which owns it from then
    // on.
    db->addFile(schemaName, readOnly);
    return std::make_unique<RecordFile>(layout, externalName, std::move(db), schemaName);
}

} // namespace t4e
