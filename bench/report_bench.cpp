// Report layer: pages with a background image and 60 controls each, drawn
// into a PDF through the layer, against a plain QPdfWriter loop drawing the
// same texts and image at the same places without it.
//
//   report_bench [--pages N] [--repeats R] [--dir DIR]

#include "benchsupport.h"
#include "core/base/picture.h"
#include "core/report/pdffile.h"
#include "core/report/reportartwork.h"
#include "core/report/reportfonts.h"
#include "core/report/reportrun.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// benchLayout sizes the detail area by this count and both drawing loops use it, so the two sides
// stay alike when it changes.
constexpr int kRowsPerPage = 20; // three controls a row: 60 a page
const ReportFont kBandFont{u"Arial"_s, 8, false};
const QString kArtwork = u":/report/testpage.svg"_s;
const QRect kArtworkRect{250, 250, 8000, 2000};

// Places in a row count from the detail area's corner: the name at 52 lands at 250 + 52 = 302, the
// x that plainWriter writes out. A place changed here has to be changed there too, or the two no
// longer draw the same page.
ReportLayout benchLayout()
{
    ReportLayout layout;
    // Twenty rows of 400 fill the 8000 exactly. throughLayer asks for no page break itself and
    // relies on the run to start a page once the area is full.
    layout.detailArea = {250, 2400, 8000, kRowsPerPage * 400};
    ReportBand background;
    background.name = u"background"_s;
    background.controls = {imageControl(u"artwork"_s, kArtworkRect, kArtwork)};
    layout.background = background;
    ReportBand row;
    row.name = u"row"_s;
    row.height = 400;
    row.controls = {
        fieldControl(u"name"_s, {52, 0, 2000, 0}, u"@s30"_s, kBandFont),
        fieldControl(u"amount"_s, {2656, 0, 865, 0}, u"@n14.2"_s, kBandFont, Qt::AlignRight),
        lineControl(u"rule"_s, {52, 200, 7900, 0}),
    };
    layout.details.push_back(row);
    return layout;
}

QString rowName(int page, int row)
{
    return u"Recipient %1-%2"_s.arg(page).arg(row);
}

// The row adds at most 20 * 37 = 740 cents, less than the 1000 between pages, so no two rows share
// an amount: page 2, row 3 gives 2111 cents.
Money rowAmount(int page, int row)
{
    return Money::fromCents(qint64(page) * 1000 + row * 37);
}

// A resident figure of -1 means that no sample was taken; plainWriter leaves both that way.
struct Figures
{
    double ms = 0;
    qint64 bytes = 0;
    long residentAt100 = -1;
    long residentAtEnd = -1;
};

Figures throughLayer(const QString &path, int pages)
{
    QElapsedTimer timer;
    timer.start();
    Figures f;
    PdfFile pdf(path);
    ReportRun run(benchLayout(), pdf);
    for (int page = 1; page <= pages; ++page) {
        for (int row = 1; row <= kRowsPerPage; ++row) {
            // The controls keep their values until printBand draws them, so both are set first.
            // The names have to be those in benchLayout, as the pointers are used directly.
            run.control(u"row", u"name")->value = rowName(page, row);
            run.control(u"row", u"amount")->value = rowAmount(page, row);
            if (!run.printBand(u"row")) {
                std::fprintf(stderr, "report_bench: %s\n", qPrintable(run.failure()));
                std::exit(1);
            }
        }
        // With --pages below 100 this sample is not taken and the summary shows -1.
        if (page == 100)
            f.residentAt100 = bench::residentKiB();
    }
    if (!run.finish()) {
        std::fprintf(stderr, "report_bench: %s\n", qPrintable(run.failure()));
        std::exit(1);
    }
    f.ms = bench::milliseconds(timer);
    f.residentAtEnd = bench::residentKiB();
    f.bytes = QFileInfo(path).size();
    return f;
}

