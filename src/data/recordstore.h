#pragma once

#include "data/layouts.h"
#include "data/openreporter.h"
#include "data/recordfile.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace t4e {

// Where the files of the data model are, at the moment a file is opened.
// Directory values end with "/".
struct StoreLocations
{
    QString fileParent;     // the payer file: data directory + "T4EP080.TPS"
    QString fileChild;      // the recipient file: data directory + "T4EC080.TPS"
    QString programDir;     // the working folder
    QString lookupFileName; // "English.TPS" or "French.TPS"
    QString importFolder;   // where last year's files are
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

private:
    std::unique_ptr<RecordFile> openFile(FileLabel label);

    LocationProvider m_locations;
    std::unique_ptr<OpenReporter> m_reporter;
    struct Open
    {
        std::unique_ptr<RecordFile> file;
        int count = 0;
    };
    std::map<FileLabel, Open> m_open;
    std::vector<std::unique_ptr<RecordFile>> m_secondViews;
    std::map<FileLabel, QString> m_attached; // child files attached to a parent's connection
};

} // namespace t4e
