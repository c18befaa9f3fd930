#include "core/store/recordstore.h"

#include "core/base/messageservice.h"
#include "core/store/collation.h"
#include "core/store/filemaking.h"
#include "core/store/relations.h"
#include "core/store/schema.h"
#include "core/store/sqlitedb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QScopeGuard>
#include <QSet>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The two files of a data directory, which a session keeps on one connection.
std::optional<FileLabel> partnerOf(FileLabel label)
{
    if (label == FileLabel::Payer)
        return FileLabel::Employee;
    if (label == FileLabel::Employee)
        return FileLabel::Payer;
    return std::nullopt;
}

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

RecordStore::RecordStore(LocationProvider locations, OpenRules rules)
    : m_locations(std::move(locations)), m_reporter(makeOpenReporter(rules))
{
}

RecordStore::~RecordStore() = default;

std::unique_ptr<RecordFile> RecordStore::openFile(FileLabel label)
{
    const FileLayout &layout = layoutOf(label);
    const QString path = externalName(label, m_locations());
    QString errorText;
    int errorCode = 0;
    std::unique_ptr<SqliteDb> db;

    // The making itself happens under the file's lock and leaves alone a file
    // that another station finished first.
    const QFileInfo info(path);
    if (!info.exists()) {
        if (!layout.mayCreate) {
            m_reporter->missing(path);
            return nullptr;
        }
        bool madeByOther = false;
        db = SqliteDb::open(path, SqliteDb::Mode::Create, &errorText, &errorCode);
        if (db) {
            collation::registerCollations(db->handle());
            db->setBusyTimeout(kStationLockWaitMs);
            if (!schema::create(*db, layout, &madeByOther, &errorText))
                db.reset();
        }
        if (!db) {
            // Never leave a half-made file behind, and never remove one that
            // another station has made meanwhile.
            if (QFileInfo(path).size() == 0)
                QFile::remove(path);
            m_reporter->creationFailed(path, errorText);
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
            m_reporter->invalidFile(path, u"the file is empty (0 bytes)"_s);
            return nullptr;
        }
    }

    // Shared for reading and writing; read-only, with a notice, where writing
    // is refused (a read-only file, folder or medium).
    const auto openAs = [&](SqliteDb::Mode mode) {
        db = SqliteDb::open(path, mode, &errorText, &errorCode);
        if (!db)
            return false;
        collation::registerCollations(db->handle());
        db->setBusyTimeout(kStationLockWaitMs);
        return true;
    };
    if (QFileInfo(QFileInfo(path).absolutePath()).isWritable())
        openAs(SqliteDb::Mode::ReadWrite);
    if (!db || db->isReadOnly()) {
        if (!openAs(SqliteDb::Mode::ReadOnly)) {
            m_reporter->otherFailure(path, errorText);
            return nullptr;
        }
        m_reporter->readOnly(path);
    }

    const bool deep = CheckedFiles::instance().firstOpen(path) && fullCheckAffordable(path);
    schema::Check check = schema::check(*db, layout, deep);
    // Another station's lock outlasted the wait. The notice comes first, with
    // this connection closed, and the file is opened again read-only, once,
    // with the same wait. In rollback-journal mode an exclusive lock keeps
    // readers out as well, so that open fails too while the lock lasts.
    if (check.state == schema::State::Unreadable && check.code == SQLITE_BUSY && !db->isReadOnly()) {
        db.reset();
        m_reporter->readOnly(path);
        if (!openAs(SqliteDb::Mode::ReadOnly)) {
            CheckedFiles::instance().forget(path);
            m_reporter->otherFailure(path, errorText);
            return nullptr;
        }
        check = schema::check(*db, layout, deep);
    }
    if (check.state == schema::State::KeysDamaged) {
        if (!m_reporter->askRebuild(path)) {
            CheckedFiles::instance().forget(path);
            return nullptr;
        }
        QString rebuildError = u"the file is read-only"_s;
        if (db->isReadOnly() || !schema::rebuildKeys(*db, layout, &rebuildError)) {
            CheckedFiles::instance().forget(path);
            m_reporter->rebuildFailed(path, rebuildError);
            return nullptr;
        }
        check = schema::check(*db, layout, true);
        if (check.state == schema::State::KeysDamaged) {
            CheckedFiles::instance().forget(path);
            m_reporter->rebuildFailed(path, check.detail);
            return nullptr;
        }
    }
    switch (check.state) {
    case schema::State::Ok:
        if (QString journalError; !keepRollbackJournal(*db, &journalError)) {
            m_reporter->otherFailure(path, journalError);
            break;
        }
        return std::make_unique<RecordFile>(layout, path, std::move(db));
    case schema::State::NotOurs:
    case schema::State::Newer:
        m_reporter->invalidFile(path, check.detail);
        break;
    case schema::State::Unreadable:
        if (check.code == SQLITE_NOTADB || check.code == SQLITE_CORRUPT)
            m_reporter->invalidFile(path, check.detail);
        else
            m_reporter->otherFailure(path, check.detail);
        break;
    case schema::State::KeysDamaged:
        break; // reported above
    }
    CheckedFiles::instance().forget(path);
    return nullptr;
}

