// Timings of the filing job on the demo data: both files of `--payers`
// payers with `--recipients` slips each, the peak memory of the job's
// process, the first page of a browse of the payers and of one payer's
// recipients afterwards, and the limit to compare with: a plain scan of the
// recipient file (SQLite only) plus a plain copy of both files the job
// writes, measured in the same round. Not a test: run it by hand, figures
// in the README.
//
//   ./build/default/bench/filing_bench [--payers N] [--recipients M] [--rounds R] [--dir DIR] [--keep]
//                                      [--engine sqlite|postgresql|both] [--server URI]
//   ./build/default/bench/filing_bench --data DIR [--rounds R]     (a data set kept with --keep)
//
// --engine (or T4E_BENCH_ENGINE; sqlite by default) chooses where the data
// set is kept; "both" makes the same data set on each and runs their rounds
// in turn, with the server's time as a multiple of SQLite's. The server is
// the one --server (or T4E_BENCH_SERVER) names, else a private one started
// with scripts/pgserver.sh (benchserver.h).
//
// The data set is made first (not timed); each round's job then runs in a
// process of its own (this program with --job), so that its peak resident
// memory is the job's and not the data set's making. Each round prints the
// SHA-256 of the XML written, so that a change of the code can be shown to
// leave the bytes as they were.

#include "benchserver.h"
#include "benchsupport.h"
#include "core/base/jobprogress.h"
#include "core/base/messageservice.h"
#include "core/filing/filingjob.h"
#include "core/records/demodata.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/session/operators.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "core/store/tablescan.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

using bench::AbortOnMessage;
using bench::milliseconds;
using bench::peakResidentKiB;

using bench::NoProgress;
const auto start = bench::startBelow;

// The job alone, in this process: prints its time and the process's peak memory.
int runJob(const QString &folder)
{
    if (!start(folder))
        return 1;
    RecordStore store(currentStoreLocations());
    const qint32 user = onlyOperator(store);
    SharedGlobals::instance().update([user](Globals &g) { g.user = user; });
    FilingJobSteps steps;
    steps.chooseFileName = [] { return std::optional(SubmissionChoice{48213377, 1}); };
    steps.selectPayers = [](RecordStore &session) { return confirmPayerSelection(session, job::Filing); };
    // Each pass's time goes to standard error.
    steps.withProgress = [passes = 0](const std::function<void(JobProgress &)> &pass) mutable {
        NoProgress progress;
        QElapsedTimer passTimer;
        passTimer.start();
        pass(progress);
        std::fprintf(stderr, "filing_bench: %s pass %.1f ms\n", passes++ == 0 ? "fixed-format" : "XML",
                     milliseconds(passTimer));
    };
    QElapsedTimer timer;
    timer.start();
    const FilingJobResult result = runFilingJob(store, steps);
    const double elapsed = milliseconds(timer);
    const long peakKb = peakResidentKiB();
    // What the store's reading alone takes: the recipients of the selected
    // payers in the order the job reads them (after the job, so as not to warm its cache).
    {
        timer.start();
        RecordFile *recipients = store.open(FileLabel::Employee);
        recipients->setQuickScan(true);
        const KeyDef &byPayer = *recipients->layout().key(u"KeyPayer");
        qint64 read = 0;
        forEachSelectedPayer(store, user, job::Filing, [&](const Record &, const Record &payer) {
            return recipients->walk(byPayer, {payer.number(pyr::AUTOINC)}, [&](const Record &) {
                ++read;
                return true;
            });
        });
        store.close(FileLabel::Employee);
        std::fprintf(stderr, "filing_bench: recipients read in key order (%lld) %.1f ms\n",
                     static_cast<long long>(read), milliseconds(timer));
    }
    // The first page of a browse, as a list window opens it in a session of
    // its own: the payers by name, then the first payer's recipients by name.
    double payerPageMs = 0;
    double recipientPageMs = 0;
    {
        RecordStore browse(currentStoreLocations());
        RecordFile *payers = browse.open(FileLabel::Payer);
        RecordFile *recipients = payers ? browse.open(FileLabel::Employee) : nullptr;
        if (!recipients)
            return 1;
        timer.start();
        const QList<Record> payerPage =
            payers->page({.key = payers->layout().key(u"KeySumName"), .limit = 30});
        payerPageMs = milliseconds(timer);
        if (payerPage.isEmpty())
            return 1;
        const qint64 payer = payerPage.first().number(pyr::AUTOINC);
        timer.start();
        const QList<Record> recipientPage =
            recipients->page({.key = recipients->layout().key(u"KeyName"), .range = {payer}, .limit = 30});
        recipientPageMs = milliseconds(timer);
        if (recipientPage.isEmpty())
            return 1;
    }
    if (result.outcome != FilingOutcome::Done || !result.xml.written)
        return 1;
    std::printf("%.1f %ld %lld %s %.3f %.3f\n", elapsed, peakKb, static_cast<long long>(result.file.slips),
                qPrintable(result.xmlPath), payerPageMs, recipientPageMs);
    return 0;
}

