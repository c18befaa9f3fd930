#include "core/store/sqliteopening.h"

#include "core/store/checkrecord.h"
#include "core/store/filemaking.h"
#include "core/store/recordfile.h"
#include "core/store/schema.h"
#include "core/store/sqlitedb.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// A commit over several files is all-or-nothing only in rollback-journal
// mode; another tool may have switched a file to write-ahead logging, which
// lives in the file. Such a file is put back, or refused with the reason.
bool keepRollbackJournal(SqliteDb &db, QString *errorText)
{
    SqlStatement *mode = db.prepare(u"PRAGMA journal_mode"_s);
    if (!mode || mode->step() != SqlStatement::Step::Row) {
        *errorText = db.errorText();
        return false;
    }
    const QString current = mode->text(0);
    mode->reset();
    if (current.compare(u"wal"_s, Qt::CaseInsensitive) != 0)
        return true;
    SqlStatement *back = db.isReadOnly() ? nullptr : db.prepare(u"PRAGMA journal_mode = DELETE"_s);
    const bool changed = back && back->step() == SqlStatement::Step::Row &&
                         back->text(0).compare(u"delete"_s, Qt::CaseInsensitive) == 0;
    if (back)
        back->reset();
    if (!changed)
        *errorText =
            u"the file is in write-ahead-log journal mode and could not be put back to rollback-journal "
            u"mode (%1)"_s.arg(db.errorText());
    return changed;
}

// The full check of a file's keys reads all of it; up to this size it costs
// tens of milliseconds. Larger files get the check of their key definitions
// only, and a damaged page shows when an operation reads it.
constexpr qint64 kFullCheckBytes = 32 * 1024 * 1024;

bool fullCheckAffordable(const QString &path)
{
    return QFileInfo(path).size() <= kFullCheckBytes;
}

// The full check of the key entries reads the whole file: it is done the
// first time the process opens a file, and again after a failed open.
class CheckedFiles
{
public:
    static CheckedFiles &instance()
    {
        static CheckedFiles files;
        return files;
    }
    bool firstOpen(const QString &path)
    {
        QMutexLocker lock(&m_mutex);
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (m_seen.contains(canonical))
            return false;
        m_seen.insert(canonical);
        return true;
    }
    void forget(const QString &path)
    {
        QMutexLocker lock(&m_mutex);
        m_seen.remove(QFileInfo(path).canonicalFilePath());
    }

private:
    QMutex m_mutex;
    QSet<QString> m_seen;
};

} // namespace

