// Timings of the CSV export and import: 100,000 slips of four payers (a
// payer's counters are 16-bit, so 25,000 each) exported into a file, then
// imported from it into an empty data directory. Not a test: run it by
// hand, figures in the README.
//
//   ./build/default/bench/csv_bench [--payers N] [--recipients M] [--dir DIR]
//
// The data set is made first (not timed). The import is timed in its two
// parts, the file read and parsed and the rows put through the rules and
// written, and once more as a dry run (the rules without the writes).

#include "benchsupport.h"
#include "core/csv/csvexport.h"
#include "core/csv/csvimport.h"
#include "core/records/demodata.h"
#include "core/session/globals.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

using bench::AbortOnMessage;
using bench::milliseconds;
using bench::NoProgress;

// The store of another data directory beside the program's working folder.
RecordStore storeIn(const QString &folder)
{
    StoreLocations locations = storeLocations(globals());
    locations.fileParent = folder + u"T4EP080.TPS"_s;
    locations.fileChild = folder + u"T4EC080.TPS"_s;
    return RecordStore([locations] { return locations; });
}

bool timedImport(const QString &data, CsvKind kind, const QString &path, bool dryRun, const char *what)
{
    RecordStore store = storeIn(data);
    NoProgress progress;
    QElapsedTimer timer;
    timer.start();
    const CsvImportFile file = readCsvImportFile(kind, path);
    const double readMs = milliseconds(timer);
    const CsvImportReport report = importCsv(store, file, file.guessed, 0, dryRun, progress);
    const double totalMs = milliseconds(timer);
    std::printf(
        "%s: %lld rows, %lld imported, %lld refused: %.0f ms (file read and parsed %.0f ms, rows %.0f "
        "ms), peak memory %ld MiB\n",
        what, qlonglong(report.rowsRead), qlonglong(report.imported), qlonglong(report.refused), totalMs,
        readMs, totalMs - readMs, bench::peakResidentKiB() / 1024);
    return report.end == JobEnd::Finished && report.refused == 0 && !report.refusal;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({u"payers"_s, u"payers of the data set"_s, u"N"_s, u"4"_s});
    parser.addOption({u"recipients"_s, u"slips per payer"_s, u"M"_s, u"25000"_s});
    parser.addOption({u"dir"_s, u"folder for the temporary data"_s, u"DIR"_s});
    parser.process(app);
    QTemporaryDir dir(parser.isSet(u"dir"_s) ? parser.value(u"dir"_s) + u"/csv_bench-XXXXXX"_s
                                             : QDir::tempPath() + u"/csv_bench-XXXXXX"_s);
    const QString root = dir.path();
    for (const char *sub : {"work", "config", "data", "copy"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    if (!startProgram({root + u"/work"_s, root + u"/config"_s, root + u"/data"_s}).ok)
        return 1;
    AbortOnMessage abort(argv[0]);
    MessageService::instance().setPresenter(&abort);
    {
        RecordStore store(currentStoreLocations());
        const DemoOptions options{.payers = parser.value(u"payers"_s).toInt(),
                                  .recipientsPerPayer = parser.value(u"recipients"_s).toInt(),
                                  .seed = 3};
        if (!makeDemoData(store, options, globals().currentTaxYear).ok)
            return 1;
    }

    const QString payersCsv = root + u"/payers.csv"_s;
    const QString slipsCsv = root + u"/slips.csv"_s;
    for (const auto &[kind, path] :
         {std::pair{CsvKind::Payers, payersCsv}, std::pair{CsvKind::Slips, slipsCsv}}) {
        RecordStore store(currentStoreLocations());
        QElapsedTimer timer;
        timer.start();
        const CsvExportResult result = exportCsv(store, kind, {}, path);
        std::printf("export of %lld %s: %.0f ms, %.1f MB\n", qlonglong(result.records),
                    kind == CsvKind::Payers ? "payers" : "slips", milliseconds(timer),
                    double(QFileInfo(path).size()) / 1e6);
        if (!result.written)
            return 1;
    }
    {
        // The floor of the export: the same slips read in payer order, nothing written.
        RecordStore store(currentStoreLocations());
        RecordFile *slips = store.open(FileLabel::Employee);
        qint64 read = 0;
        QElapsedTimer timer;
        timer.start();
        slips->setQuickScan(true);
        slips->walk(
            *slips->layout().key(u"KeyPayer"), {}, [&read](const Record &) { return ++read > 0; }, 5'000);
        std::printf("floor: %lld slips read in payer order: %.0f ms\n", qlonglong(read), milliseconds(timer));
    }
    const QString copy = root + u"/copy/"_s;
    if (!timedImport(copy, CsvKind::Payers, payersCsv, false,
                     "import of the payers into an empty data directory"))
        return 1;
    if (!timedImport(copy, CsvKind::Slips, slipsCsv, true, "dry run of the slips"))
        return 1;
    if (!timedImport(copy, CsvKind::Slips, slipsCsv, false, "import of the slips"))
        return 1;
    return 0;
}
