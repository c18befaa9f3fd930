#pragma once

#include "core/base/jobprogress.h"
#include "core/report/pagesink.h"
#include "printing/printertarget.h"
#include "widgets/report/reportpreviewwindow.h"

#include <QString>
#include <functional>

namespace t4e {

// Makes a report's pages on the worker thread: reads its driving records,
// prints its bands into `sink` and reports each record read. False when it
// failed (a message of the store has been shown, or the sink's failure()
// says why).
using ReportBody = std::function<bool(PageSink &sink, JobProgress &progress)>;

struct ReportRequest
{
    enum class Kind { Report, Forms };           // the previewer's title
    enum class Destination { Preview, Printer }; // preview first, or straight to the printer
    Kind kind = Kind::Report;
    // The settings file of the display strings: empty for "WIN.INI", or kFilingReportStrings.
    QString stringsFile;
    // The progress window's text line; "ProgWinUsrText" of the display
    // strings overrides it; both empty: the records read.
    QString progressText;
    Destination destination = Destination::Preview;
    // The printer, its paper bin and the job's name; the previewer's Print
    // sets its copies.
    PrintOrder order;
    ReportBody body;

    // How pages reach a printer: the system's print queues. Tests put
    // their own in.
    struct Printer
    {
        std::function<bool()> anyInstalled = anyPrinterInstalled;
        std::function<bool(const std::vector<ReportPage> &, const PrintOrder &, QString *failure)> print =
            printPages;
    };
    Printer printer;
};

// Called once the job is over: whether the pages were printed.
using ReportDone = std::function<void(bool printed)>;

// The one way a desktop report or form job makes its pages: the warning
// when no printer is installed, the progress window with its Cancel that
// asks first, the partial preview after a cancel, the notes when nothing
// was made, then the previewer or the printer. The texts come from the
// request's display strings. Returns when the pages are made; `done` is
// called then, or when the previewer closes.
void runReportOnDesktop(ReportRequest request, ReportDone done);

} // namespace t4e
