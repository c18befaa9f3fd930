/*
 * Opens, shares and closes the record files of one session, deletes records with their dependants,
 * and groups work on several files into one transaction or one read. open() resolves the path,
 * gets the file from the SQLite or the server opener, tries to put payer and recipient on one
 * connection, and counts its users until close() drops the last. deleteRecord, beginTransaction
 * and beginRead go through open() too, so their files add to the same counts. Files are joined to
 * a connection before a transaction starts on it, and the transaction ends before its files are
 * closed.
 */
#include "core/store/recordstore.h"

#include "core/base/messageservice.h"
#include "core/store/linkedwalk.h"
#include "core/store/relations.h"
#include "core/store/schema.h"
#include "core/store/sqliteopening.h"
#include "core/store/storeconnection.h"
#include "core/store/storeengine.h"

#include <QFileInfo>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The two files of a data directory, which a session keeps on one connection.
std::optional<FileLabel> partnerOf(FileLabel label)
{
    // The mapping runs both ways, so it does not matter which of the two is opened first.
    if (label == FileLabel::Payer)
        return FileLabel::Employee;
    if (label == FileLabel::Employee)
        return FileLabel::Payer;
    return std::nullopt;
}

} // namespace

// Folder and name are put together without a separator: programDir "C:/T4/" gives "C:/T4/USERS",
// while "C:/T4" would give "C:/T4USERS". The payer and recipient paths come complete from the
// locations. A label outside the switch gives an empty string.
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

// The one reporter made here serves every file the session opens, so the choice of rules holds for
// the session's whole life.
RecordStore::RecordStore(LocationProvider locations, OpenRules rules)
    : m_locations(std::move(locations)), m_reporter(makeOpenReporter(rules))
{
}

RecordStore::~RecordStore() = default;

// Makes a new file object on each call and leaves counting and sharing to the callers. The
// locations are read once, so that path, data directory and check record belong to the same
// moment.
std::unique_ptr<RecordFile> RecordStore::openFile(FileLabel label)
{
    const StoreLocations locations = m_locations();
    const QString path = externalName(label, locations);
    if (serverKeeps(label)) {
        // The server is looked up by the payer file's folder whichever label is asked for, so the
        // files a server keeps follow the data directory. When no server is named for it, the file
        // is opened with SQLite below.
        const QString dataDirectory = QFileInfo(locations.fileParent).absolutePath() + u'/';
        if (const QString server = serverOfDataDirectory(dataDirectory); !server.isEmpty())
            return openServerFile(layoutOf(label), server, path, *m_reporter);
    }
    return openSqliteFile(layoutOf(label), path, locations.checkRecord, *m_reporter);
}

// The file is opened on the first call; later calls hand out the same object and raise the count.
// After two opens and one close the count is 1 and the pointer still holds; the second close
// destroys the file.
RecordFile *RecordStore::open(FileLabel label)
{
    if (!m_open[label].file) {
        std::unique_ptr<RecordFile> file = openFile(label);
        if (!file) {
            // The lookup above has already inserted an empty entry. It is taken out again, so that
            // a failed open leaves nothing for close() to count down.
            m_open.erase(label);
            return nullptr;
        }
        m_open[label].file = joinPartner(std::move(file));
    }
    Open &entry = m_open[label];
    ++entry.count;
    return entry.file.get();
}

// The file has already been opened on its own connection, so the opening rules have run for it
// before it moves. On success a new RecordFile on the partner's connection takes its place, and
// the one passed in is destroyed on return. In the other cases it comes back unchanged, which is
// no error here.
std::unique_ptr<RecordFile> RecordStore::joinPartner(std::unique_ptr<RecordFile> file)
{
    const std::optional<FileLabel> partner = partnerOf(file->layout().label);
    const auto it = partner ? m_open.find(*partner) : m_open.end();
    if (it == m_open.end() || !it->second.file)
        return file; // the first of the two: its connection is the one the other joins
    RecordFile &other = *it->second.file;
    StoreConnection &db = other.connection();
    // A file cannot join inside a transaction, and a file joined to a
    // read-only connection could not be written: such a file keeps its own
    // connection, and a transaction over both is refused.
    if (db.inTransaction() || db.isReadOnly(other.schemaName()) != file->isReadOnly())
        return file;
    const QString path = file->externalName();
    const std::optional<QString> schemaName = db.joinFile(file->layout(), path);
    if (!schemaName)
        return file; // another data directory's file is there, or joining failed
    return std::make_unique<RecordFile>(file->layout(), path, other.sharedDatabase(), *schemaName);
}

// Closing a label that is not open does nothing. The last close destroys the RecordFile, so
// pointers handed out by open() must not be used after it.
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

// This bypasses m_open and joinPartner: the view is neither counted nor ended by close(). The
// vector holds owning pointers, so adding another view leaves the addresses already returned
// valid.
RecordFile *RecordStore::openSecondView(FileLabel label)
{
    std::unique_ptr<RecordFile> file = openFile(label);
    if (!file)
        return nullptr;
    m_secondViews.push_back(std::move(file));
    return m_secondViews.back().get();
}