RecordFile *RecordStore::open(FileLabel label)
{
    if (!m_open[label].file) {
        std::unique_ptr<RecordFile> file = openFile(label);
        if (!file) {
            m_open.erase(label);
            return nullptr;
        }
        m_open[label].file = joinPartner(std::move(file));
    }
    Open &entry = m_open[label];
    ++entry.count;
    return entry.file.get();
}

std::unique_ptr<RecordFile> RecordStore::joinPartner(std::unique_ptr<RecordFile> file)
{
    const std::optional<FileLabel> partner = partnerOf(file->layout().label);
    const auto it = partner ? m_open.find(*partner) : m_open.end();
    if (it == m_open.end() || !it->second.file)
        return file; // the first of the two: its connection is the one the other joins
    RecordFile &other = *it->second.file;
    SqliteDb &db = other.database();
    // An attachment cannot be made inside a transaction, and a file attached
    // to a read-only connection could not be written: such a file keeps its
    // own connection, and a transaction over both is refused.
    if (db.inTransaction() || db.isReadOnly(other.schemaName()) != file->isReadOnly())
        return file;
    const QString path = file->externalName();
    QString schemaName = schema::attachedName(file->layout().label);
    if (db.holds(u"main"_s, path))
        schemaName = u"main"_s; // it was the connection's own file, opened first and closed since
    else if (!db.attach(path, schemaName))
        return file; // another data directory's file is attached there, or attaching failed
    return std::make_unique<RecordFile>(file->layout(), path, other.sharedDatabase(), schemaName);
}

void RecordStore::close(FileLabel label)
{
    auto it = m_open.find(label);
    if (it == m_open.end())
        return;
    if (--it->second.count <= 0)
        m_open.erase(it); // a connection its partner file shares stays with the partner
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
    m_secondViews.push_back(std::move(file));
    return m_secondViews.back().get();
}

