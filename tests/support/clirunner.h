#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace t4e::test {

// t4e-cli run as a user would: a process of its own, with the working and
// settings folders of the test.
struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;

    // The value of FIELD in FIELD=VALUE lines of the output.
    QString field(const QString &name) const
    {
        for (const QString &line : out.split(u'\n')) {
            if (line.startsWith(name + u'='))
                return line.mid(name.size() + 1);
        }
        return QStringLiteral("<missing>");
    }
};

inline CliRun runCli(const QString &program, const QStringList &arguments,
                     const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                     const QString &startFolder = {})
{
    QProcess process;
    QProcessEnvironment env = environment;
    env.remove(QStringLiteral("T4E_WORKDIR"));
    process.setProcessEnvironment(env);
    if (!startFolder.isEmpty())
        process.setWorkingDirectory(startFolder);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// t4e-cli with the working folder "work" and the settings folder "config"
// of a test's temporary folder.
inline CliRun runCliIn(const QString &program, const QTemporaryDir &dir, const QStringList &arguments)
{
    return runCli(program, QStringList{QStringLiteral("--workdir"), dir.filePath(QStringLiteral("work")),
                                       QStringLiteral("--config"), dir.filePath(QStringLiteral("config"))} +
                               arguments);
}

} // namespace t4e::test