// The question comes before any file is opened or locked, so no other station waits while the user
// decides. False means either that the user declined or that the deletion failed; in the second
// case a message has been raised.
bool RecordStore::deleteRecord(const Record &record, bool askFirst)
{
    auto &messages = MessageService::instance();
    if (askFirst && messages.raise(MessageId::ConfirmDelete) != MessageButton::Yes)
        return false;

    const FileLabel parentLabel = record.label();
    // Deleting a payer collects the recipient relation, deleting a tag set collects TagFile and
    // TagFilePos, and deleting a PrintOne45 record collects none. One level is enough, because no
    // child in a cascading relation is itself the parent of another.
    std::vector<const Relation *> cascades;
    for (const Relation &relation : relations()) {
        if (relation.parent == parentLabel && relation.onDelete == RelationRule::Cascade)
            cascades.push_back(&relation);
    }

    // The parent's connection reaches every child file, so that one
    // transaction covers them all.
    RecordFile *parent = open(parentLabel);
    if (!parent)
        return false;
    std::vector<FileLabel> opened{parentLabel};
    // Gives back each open() on every way out. The guard is declared before the transaction, so it
    // runs after the transaction has ended; closing first could take the connection away from
    // under it.
    const auto closeAll = qScopeGuard([&] {
        for (FileLabel label : opened)
            close(label);
    });
    StoreConnection &db = parent->connection();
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
        // A child already on the parent's connection is used under its present table name. Another
        // one must be joined to that connection, and here rather than later, since joining is not
        // possible once the transaction has begun.
        if (child->sharedDatabase() == parent->sharedDatabase()) {
            children[relation->child] = {child->qualifiedTable(), child->externalName()};
            continue;
        }
        const std::optional<QString> schemaName = db.joinFile(child->layout(), child->externalName());
        if (!schemaName) {
            messages.raise(MessageId::TransactionError,
                           {.file = parent->externalName(), .errorText = db.errorText()});
            return false;
        }
        children[relation->child] = {db.tableName(child->layout(), *schemaName), child->externalName()};
    }

    SqlTransaction transaction(db, SqlTransaction::Kind::Immediate);
    if (!transaction.isActive()) {
        messages.raise(MessageId::TransactionError,
                       {.file = parent->externalName(), .errorText = db.errorText()});
        return false;
    }
    // The error text is fetched before the rollback, which can replace it.
    const auto failed = [&](const QString &file) {
        const QString errorText = db.errorText();
        transaction.rollback(); // nothing removed, and no lock held while the message is read
        messages.raise(MessageId::DeleteError, {.file = file, .errorText = errorText});
        return false;
    };
    for (const Relation *relation : cascades) {
        const FileLayout &childLayout = layoutOf(relation->child);
        // One condition for each link, joined with AND: recipients are matched on the payer number
        // alone, tag records on user and table together. A cascading relation therefore needs at
        // least one link, or the WHERE clause would be empty.
        QStringList conditions;
        for (const auto &[parentField, childField] : relation->links)
            conditions << db.keyTerm(childLayout, childField) + u" = "_s +
                              db.keyValueTerm(childLayout, childField);
        const Child &child = children[relation->child];
        StoreStatement *removeChildren =
            db.prepare(u"DELETE FROM %1 WHERE %2"_s.arg(child.table, conditions.join(u" AND "_s)));
        if (!removeChildren)
            return failed(child.file);
        // Parameters count from 1 and must follow the order in which the conditions were built, so
        // both loops walk the same links. The values come from the parent record, as text or
        // number according to the parent field's type.
        int position = 1;
        for (const auto &[parentField, childField] : relation->links) {
            if (record.layout().fields.at(std::size_t(parentField)).isText())
                removeChildren->bind(position++, record.clippedText(parentField));
            else
                removeChildren->bind(position++, record.number(parentField));
        }
        // Done also covers a delete that matched no row, so a payer without recipients is no
        // failure. The reset ends the statement before the transaction is committed.
        const bool gone = removeChildren->step() == StoreStatement::Step::Done;
        removeChildren->reset();
        if (!gone)
            return failed(child.file);
    }

    // The parent goes last and is found by its row id, not by its key fields.
    StoreStatement *remove = db.prepare(
        u"DELETE FROM %1 WHERE %2 = ?"_s.arg(parent->qualifiedTable(), db.rowColumn(parent->layout())));
    if (!remove)
        return failed(parent->externalName());
    remove->bind(1, record.rowId());
    const bool removed = remove->step() == StoreStatement::Step::Done;
    remove->reset();
    if (!removed || !transaction.commit())
        return failed(parent->externalName());
    return true;
}