// The same texts, lines and image at the same places, straight on a QPdfWriter.
Figures plainWriter(const QString &path, int pages)
{
    QElapsedTimer timer;
    timer.start();
    Figures f;
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    const QImage artwork = reportArtwork(kArtwork, kArtworkRect.size());
    const QFont font = reportQFont(kBandFont);
    const int lineHeight = reportLineHeight(kBandFont);
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        // Painting starts on a first page that is already there; a break before it would leave a
        // blank sheet in front.
        if (page > 1)
            writer.newPage();
        // At 1200 dpi the scale is 1.2, so y = 2400 lands on dot 2880. scale() multiplies into the
        // current transform, so without the reset the second page would be drawn at 1.44.
        painter.resetTransform();
        painter.scale(writer.logicalDpiX() / 1000.0, writer.logicalDpiY() / 1000.0);
        painter.drawImage(QRectF(kArtworkRect), artwork);
        painter.setFont(font);
        for (int row = 1; row <= kRowsPerPage; ++row) {
            const int y = 2400 + (row - 1) * 400;
            painter.setPen(Qt::black);
            painter.drawText(QRect(302, y, 2000, lineHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                             rowName(page, row));
            painter.drawText(QRect(2906, y, 865, lineHeight),
                             Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip,
                             formatPicture(u"@n14.2", rowAmount(page, row)).trimmed());
            painter.setPen(QPen(Qt::black, 10));
            painter.drawLine(302, y + 200, 302 + 7900, y + 200);
        }
    }
    // Ending the painter completes the PDF, so it comes before the time and the size are taken.
    painter.end();
    f.ms = bench::milliseconds(timer);
    f.bytes = QFileInfo(path).size();
    return f;
}

// Sorts its own copy, so the caller's order stays. An even count gives the upper of the two middle
// values, index 2 of 4. The list must not be empty, which main ensures with at least one repeat.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt reads the platform when the application object is made, so this has to come first; a
    // platform set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption pagesOption(u"pages"_s, u"pages of the run"_s, u"N"_s, u"1000"_s);
    const QCommandLineOption repeatsOption(u"repeats"_s, u"runs of each kind"_s, u"R"_s, u"5"_s);
    const QCommandLineOption dirOption(u"dir"_s, u"folder of the PDF files"_s, u"DIR"_s);
    parser.addOptions({pagesOption, repeatsOption, dirOption});
    parser.addHelpOption();
    parser.process(app);
    // The growth figure divides by pages - 1, so a single page would divide by zero. Text that is
    // not a number reads as 0 and ends up as 2 here.
    const int pages = qMax(2, parser.value(pagesOption).toInt());
    const int repeats = qMax(1, parser.value(repeatsOption).toInt());
    QTemporaryDir temporary;
    const QString dir = parser.isSet(dirOption) ? parser.value(dirOption) : temporary.path();
    QDir().mkpath(dir);

    // The size of one page holds what a PDF carries once, so taking it from the full run leaves
    // the growth of the later pages: with 1000 pages, the difference over 999.
    const qint64 onePage = throughLayer(dir + u"/one.pdf"_s, 1).bytes;
    std::vector<double> layerMs, plainMs;
    Figures layer, plain;
    // The two kinds take turns, so a slow spell of the machine weighs on both. Times are kept from
    // each run for the median, while sizes and memory come from the last run alone.
    for (int i = 0; i < repeats; ++i) {
        layer = throughLayer(dir + u"/layer.pdf"_s, pages);
        layerMs.push_back(layer.ms);
        plain = plainWriter(dir + u"/plain.pdf"_s, pages);
        plainMs.push_back(plain.ms);
    }
    const double layerMedian = median(layerMs);
    const double plainMedian = median(plainMs);
    std::printf("pages                     %d (background image and 60 controls each), %d runs\n", pages,
                repeats);
    std::printf("through the layer         %.0f ms median, %.0f pages/s\n", layerMedian,
                pages * 1000.0 / layerMedian);
    std::printf("plain QPdfWriter loop     %.0f ms median, %.0f pages/s\n", plainMedian,
                pages * 1000.0 / plainMedian);
    std::printf("layer / plain             %.2f\n", layerMedian / plainMedian);
    std::printf("PDF size                  %lld bytes; one page alone %lld bytes\n", qint64(layer.bytes),
                qint64(onePage));
    std::printf("growth a page after first %.0f bytes (plain loop: %.0f)\n",
                double(layer.bytes - onePage) / (pages - 1), double(plain.bytes - onePage) / (pages - 1));
    std::printf("resident memory           %ld KiB after page 100, %ld KiB at the end; peak %ld KiB\n",
                layer.residentAt100, layer.residentAtEnd, bench::peakResidentKiB());
    return 0;
}
