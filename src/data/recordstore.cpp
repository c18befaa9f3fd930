/*
 * Opens the database files behind the file labels, counts their users, and deletes a payer
 * together with its recipients. A label is resolved to a path, the file is made if it is missing
 * and may be made, otherwise opened and checked, and its keys are rebuilt if damaged. The session
 * keeps one counted connection per label, while second views stay outside that count. The payer
 * deletion borrows both files through the same counting and joins them in the payer connection.
 * Which files have had their full check is remembered for the whole process, across sessions.
 */
#include "data/recordstore.h"

#include "data/collation.h"
#include "data/schema.h"
#include "data/sqlitedb.h"
#include "i18n/messageservice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Numbers of the standard messages. In their table 12, 26 and 29 are fatal, 11 is a question and
// the others are notices.
enum : int {
    kAccessDenied = 2,
    kConfirmDelete = 11,
    kCreateError = 12,
    kDeleteError = 13,
    kTransactionError = 24,
    kOpenError = 26,
    kKeyRebuildError = 29,
    kInvalidKey = 30,
};

// How long an open waits for another station's lock.
constexpr int kLockWaitMs = 10'000;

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
    // Returns true once per file until forget() is called. Lookup and insertion share one lock, so
    // two threads opening the same file cannot both be told they are first.
    bool firstOpen(const QString &path)
    {
        QMutexLocker lock(&m_mutex);
        // The canonical path makes two spellings of or links to one file share an entry. It is
        // empty for a file that does not exist, so the file must be on disk by the time of the
        // call.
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

// Names are joined by plain concatenation: programDir "work/" gives "work/USERS", but "work" would
// give "workUSERS". The payer and recipient paths arrive complete.
QString externalName(FileLabel label, const StoreLocations &locations)
{
    switch (label) {
    case FileLabel::Payer:
        return locations.fileParent;
    case FileLabel::Employee:
        return locations.fileChild;
    case FileLabel::Users:
        return locations.programDir + u"USERS"_s;
    case FileLabel::Transmitter:
        return locations.programDir + u"Transmtr.TPS"_s;
    case FileLabel::Lookup:
        return locations.programDir + locations.lookupFileName;
    case FileLabel::TagFile:
        return locations.programDir + u"TAGFILE_"_s;
    case FileLabel::TagSet:
        return locations.programDir + u"TAGSET_"_s;
    case FileLabel::TagFilePos:
        return locations.programDir + u"TAGFILEP"_s;
    case FileLabel::PrintOne45:
        return locations.programDir + u"PrintOne45"_s;
    case FileLabel::Payer2007:
        return locations.importFolder + u"T4EP070.TPS"_s;
    case FileLabel::Employee2007BC:
        return locations.importFolder + u"T4EC070.TPS"_s;
    }
    return {};
}

RecordStore::RecordStore(LocationProvider locations) : m_locations(std::move(locations)) {}

RecordStore::~RecordStore() = default;

std::unique_ptr<RecordFile> RecordStore::openFile(FileLabel label)
{
    const FileLayout &layout = layoutOf(label);
    const QString path = externalName(label, m_locations());
    auto &messages = MessageService::instance();
    QString errorText;
    int errorCode = 0;
    std::unique_ptr<SqliteDb> db;

    // Another station may be making the file at this moment: it exists from
    // its first open but holds no byte until its tables are written. Such a
    // file is made here as a missing one; the making itself happens under the
    // file's lock and leaves alone a file that another station finished first.
    const QFileInfo info(path);
    // An empty file whose layout may not be created skips this branch and is judged by the schema
    // check further down.
    if (!info.exists() || (info.size() == 0 && layout.mayCreate)) {
        if (!layout.mayCreate) {
            messages.raise(kOpenError, {.file = path, .errorText = u"the file does not exist"_s});
            return nullptr;
        }
        bool madeByOther = false;
        db = SqliteDb::open(path, SqliteDb::Mode::Create, &errorText, &errorCode);
        if (db) {
            // SQLite keeps collations per connection, so each new handle registers them before its
            // schema is touched.
            collation::registerCollations(db->handle());
            db->setBusyTimeout(kLockWaitMs);
            // A failure closes the connection here, before the clean-up below looks at the file
            // and removes it.
            if (!schema::create(*db, layout, &madeByOther, &errorText))
                db.reset();
        }
        if (!db) {
            // Never leave a half-made file behind, and never remove one that
            // another station has made meanwhile.
            if (QFileInfo(path).size() == 0)
                QFile::remove(path);
            messages.raise(kCreateError, {.file = path, .errorText = errorText});
            return nullptr;
        }
        if (!madeByOther) {
            CheckedFiles::instance().firstOpen(path); // just made: nothing to check
            return std::make_unique<RecordFile>(layout, path, std::move(db));
        }
        db.reset(); // made by another station: opened below as any existing file
    }

    // Shared for reading and writing; read-only, with a notice, where writing
    // is refused (a read-only file, folder or medium).
    const bool folderWritable = QFileInfo(QFileInfo(path).absolutePath()).isWritable();
    // SQLite writes its rollback journal beside the database, so a writable file in a read-only
    // folder is not enough. In that case db stays null and the read-only open follows directly.
    if (folderWritable)
        db = SqliteDb::open(path, SqliteDb::Mode::ReadWrite, &errorText, &errorCode);
    if (!db || db->isReadOnly()) {
        db = SqliteDb::open(path, SqliteDb::Mode::ReadOnly, &errorText, &errorCode);
        if (!db) {
            messages.raise(kOpenError, {.file = path, .errorText = errorText});
            return nullptr;
        }
        messages.raise(kAccessDenied, {.file = path});
    }
    collation::registerCollations(db->handle());
    db->setBusyTimeout(kLockWaitMs);

    // firstOpen() marks the file as checked before the result is known. Each failing return below
    // therefore calls forget(), or the next open would skip the full check.
    schema::Check check = schema::check(*db, layout, CheckedFiles::instance().firstOpen(path));
    if (check.state == schema::State::KeysDamaged) {
        messages.raise(kInvalidKey, {.file = path});
        if (db->isReadOnly() || !schema::rebuildKeys(*db, layout)) {
            CheckedFiles::instance().forget(path);
            messages.raise(kKeyRebuildError, {.file = path, .errorText = db->isReadOnly() ? u"the file is read-only"_s
                                                                                          : db->errorText()});
            return nullptr;
        }
        // The rebuild is not taken on trust: the full check runs again, and its new state also
        // goes through the final test below.
        check = schema::check(*db, layout, true);
        if (check.state == schema::State::KeysDamaged) {
            CheckedFiles::instance().forget(path);
            messages.raise(kKeyRebuildError, {.file = path, .errorText = check.detail});
            return nullptr;
        }
    }
    if (check.state != schema::State::Ok) {
        CheckedFiles::instance().forget(path);
        messages.raise(kOpenError, {.file = path, .errorText = check.detail});
        return nullptr;
    }
    return std::make_unique<RecordFile>(layout, path, std::move(db));
}

RecordFile *RecordStore::open(FileLabel label)
{
    Open &entry = m_open[label];
    if (!entry.file) {
        entry.file = openFile(label);
        if (!entry.file) {
            // The lookup above inserted an empty entry. Removing it makes openCount() report 0 and
            // a stray close() do nothing.
            m_open.erase(label);
            return nullptr;
        }
    }
    ++entry.count;
    return entry.file.get();
}

void RecordStore::close(FileLabel label)
{
    auto it = m_open.find(label);
    if (it == m_open.end())
        return;
    // After two opens, the first close leaves a count of 1 and the file open; the second reaches 0
    // and destroys it. Pointers handed out by open() end there.
    if (--it->second.count <= 0) {
        // The attachment lives in the payer connection and disappears with it, so the next payer
        // connection must attach again.
        if (label == FileLabel::Payer)
            m_recipientsAttached = false;
        m_open.erase(it);
    }
}

int RecordStore::openCount(FileLabel label) const
{
    auto it = m_open.find(label);
    return it == m_open.end() ? 0 : it->second.count;
}

RecordFile *RecordStore::openSecondView(FileLabel label)
{
    std::unique_ptr<RecordFile> file = openFile(label);
    if (!file)
        return nullptr;
    // Kept out of m_open, so close() never ends it. The vector may move its smart pointers as it
    // grows, but the returned address stays valid.
    m_secondViews.push_back(std::move(file));
    return m_secondViews.back().get();
}

bool RecordStore::deletePayer(const Record &payer, bool askFirst)
{
    auto &messages = MessageService::instance();
    if (askFirst && messages.raise(kConfirmDelete) != MessageButton::Yes)
        return false;

    RecordFile *payers = open(FileLabel::Payer);
    if (!payers)
        return false;
    RecordFile *recipients = open(FileLabel::Employee); // created when missing
    // Declared before the transaction, so it is destroyed after it: the transaction has ended
    // before the connection can be closed.
    const auto closeBoth = qScopeGuard([&] {
        close(FileLabel::Payer);
        if (recipients)
            close(FileLabel::Employee);
    });
    if (!recipients)
        return false;

    // Both files in one connection, so that one transaction covers them:
    // in rollback-journal mode SQLite commits attached files atomically.
    SqliteDb &db = payers->database();
    // SQLite refuses a second attachment under the same name, so the flag carries over while the
    // payer file stays open.
    if (!m_recipientsAttached) {
        SqlStatement *attach = db.prepare(u"ATTACH DATABASE ? AS recipients"_s);
        if (attach) {
            attach->bind(1, recipients->externalName());
            m_recipientsAttached = attach->step() == SqlStatement::Step::Done;
            attach->reset();
        }
        if (!m_recipientsAttached) {
            messages.raise(kTransactionError, {.file = payers->externalName(), .errorText = db.errorText()});
            return false;
        }
    }

    // An immediate transaction takes the write lock at once, so waiting for another station
    // happens here and not between the two deletes.
    SqlTransaction transaction(db, SqlTransaction::Kind::Immediate);
    if (!transaction.isActive()) {
        messages.raise(kTransactionError, {.file = payers->externalName(), .errorText = db.errorText()});
        return false;
    }
    // The error text is read before the rollback, which runs on the same connection and could
    // replace it.
    const auto failed = [&](const QString &file) {
        messages.raise(kDeleteError, {.file = file, .errorText = db.errorText()});
        transaction.rollback();
        return false;
    };
    SqlStatement *children = db.prepare(u"DELETE FROM recipients.\"Employee\" WHERE PAYERAUTOINC = ?"_s);
    if (!children)
        return failed(recipients->externalName());
    children->bind(1, payer.number(pyr::AUTOINC));
    // Done means the statement ran, not that rows were removed: a payer without recipients passes
    // too.
    const bool childrenGone = children->step() == SqlStatement::Step::Done;
    children->reset();
    if (!childrenGone)
        return failed(recipients->externalName());

    SqlStatement *parent = db.prepare(u"DELETE FROM main.\"Payer\" WHERE rowid = ?"_s);
    if (!parent)
        return failed(payers->externalName());
    parent->bind(1, payer.rowId());
    const bool parentGone = parent->step() == SqlStatement::Step::Done;
    parent->reset();
    // The commit is tried only if the payer delete succeeded; a failed commit is reported and
    // rolled back like a failed delete.
    if (!parentGone || !transaction.commit())
        return failed(payers->externalName());
    return true;
}

} // namespace t4e
