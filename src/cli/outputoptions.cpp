/*
 * Decides where a printing command's pages go and turns the end of the run into an exit status.
 * takeOutputOptions separates the shared output options from the command's own words. printTo then
 * builds the PDF or printer target, wraps it in a CountedSink and lets the command print into
 * that. The number of pages offered, together with the command's own result, tells an empty run
 * from a failed one.
 */
#include "cli/outputoptions.h"

#include "cli/clipresenter.h"
#include "cli/commands.h"
#include "core/report/displaystrings.h"
#include "core/report/pdffile.h"
#include "core/report/threadedsink.h"
#include "core/session/globals.h"
#include "printing/printertarget.h"

#include <QDir>
#include <memory>

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

// Passes a run's pages on to the target and counts them, so that a run
// that made no page is told from a target that refused the first one. The
// target of a run without pages is not finished: no empty file, no job.
class CountedSink : public PageSink
{
public:
    explicit CountedSink(PageSink &target) : m_target(target) {}

    bool addPage(ReportPage page) override
    {
        // Counted before the target answers, so a first page that is refused still makes the count
        // 1 and is reported as a failure, not as nothing to print.
        ++m_offered;
        return m_target.addPage(std::move(page));
    }
    bool finish() override { return m_offered > 0 && m_target.finish(); }
    QString failure() const override { return m_target.failure(); }

    int offered() const { return m_offered; }

private:
    PageSink &m_target;
    int m_offered = 0;
};

QString inLanguage(const QString &english, const QString &french)
{
    return BilingualText{english, french}.in(globals().language());
}

} // namespace

// With "--payers 3 --pdf a.pdf" the words "--payers 3" remain in `arguments`. The list is replaced
// only on success, so after an error it is still as typed.
std::optional<OutputOptions> takeOutputOptions(QStringList &arguments, QString *problem)
{
    OutputOptions options;
    std::optional<QString> pdf;
    std::optional<QString> printer;
    std::optional<QString> copies;
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Points at the variable the option fills; a null pointer marks a word that belongs to the
        // command itself.
        std::optional<QString> *value = argument == u"--pdf"       ? &pdf
                                        : argument == u"--printer" ? &printer
                                        : argument == u"--copies"  ? &copies
                                                                   : nullptr;
        if (!value) {
            rest << argument;
            continue;
        }
        if (value->has_value() || i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
            *problem = inLanguage(u"%1 is given once, with its value."_s.arg(argument),
                                  u"%1 se donne une fois, avec sa valeur."_s.arg(argument));
            return std::nullopt;
        }
        *value = arguments[++i];
    }
    // Equal means both given or neither, and both cases are refused.
    if (pdf.has_value() == printer.has_value()) {
        *problem = inLanguage(u"Give either --pdf FILE or --printer NAME."_s,
                              u"Donnez soit --pdf FICHIER, soit --printer NOM."_s);
        return std::nullopt;
    }
    if (copies) {
        bool ok = false;
        options.copies = copies->toInt(&ok);
        if (!printer || !ok || options.copies < 1 || options.copies > 999) {
            *problem = inLanguage(u"--copies goes with --printer and takes a number from 1 to 999."_s,
                                  u"--copies accompagne --printer et prend un nombre de 1 à 999."_s);
            return std::nullopt;
        }
    }
    // A relative path is taken from the start folder. An empty pdfPath is what tells printTo to
    // use the printer.
    options.pdfPath = pdf ? QDir(startFolder()).absoluteFilePath(*pdf) : QString();
    options.printerName = printer.value_or(QString());
    arguments = rest;
    return options;
}

int printTo(const OutputOptions &options, const PrintJob &job, const std::function<bool(PageSink &)> &print)
{
    std::unique_ptr<PageSink> target;
    // Declared after `target` because it draws into it: locals are destroyed in reverse order, so
    // the threaded sink goes first.
    std::unique_ptr<PageSink> drawnAside;
    if (!options.pdfPath.isEmpty()) {
        target = std::make_unique<PdfFile>(options.pdfPath, job.documentName);
        // The PDF draws a page while the job makes the next.
        drawnAside = std::make_unique<ThreadedSink>(*target);
    } else {
        target = std::make_unique<PrinterTarget>(
            PrintOrder{options.printerName, job.paperBin, options.copies, job.documentName});
    }
    CountedSink counted(drawnAside ? *drawnAside : *target);
    const bool printed = print(counted);
    // No message is printed here, since the store has already shown its own. This test must
    // precede the next one, which would call the run empty.
    if (counted.offered() == 0 && !printed && job.storeFailed && job.storeFailed())
        return StoreError;
    if (counted.offered() == 0) {
        const DisplayStrings strings = DisplayStrings::read(job.displayStrings);
        printCliMessage(strings.text(u"NothingToPrntTitle"), strings.text(u"NothingToPrntText"));
        return Refused;
    }
    // The target's own reason is preferred; the general sentence serves when it gives none.
    if (!printed) {
        const QString why = counted.failure();
        printCliMessage({}, why.isEmpty() ? inLanguage(u"Printing stopped before the end."_s,
                                                       u"L'impression s'est arrêtée avant la fin."_s)
                                          : why);
        return StoreError;
    }
    return Done;
}

} // namespace t4e::cli
