#include "core/store/filemaking.h"

#include "core/store/sqlitedb.h"

#include <QFileInfo>
#include <QThread>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// A maker takes its lock a moment after its file appears, so a look in that
// moment finds the lock free: the look is repeated a few times, apart.
constexpr int kLooks = 5;
constexpr int kPauseMs = 40;

bool stillEmpty(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.size() == 0;
}

} // namespace

void waitForFileMaker(const QString &path)
{
    for (int look = 0; look < kLooks && stillEmpty(path); ++look) {
        if (look > 0)
            QThread::msleep(kPauseMs);
        // Reading the header takes a shared lock, which waits while a maker
        // holds the file; read-only, so a damaged file is left as it is.
        QString errorText;
        int errorCode = 0;
        const std::unique_ptr<SqliteDb> db =
            SqliteDb::open(path, SqliteDb::Mode::ReadOnly, &errorText, &errorCode);
        if (!db)
            return; // the open that follows reports it
        db->setBusyTimeout(kStationLockWaitMs);
        db->scalar(u"SELECT count(*) FROM sqlite_schema"_s);
    }
}

} // namespace t4e
