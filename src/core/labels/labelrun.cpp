#include "core/labels/labelrun.h"

#include "core/labels/labeladdress.h"
#include "core/labels/labelcounts.h"
#include "core/labels/labelsheet.h"
#include "core/records/lookupcodes.h"
#include "core/report/reportfonts.h"
#include "core/report/reportrun.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/store/recordstore.h"

#include <QFontMetricsF>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The longest start of `text` that fits `width` in `font`: a line never
// runs into the next label.
QString fitted(const QString &text, const QFontMetricsF &metrics, int width)
{
    QString line = text;
    while (!line.isEmpty() && metrics.horizontalAdvance(line) > width)
        line.chop(1);
    return line;
}

// Prints labels one after another, the gap band after each one that is not
// the last of its row. The used places of the first sheet print as empty
// labels before the first label, so a run without labels makes no page.
class LabelPrinter
{
public:
    LabelPrinter(const LabelSheet &sheet, LabelOffsets offsets, PageSink &sink, int used)
        : m_sheet(sheet), m_run(labelPageLayout(sheet, offsets), sink), m_used(used),
          m_metrics(reportQFont(ReportFont{u"Arial"_s, sheet.points, false}))
    {
    }

    void show(const LabelLines &lines)
    {
        for (int i = 0; i < 6; ++i) {
            ReportControl *control = m_run.control(labelband::kLabel, labelLineName(i + 1));
            control->value = fitted(lines.text[std::size_t(i)], m_metrics, m_sheet.textWidth);
            control->rect.moveTop(lines.y[std::size_t(i)]);
            control->visible = lines.shown[std::size_t(i)];
        }
    }

    bool print(int labels)
    {
        if (labels > 0 && m_used > 0 && !printUsedPlaces())
            return false;
        for (int i = 0; i < labels; ++i) {
            if (!printOne())
                return false;
        }
        return true;
    }

    // The place of the next label on its sheet, 0 for the first.
    int sheetPosition() const { return (m_printed + m_used) % m_sheet.perSheet(); }
    ReportRun &run() { return m_run; }

private:
    bool printOne()
    {
        if (!m_run.printBand(labelband::kLabel))
            return false;
        ++m_printed;
        return m_printed % m_sheet.across == 0 || m_run.printBand(labelband::kGap);
    }

    // Empty labels, every line hidden, then the record's lines back.
    bool printUsedPlaces()
    {
        ReportBand &label = *m_run.layout().band(labelband::kLabel);
        std::vector<bool> shown;
        for (ReportControl &control : label.controls) {
            shown.push_back(control.visible);
            control.visible = false;
        }
        for (; m_used > 0; --m_used) {
            if (!printOne())
                return false;
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
            label.controls[i].visible = shown[i];
        return true;
    }

    const LabelSheet &m_sheet;
    ReportRun m_run;
    int m_used;        // used places of the first sheet not printed yet
    int m_printed = 0; // labels printed, empty ones too
    QFontMetricsF m_metrics;
};

} // namespace

JobEnd printLabelRun(RecordStore &store, const LabelRunRequest &request, const SkipKeeper &keepSkip,
                     PageSink &sink, JobProgress &progress, QString *failure)
{
    const LabelSheet &sheet = labelSheet(request.settings.stock);
    // A position beyond a sheet is that place of a later sheet: whole
    // sheets of empty labels would be blank pages.
    const int start = request.settings.skip % sheet.perSheet();
    LabelPrinter printer(sheet, request.offsets, sink, start);

    RecordFile *lookup = store.open(FileLabel::Lookup);
    const LabelCountryName countryName = [lookup](qint64 id) {
        return lookup ? countryDescription(*lookup, id, {}) : QString();
    };
    progress.setTotal(request.total);
    qint64 done = 0;
    bool cancelled = false;
    bool keptFailed = false;
    bool testPrinted = false; // a test run stops after its first record
    // One record: its labels, then the sheet position kept. False stops the pass.
    const auto printRecord = [&](const AddressLines &block, int labels, const QString &name) {
        if (progress.cancelled()) {
            cancelled = true;
            return false;
        }
        if (request.test) {
            printer.show(testLabelLines());
            labels = sheet.across;
        } else {
            printer.show(placeLabelLines(block));
        }
        if (!printer.print(labels))
            return false;
        QString why;
        if (!keepSkip(printer.sheetPosition(), &why)) {
            keptFailed = true;
            if (failure)
                *failure = why;
            return false;
        }
        progress.advance(++done, name);
        testPrinted = request.test;
        return !testPrinted;
    };

    const LabelPrintSettings &settings = request.settings;
    bool read = false;
    if (request.kind == LabelCode::PayerLabels) {
        read = forEachSelectedPayer(
            store, request.user, job::PayerLabels, [&](const Record &, const Record &payer) {
                return printRecord(payerLabelAddress(payer, countryName), payerLabelCount(payer, settings),
                                   payer.clippedText(pyr::SLIPNAME_01));
            });
    } else {
        read = forEachPrintRow(store, request.user, job::RecipientLabels,
                               [&](const Record &, const Record &slip, const Record &) {
                                   return printRecord(recipientLabelAddress(slip, countryName),
                                                      recipientLabelCount(slip, settings),
                                                      slip.clippedText(emp::NAME_01));
                               });
    }
    ReportRun &run = printer.run();
    if (cancelled) {
        run.finish();
        return JobEnd::Cancelled;
    }
    if (keptFailed || !(read || testPrinted) || run.failed())
        return JobEnd::Failed;
    return run.finish() ? JobEnd::Finished : JobEnd::Failed;
}

} // namespace t4e
