#pragma once

#include "core/store/pgconnection.h"
#include "core/store/storeengine.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <optional>

namespace t4e::bench {

// The engine a benchmark measures: the SQLite files of the data directory,
// or a PostgreSQL server, each data directory on a database of its own
// there (dropped at the end). The server is the one the caller names
// (--server, or T4E_BENCH_SERVER: a libpq URI or connection string of a
// database whose role may create databases), else a private one started
// with scripts/pgserver.sh and stopped at the end.
enum class BenchEngine { Sqlite, Postgres };

inline const char *engineName(BenchEngine engine)
{
    return engine == BenchEngine::Postgres ? "PostgreSQL" : "SQLite";
}

// "sqlite", "postgresql"; nothing for another word.
inline std::optional<BenchEngine> engineNamed(const QString &name)
{
    if (name == QLatin1StringView("sqlite"))
        return BenchEngine::Sqlite;
    if (name == QLatin1StringView("postgresql"))
        return BenchEngine::Postgres;
    return std::nullopt;
}

class BenchServer
{
public:
    // The server `uri` names, or (empty) a private one started now; nothing
    // with the reason when it cannot be reached.
    static std::unique_ptr<BenchServer> reach(const QString &uri, QString *error)
    {
        std::unique_ptr<BenchServer> server(new BenchServer);
        server->m_uri = uri;
        if (uri.isEmpty()) {
            server->m_state.emplace();
            server->m_stateFile = server->m_state->filePath(QStringLiteral("pgserver.state"));
            if (!server->script(QStringLiteral("start"), error))
                return nullptr;
            QFile state(server->m_stateFile);
            if (state.open(QIODevice::ReadOnly | QIODevice::Text))
                server->m_uri = QString::fromUtf8(state.readAll()).split(u'\n', Qt::SkipEmptyParts).value(1);
        }
        std::unique_ptr<PgConnection> db = PgConnection::connect(server->m_uri, error);
        if (!db)
            return nullptr;
        return server;
    }

    ~BenchServer()
    {
        QString error;
        if (std::unique_ptr<PgConnection> db = PgConnection::connect(m_uri, &error)) {
            for (const QString &name : std::as_const(m_databases))
                db->exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
        }
        if (!m_stateFile.isEmpty())
            script(QStringLiteral("stop"), &error);
    }
    BenchServer(const BenchServer &) = delete;
    BenchServer &operator=(const BenchServer &) = delete;

    // Whether the server was started by this benchmark.
    bool isPrivate() const { return !m_stateFile.isEmpty(); }

    // Makes `dataDirectory` (ending in "/") a data directory on a new,
    // empty database of the server.
    bool takeDataDirectory(const QString &dataDirectory, QString *error)
    {
        std::unique_ptr<PgConnection> db = PgConnection::connect(m_uri, error);
        if (!db)
            return false;
        const QString name = QStringLiteral("t4e_bench_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(m_databases.size() + 1);
        if (!db->exec(
                QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0").arg(name))) {
            *error = db->errorText();
            return false;
        }
        m_databases << name;
        if (writeServerFile(dataDirectory, databaseUri(name), error) != ServerFileOutcome::Written) {
            *error = QStringLiteral("%1 cannot be written: %2").arg(dataDirectory, *error);
            return false;
        }
        return true;
    }

private:
    BenchServer() = default;

    // The server's URI or connection string with another database.
    QString databaseUri(const QString &database) const
    {
        if (m_uri.startsWith(QLatin1StringView("postgres"))) {
            QUrl url(m_uri);
            url.setPath(u'/' + database);
            return url.toString();
        }
        return m_uri + QStringLiteral(" dbname=") + database;
    }

    bool script(const QString &command, QString *error)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("bash"), {QStringLiteral(T4E_PGSERVER_SCRIPT), command, m_stateFile});
        if (process.waitForFinished(120'000) && process.exitStatus() == QProcess::NormalExit &&
            process.exitCode() == 0)
            return true;
        *error = QStringLiteral("scripts/pgserver.sh %1 failed: %2")
                     .arg(command, QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }

    QString m_uri;
    std::optional<QTemporaryDir> m_state;
    QString m_stateFile;
    QStringList m_databases;
};

} // namespace t4e::bench
