// Timings of the data transfers: last year's import of 100 payers with 1,000
// recipients each, and the special import of 100,000 lines. Not a test: run
// it by hand, figures in the README.
//
//   ./build/default/bench/transfer_bench [--payers N] [--recipients M] [--lines L]
//                                        [--lines-per-commit C] [--dir DIR]
//
// The data sets are made first (not timed). A payer's counters are 16-bit,
// so the special import's lines go to four payers, a quarter each.

#include "benchsupport.h"
#include "core/base/jobprogress.h"
#include "core/records/demodata.h"
#include "core/session/globals.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordfile.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "core/transfer/payerwriter.h"
#include "core/transfer/prioryearimport.h"
#include "core/transfer/specialimport.h"
#include "core/transfer/transferfolders.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

using bench::AbortOnMessage;
using bench::milliseconds;

// Swallows the progress reports, so that no display counts in the timings, and answers that the
// job is not cancelled, so an import runs to its end.
class NoProgress : public JobProgress
{
public:
    void setTotal(qint64) override {}
    void advance(qint64, const QString &) override {}
    bool cancelled() const override { return false; }
};

// Last year's files: the demonstration data written under their 2007 names.
bool makeLastYear(const QString &folder, int payers, int recipients)
{
    // Only the payer and recipient files are redirected; the other locations stay those of the
    // session, so startProgram has to run before this.
    StoreLocations locations = storeLocations(globals());
    locations.fileParent = folder + u"T4EP070.TPS"_s;
    locations.fileChild = folder + u"T4EC070.TPS"_s;
    RecordStore store([locations] { return locations; });
    // The seed is fixed so that runs with the same counts work on the same data and can be
    // compared.
    return makeDemoData(store, {.payers = payers, .recipientsPerPayer = recipients, .seed = 5}, u"2007"_s).ok;
}

// Writes lines of fixed-width columns: 30 + 38 + 20 + 6 + 12 + 15 + 15 + 15 = 151 characters, then
// CR and LF. The padding does not cut, so a text longer than its column would push the later ones
// to the right; the surname with its number stays well within 30.
bool writeSpecialFile(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (int n = 0; n < lines; ++n) {
        // The base has eight digits and the check digit makes nine, cut below into three groups of
        // three. Adding n gives each line its own number.
        const QString sin = QString::number(withCheckDigit(10'000'000 + n));
        const QString line =
            u"Surname%1, Given"_s.arg(n).leftJustified(30) + u"12 Main St"_s.leftJustified(38) +
            u"Ottawa"_s.leftJustified(20) + (n % 7 ? u"on"_s : u"pq"_s).leftJustified(6) +
            u"k1a0b1"_s.leftJustified(12) +
            (sin.left(3) + u' ' + sin.mid(3, 3) + u' ' + sin.mid(6) + u' ').leftJustified(15) +
            u"1,250.00"_s.rightJustified(15) + u"125.00"_s.rightJustified(15);
        file.write(line.toLatin1() + "\r\n");
    }
    return file.error() == QFileDevice::NoError;
}

// Returns the number the new payer has after the insert, or 0 when the insert fails. The caller
// passes it to the import as the payer that receives the lines.
qint64 addPayer(RecordStore &store, int n)
{
    RecordFile *payers = store.open(FileLabel::Payer);
    Record payer(payers->layout());
    // The starting values go in before the name, so they cannot replace it.
    applyStartingValues(payer, u"2008"_s);
    payer.setText(pyr::SLIPNAME_01, u"Special %1 Ltd"_s.arg(n));
    return payers->insert(payer) ? payer.number(pyr::AUTOINC) : 0;
}

