// The control reports over a large selection: the reconciliation (six
// columns) and the audit of every payer of a demo data set, each drawn into
// a PDF as t4e-cli writes one (the PDF drawn on a thread of its own), with
// the time, the pages, the memory along the run and the PDF's size a page;
// then both into a PDF drawn on the report's own thread, and with their
// pages dropped, which is what the reports cost without the drawing.
//
//   controlreports_bench [--payers N (100)] [--recipients M (1000)] [--repeats R (3)] [--dir DIR]
//                        [--keep DIR (copies the two PDFs there, to look at or compare)]

#include "benchsupport.h"
#include "core/records/demodata.h"
#include "core/report/pdffile.h"
#include "core/report/threadedsink.h"
#include "core/reports/audit.h"
#include "core/reports/reconciliation.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/session/operators.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// Notes the resident memory after the tenth payer and at the last.
class MemoryProgress : public JobProgress
{
public:
    void setTotal(qint64) override {}
    void advance(qint64 done, const QString &) override
    {
        if (done == 10)
            atTenth = bench::residentKiB();
        atLast = bench::residentKiB();
    }
    bool cancelled() const override { return false; }

    long atTenth = -1;
    long atLast = -1;
};

// Takes the pages and drops them: what the report costs without drawing.
class DroppedPages : public PageSink
{
public:
    bool addPage(ReportPage) override
    {
        ++m_pages;
        return true;
    }
    bool finish() override { return m_pages > 0; }
    QString failure() const override { return {}; }
    int pageCount() const { return m_pages; }

private:
    int m_pages = 0;
};

// Times what the PDF itself takes (drawing its pages, writing it out): the
// floor of a run whose drawing has a thread of its own.
class TimedPdf : public PageSink
{
public:
    explicit TimedPdf(PdfFile &pdf) : m_pdf(pdf) {}
    bool addPage(ReportPage page) override
    {
        return timed([&] { return m_pdf.addPage(std::move(page)); });
    }
    bool finish() override
    {
        return timed([&] { return m_pdf.finish(); });
    }
    QString failure() const override { return m_pdf.failure(); }
    double milliseconds() const { return double(m_nanoseconds) / 1e6; }

private:
    bool timed(const std::function<bool()> &call)
    {
        QElapsedTimer timer;
        timer.start();
        const bool ok = call();
        m_nanoseconds += timer.nsecsElapsed();
        return ok;
    }

    PdfFile &m_pdf;
    qint64 m_nanoseconds = 0;
};

// How a run's pages are taken: into a PDF drawn on a thread of its own (as
// t4e-cli writes one), into a PDF drawn between the report's bands, or dropped.
enum class Output { PdfAside, PdfInline, Dropped };

// Runs `print` `repeats` times into a fresh PDF at `path` (or none) and
// prints the median.
bool measure(const char *name, int repeats, Output output, const QString &path,
             const std::function<JobEnd(PageSink &, JobProgress &)> &print)
{
    std::vector<double> times;
    std::vector<double> drawing; // of the PDF alone
    int pages = 0;
    MemoryProgress progress;
    for (int i = 0; i < repeats; ++i) {
        if (output != Output::Dropped)
            QFile::remove(path);
        std::unique_ptr<PdfFile> pdf = output == Output::Dropped ? nullptr : std::make_unique<PdfFile>(path);
        std::unique_ptr<TimedPdf> timed = pdf ? std::make_unique<TimedPdf>(*pdf) : nullptr;
        std::unique_ptr<ThreadedSink> aside =
            output == Output::PdfAside ? std::make_unique<ThreadedSink>(*timed) : nullptr;
        DroppedPages dropped;
        PageSink &sink = aside   ? static_cast<PageSink &>(*aside)
                         : timed ? static_cast<PageSink &>(*timed)
                                 : dropped;
        QElapsedTimer timer;
        timer.start();
        const JobEnd end = print(sink, progress);
        times.push_back(bench::milliseconds(timer));
        if (end != JobEnd::Finished) {
            std::fprintf(stderr, "controlreports_bench: %s did not finish: %s\n", name,
                         qPrintable(sink.failure()));
            return false;
        }
        pages = pdf ? pdf->pageCount() : dropped.pageCount();
        if (timed)
            drawing.push_back(timed->milliseconds());
    }
    std::sort(times.begin(), times.end());
    std::sort(drawing.begin(), drawing.end());
    const double ms = times[times.size() / 2];
    const qint64 bytes = output == Output::Dropped ? 0 : QFileInfo(path).size();
    std::printf("%-15s %d pages, median of %d: %.0f ms (%.0f to %.0f), %.0f pages/s\n", name, pages, repeats,
                ms, times.front(), times.back(), pages * 1000.0 / ms);
    if (!drawing.empty())
        std::printf("%-15s the PDF alone (drawing, writing): median %.0f ms\n", "",
                    drawing[drawing.size() / 2]);
    std::printf("%-15s PDF %lld bytes, %.0f bytes a page; resident %ld KiB after payer 10, %ld KiB at the "
                "end\n",
                "", static_cast<long long>(bytes), double(bytes) / std::max(pages, 1), progress.atTenth,
                progress.atLast);
    return true;
}

