/*
 * Finds a record file on a PostgreSQL server, then either reports its health or opens it for the
 * passes of a check. Both entry points go through findFile(), which connects, asks whether the
 * server is prepared and opens the file against its layout. It hands back a live connection or,
 * failing that, a health that says why. Each call makes its own connection, which ends with the
 * health check or passes to the returned RecordFile.
 */
#include "core/store/serverhealth.h"

#include "core/store/pgconnection.h"
#include "core/store/pgschema.h"
#include "core/store/recordfile.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

FileHealth unreadable(const QString &reason)
{
    return {FileHealth::State::Unreadable, {reason}};
}

// The connection with the file found there, or the file's state when it
// is not there as this edition reads it.
struct FoundFile
{
    std::unique_ptr<PgConnection> db;
    FileHealth health;
};

FoundFile findFile(const QString &server, const QString &externalName, const FileLayout &layout)
{
    FoundFile found;
    QString error;
    found.db = PgConnection::connect(server, &error);
    if (!found.db) {
        found.health = unreadable(error);
        return found;
    }
    // Three answers: no value means the question itself failed, false means there is no file to
    // look for yet, true goes on to the file.
    const std::optional<bool> prepared = pgschema::isPrepared(*found.db, &error);
    if (!prepared) {
        found.health = unreadable(error);
    } else if (!*prepared) {
        found.health = {FileHealth::State::Missing, {}};
    } else {
        switch (pgschema::openFile(*found.db, layout, pgSchemaOf(externalName), false, &error)) {
        case pgschema::State::Ok:
            break;
        case pgschema::State::Missing:
            found.health = {FileHealth::State::Missing, {}};
            break;
        // These three share one state, so only the text in `error` tells them apart.
        case pgschema::State::NotOurs:
        case pgschema::State::Newer:
        case pgschema::State::Failed:
            found.health = unreadable(error);
            break;
        }
    }
    // Callers test `db` alone, so it must be null for every state but Ok.
    if (found.health.state != FileHealth::State::Ok)
        found.db.reset();
    return found;
}

} // namespace

FileHealth checkServerFileHealth(const QString &server, const QString &externalName, const FileLayout &layout)
{
    FoundFile found = findFile(server, externalName, layout);
    if (!found.db)
        return found.health;
    PgConnection &db = *found.db;
    const QString schemaName = pgSchemaOf(externalName);
    // Every row read, so that a table the server cannot read is told here.
    if (!db.scalar(u"SELECT count(*) FROM %1"_s.arg(db.tableName(layout, schemaName))).isValid())
        return unreadable(db.errorText());
    QString error;
    const std::optional<QStringList> missing = pgschema::missingKeys(db, layout, schemaName, &error);
    // No list means the lookup failed; an empty list means no key is missing.
    if (!missing)
        return unreadable(error);
    FileHealth health;
    // Two missing keys give two problems and Damaged; none leaves the state as it began.
    for (const QString &key : *missing)
        health.problems << u"key %1 is missing or altered"_s.arg(key);
    if (!health.problems.isEmpty())
        health.state = FileHealth::State::Damaged;
    return health;
}

std::unique_ptr<RecordFile> openServerFileForCheck(const QString &server, const QString &externalName,
                                                   const FileLayout &layout, QString *error)
{
    FoundFile found = findFile(server, externalName, layout);
    // A Missing file carries no problem text, so value(0) yields an empty `error` there.
    if (!found.db) {
        *error = found.health.problems.value(0);
        return nullptr;
    }
    const QString schemaName = pgSchemaOf(externalName);
    // Must come before the move below, which leaves `found.db` null.
    found.db->addFile(schemaName, true);
    return std::make_unique<RecordFile>(layout, externalName, std::move(found.db), schemaName);
}

} // namespace t4e