// The Transaction object is made before any file is opened, so each early return closes through
// its destructor what was opened so far. The list must not be empty, and a label belongs in it
// once: m_files keeps one entry, and so one close, for each label.
std::unique_ptr<RecordStore::Transaction> RecordStore::beginTransaction(const QList<FileLabel> &labels)
{
    std::unique_ptr<Transaction> transaction(new Transaction(*this));
    RecordFile *first = nullptr;
    for (FileLabel label : labels) {
        RecordFile *file = open(label);
        if (!file)
            return nullptr; // the files opened so far are closed with the transaction
        // Entered before the connection test below, so that a file refused there is closed as
        // well.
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
        std::make_unique<SqlTransaction>(first->connection(), SqlTransaction::Kind::Immediate);
    if (!transaction->m_transaction->isActive()) {
        MessageService::instance().raise(
            MessageId::TransactionError,
            {.file = first->externalName(), .errorText = first->connection().errorText()});
        return nullptr;
    }
    return transaction;
}

RecordStore::Transaction::Transaction(RecordStore &store) : m_store(store) {}

// The order matters: the transaction uses the files' connection, and closing the last file on it
// can destroy that connection.
RecordStore::Transaction::~Transaction()
{
    m_transaction.reset(); // rolled back unless committed
    for (const auto &[label, file] : m_files)
        m_store.close(label);
}

// Gives nullptr for a label that was not in the list. The pointer is good as long as the
// transaction object lives.
RecordFile *RecordStore::Transaction::file(FileLabel label) const
{
    const auto it = m_files.find(label);
    return it == m_files.end() ? nullptr : it->second;
}

bool RecordStore::Transaction::commit()
{
    if (m_transaction->commit())
        return true;
    // All the files share one connection, so the first entry serves to reach it. The texts are
    // taken before the rollback can replace the error.
    StoreConnection &db = m_files.begin()->second->connection();
    const QString errorText = db.errorText();
    const QString file = m_files.begin()->second->externalName();
    m_transaction->rollback(); // nothing is kept, and the lock goes before the message
    MessageService::instance().raise(MessageId::UpdateError, {.file = file, .errorText = errorText});
    return false;
}

// Works in three stages: open the files, join those on other connections to the first one's, then
// begin a read on each connection. The first file is the first label of the list, not the first in
// the map's order.
std::unique_ptr<RecordStore::Read> RecordStore::beginRead(const QList<FileLabel> &labels)
{
    std::unique_ptr<Read> read(new Read(*this));
    for (FileLabel label : labels) {
        RecordFile *file = open(label);
        if (!file)
            return nullptr; // the files opened so far are closed with the read
        read->m_files[label] = file;
    }
    Q_ASSERT(!labels.isEmpty());
    RecordFile &first = *read->m_files.at(labels.first());
    // Each file on another connection is made reachable on the first one,
    // for the statements there that join it (walkLinked); before the read
    // begins, since SQLite attaches no file inside a transaction.
    StoreConnection &db = first.connection();
    for (const auto &[label, file] : read->m_files) {
        const QString name = linkedSchemaName(label);
        // Nothing is joined when the file is already on this connection, when joining under that
        // name is not allowed, or when the name already reaches it. Such files are not entered in
        // m_joined, so the end of this read does not release what it did not join.
        if (file->sharedDatabase() == first.sharedDatabase() || !db.mayJoinForReading(name) ||
            db.reachedAs(file->externalName(), name))
            continue;
        const std::optional<QString> joined =
            db.joinFileForReading(file->layout(), file->externalName(), name);
        if (!joined) {
            MessageService::instance().raise(MessageId::ReadError,
                                             {.file = file->externalName(), .errorText = db.errorText()});
            return nullptr;
        }
        // The shared pointer keeps the connection alive until the destructor has released the name
        // on it.
        read->m_joined.emplace_back(first.sharedDatabase(), *joined);
    }
    // Each connection is listed once. With payer and recipient on one connection and a tag file on
    // another, three files give two read transactions.
    std::vector<StoreConnection *> connections{&first.connection()};
    for (const auto &[label, file] : read->m_files) {
        if (std::find(connections.begin(), connections.end(), &file->connection()) == connections.end())
            connections.push_back(&file->connection());
    }
    for (StoreConnection *connection : connections) {
        auto transaction = std::make_unique<SqlTransaction>(*connection, SqlTransaction::Kind::Read,
                                                            SqlTransaction::Nesting::Join);
        if (!transaction->isActive()) {
            MessageService::instance().raise(
                MessageId::TransactionError,
                {.file = first.externalName(), .errorText = connection->errorText()});
            return nullptr;
        }
        read->m_transactions.push_back(std::move(transaction));
    }
    return read;
}

RecordStore::Read::Read(RecordStore &store) : m_store(store) {}

// Undoes beginRead in reverse: the transactions end first, then the joined names are released, and
// the files are closed last.
RecordStore::Read::~Read()
{
    // Nothing was written: the end of each read gives its locks back.
    m_transactions.clear();
    for (const auto &[db, name] : m_joined)
        db->releaseFile(name);
    for (const auto &[label, file] : m_files)
        m_store.close(label);
}

RecordFile *RecordStore::Read::file(FileLabel label) const
{
    const auto it = m_files.find(label);
    return it == m_files.end() ? nullptr : it->second;
}

} // namespace t4e
