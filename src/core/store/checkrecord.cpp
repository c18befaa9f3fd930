/*
 * Keeps a small text file of stamps for database files found sound, so that an unchanged file need
 * not be checked in full again. The caller takes a stamp with stampOf(), asks needsFullCheck(),
 * and stores the stamp with recordSound() or drops it with forget(). Changes to the record are
 * made under a lock file, while needsFullCheck() reads without it and relies on the record being
 * replaced as a whole. A record that cannot be read counts as empty, which leads to a full check.
 */
#include "core/store/checkrecord.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QtEndian>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The first line names the edition that wrote the record; then one file a
// line: its canonical path, a tab, the six figures of its stamp.
constexpr QByteArrayView kHeader = "T4E file checks ";

// Resolves links and relative parts so that one file has one key. canonicalFilePath() is empty for
// a file that does not exist; the absolute path then serves.
QString canonical(const QString &path)
{
    const QString found = QFileInfo(path).canonicalFilePath();
    return found.isEmpty() ? QFileInfo(path).absoluteFilePath() : found;
}

} // namespace

// The size is filled in only once the file has been found and opened, so an early return leaves it
// at its default.
FileStamp stampOf(const QString &path)
{
    FileStamp stamp;
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return stamp;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return stamp;
    // SQLite's header: the change counter at byte 24, the user version
    // (our layout) at byte 60, both big-endian.
    const QByteArray header = file.read(100);
    // A file shorter than the header keeps the default counter and layout, but still gets its
    // size, time and inode.
    if (header.size() == 100) {
        stamp.changeCounter = qFromBigEndian<quint32>(header.constData() + 24);
        stamp.layoutVersion = qFromBigEndian<qint32>(header.constData() + 60);
    }
    stamp.size = status.st_size;
    // Seconds and nanoseconds in one number: 5 s and 20 ns give 5000000020.
    stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    // Tells a replaced file from the old one even when size and time agree.
    stamp.inode = status.st_ino;
    // A missing journal has size 0. One with content means a transaction is under way or was
    // interrupted, so the main file alone does not show the database's state.
    stamp.journalBeside = QFileInfo(path + u"-journal"_s).size() > 0;
    return stamp;
}

FileCheckRecord::FileCheckRecord(QString recordPath)
    : FileCheckRecord(std::move(recordPath), QStringLiteral(T4E_VERSION))
{
}

FileCheckRecord::FileCheckRecord(QString recordPath, QString programVersion)
    : m_recordPath(std::move(recordPath)), m_programVersion(std::move(programVersion))
{
}

bool FileCheckRecord::needsFullCheck(const QString &path, const FileStamp &now, int currentLayout) const
{
    // These cases need the full check whatever the record says, so it is not even read.
    if (m_recordPath.isEmpty() || now.size < 0 || now.journalBeside || now.layoutVersion < currentLayout)
        return true;
    const QHash<QString, FileStamp> stamps = read();
    const auto it = stamps.constFind(canonical(path));
    // The whole stamp must match; a difference in one figure is enough for a new check.
    return it == stamps.constEnd() || !(*it == now);
}

void FileCheckRecord::recordSound(const QString &path, const FileStamp &stamp)
{
    if (m_recordPath.isEmpty() || stamp.size < 0 || stamp.journalBeside)
        return;
    // Reading, changing and writing back happen under one lock, or two programs saving at once
    // could lose each other's entries. The wait is at most one second.
    QLockFile lock(m_recordPath + u".lck"_s);
    if (!lock.tryLock(1000))
        return; // not kept: the next open checks again
    QHash<QString, FileStamp> stamps = read();
    stamps.insert(canonical(path), stamp);
    write(stamps);
}

void FileCheckRecord::forget(const QString &path)
{
    if (m_recordPath.isEmpty())
        return;
    QLockFile lock(m_recordPath + u".lck"_s);
    if (!lock.tryLock(1000))
        return;
    QHash<QString, FileStamp> stamps = read();
    // The file is rewritten only when there was an entry to remove.
    if (stamps.remove(canonical(path)) > 0)
        write(stamps);
}

QHash<QString, FileStamp> FileCheckRecord::read() const
{
    QHash<QString, FileStamp> stamps;
    QFile file(m_recordPath);
    if (!file.open(QIODevice::ReadOnly))
        return stamps;
    // A record of another edition, or one this edition cannot read, is none.
    if (file.readLine().trimmed() != kHeader.toByteArray() + m_programVersion.toUtf8())
        return stamps;
    while (!file.atEnd()) {
        const QList<QByteArray> parts = file.readLine().trimmed().split('\t');
        // A line must have the path and six figures. A path that itself contains a tab splits into
        // more parts and is skipped, so that file is checked at each open.
        if (parts.size() != 7)
            continue;
        FileStamp stamp;
        stamp.size = parts[1].toLongLong();
        stamp.modifiedNs = parts[2].toLongLong();
        stamp.inode = parts[3].toULongLong();
        stamp.changeCounter = parts[4].toUInt();
        stamp.layoutVersion = parts[5].toInt();
        stamp.journalBeside = parts[6] != "0";
        stamps.insert(QString::fromUtf8(parts[0]), stamp);
    }
    return stamps;
}

void FileCheckRecord::write(const QHash<QString, FileStamp> &stamps) const
{
    // QSaveFile writes to a temporary file and replaces the record at commit(), so a reader sees
    // the old record or the new one, never half of one.
    QSaveFile file(m_recordPath);
    if (!file.open(QIODevice::WriteOnly))
        return; // not kept: the next open checks again
    file.write(kHeader.toByteArray() + m_programVersion.toUtf8() + '\n');
    for (auto it = stamps.constBegin(); it != stamps.constEnd(); ++it) {
        const FileStamp &s = *it;
        // The order of the figures must match the indexes in read(). A change of format under the
        // same program version would be misread, since the header names only the version.
        file.write(it.key().toUtf8() + '\t' + QByteArray::number(s.size) + '\t' +
                   QByteArray::number(s.modifiedNs) + '\t' + QByteArray::number(s.inode) + '\t' +
                   QByteArray::number(s.changeCounter) + '\t' + QByteArray::number(s.layoutVersion) + '\t' +
                   (s.journalBeside ? "1" : "0") + '\n');
    }
    // After a failed write commit() fails too, and the previous record stays.
    file.commit();
}

} // namespace t4e