std::unique_ptr<RecordFile> openSqliteFile(const FileLayout &layout, const QString &path,
                                           const QString &checkRecordPath, OpenReporter &reporter)
{
    QString errorText;
    int errorCode = 0;
    std::unique_ptr<SqliteDb> db;

    // The making itself happens under the file's lock and leaves alone a file
    // that another station finished first.
    const QFileInfo info(path);
    if (!info.exists()) {
        if (!layout.mayCreate) {
            reporter.missing(path);
            return nullptr;
        }
        bool madeByOther = false;
        db = openStoreConnection(path, SqliteDb::Mode::Create, &errorText, &errorCode);
        if (db && !schema::create(*db, layout, &madeByOther, &errorText))
            db.reset();
        if (!db) {
            // Never leave a half-made file behind, and never remove one that
            // another station has made meanwhile.
            if (QFileInfo(path).size() == 0)
                QFile::remove(path);
            reporter.creationFailed(path, errorText);
            return nullptr;
        }
        if (!madeByOther) {
            CheckedFiles::instance().firstOpen(path); // just made: nothing to check
            return std::make_unique<RecordFile>(layout, path, std::move(db));
        }
        db.reset(); // made by another station: opened below as any existing file
    }

    // Another station may be making the file at this moment (also one that
    // appeared between the look above and now): it exists from its first
    // open but holds no byte until its tables are written, under the file's
    // lock. An empty file is waited for; one still empty when no station is
    // making it was cut to nothing, and is damaged.
    if (const QFileInfo found(path); found.exists() && found.size() == 0) {
        waitForFileMaker(path);
        const QFileInfo after(path);
        if (after.exists() && after.size() == 0) {
            reporter.invalidFile(path, u"the file is empty (0 bytes)"_s);
            return nullptr;
        }
    }

    // Shared for reading and writing; read-only, with a notice, where writing
    // is refused (a read-only file, folder or medium).
    const auto openAs = [&](SqliteDb::Mode mode) {
        db = openStoreConnection(path, mode, &errorText, &errorCode);
        return db != nullptr;
    };
    if (QFileInfo(QFileInfo(path).absolutePath()).isWritable())
        openAs(SqliteDb::Mode::ReadWrite);
    if (!db || db->isReadOnly()) {
        if (!openAs(SqliteDb::Mode::ReadOnly)) {
            reporter.otherFailure(path, errorText);
            return nullptr;
        }
        reporter.readOnly(path);
    }

    // The full check where it guards against damage (FileCheckRecord): the
    // stamp is taken before it, so that a write meanwhile shows next time.
    FileCheckRecord checkRecord(checkRecordPath);
    const FileStamp stamp = stampOf(path);
    const bool deep = CheckedFiles::instance().firstOpen(path) && fullCheckAffordable(path) &&
                      checkRecord.needsFullCheck(path, stamp, schema::kLayoutVersion);
    const auto forgetChecks = [&] {
        CheckedFiles::instance().forget(path);
        checkRecord.forget(path);
    };
    schema::Check check = schema::check(*db, layout, deep);
    bool rebuilt = false;
    // Another station's lock outlasted the wait. The notice comes first, with
    // this connection closed, and the file is opened again read-only, once,
    // with the same wait. In rollback-journal mode an exclusive lock keeps
    // readers out as well, so that open fails too while the lock lasts.
    if (check.state == schema::State::Unreadable && check.code == SQLITE_BUSY && !db->isReadOnly()) {
        db.reset();
        reporter.readOnly(path);
        if (!openAs(SqliteDb::Mode::ReadOnly)) {
            forgetChecks();
            reporter.otherFailure(path, errorText);
            return nullptr;
        }
        check = schema::check(*db, layout, deep);
    }
    if (check.state == schema::State::KeysDamaged) {
        if (!reporter.askRebuild(path)) {
            forgetChecks();
            return nullptr;
        }
        QString rebuildError = u"the file is read-only"_s;
        if (db->isReadOnly() || !schema::rebuildKeys(*db, layout, &rebuildError)) {
            forgetChecks();
            reporter.rebuildFailed(path, rebuildError);
            return nullptr;
        }
        rebuilt = true;
        check = schema::check(*db, layout, true);
        if (check.state == schema::State::KeysDamaged) {
            forgetChecks();
            reporter.rebuildFailed(path, check.detail);
            return nullptr;
        }
    }
    switch (check.state) {
    case schema::State::Ok:
        if (QString journalError; !keepRollbackJournal(*db, &journalError)) {
            reporter.otherFailure(path, journalError);
            break;
        }
        // A rebuilt file has changed since its stamp: checked again next time.
        if (deep && !rebuilt)
            checkRecord.recordSound(path, stamp);
        return std::make_unique<RecordFile>(layout, path, std::move(db));
    case schema::State::NotOurs:
    case schema::State::Newer:
        reporter.invalidFile(path, check.detail);
        break;
    case schema::State::Unreadable:
        if (check.code == SQLITE_NOTADB || check.code == SQLITE_CORRUPT)
            reporter.invalidFile(path, check.detail);
        else
            reporter.otherFailure(path, check.detail);
        break;
    case schema::State::KeysDamaged:
        break; // reported above
    }
    forgetChecks();
    return nullptr;
}

} // namespace t4e
