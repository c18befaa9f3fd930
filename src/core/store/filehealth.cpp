/*
 * Opens a record file by its path and judges its state. The check goes from cheap to costly: the
 * file's presence and size, a read-only connection, the key definitions, then SQLite's integrity
 * check. A step that cannot run ends it as Unreadable, while faults in keys or pages are gathered
 * into one Damaged result.
 */
#include "core/store/filehealth.h"

#include "core/store/recordfile.h"
#include "core/store/schema.h"
#include "core/store/sqlitedb.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

FileHealth unreadable(const QString &reason)
{
    return {FileHealth::State::Unreadable, {reason}};
}

} // namespace

std::unique_ptr<RecordFile> openFileByPath(const QString &path, const FileLayout &layout, bool forWriting,
                                           QString *error)
{
    int code = 0;
    std::unique_ptr<SqliteDb> db = openStoreConnection(
        path, forWriting ? SqliteDb::Mode::ReadWrite : SqliteDb::Mode::ReadOnly, error, &code);
    if (!db)
        return nullptr;
    return std::make_unique<RecordFile>(layout, path, std::move(db));
}

FileHealth checkFileHealth(const QString &path, const FileLayout &layout)
{
    // The store makes an absent or empty file on first use when it may.
    const QFileInfo info(path);
    // An empty file whose layout has mayCreate false is not Missing: it goes on to the open and
    // the checks below.
    if (!info.exists() || (info.size() == 0 && layout.mayCreate))
        return {FileHealth::State::Missing, {}};

    QString error;
    int code = 0;
    std::unique_ptr<SqliteDb> db = openStoreConnection(path, SqliteDb::Mode::ReadOnly, &error, &code);
    if (!db)
        return unreadable(error);

    FileHealth health;
    const schema::Check check = schema::check(*db, layout, false);
    // Damaged keys do not end the check, so the integrity lines are added after their detail. The
    // last three states return at once.
    switch (check.state) {
    case schema::State::Ok:
        break;
    case schema::State::KeysDamaged:
        health.state = FileHealth::State::Damaged;
        health.problems << check.detail;
        break;
    case schema::State::NotOurs:
    case schema::State::Newer:
    case schema::State::Unreadable:
        return unreadable(check.detail);
    }

    SqlStatement *integrity = db->prepare(u"PRAGMA integrity_check"_s);
    if (!integrity)
        return unreadable(db->errorText());
    QStringList lines;
    SqlStatement::Step step;
    while ((step = integrity->step()) == SqlStatement::Step::Row) {
        // One fault a line; SQLite heads the faults of a tree with the
        // schema's name, which says nothing for a file of one schema.
        for (const QString &line : integrity->text(0).split(u'\n', Qt::SkipEmptyParts)) {
            if (!line.startsWith(u"*** in database"_s))
                lines << line;
        }
    }
    if (step == SqlStatement::Step::Error)
        return unreadable(db->errorText());
    integrity->reset();
    // A sound file gives the single line "ok"; anything else counts as damage, even no line at
    // all. SQLite stops at 100 faults by default, so the list can be cut short.
    if (lines != QStringList{u"ok"_s}) {
        health.state = FileHealth::State::Damaged;
        health.problems << lines;
    }
    return health;
}

} // namespace t4e