// Copies the two PDFs into `keep` (nothing when it is empty).
bool keepPdfs(const QString &folder, const QString &keep)
{
    if (keep.isEmpty())
        return true;
    QDir().mkpath(keep);
    for (const QString &name : {u"recon.pdf"_s, u"audit.pdf"_s}) {
        QFile::remove(keep + u'/' + name);
        if (!QFile::copy(folder + u'/' + name, keep + u'/' + name)) {
            std::fprintf(stderr, "controlreports_bench: %s could not be copied to %s\n", qPrintable(name),
                         qPrintable(keep));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption payersOption(u"payers"_s, u"Payers (100)."_s, u"N"_s, u"100"_s);
    const QCommandLineOption recipientsOption(u"recipients"_s, u"Recipients per payer (1000)."_s, u"M"_s,
                                              u"1000"_s);
    const QCommandLineOption repeatsOption(u"repeats"_s, u"Runs of each report (3)."_s, u"R"_s, u"3"_s);
    const QCommandLineOption dirOption(u"dir"_s, u"Folder for the files."_s, u"DIR"_s);
    const QCommandLineOption keepOption(u"keep"_s, u"Folder to copy the two PDFs into."_s, u"DIR"_s);
    parser.addOptions({payersOption, recipientsOption, repeatsOption, dirOption, keepOption});
    parser.process(app);

    bench::AbortOnMessage presenter("controlreports_bench");
    MessageService::instance().setPresenter(&presenter);
    const QString base = parser.isSet(dirOption) ? parser.value(dirOption) : QDir::tempPath();
    QTemporaryDir temporary(base + u"/controlreports_bench-XXXXXX"_s);
    const QString folder = temporary.path();
    if (!bench::startProgramIn(folder))
        return 1;

    RecordStore store(currentStoreLocations());
    DemoOptions options;
    options.payers = parser.value(payersOption).toInt();
    options.recipientsPerPayer = parser.value(recipientsOption).toInt();
    QElapsedTimer made;
    made.start();
    const DemoResult demo = makeDemoData(store, options, u"2008"_s);
    if (!demo.ok)
        return 1;
    const qint32 user = onlyOperator(store);
    setTagUser(user);
    if (bench::selectEveryDemoPayer(store, job::Reconciliation, demo) != demo.payers ||
        bench::selectEveryDemoPayer(store, job::AuditReport, demo) != demo.payers)
        return 1;
    std::printf("data set        %lld payers, %lld recipients (made in %.0f ms)\n",
                static_cast<long long>(demo.payers), static_cast<long long>(demo.recipients),
                bench::milliseconds(made));
    SharedGlobals::instance().update([](Globals &g) { g.greenBarOnRpt = true; });

    const int repeats = std::max(1, parser.value(repeatsOption).toInt());
    ReconRequest recon;
    recon.columns = {500, 501, 502, 506, 509, 511};
    recon.user = user;
    const auto reconciliation = [&](PageSink &sink, JobProgress &progress) {
        return printReconciliation(store, recon, sink, progress);
    };
    const auto audit = [&](PageSink &sink, JobProgress &progress) {
        return printAudit(store, AuditRequest{user}, sink, progress);
    };
    const QString reconPdf = folder + u"/recon.pdf"_s;
    const QString auditPdf = folder + u"/audit.pdf"_s;
    const bool ok = measure("reconciliation", repeats, Output::PdfAside, reconPdf, reconciliation) &&
                    measure("audit", repeats, Output::PdfAside, auditPdf, audit) &&
                    keepPdfs(folder, parser.value(keepOption)) &&
                    measure("recon, 1 thread", repeats, Output::PdfInline, reconPdf, reconciliation) &&
                    measure("audit, 1 thread", repeats, Output::PdfInline, auditPdf, audit) &&
                    measure("recon, no PDF", repeats, Output::Dropped, {}, reconciliation) &&
                    measure("audit, no PDF", repeats, Output::Dropped, {}, audit);
    std::printf("peak resident   %ld KiB\n", bench::peakResidentKiB());
    return ok ? 0 : 1;
}