// The floors the import stands on, on the same files: last year's
// recipients read in payer order, and as many recipients written in one
// batch into an empty data directory.
void printFloors(const QString &old, const QString &emptyData)
{
    StoreLocations locations = storeLocations(globals());
    // One store serves both sides: the import folder leads to last year's recipients, while the
    // two redirected files take the new rows.
    locations.importFolder = old;
    locations.fileParent = emptyData + u"T4EP080.TPS"_s;
    locations.fileChild = emptyData + u"T4EC080.TPS"_s;
    RecordStore store([locations] { return locations; });
    RecordFile *oldSlips = store.open(FileLabel::Employee2007BC);
    RecordFile *slips = store.open(FileLabel::Employee);
    QList<Record> read;
    QElapsedTimer timer;
    timer.start();
    oldSlips->setQuickScan(true);
    // Each recipient is converted to this year's layout as it is read, so the first figure
    // includes the conversion. Returning true keeps the walk going. The records stay in memory, so
    // the second figure has no reading in it.
    oldSlips->walk(*oldSlips->layout().key(u"KeyPayer"), {}, [&](const Record &slip) {
        read << copiedInto(slip, slips->layout());
        return true;
    });
    std::printf("floor: last year's %lld recipients read in payer order: %.0f ms\n", qlonglong(read.size()),
                milliseconds(timer));
    timer.restart();
    auto batch = slips->beginBatch();
    for (Record &slip : read) {
        // Cleared so that the row goes in as a new one and does not carry last year's number.
        slip.setNumber(emp::AUTOINC, 0);
        // A failed insert leaves the function before finish(), and the second figure is not
        // printed; main carries on with the special import.
        if (!slips->insert(slip))
            return;
    }
    // Finished before the timer is read, so that closing the batch counts in the figure.
    batch->finish();
    std::printf("floor: %lld recipients written in one batch: %.0f ms\n", qlonglong(read.size()),
                milliseconds(timer));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({u"payers"_s, u"last year's payers"_s, u"N"_s, u"100"_s});
    parser.addOption({u"recipients"_s, u"recipients per payer"_s, u"M"_s, u"1000"_s});
    parser.addOption(
        {u"lines"_s, u"lines of the special import file, over four payers"_s, u"L"_s, u"100000"_s});
    parser.addOption(
        {u"lines-per-commit"_s, u"special import commit size (0: the program's)"_s, u"C"_s, u"0"_s});
    parser.addOption({u"dir"_s, u"folder for the temporary data"_s, u"DIR"_s});
    parser.process(app);
    QTemporaryDir dir(parser.isSet(u"dir"_s) ? parser.value(u"dir"_s) + u"/transfer_bench-XXXXXX"_s
                                             : QDir::tempPath() + u"/transfer_bench-XXXXXX"_s);
    const QString root = dir.path();
    // The first three folders are handed to startProgram; "old" takes last year's files.
    for (const char *sub : {"work", "config", "data", "old"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // Comes before everything that reads the globals or the store locations, which the data set
    // and both imports do.
    if (!startProgram({root + u"/work"_s, root + u"/config"_s, root + u"/data"_s}).ok)
        return 1;
    AbortOnMessage abort(argv[0]);
    MessageService::instance().setPresenter(&abort);

    const int payers = parser.value(u"payers"_s).toInt();
    const int recipients = parser.value(u"recipients"_s).toInt();
    const QString old = root + u"/old/"_s;
    if (!makeLastYear(old, payers, recipients))
        return 1;

    const Globals values = globals();
    NoProgress progress;
    {
        // The block ends the life of both stores before the floors open last year's files again.
        RecordStore source(priorYearLocations(values, old));
        RecordStore destination(currentStoreLocations());
        QElapsedTimer timer;
        timer.start();
        const TransferResult result =
            importPriorYear(source, destination, {false, false, false}, values.currentTaxYear, progress);
        // Printed before the end is checked, so an import that stops early still shows how far it
        // got before the program exits with 1.
        std::printf("prior-year import, %lld payers, %lld recipients: %.0f ms\n", qlonglong(result.payers),
                    qlonglong(result.recipients), milliseconds(timer));
        if (result.end != JobEnd::Finished)
            return 1;
    }

    // A folder of its own, so that the floor's rows are written into empty files and not added to
    // those just imported.
    QDir(root).mkpath(u"floor"_s);
    printFloors(old, root + u"/floor/"_s);

    const int lines = parser.value(u"lines"_s).toInt();
    const int perCommit = parser.value(u"lines-per-commit"_s).toInt();
    const QString file = root + u"/work/Vesker.prn"_s;
    // Whole-number division: 100,000 lines give a file of 25,000, which fits a 16-bit counter, and
    // 10 lines give 2, so 8 are imported in all. The one file is read again for each of the four
    // payers.
    if (!writeSpecialFile(file, lines / 4))
        return 1;
    double total = 0;
    qint64 imported = 0;
    for (int quarter = 0; quarter < 4; ++quarter) {
        // A new store for each quarter. Opening it and adding the payer happen before the timer
        // starts, so the total holds the four imports alone.
        RecordStore store(currentStoreLocations());
        const qint64 payer = addPayer(store, quarter);
        QElapsedTimer timer;
        timer.start();
        const SpecialImportResult result = importSpecialData(store, payer, file, progress, perCommit);
        total += milliseconds(timer);
        imported += result.imported;
        if (result.end != JobEnd::Finished)
            return 1;
    }
    // Shows the lines the imports counted, which can differ from the number asked for on the
    // command line.
    std::printf("special import, %lld lines into 4 payers: %.0f ms\n", qlonglong(imported), total);
    return 0;
}