bool RecordStore::deleteRecord(const Record &record, bool askFirst)
{
    auto &messages = MessageService::instance();
    if (askFirst && messages.raise(MessageId::ConfirmDelete) != MessageButton::Yes)
        return false;

    const FileLabel parentLabel = record.label();
    std::vector<const Relation *> cascades;
    for (const Relation &relation : relations()) {
        if (relation.parent == parentLabel && relation.onDelete == RelationRule::Cascade)
            cascades.push_back(&relation);
    }

    // The parent's connection sees every child file attached, so that one
    // transaction covers them all: in rollback-journal mode SQLite commits
    // attached files atomically.
    RecordFile *parent = open(parentLabel);
    if (!parent)
        return false;
    std::vector<FileLabel> opened{parentLabel};
    const auto closeAll = qScopeGuard([&] {
        for (FileLabel label : opened)
            close(label);
    });
    SqliteDb &db = parent->database();
    struct Child
    {
        QString table; // as the parent's connection names it
        QString file;
    };
    std::map<FileLabel, Child> children;
    for (const Relation *relation : cascades) {
        RecordFile *child = open(relation->child); // created when missing
        if (!child)
            return false;
        opened.push_back(relation->child);
        if (child->sharedDatabase() == parent->sharedDatabase()) {
            children[relation->child] = {child->qualifiedTable(), child->externalName()};
            continue;
        }
        const QString schemaName = schema::attachedName(relation->child);
        if (!db.attach(child->externalName(), schemaName)) {
            messages.raise(MessageId::TransactionError,
                           {.file = parent->externalName(), .errorText = db.errorText()});
            return false;
        }
        children[relation->child] = {
            u"\"%1\".%2"_s.arg(schemaName, schema::quotedTable(layoutOf(relation->child))),
            child->externalName()};
    }

    SqlTransaction transaction(db, SqlTransaction::Kind::Immediate);
    if (!transaction.isActive()) {
        messages.raise(MessageId::TransactionError,
                       {.file = parent->externalName(), .errorText = db.errorText()});
        return false;
    }
    const auto failed = [&](const QString &file) {
        const QString errorText = db.errorText();
        transaction.rollback(); // nothing removed, and no lock held while the message is read
        messages.raise(MessageId::DeleteError, {.file = file, .errorText = errorText});
        return false;
    };
    for (const Relation *relation : cascades) {
        const FileLayout &childLayout = layoutOf(relation->child);
        QStringList conditions;
        for (const auto &[parentField, childField] : relation->links)
            conditions << schema::columnName(childLayout, childField) + u" = ?"_s;
        const Child &child = children[relation->child];
        SqlStatement *removeChildren =
            db.prepare(u"DELETE FROM %1 WHERE %2"_s.arg(child.table, conditions.join(u" AND "_s)));
        if (!removeChildren)
            return failed(child.file);
        int position = 1;
        for (const auto &[parentField, childField] : relation->links) {
            if (record.layout().fields.at(std::size_t(parentField)).isText())
                removeChildren->bind(position++, record.clippedText(parentField));
            else
                removeChildren->bind(position++, record.number(parentField));
        }
        const bool gone = removeChildren->step() == SqlStatement::Step::Done;
        removeChildren->reset();
        if (!gone)
            return failed(child.file);
    }

    SqlStatement *remove = db.prepare(u"DELETE FROM %1 WHERE rowid = ?"_s.arg(parent->qualifiedTable()));
    if (!remove)
        return failed(parent->externalName());
    remove->bind(1, record.rowId());
    const bool removed = remove->step() == SqlStatement::Step::Done;
    remove->reset();
    if (!removed || !transaction.commit())
        return failed(parent->externalName());
    return true;
}

std::unique_ptr<RecordStore::Transaction> RecordStore::beginTransaction(const QList<FileLabel> &labels)
{
    std::unique_ptr<Transaction> transaction(new Transaction(*this));
    RecordFile *first = nullptr;
    for (FileLabel label : labels) {
        RecordFile *file = open(label);
        if (!file)
            return nullptr; // the files opened so far are closed with the transaction
        transaction->m_files[label] = file;
        if (!first)
            first = file;
        if (file->sharedDatabase() != first->sharedDatabase()) {
            MessageService::instance().raise(
                MessageId::TransactionError,
                {.file = file->externalName(),
                 .errorText = u"the file cannot be written together with %1"_s.arg(first->externalName())});
            return nullptr;
        }
    }
    Q_ASSERT(first);
    transaction->m_transaction =
        std::make_unique<SqlTransaction>(first->database(), SqlTransaction::Kind::Immediate);
    if (!transaction->m_transaction->isActive()) {
        MessageService::instance().raise(
            MessageId::TransactionError,
            {.file = first->externalName(), .errorText = first->database().errorText()});
        return nullptr;
    }
    return transaction;
}

RecordStore::Transaction::Transaction(RecordStore &store) : m_store(store) {}

RecordStore::Transaction::~Transaction()
{
    m_transaction.reset(); // rolled back unless committed
    for (const auto &[label, file] : m_files)
        m_store.close(label);
}

RecordFile *RecordStore::Transaction::file(FileLabel label) const
{
    const auto it = m_files.find(label);
    return it == m_files.end() ? nullptr : it->second;
}

bool RecordStore::Transaction::commit()
{
    if (m_transaction->commit())
        return true;
    SqliteDb &db = m_files.begin()->second->database();
    const QString errorText = db.errorText();
    const QString file = m_files.begin()->second->externalName();
    m_transaction->rollback(); // nothing is kept, and the lock goes before the message
    MessageService::instance().raise(MessageId::UpdateError, {.file = file, .errorText = errorText});
    return false;
}

} // namespace t4e