// The SHA-256 of a file, in hex; empty when it cannot be read.
QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// "median (lowest to highest)" of a figure's rounds.
QByteArray spread(QList<double> values, int decimals = 1)
{
    std::sort(values.begin(), values.end());
    if (values.isEmpty())
        return "none";
    return u"%1 (%2 to %3)"_s.arg(median(values), 0, 'f', decimals)
        .arg(values.first(), 0, 'f', decimals)
        .arg(values.last(), 0, 'f', decimals)
        .toUtf8();
}

struct Round
{
    double jobMs = 0, scanMs = 0, copyMs = 0;
    double payerPageMs = 0, recipientPageMs = 0;
    long peakKib = 0;
    double limitMs() const { return scanMs + copyMs; }
    double ratio() const { return jobMs / limitMs(); }
};

// One round: the job in a process of its own, then the limit (the scan of
// the recipient file only where it is a SQLite file).
std::optional<Round> runRound(const QString &folder, int number, bench::BenchEngine engine)
{
    if (!start(folder)) // the data set's folders, for the limit
        return std::nullopt;
    QProcess job;
    job.start(QCoreApplication::applicationFilePath(), {u"--job"_s, folder});
    if (!job.waitForFinished(-1) || job.exitCode() != 0) {
        std::fprintf(stderr, "filing_bench: the job failed\n%s", job.readAllStandardError().constData());
        return std::nullopt;
    }
    std::fprintf(stderr, "%s", job.readAllStandardError().constData());
    const QStringList figures = QString::fromLocal8Bit(job.readAllStandardOutput()).split(u' ');
    Round round;
    round.jobMs = figures.value(0).toDouble();
    round.peakKib = figures.value(1).toLong();
    const QString xmlPath = figures.value(3).trimmed();
    round.payerPageMs = figures.value(4).toDouble();
    round.recipientPageMs = figures.value(5).toDouble();
    const QString fixedPath = folder + u"/work/TERCTTAX.001"_s;

    // The limit, part 1: every row and column of the recipient file read once.
    QElapsedTimer timer;
    timer.start();
    const bool onFiles = engine == bench::BenchEngine::Sqlite;
    const std::optional<qint64> rows =
        onFiles ? scanWholeTable(globals().fileChild, layoutOf(FileLabel::Employee))
                : std::optional<qint64>(0);
    round.scanMs = milliseconds(timer);
    // Part 2: the bytes the job wrote, copied once.
    for (const QString &path : {fixedPath, xmlPath})
        QFile::remove(path + u".copy"_s);
    timer.restart();
    const bool copied =
        QFile::copy(fixedPath, fixedPath + u".copy"_s) && QFile::copy(xmlPath, xmlPath + u".copy"_s);
    round.copyMs = milliseconds(timer);
    if (!rows || !copied)
        return std::nullopt;
    const qint64 bytes = QFile(fixedPath).size() + QFile(xmlPath).size();
    const QByteArray limit = onFiles
                                 ? u"scan of %1 rows %2 ms + copy %3 ms = limit %4 ms | ratio %5"_s.arg(*rows)
                                       .arg(round.scanMs, 0, 'f', 1)
                                       .arg(round.copyMs, 0, 'f', 1)
                                       .arg(round.limitMs(), 0, 'f', 1)
                                       .arg(round.ratio(), 0, 'f', 2)
                                       .toUtf8()
                                 : QByteArray("no scan of a server's table");
    std::printf("%s round %d: %s slips, %.1f MB written | job %8.1f ms, peak %5.1f MiB | first page: payers "
                "%.2f ms, recipients %.2f ms | %s | XML sha256 %s\n",
                bench::engineName(engine), number, qPrintable(figures.value(2)), bytes / 1e6, round.jobMs,
                round.peakKib / 1024.0, round.payerPageMs, round.recipientPageMs, limit.constData(),
                sha256Of(xmlPath).constData());
    std::fflush(stdout);
    return round;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption payersOption(u"payers"_s, u"Payers (100)."_s, u"N"_s, u"100"_s);
    const QCommandLineOption recipientsOption(u"recipients"_s, u"Recipients per payer (1000)."_s, u"M"_s,
                                              u"1000"_s);
    const QCommandLineOption roundsOption(u"rounds"_s, u"Rounds of job and limit (3)."_s, u"R"_s, u"3"_s);
    const QCommandLineOption dirOption(u"dir"_s, u"Folder for the files."_s, u"DIR"_s);
    const QCommandLineOption keepOption(u"keep"_s, u"Keep the data set's folder (for --data)."_s);
    const QCommandLineOption dataOption(u"data"_s, u"Use the data set kept in DIR."_s, u"DIR"_s);
    const QCommandLineOption jobOption(u"job"_s, u"Run only the job over the data set in DIR."_s, u"DIR"_s);
    const QCommandLineOption engineOption(
        u"engine"_s, u"sqlite, postgresql or both (T4E_BENCH_ENGINE, sqlite)."_s, u"ENGINE"_s);
    const QCommandLineOption serverOption(
        u"server"_s, u"The PostgreSQL server (T4E_BENCH_SERVER; else a private one is started)."_s, u"URI"_s);
    parser.addOptions({payersOption, recipientsOption, roundsOption, dirOption, keepOption, dataOption,
                       jobOption, engineOption, serverOption});
    parser.process(app);

    // The notice that ends a filing is expected.
    AbortOnMessage presenter("filing_bench", u"File on Disk Reports"_s);
    MessageService::instance().setPresenter(&presenter);
    if (parser.isSet(jobOption))
        return runJob(parser.value(jobOption));

    using bench::BenchEngine;
    const QString engineChoice = parser.isSet(engineOption) ? parser.value(engineOption)
                                 : qEnvironmentVariableIsSet("T4E_BENCH_ENGINE")
                                     ? qEnvironmentVariable("T4E_BENCH_ENGINE")
                                     : u"sqlite"_s;
    QList<BenchEngine> engines;
    if (engineChoice == u"both"_s)
        engines = {BenchEngine::Sqlite, BenchEngine::Postgres};
    else if (const std::optional<BenchEngine> engine = bench::engineNamed(engineChoice))
        engines = {*engine};
    if (engines.isEmpty() || (parser.isSet(dataOption) && engines.size() > 1)) {
        std::fprintf(stderr, "filing_bench: --engine takes sqlite, postgresql or both (one with --data)\n");
        return 2;
    }

    const QString base = parser.isSet(dirOption) ? parser.value(dirOption) : QDir::tempPath();
    std::optional<QTemporaryDir> temporary;
    QString root = parser.value(dataOption);
    if (root.isEmpty()) {
        temporary.emplace(base + u"/filing_bench-XXXXXX"_s);
        temporary->setAutoRemove(!parser.isSet(keepOption));
        root = temporary->path();
        if (parser.isSet(keepOption))
            std::fprintf(stderr, "filing_bench: data set kept in %s\n", qPrintable(root));
    }
    std::unique_ptr<bench::BenchServer> server;
    if (engines.contains(BenchEngine::Postgres) && !parser.isSet(dataOption)) {
        QString error;
        const QString uri = parser.isSet(serverOption) ? parser.value(serverOption)
                                                       : qEnvironmentVariable("T4E_BENCH_SERVER");
        server = bench::BenchServer::reach(uri, &error);
        if (!server) {
            std::fprintf(stderr, "filing_bench: no PostgreSQL server: %s\n", qPrintable(error));
            return 1;
        }
    }

    // Each engine's data set in a folder of its own ("sqlite", "postgresql"
    // below the root; the root itself with --data).
    std::map<BenchEngine, QString> folders;
    for (const BenchEngine engine : std::as_const(engines)) {
        QString folder = root;
        if (!parser.isSet(dataOption)) {
            folder = root + (engine == BenchEngine::Postgres ? u"/postgresql"_s : u"/sqlite"_s);
            QDir(folder).mkpath(u"config"_s);
            QDir(folder).mkpath(u"data"_s);
            QString error;
            if (server && engine == BenchEngine::Postgres &&
                !server->takeDataDirectory(folder + u"/data/"_s, &error)) {
                std::fprintf(stderr, "filing_bench: %s\n", qPrintable(error));
                return 1;
            }
        }
        folders[engine] = folder;
        if (!start(folder))
            return 1;
        if (!parser.isSet(dataOption)) {
            // The data set, as t4e-cli demo makes it, and every payer tagged for the filing.
            QElapsedTimer timer;
            timer.start();
            RecordStore store(currentStoreLocations());
            if (!bench::makeTaggedDemoData(store, parser.value(payersOption).toInt(),
                                           parser.value(recipientsOption).toInt(), job::Filing))
                return 1;
            std::fprintf(stderr, "filing_bench: %s data set made in %.0f ms\n", bench::engineName(engine),
                         milliseconds(timer));
        }
    }

    struct Figures
    {
        QList<double> jobs, limits, ratios, peaks, payerPages, recipientPages;
    };
    std::map<BenchEngine, Figures> figures;
    QList<double> serverRatios; // the server's job time over SQLite's, round by round
    for (int number = 1; number <= parser.value(roundsOption).toInt(); ++number) {
        std::map<BenchEngine, double> jobMs;
        for (const BenchEngine engine : std::as_const(engines)) {
            const std::optional<Round> round = runRound(folders[engine], number, engine);
            if (!round)
                return 1;
            Figures &f = figures[engine];
            f.jobs << round->jobMs;
            if (engine == BenchEngine::Sqlite) {
                f.limits << round->limitMs();
                f.ratios << round->ratio();
            }
            f.peaks << round->peakKib / 1024.0;
            f.payerPages << round->payerPageMs;
            f.recipientPages << round->recipientPageMs;
            jobMs[engine] = round->jobMs;
        }
        if (engines.size() > 1)
            serverRatios << jobMs[BenchEngine::Postgres] / jobMs[BenchEngine::Sqlite];
    }
    std::printf("median (lowest to highest) of %d rounds:\n", parser.value(roundsOption).toInt());
    for (const BenchEngine engine : std::as_const(engines)) {
        const Figures &f = figures[engine];
        std::printf("%-10s job %s ms | peak %s MiB | first page: payers %s ms, recipients %s ms",
                    bench::engineName(engine), spread(f.jobs).constData(), spread(f.peaks).constData(),
                    spread(f.payerPages, 2).constData(), spread(f.recipientPages, 2).constData());
        if (engine == BenchEngine::Sqlite)
            std::printf(" | limit %s ms, ratio %s", spread(f.limits).constData(),
                        spread(f.ratios, 2).constData());
        std::printf("\n");
    }
    if (!serverRatios.isEmpty())
        std::printf("PostgreSQL job / SQLite job: %s\n", spread(serverRatios, 2).constData());
    return 0;
}
