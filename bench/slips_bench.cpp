// T4E slips on plain paper: the two-up recipient copies of a whole
// selection (one page a recipient) drawn into a PDF, with the time, the
// pages a second, the memory along the run and the PDF's size a page.
//
//   slips_bench [--payers N (10)] [--recipients M (1000)] [--dir DIR]

#include "benchsupport.h"
#include "core/records/demodata.h"
#include "core/report/pdffile.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/session/operators.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/slips/slippages.h"
#include "core/store/recordstore.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// Notes the resident memory every 500 slips.
class MemoryProgress : public JobProgress
{
public:
    void setTotal(qint64) override {}
    void advance(qint64 done, const QString &) override
    {
        // The first sample needs a call with exactly 500; a run that has none leaves atFirst at
        // -1.
        if (done == 500)
            atFirst = bench::residentKiB();
        // Keeps the latest multiple of 500, not the true end: after 1,200 slips it holds the
        // figure from 1,000.
        if (done % 500 == 0)
            atLast = bench::residentKiB();
    }
    bool cancelled() const override { return false; }

    long atFirst = -1;
    long atLast = -1;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption payersOption(u"payers"_s, u"Payers (10)."_s, u"N"_s, u"10"_s);
    const QCommandLineOption recipientsOption(u"recipients"_s, u"Recipients per payer (1000)."_s, u"M"_s,
                                              u"1000"_s);
    const QCommandLineOption dirOption(u"dir"_s, u"Folder for the files."_s, u"DIR"_s);
    parser.addOptions({payersOption, recipientsOption, dirOption});
    parser.process(app);

    // In place before the program starts, so that a message raised during the start reaches it
    // too.
    bench::AbortOnMessage presenter("slips_bench");
    MessageService::instance().setPresenter(&presenter);
    const QString base = parser.isSet(dirOption) ? parser.value(dirOption) : QDir::tempPath();
    // --dir only chooses where this folder is made. The folder is removed with the object when
    // main returns, the PDF in it included.
    QTemporaryDir temporary(base + u"/slips_bench-XXXXXX"_s);
    const QString folder = temporary.path();
    if (!bench::startProgramIn(folder))
        return 1;

    // The locations are asked for only after the start in the folder above, so that the store
    // opens on this run's data.
    RecordStore store(currentStoreLocations());
    DemoOptions options;
    options.payers = parser.value(payersOption).toInt();
    options.recipientsPerPayer = parser.value(recipientsOption).toInt();
    const DemoResult demo = makeDemoData(store, options, u"2008"_s);
    if (!demo.ok)
        return 1;
    const qint32 user = onlyOperator(store);
    // The tag user is set before the payers are selected, and the same user goes to printSlipRun,
    // so that the tagging and the printing work for one operator.
    setTagUser(user);
    // The row count serves as the run's size and as the recipients printed in the summary; zero or
    // less ends the program before anything is timed.
    const qint64 rows = bench::selectEveryDemoPayer(store, job::Slips, demo);
    if (rows <= 0)
        return 1;

    const QString path = folder + u"/slips.pdf"_s;
    MemoryProgress progress;
    QElapsedTimer timer;
    // Demo data and selection are done by now, so the time covers only opening the PDF and
    // printing into it.
    timer.start();
    PdfFile pdf(path);
    const JobEnd end = printSlipRun(store, user, SlipLayout::TwoUp, pdf, progress, rows);
    const double ms = bench::milliseconds(timer);
    // Any other end would leave a partial PDF, whose pages and bytes would make the figures below
    // meaningless.
    if (end != JobEnd::Finished) {
        std::fprintf(stderr, "slips_bench: the run did not finish: %s\n", qPrintable(pdf.failure()));
        return 1;
    }
    const qint64 bytes = QFileInfo(path).size();
    const int pages = pdf.pageCount();
    std::printf("recipients printed        %lld (of %lld on file), two-up: %d pages\n",
                static_cast<long long>(rows), static_cast<long long>(demo.recipients), pages);
    // 10,000 pages in 20,000 ms come out as 500 pages/s.
    std::printf("run                       %.0f ms, %.0f pages/s\n", ms, pages * 1000.0 / ms);
    std::printf("PDF                       %lld bytes, %.0f bytes a page\n", static_cast<long long>(bytes),
                double(bytes) / pages);
    // The peak belongs to the whole process, the making of the demo data included, so it can lie
    // well above both samples.
    std::printf("resident memory           %ld KiB after 500 slips, %ld KiB at the end; peak %ld KiB\n",
                progress.atFirst, progress.atLast, bench::peakResidentKiB());
    return 0;
}
