// The check before filing against the filing job on the same data: 100
// payers with 1,000 slips each of the demo data, all tagged for the filing.
// Each pass runs in a process of its own (this program with --run), so that
// its peak resident memory is its own; the job and the check take turns,
// `--rounds` times. Not a test: run it by hand, figures in the README.
//
//   ./build/default/bench/filingcheck_bench [--payers N] [--recipients M] [--rounds R] [--dir DIR] [--keep]
//   ./build/default/bench/filingcheck_bench --run file|check DIR     (one pass over a data set kept)

#include "benchsupport.h"
#include "core/base/jobprogress.h"
#include "core/base/messageservice.h"
#include "core/filing/filingjob.h"
#include "core/filingcheck/filingcheck.h"
#include "core/records/demodata.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/session/operators.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

using bench::AbortOnMessage;
using bench::milliseconds;
using bench::peakResidentKiB;

using bench::NoProgress;
const auto start = bench::startBelow;

// One pass in this process: "file" or "check". Prints its time in ms, the
// process's peak resident memory in KiB, and the slips and problems seen.
int runPass(const QString &what, const QString &folder)
{
    if (!start(folder))
        return 1;
    RecordStore store(currentStoreLocations());
    const qint32 user = onlyOperator(store);
    SharedGlobals::instance().update([user](Globals &g) { g.user = user; });
    QElapsedTimer timer;
    timer.start();
    qint64 slips = 0;
    qint64 problems = 0;
    if (what == u"file") {
        FilingJobSteps steps;
        steps.chooseFileName = [] { return std::optional(SubmissionChoice{48213377, 1}); };
        steps.selectPayers = [](RecordStore &session) { return confirmPayerSelection(session, job::Filing); };
        steps.withProgress = [](const std::function<void(JobProgress &)> &pass) {
            NoProgress progress;
            pass(progress);
        };
        const FilingJobResult result = runFilingJob(store, steps);
        if (result.outcome != FilingOutcome::Done || !result.xml.written)
            return 1;
        slips = result.file.slips;
    } else {
        NoProgress progress;
        const FilingCheckResult result = runFilingCheck(store, {user, Language::English, 0}, progress,
                                                        [&](const FilingProblem &) { ++problems; });
        if (!result.ran)
            return 1;
        slips = result.slips;
    }
    std::printf("%.1f %ld %lld %lld\n", milliseconds(timer), peakResidentKiB(), static_cast<long long>(slips),
                static_cast<long long>(problems));
    return 0;
}

struct Figures
{
    double ms = 0;
    long kib = 0;
    QString slips, problems;
};

std::optional<Figures> runChild(const QString &what, const QString &folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {u"--run"_s, what, folder});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "filingcheck_bench: the %s pass failed\n%s", qPrintable(what),
                     child.readAllStandardError().constData());
        return std::nullopt;
    }
    const QStringList parts = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().split(u' ');
    return Figures{parts.value(0).toDouble(), parts.value(1).toLong(), parts.value(2), parts.value(3)};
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
    const QCommandLineOption roundsOption(u"rounds"_s, u"Job and check this many times each (3)."_s, u"R"_s,
                                          u"3"_s);
    const QCommandLineOption dirOption(u"dir"_s, u"Folder for the files."_s, u"DIR"_s);
    const QCommandLineOption keepOption(u"keep"_s, u"Keep the data set's folder (for --run)."_s);
    const QCommandLineOption runOption(u"run"_s, u"Run one pass (file or check) over the data set in DIR."_s,
                                       u"PASS"_s);
    parser.addOptions({payersOption, recipientsOption, roundsOption, dirOption, keepOption, runOption});
    parser.process(app);

    // The notice that ends a filing is expected.
    AbortOnMessage presenter("filingcheck_bench", u"File on Disk Reports"_s);
    MessageService::instance().setPresenter(&presenter);
    if (parser.isSet(runOption))
        return runPass(parser.value(runOption), parser.positionalArguments().value(0));

    const QString base = parser.isSet(dirOption) ? parser.value(dirOption) : QDir::tempPath();
    QTemporaryDir temporary(base + u"/filingcheck_bench-XXXXXX"_s);
    temporary.setAutoRemove(!parser.isSet(keepOption));
    const QString folder = temporary.path();
    if (parser.isSet(keepOption))
        std::fprintf(stderr, "filingcheck_bench: data set kept in %s\n", qPrintable(folder));
    QDir(folder).mkpath(u"config"_s);
    QDir(folder).mkpath(u"data"_s);
    if (!start(folder))
        return 1;
    {
        RecordStore store(currentStoreLocations());
        if (!bench::makeTaggedDemoData(store, parser.value(payersOption).toInt(),
                                       parser.value(recipientsOption).toInt(), job::Filing))
            return 1;
    }

    for (int round = 1; round <= parser.value(roundsOption).toInt(); ++round) {
        const std::optional<Figures> job = runChild(u"file"_s, folder);
        const std::optional<Figures> check = job ? runChild(u"check"_s, folder) : std::nullopt;
        if (!check)
            return 1;
        std::printf("round %d: filing job %8.1f ms, peak %6.1f MB (%s slips) | check %8.1f ms, peak %6.1f MB "
                    "(%s slips, %s problems) | ratio %.2f\n",
                    round, job->ms, job->kib / 1024.0, qPrintable(job->slips), check->ms, check->kib / 1024.0,
                    qPrintable(check->slips), qPrintable(check->problems), check->ms / job->ms);
    }
    return 0;
}
