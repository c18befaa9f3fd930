// Timings of the selection for a batch job: Tag All, Flip All and Untag All
// over 10,000 payers, and Continue building the print sequence of 100,000
// printable slips. Not a test: run it by hand, figures in the README.
//
//   ./build/default/bench/tags_bench [--payers N] [--slips-per-payer M] [--dir DIR]

#include "core/base/messageservice.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/store/recordstore.h"
#include "selectiondata.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

using bench::AbortOnMessage;
using bench::milliseconds;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption payersOption(u"payers"_s, u"Payers (10000)."_s, u"N"_s, u"10000"_s);
    const QCommandLineOption slipsOption(u"slips-per-payer"_s, u"Printable slips per payer (10)."_s, u"M"_s,
                                         u"10"_s);
    const QCommandLineOption dirOption(u"dir"_s, u"Folder for the files."_s, u"DIR"_s);
    parser.addOptions({payersOption, slipsOption, dirOption});
    parser.process(app);
    // Text that is not a number reads as 0, which leaves the list of picks below empty.
    const int payerCount = parser.value(payersOption).toInt();
    const int slipsPerPayer = parser.value(slipsOption).toInt();

    // Declared before the store and the tags, so it outlives both: the message service is given
    // its address, not a copy.
    AbortOnMessage presenter("tags_bench");
    MessageService::instance().setPresenter(&presenter);
    // Qt puts random letters in place of the XXXXXX and removes the folder when this object goes.
    // The store is declared later and therefore destroyed first.
    QTemporaryDir temporary(parser.isSet(dirOption) ? parser.value(dirOption) + u"/tags_bench-XXXXXX"_s
                                                    : QDir::tempPath() + u"/tags_bench-XXXXXX"_s);
    StoreLocations locations;
    // The slash is needed because the file names are appended to this text directly.
    locations.programDir = temporary.path() + u'/';
    locations.fileParent = locations.programDir + u"T4EP080.TPS"_s;
    locations.fileChild = locations.programDir + u"T4EC080.TPS"_s;
    RecordStore store([locations] { return locations; });

    bench::addPayersWithSlips(store, payerCount, slipsPerPayer); // setup, not timed

    setTagUser(1);
    TagStore tags(store);
    QList<TagStore::Pick> picks;
    // The picks name payers 1 to payerCount, so they fit only while the setup numbers the payers
    // of a fresh store from 1 without gaps.
    for (int id = 1; id <= payerCount; ++id)
        picks.append({id, QString::number(id)});

    QElapsedTimer timer;
    timer.start();
    tags.tagRecords(job::Slips, picks);
    const double tagAll = milliseconds(timer);
    timer.restart();
    // Tag All has just run over the same picks, so the flip meets tagged payers and takes the tags
    // off.
    tags.flipTags(job::Slips, picks);
    const double flipAll = milliseconds(timer);
    // Not timed: the flip left the picks untagged, and clearing them would then have had nothing
    // to do.
    tags.tagRecords(job::Slips, picks);
    timer.restart();
    tags.clearTags(job::Slips);
    const double untagAll = milliseconds(timer);

    // Not timed either: the selection was just cleared, and the step measured next builds its rows
    // from the tagged payers. With the default options that is 10,000 x 10 = 100,000 rows.
    tags.tagRecords(job::Slips, picks);
    timer.restart();
    const qint64 rows = confirmPayerSelection(store, job::Slips);
    const double confirm = milliseconds(timer);

    std::printf("payers %d, printable slips %lld\n", payerCount, static_cast<long long>(rows));
    std::printf("Tag All    %8.1f ms\n", tagAll);
    std::printf("Flip All   %8.1f ms\n", flipAll);
    std::printf("Untag All  %8.1f ms\n", untagAll);
    std::printf("Continue   %8.1f ms (print sequence of %lld rows)\n", confirm, static_cast<long long>(rows));
    return 0;
}
