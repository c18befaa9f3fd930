#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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

#ifndef T4E_CLI_PATH
#error "a test that runs t4e-cli is added with t4e_add_test(NAME ... CLI)"
#endif

// The folders of one test's t4e-cli runs, and the program run with them.
struct CliFolders
{
    QString work;   // --workdir
    QString config; // --config
    QString data;   // --data; empty: the data path of the settings

    // The folders "work" and "config" of a test's temporary folder.
    static CliFolders below(const QString &root)
    {
        return {root + QStringLiteral("/work"), root + QStringLiteral("/config"), {}};
    }

    QStringList options() const
    {
        QStringList options{QStringLiteral("--workdir"), work, QStringLiteral("--config"), config};
        if (!data.isEmpty())
            options << QStringLiteral("--data") << data;
        return options;
    }

    CliRun run(const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) const
    {
        return runCli(QStringLiteral(T4E_CLI_PATH), options() + arguments, environment);
    }
};

} // namespace t4e::test
