#pragma once

// A private print server for the tests that print for real: a cupsd of its
// own, configured and spooling in a temporary folder and listening only on
// a socket there, with one queue backed by the cups-pdf backend, so that a
// job becomes a PDF file the test can read back. Each server has its own
// folder and socket, so tests running at the same time do not meet, and
// the server is stopped (by its process id) when the object goes.
//
// Where the PDF goes is cups-pdf's own setting ("Out" in
// /etc/cups/cups-pdf.conf, "${HOME}/PDF" as installed): the home folder of
// the user who submitted the job, as the password file names it. The file
// is named after the job's title and id; each server's job ids start at a
// random number, so that servers running at the same time do not write the
// same file. A test removes the file once read.
//
// The queue turns the job's PDF into PostScript for cups-pdf with
// pdftocairo: the default renderer (Ghostscript) makes a picture of every
// page that holds a transparent image (the artwork), and pdftotext could
// not read its text back. pdftocairo keeps the text as text.
//
// A test that cannot start its server says why: it fails when
// T4E_REQUIRE_REAL_PARTS=1 (scripts/test.sh, so CI) and is skipped with the
// message otherwise (T4E_REQUIRE_REAL_PART).

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace t4e::test {

inline bool realPartsRequired()
{
    return qEnvironmentVariable("T4E_REQUIRE_REAL_PARTS") == QLatin1String("1");
}

// Skips the test with `message` when `reachable` is false, or fails it when
// the run requires its real parts.
#define T4E_REQUIRE_REAL_PART(reachable, message)                                                            \
    do {                                                                                                     \
        if (!(reachable)) {                                                                                  \
            const QByteArray t4eWhy = QString(message).toLocal8Bit();                                        \
            if (t4e::test::realPartsRequired())                                                              \
                QFAIL(t4eWhy.constData());                                                                   \
            QSKIP(t4eWhy.constData());                                                                       \
        }                                                                                                    \
    } while (false)

// A job of the server's queue as its page log has it.
struct PrintedJob
{
    int id = 0;
    int copies = 0; // the job's "copies" attribute
    int sheets = 0; // what the server counted as printed, copies included
};

class PrintServer
{
public:
    explicit PrintServer(QString queue = QStringLiteral("T4E-PDF")) : m_queue(std::move(queue)) { start(); }

    ~PrintServer() { stop(); }

    PrintServer(const PrintServer &) = delete;
    PrintServer &operator=(const PrintServer &) = delete;

    bool started() const { return m_failure.isEmpty(); }

    // Stops the server (it is stopped at the end in any case).
    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate(); // SIGTERM to the server's own process id
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    // Why the server or its queue could not be started.
    QString failure() const { return m_failure; }
    QString queue() const { return m_queue; }
    QString socketPath() const { return m_folder.filePath(QStringLiteral("cups.sock")); }

    // The environment of a CUPS client of this server (a child process).
    QProcessEnvironment
    clientEnvironment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const
    {
        base.insert(QStringLiteral("CUPS_SERVER"), socketPath());
        base.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        return base;
    }

    // Makes this process a client of the server. CUPS reads CUPS_SERVER once,
    // at its first use in a thread: call it before anything asks for printers.
    void useInThisProcess() const { qputenv("CUPS_SERVER", QFile::encodeName(socketPath())); }

    // Runs a CUPS command line tool against the server; its output, or
    // nothing with `ok` false when it failed.
    QString run(const QString &tool, const QStringList &arguments, bool *ok = nullptr) const
    {
        // A server that has just answered may still refuse a connection now
        // and then ("Unable to connect to server: Bad file descriptor", about
        // one start in twenty while several servers start at once): such a
        // refusal is tried again for a few seconds; any other failure is final.
        for (int attempt = 0;; ++attempt) {
            QProcess process;
            process.setProcessEnvironment(clientEnvironment());
            process.start(tool, arguments);
            const bool done = process.waitForFinished(20000) &&
                              process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
            const QString error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
            if (!done && error.contains(QLatin1String("Unable to connect to server")) && attempt < 50 &&
                m_server.state() == QProcess::Running) {
                QThread::msleep(100);
                continue;
            }
            if (ok)
                *ok = done;
            if (!done)
                m_lastError = tool + QLatin1String(": ") + error;
            return QString::fromLocal8Bit(process.readAllStandardOutput());
        }
    }

    // Makes the queue the server's default destination.
    bool makeDefault() const
    {
        bool ok = false;
        run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), m_queue}, &ok);
        return ok;
    }

    // The jobs of the queue the server lists as completed ("lpstat -W completed").
    QStringList completedJobs() const
    {
        QStringList jobs;
        const QString out = run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"),
                                                           QStringLiteral("-o"), m_queue});
        for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts))
            jobs << line.section(u' ', 0, 0);
        return jobs;
    }

    // Every job of the queue not yet completed, and the completed ones.
    QStringList allJobs() const
    {
        QStringList jobs;
        const QString out = run(QStringLiteral("lpstat"),
                                {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), m_queue});
        for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(m_queue + u'-'))
                jobs << line.section(u' ', 0, 0);
        }
        return jobs;
    }

    // The page log's account of the job titled `title` (see kPageLogFormat);
    // nothing while the server has not written it.
    std::optional<PrintedJob> pageLogOf(const QString &title) const
    {
        for (const QString &line : pageLog().split(u'\n', Qt::SkipEmptyParts)) {
            // "JOB-ID total SHEETS COPIES TITLE", in the quotes of the format
            const QStringList parts = QString(line).remove(u'"').split(u' ');
            if (parts.size() >= 5 && parts[1] == QLatin1String("total") && parts.mid(4).join(u' ') == title)
                return PrintedJob{parts[0].toInt(), parts[3].toInt(), parts[2].toInt()};
        }
        return std::nullopt;
    }

    // The server's page log as it stands (for a failing test's message).
    QString pageLog() const
    {
        QFile log(m_folder.filePath(QStringLiteral("log/page_log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // The folder cups-pdf writes the jobs of this process's user into.
    static QString outputFolder()
    {
        const passwd *user = getpwuid(geteuid());
        if (!user)
            return {};
        QString out = QStringLiteral("${HOME}/PDF");
        QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
        if (conf.open(QIODevice::ReadOnly)) {
            for (const QString &line : QString::fromUtf8(conf.readAll()).split(u'\n')) {
                if (line.startsWith(QLatin1String("Out ")))
                    out = line.mid(4).trimmed();
            }
        }
        out.replace(QLatin1String("${HOME}"), QFile::decodeName(user->pw_dir));
        out.replace(QLatin1String("${USER}"), QFile::decodeName(user->pw_name));
        return out;
    }

    // Waits until the job titled `title` has completed and its PDF is
    // complete; the file's path, or nothing after `timeoutMs`. cups-pdf
    // names the file after the title (some characters changed) and the job
    // id; the ids of each server start at a random number, so that the
    // servers of tests running at the same time do not name the same file.
    QString waitForOutput(const QString &title, int timeoutMs = 30000) const
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (const std::optional<PrintedJob> job = pageLogOf(title)) {
                const QDir folder(outputFolder());
                const QStringList files =
                    folder.entryList({QStringLiteral("*job_%1.pdf").arg(job->id)}, QDir::Files);
                if (files.size() == 1)
                    return folder.filePath(files.first());
            }
            QThread::msleep(50);
        }
        return {};
    }

    // A job title no other test of any run uses at the same time.
    static QString uniqueTitle(const QString &what)
    {
        return QStringLiteral("t4e-%1-%2-%3")
            .arg(what)
            .arg(QCoreApplication::applicationPid())
            .arg(QDateTime::currentMSecsSinceEpoch());
    }

private:
    // The page log's lines: job id, "total", the sheets counted, the job's
    // copies, its title.
    static constexpr const char *kPageLogFormat = "%j %P %C %{copies} %{job-name}";

    bool write(const QString &name, const QString &text)
    {
        QFile file(m_folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
    }

    void fail(const QString &why)
    {
        m_failure = QStringLiteral("the private print server could not be started: ") + why;
    }

    void start()
    {
        if (!m_folder.isValid())
            return fail(QStringLiteral("no temporary folder"));
        const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
        if (!QFile::exists(cupsd) || !QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
            return fail(
                QStringLiteral("cups and printer-driver-cups-pdf are not installed (scripts/setup.sh)"));
        if (geteuid() != 0)
            return fail(QStringLiteral("the cups-pdf backend runs only under a server started as root"));
        // The server's filters run as the user "lp" and read the spool below this folder.
        QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                   QFile::ExeOther);
        const QString dir = m_folder.path();
        for (const char *sub : {"log", "spool", "cache", "state"})
            QDir(dir).mkdir(QLatin1String(sub));
        const bool written =
            write(QStringLiteral("cupsd.conf"),
                  QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nPageLogFormat \"%2\"\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                      .arg(socketPath(), QLatin1String(kPageLogFormat))) &&
            write(QStringLiteral("cups-files.conf"),
                  QStringLiteral(
                      "ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                      "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nAccessLog %1/log/access_log\n"
                      "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n")
                      .arg(dir));
        if (!written || !write(QStringLiteral("cache/job.cache"),
                               QStringLiteral("NextJobId %1\n")
                                   .arg(QRandomGenerator::global()->bounded(1000000, 999999999))))
            return fail(QStringLiteral("its configuration could not be written in ") + dir);

        // In the foreground: the process started is the server itself, so it is stopped by its id.
        m_server.setProcessChannelMode(QProcess::ForwardedChannels);
        m_server.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                               m_folder.filePath(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                               m_folder.filePath(QStringLiteral("cups-files.conf"))});
        if (!m_server.waitForStarted(5000))
            return fail(m_server.errorString());

        const QDeadlineTimer deadline(10000);
        bool running = false;
        while (!running && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
            run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &running);
            if (!running)
                QThread::msleep(50);
        }
        if (!running)
            return fail(QStringLiteral("cupsd did not answer on ") + socketPath() + QStringLiteral(" (") +
                        m_lastError + QStringLiteral(")"));
        bool added = false;
        run(QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), m_queue, QStringLiteral("-E"), QStringLiteral("-v"),
             QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
             QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"), QStringLiteral("-o"),
             QStringLiteral("pdftops-renderer-default=pdftocairo")},
            &added);
        if (!added)
            return fail(QStringLiteral("the queue could not be added: ") + m_lastError);
        while (!deadline.hasExpired()) {
            bool listed = false;
            const QString state = run(QStringLiteral("lpstat"), {QStringLiteral("-p"), m_queue}, &listed);
            if (listed && state.contains(QStringLiteral("enabled")))
                return;
            QThread::msleep(50);
        }
        fail(QStringLiteral("lpstat -p does not show the queue ") + m_queue);
    }

    QString m_queue;
    QTemporaryDir m_folder{
        QStringLiteral("/tmp/t4e-cups-XXXXXX")}; // short: a socket path has at most 107 bytes
    QProcess m_server;
    QString m_failure;
    mutable QString m_lastError;
};

} // namespace t4e::test
