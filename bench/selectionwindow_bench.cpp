// Timings of the payer selection window over 10,000 payers: Tag All,
// Flip All and Untag All pressed in the window, and Continue for a slip job
// with 100,000 printable slips, each with the longest time the window went
// without handling its events meanwhile (a timer that should fire every
// 5 ms). Not a test: run it by hand, figures in the README.
//
//   ./build/default/bench/selectionwindow_bench [--payers N] [--slips-per-payer M]

#include "core/selection/jobnumbers.h"
#include "core/session/globals.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "selectiondata.h"
#include "widgets/selection/payerselectionwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// The time an action takes, and the longest gap between two turns of the
// event loop while it runs.
struct Timing
{
    double milliseconds = 0;
    double longestGap = 0;
};

Timing timed(const std::function<void()> &action)
{
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticks;
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    ticks.start();
    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    action();
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
    return {elapsed, longest};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption payersOption(u"payers"_s, u"Payers (10000)."_s, u"N"_s, u"10000"_s);
    const QCommandLineOption slipsOption(u"slips-per-payer"_s, u"Printable slips per payer (10)."_s, u"M"_s,
                                         u"10"_s);
    parser.addOptions({payersOption, slipsOption});
    parser.process(app);
    const int payerCount = parser.value(payersOption).toInt();
    const int slipsPerPayer = parser.value(slipsOption).toInt();

    QTemporaryDir temporary(QDir::tempPath() + u"/selectionwindow_bench-XXXXXX"_s);
    QDir(temporary.path()).mkpath(u"config"_s);
    if (!startProgram({temporary.filePath(u"work"_s), temporary.filePath(u"config"_s), {}}).ok)
        return 1;
    bench::AbortOnMessage presenter("selectionwindow_bench");
    MessageService::instance().setPresenter(&presenter);
    SharedGlobals::instance().update([](Globals &values) { values.user = 1; });

    {
        RecordStore store(currentStoreLocations());
        bench::addPayersWithSlips(store, payerCount, slipsPerPayer);
    }

    std::unique_ptr<PayerSelectionWindow> window(PayerSelectionWindow::open(job::Slips, false));
    if (!window)
        return 1;
    window->resize(900, 600);
    window->show();
    app.processEvents();

    const Timing tagAll = timed([&] { window->act(SelectionAction::TagAll); });
    const Timing flipAll = timed([&] { window->act(SelectionAction::FlipAll); });
    window->act(SelectionAction::TagAll);
    const Timing untagAll = timed([&] { window->act(SelectionAction::UntagAll); });
    window->act(SelectionAction::TagAll);
    const Timing confirm = timed([&] { window->act(SelectionAction::Continue); });

    std::printf("payers %d, printable slips %d, print rows made %lld\n", payerCount,
                payerCount * slipsPerPayer, static_cast<long long>(window->result()));
    std::printf("%-10s %9s %12s\n", "action", "ms", "longest gap");
    for (const auto &[name, timing] : {std::pair{"Tag All", tagAll}, std::pair{"Flip All", flipAll},
                                       std::pair{"Untag All", untagAll}, std::pair{"Continue", confirm}})
        std::printf("%-10s %9.1f %9.1f ms\n", name, timing.milliseconds, timing.longestGap);
    return 0;
}
