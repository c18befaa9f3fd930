#pragma once

#include "core/store/layouts.h"
#include "core/store/openreporter.h"
#include "core/store/recordfile.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace t4e {

class StoreConnection;
class SqlTransaction;

// Where the files of the data model are, at the moment a file is opened.
// Directory values end with "/".
struct StoreLocations
{
    QString fileParent;     // the payer file: data directory + "T4EP080.TPS"
    QString fileChild;      // the recipient file: data directory + "T4EC080.TPS"
    QString programDir;     // the working folder
    QString lookupFileName; // "English.TPS" or "French.TPS"
    QString importFolder;   // where last year's files are
    // The station's record of the files found sound by the full check
    // (FileCheckRecord); empty: each process checks each file it opens.
    QString checkRecord;
};

// The file a label names: its external name resolved against `locations`.
QString externalName(FileLabel label, const StoreLocations &locations);

// The record store as one window or job sees it: a session with files of its
// own, opened on first use and closed when the session no longer needs them.
// Two sessions never share a connection, a position or a record, so two
// lists of the same file never disturb each other. Names are resolved when a
// file is opened, so a new data directory applies to the next open while an
// open file stays where it was.
class RecordStore
{
public:
    using LocationProvider = std::function<StoreLocations()>;
    // Windows and jobs open files with the standard messages; the printed
    // reports with their own English texts.
    explicit RecordStore(LocationProvider locations, OpenRules rules = OpenRules::Windows);
    ~RecordStore();
    RecordStore(const RecordStore &) = delete;
    RecordStore &operator=(const RecordStore &) = delete;

    // Opens the file with the opening rules (created when missing and
    // allowed, read-only with a notice when writing is refused, keys rebuilt
    // when damaged). Counted: each open needs its close. nullptr when the
    // file cannot be used; the message has been shown (a fatal one ends the
    // program unless a test stands in for it).
    RecordFile *open(FileLabel label);
    void close(FileLabel label);
    int openCount(FileLabel label) const;

    // A second, independent view of a file already known to the session
    // (the payer and recipient alias views): its own connection and
    // position. Lives until the session ends.
    RecordFile *openSecondView(FileLabel label);

    // Deletes a record and, first, the child records its relations delete
    // with it (a payer's recipients), in one transaction over all the files
    // concerned: all or nothing. Asks first (message 11) when `askFirst`.
    bool deleteRecord(const Record &record, bool askFirst);
    bool deletePayer(const Record &payer, bool askFirst) { return deleteRecord(payer, askFirst); }

    // One write transaction over several files of the session, for a user's
    // action that changes more than one (a slip and its payer's counters):
    // every change made through the files' operations meanwhile is written
    // at commit() or not at all. The files are opened for its length.
    class Transaction
    {
    public:
        ~Transaction(); // rolled back unless committed
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        RecordFile *file(FileLabel label) const;
        // False, with message 28, when the commit failed: nothing is written.
        bool commit();

    private:
        friend class RecordStore;
        explicit Transaction(RecordStore &store);
        RecordStore &m_store;
        std::map<FileLabel, RecordFile *> m_files;
        std::unique_ptr<SqlTransaction> m_transaction;
    };
    // Nothing, with the store's message shown, when a file cannot be opened,
    // the files do not share one connection (only the data directory's payer
    // and recipient files do) or the transaction cannot begin (message 24).
    std::unique_ptr<Transaction> beginTransaction(const QList<FileLabel> &labels);

    // One read of several files as of one moment, for a pass that reads them
    // all (the filing's selection and its slips): a read transaction on each
    // connection the files use, which also spares each statement its own
    // file locks. A file on another connection than the first file's is also
    // made reachable on that one for the read's length (SQLite attaches it
    // read-only), so that a statement there can join it (walkLinked). On
    // SQLite other stations' commits wait for its end (at most their lock
    // wait); a server's read is a snapshot that keeps no writer out. Either
    // way it spans one pass and never a question to the user; the store's
    // notices raised meanwhile are shown after it. The files are opened for
    // its length.
    class Read
    {
    public:
        ~Read();
        Read(const Read &) = delete;
        Read &operator=(const Read &) = delete;
        RecordFile *file(FileLabel label) const;

    private:
        friend class RecordStore;
        explicit Read(RecordStore &store);
        RecordStore &m_store;
        std::map<FileLabel, RecordFile *> m_files;
        // The files made reachable on the first file's connection, by the
        // names they are reached under there.
        std::vector<std::pair<std::shared_ptr<StoreConnection>, QString>> m_joined;
        std::vector<std::unique_ptr<SqlTransaction>> m_transactions;
    };
    // Nothing, with the store's message shown, when a file cannot be opened
    // or a read cannot begin.
    std::unique_ptr<Read> beginRead(const QList<FileLabel> &labels);

private:
    std::unique_ptr<RecordFile> openFile(FileLabel label);
    // The data directory's payer and recipient files share a connection in a
    // session: the file opened second is attached to the first one's.
    std::unique_ptr<RecordFile> joinPartner(std::unique_ptr<RecordFile> file);

    LocationProvider m_locations;
    std::unique_ptr<OpenReporter> m_reporter;
    struct Open
    {
        std::unique_ptr<RecordFile> file;
        int count = 0;
    };
    std::map<FileLabel, Open> m_open;
    std::vector<std::unique_ptr<RecordFile>> m_secondViews;
};

} // namespace t4e
