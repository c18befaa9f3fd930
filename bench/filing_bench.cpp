// Timings of the filing job on the demo data: both files of `--payers`
// payers with `--recipients` slips each, the peak memory of the job's
// process, and the limit to compare with: a plain scan of the recipient file
// plus a plain copy of both files the job writes, measured in the same
// round. Not a test: run it by hand, figures in the README.
//
//   ./build/default/bench/filing_bench [--payers N] [--recipients M] [--rounds R] [--dir DIR] [--keep]
//   ./build/default/bench/filing_bench --data DIR [--rounds R]     (a data set kept with --keep)
//
// The data set is made first (not timed); each round's job then runs in a
// process of its own (this program with --job), so that its peak resident
// memory is the job's and not the data set's making. Each round prints the
// SHA-256 of the XML written, so that a change of the code can be shown to
// leave the bytes as they were.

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
    if (result.outcome != FilingOutcome::Done || !result.xml.written)
        return 1;
    std::printf("%.1f %ld %lld %s\n", elapsed, peakKb, static_cast<long long>(result.file.slips),
                qPrintable(result.xmlPath));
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

struct Round
{
    double jobMs = 0, scanMs = 0, copyMs = 0;
    long peakKib = 0;
    double limitMs() const { return scanMs + copyMs; }
    double ratio() const { return jobMs / limitMs(); }
};

// One round: the job in a process of its own, then the limit.
std::optional<Round> runRound(const QString &folder, int number)
{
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
    const QString fixedPath = folder + u"/work/TERCTTAX.001"_s;

    // The limit, part 1: every row and column of the recipient file read once.
    QElapsedTimer timer;
    timer.start();
    const std::optional<qint64> rows = scanWholeTable(globals().fileChild, layoutOf(FileLabel::Employee));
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
    std::printf(
        "round %d: %s slips, %lld rows, %.1f MB written | job %8.1f ms, peak %5.1f MiB | scan %7.1f ms + "
        "copy %6.1f ms = limit %7.1f ms | ratio %.2f | XML sha256 %s\n",
        number, qPrintable(figures.value(2)), static_cast<long long>(*rows), bytes / 1e6, round.jobMs,
        round.peakKib / 1024.0, round.scanMs, round.copyMs, round.limitMs(), round.ratio(),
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
    parser.addOptions(
        {payersOption, recipientsOption, roundsOption, dirOption, keepOption, dataOption, jobOption});
    parser.process(app);

    // The notice that ends a filing is expected.
    AbortOnMessage presenter("filing_bench", u"File on Disk Reports"_s);
    MessageService::instance().setPresenter(&presenter);
    if (parser.isSet(jobOption))
        return runJob(parser.value(jobOption));

    const QString base = parser.isSet(dirOption) ? parser.value(dirOption) : QDir::tempPath();
    std::optional<QTemporaryDir> temporary;
    QString folder = parser.value(dataOption);
    if (folder.isEmpty()) {
        temporary.emplace(base + u"/filing_bench-XXXXXX"_s);
        temporary->setAutoRemove(!parser.isSet(keepOption));
        folder = temporary->path();
        if (parser.isSet(keepOption))
            std::fprintf(stderr, "filing_bench: data set kept in %s\n", qPrintable(folder));
        QDir(folder).mkpath(u"config"_s);
        QDir(folder).mkpath(u"data"_s);
    }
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
        std::fprintf(stderr, "filing_bench: data set made in %.0f ms\n", milliseconds(timer));
    }

    QList<double> jobs, limits, ratios, peaks;
    for (int number = 1; number <= parser.value(roundsOption).toInt(); ++number) {
        const std::optional<Round> round = runRound(folder, number);
        if (!round)
            return 1;
        jobs << round->jobMs;
        limits << round->limitMs();
        ratios << round->ratio();
        peaks << round->peakKib / 1024.0;
    }
    std::printf("median: job %.1f ms, limit %.1f ms, ratio %.2f, peak %.1f MiB\n", median(jobs),
                median(limits), median(ratios), median(peaks));
    return 0;
}
