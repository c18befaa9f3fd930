#pragma once

#include "cli/startfolder.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

namespace t4e {
class PageSink;
}

namespace t4e::cli {

// Where a printing command's pages go, the options every such command
// shares: "--pdf FILE" writes a PDF file; "--printer NAME" sends the pages
// to that print queue, "--copies N" times (default 1). Exactly one of the two.
struct OutputOptions
{
    QString pdfPath;
    QString printerName;
    int copies = 1;
};

// The usage of the options, for the commands' usage lines.
inline constexpr QStringView kOutputUsage = u"(--pdf FILE or --printer NAME [--copies N])";

// Takes the output options out of `arguments`, leaving the command's own.
// Nothing, with the reason in `problem` (the user's language), when they
// are missing, repeated, both given or without their value.
std::optional<OutputOptions> takeOutputOptions(QStringList &arguments, QString *problem);

// What a command prints: the name of the PDF's title and of the print job,
// the paper bin of the command's settings (265, "Auto select", when it has
// none) and the settings file of its display strings ("" for the general one).
struct PrintJob
{
    QString documentName;
    int paperBin = 265;
    QStringView displayStrings;
    // Asked after a run that made no page: whether it stopped because its
    // store failed (the store's message has been shown), which is a store
    // error rather than nothing to print. None: never.
    std::function<bool()> storeFailed = {};
};

// Runs `print` into the target the options name; `print` returns false
// when the target failed. The exit status: Done; Refused with "Nothing to
// Print." when the run made no page (no file is written, nothing is sent),
// StoreError then when the job's store failed; StoreError with the
// target's message when the PDF could not be written or the printer does
// not exist or failed.
int printTo(const OutputOptions &options, const PrintJob &job, const std::function<bool(PageSink &)> &print);

} // namespace t4e::cli
