#pragma once

#include "core/store/pgconnection.h"
#include "core/store/recordstore.h"
#include "core/store/storeengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <atomic>

namespace t4e::test {

// The engine a store test runs on: SQLite files, or, when the test runs
// with T4E_TEST_ENGINE=postgresql (ctest runs the store and station tests
// a second time so), the private PostgreSQL server scripts/pgserver.sh
// started, whose state file T4E_TEST_PG_STATE names.
enum class TestEngine { Sqlite, Postgres };

inline TestEngine testEngine()
{
    return qEnvironmentVariable("T4E_TEST_ENGINE") == QLatin1StringView("postgresql") ? TestEngine::Postgres
                                                                                      : TestEngine::Sqlite;
}

// The test server's URI (its "postgres" database), or empty with the reason.
inline QString testServerUri(QString *reason)
{
    QFile state(qEnvironmentVariable("T4E_TEST_PG_STATE"));
    if (!state.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *reason = QStringLiteral("no PostgreSQL test server: %1 cannot be read (scripts/pgserver.sh start)")
                      .arg(state.fileName());
        return {};
    }
    const QStringList lines = QString::fromUtf8(state.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() < 2) {
        *reason = QStringLiteral("no PostgreSQL test server: %1 names none").arg(state.fileName());
        return {};
    }
    return lines.at(1);
}

// A database of its own on the test server for one test, dropped with it;
// a copy of `original` (which no session may be connected to then), made by
// the server itself, where given.
class TestDatabase
{
public:
    explicit TestDatabase(const TestDatabase *original = nullptr)
    {
        static std::atomic<int> counter{0};
        m_serverUri = testServerUri(&m_failure);
        if (m_serverUri.isEmpty())
            return;
        m_name = QStringLiteral("t4e_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        std::unique_ptr<PgConnection> server = PgConnection::connect(m_serverUri, &m_failure);
        QString create = QStringLiteral("CREATE DATABASE \"%1\"").arg(m_name);
        if (original)
            create += QStringLiteral(" TEMPLATE \"%1\"").arg(original->m_name);
        if (!server || !server->exec(create)) {
            m_failure = server ? server->errorText() : m_failure;
            m_name.clear();
        }
    }
    ~TestDatabase()
    {
        if (m_name.isEmpty())
            return;
        QString error;
        if (std::unique_ptr<PgConnection> server = PgConnection::connect(m_serverUri, &error))
            server->exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(m_name));
    }
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isReady() const { return !m_name.isEmpty(); }
    const QString &failure() const { return m_failure; }
    // The database's URI: the server's with this database in its path.
    QString uri() const
    {
        QString uri = m_serverUri;
        return uri.replace(QStringLiteral(":///postgres?"), QStringLiteral(":///%1?").arg(m_name));
    }

private:
    QString m_serverUri;
    QString m_name;
    QString m_failure;
};

// Makes the data directory `dataDir` (ending in "/") one on `database`:
// its connection file names it. False when the file cannot be written.
inline bool writeServerFileFor(const TestDatabase &database, const QString &dataDir)
{
    QFile connection(dataDir + QLatin1StringView(kServerFileName));
    return connection.open(QIODevice::WriteOnly) && connection.write(database.uri().toUtf8() + '\n') >= 0;
}

// A working folder and a data directory of their own for one test; on
// the PostgreSQL engine the data directory names a database of its own,
// a copy of the database of `original` where given (the SQLite files are
// the test's to copy).
struct StoreFolders
{
    QTemporaryDir dir;
    StoreLocations locations;
    std::unique_ptr<TestDatabase> database;

    explicit StoreFolders(const StoreFolders *original = nullptr)
    {
        QDir(dir.path()).mkpath(QStringLiteral("work"));
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        QDir(dir.path()).mkpath(QStringLiteral("import"));
        locations.programDir = dir.filePath(QStringLiteral("work/"));
        locations.fileParent = dir.filePath(QStringLiteral("data/T4EP080.TPS"));
        locations.fileChild = dir.filePath(QStringLiteral("data/T4EC080.TPS"));
        locations.lookupFileName = QStringLiteral("English.TPS");
        locations.importFolder = dir.filePath(QStringLiteral("import/"));
        if (testEngine() == TestEngine::Postgres) {
            database = std::make_unique<TestDatabase>(original ? original->database.get() : nullptr);
            if (!database->isReady())
                qFatal("%s", qPrintable(database->failure()));
            if (!writeServerFileFor(*database, dir.filePath(QStringLiteral("data/"))))
                qFatal("cannot write the connection file in %s", qPrintable(dir.path()));
        }
    }

    RecordStore::LocationProvider provider() const
    {
        return [this] { return locations; };
    }
};

} // namespace t4e::test
