#pragma once

#include "core/store/collation.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sqlite3.h>

// Faults planted in store files straight through SQLite, around the store,
// as a crash, another program or a bad disk would leave them.
namespace t4e::test {

// Runs SQL on a file with the program's collations; false with SQLite's
// message in `error` when it fails.
inline bool plantSql(const QString &path, const QString &sql, QString *error = nullptr)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    char *message = nullptr;
    if (ok) {
        collation::registerCollations(db);
        ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK;
    }
    if (!ok && error)
        *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

// Changes a text column while the key's collation sorts backwards, so that
// the index entries written are out of the order every other connection
// reads them in: a damaged key, as a program with other collations leaves.
inline bool plantMisorderedKey(const QString &path, const QString &sql, QString *error = nullptr)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const auto backwards = [](void *, int aLength, const void *a, int bLength, const void *b) {
        return -collation::compareUtf8(a, aLength, b, bLength, true);
    };
    sqlite3_create_collation(db, collation::kExactName, SQLITE_UTF8, nullptr, backwards);
    sqlite3_create_collation(db, collation::kNoCaseName, SQLITE_UTF8, nullptr, backwards);
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok && error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

// The first page of a table or index, counted from 1; 0 when unknown.
inline int rootPage(const QString &path, const QString &name)
{
    sqlite3 *db = nullptr;
    int page = 0;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?", -1, &statement, nullptr);
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(statement, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW)
            page = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return page;
}

// Writes `bytes` over the file at `offset` within page `page` (4 KiB pages).
inline bool overwritePage(const QString &path, int page, int offset, const QByteArray &bytes)
{
    QFile file(path);
    if (page < 1 || !file.open(QIODevice::ReadWrite) || !file.seek(qint64(page - 1) * 4096 + offset))
        return false;
    return file.write(bytes) == bytes.size();
}

} // namespace t4e::test
