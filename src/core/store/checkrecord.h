#pragma once

#include <QHash>
#include <QString>

namespace t4e {

// What a station can see of a record file without reading its records:
// enough to tell that not a byte of it has changed since it was looked at.
struct FileStamp
{
    qint64 size = -1;
    qint64 modifiedNs = 0;      // last modification, nanoseconds since the epoch
    quint64 inode = 0;          // another file put in its place has another
    quint32 changeCounter = 0;  // SQLite's count of the file's commits (header)
    qint32 layoutVersion = 0;   // the layout it was written with (header)
    bool journalBeside = false; // a rollback journal: a write under way, or cut off

    bool operator==(const FileStamp &other) const
    {
        return size == other.size && modifiedNs == other.modifiedNs && inode == other.inode &&
               changeCounter == other.changeCounter && layoutVersion == other.layoutVersion &&
               journalBeside == other.journalBeside;
    }
};

// The stamp of the file at `path` now; size -1 when it cannot be read.
FileStamp stampOf(const QString &path);

// The station's record of the files it found sound by the full check of
// their keys, each with its stamp at that moment, kept in one small file of
// the station's settings folder. The full check reads a whole file, so it
// runs where it guards against damage and not at every start of a command:
//  - a file this station has no record of (its first open here);
//  - a file whose stamp differs from the one recorded: a write since, by any
//    station or program, a copy put in its place, a roll-back after a crash;
//  - a file with a rollback journal beside it (a write cut off, or under way);
//  - a file written with an older layout than this edition's;
//  - every file, once this station runs another edition of the program.
// A file found damaged, or whose check could not run, has no record.
class FileCheckRecord
{
public:
    // An empty `recordPath` keeps nothing: every process checks each file once.
    explicit FileCheckRecord(QString recordPath);
    FileCheckRecord(QString recordPath, QString programVersion);

    bool needsFullCheck(const QString &path, const FileStamp &now, int currentLayout) const;
    // Kept, with the stamp taken before the check began.
    void recordSound(const QString &path, const FileStamp &stamp);
    void forget(const QString &path);

private:
    QHash<QString, FileStamp> read() const;
    void write(const QHash<QString, FileStamp> &stamps) const;

    QString m_recordPath;
    QString m_programVersion;
};

} // namespace t4e
