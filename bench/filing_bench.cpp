// Timings of the filing job on the demo data: both files of 100 payers with
// 1,000 slips each, the peak memory of the job's process, and two floors to
// compare with: a plain scan of the recipient file and a plain copy of as
// many bytes as the job writes. Not a test: run it by hand, figures in the
// README.
//
//   ./build/default/bench/filing_bench [--payers N] [--recipients M] [--dir DIR]
//
// The data set is made first (not timed); the job then runs in a process
// of its own (this program with --job), so that its peak resident memory is
// the job's and not the data set's making.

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
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption payersOption(u"payers"_s, u"Payers (100)."_s, u"N"_s, u"100"_s);
    const QCommandLineOption recipientsOption(u"recipients"_s, u"Recipients per payer (1000)."_s, u"M"_s,
                                              u"1000"_s);
    const QCommandLineOption dirOption(u"dir"_s, u"Folder for the files."_s, u"DIR"_s);
    const QCommandLineOption jobOption(u"job"_s, u"Run only the job over the data set in DIR."_s, u"DIR"_s);
    parser.addOptions({payersOption, recipientsOption, dirOption, jobOption});
    parser.process(app);

    // The notice that ends a filing is expected.
    AbortOnMessage presenter("filing_bench", u"File on Disk Reports"_s);
    MessageService::instance().setPresenter(&presenter);
    if (parser.isSet(jobOption))
        return runJob(parser.value(jobOption));

    const QString base = parser.isSet(dirOption) ? parser.value(dirOption) : QDir::tempPath();
    QTemporaryDir temporary(base + u"/filing_bench-XXXXXX"_s);
    const QString folder = temporary.path();
    QDir(folder).mkpath(u"config"_s);
    QDir(folder).mkpath(u"data"_s);
    if (!start(folder))
        return 1;

    // The data set, as t4e-cli demo makes it, and every payer tagged for the filing.
    QElapsedTimer timer;
    timer.start();
    {
        RecordStore store(currentStoreLocations());
        if (!bench::makeTaggedDemoData(store, parser.value(payersOption).toInt(),
                                       parser.value(recipientsOption).toInt(), job::Filing))
            return 1;
    }
    std::fprintf(stderr, "filing_bench: data set made in %.0f ms\n", milliseconds(timer));

    QProcess job;
    job.start(QCoreApplication::applicationFilePath(), {u"--job"_s, folder});
    if (!job.waitForFinished(-1) || job.exitCode() != 0) {
        std::fprintf(stderr, "filing_bench: the job failed\n%s", job.readAllStandardError().constData());
        return 1;
    }
    std::fprintf(stderr, "%s", job.readAllStandardError().constData());
    const QStringList figures = QString::fromLocal8Bit(job.readAllStandardOutput()).split(u' ');
    const double jobMs = figures.value(0).toDouble();
    const long jobKb = figures.value(1).toLong();
    const QString xmlPath = figures.value(3).trimmed();
    const QString fixedPath = folder + u"/work/TERCTTAX.001"_s;

    // Floor 1: every row and column of the recipient file read once.
    timer.restart();
    const std::optional<qint64> rows = scanWholeTable(globals().fileChild, layoutOf(FileLabel::Employee));
    const double scanMs = milliseconds(timer);
    // Floor 2: the bytes the job wrote, copied once.
    timer.restart();
    const bool copied =
        QFile::copy(fixedPath, fixedPath + u".copy"_s) && QFile::copy(xmlPath, xmlPath + u".copy"_s);
    const double copyMs = milliseconds(timer);
    if (!rows || !copied)
        return 1;
    const qint64 bytes = QFile(fixedPath).size() + QFile(xmlPath).size();

    std::printf("slips filed        %s\n", qPrintable(figures.value(2)));
    std::printf("bytes written      %lld (TERCTTAX.001 and the XML)\n", static_cast<long long>(bytes));
    std::printf("filing job         %8.1f ms, peak resident %ld KB\n", jobMs, jobKb);
    std::printf("scan of recipients %8.1f ms (%lld rows)\n", scanMs, static_cast<long long>(*rows));
    std::printf("copy of the bytes  %8.1f ms\n", copyMs);
    std::printf("ratio              %8.2f (job / (scan + copy))\n", jobMs / (scanMs + copyMs));
    return 0;
}
