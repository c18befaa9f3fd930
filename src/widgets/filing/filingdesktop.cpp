#include "widgets/filing/filingdesktop.h"

#include "core/filing/filingjob.h"
#include "core/filing/filingmessages.h"
#include "core/filingreports/filingreports.h"
#include "core/report/displaystrings.h"
#include "core/selection/jobnumbers.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "widgets/filing/submissionnamedialog.h"
#include "widgets/selection/selectionwindows.h"
#include "widgets/services/progresswindow.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace t4e {

// Each report is a print job of its own, made on the worker thread with a
// store session of that thread.
void printFilingReportsOnDesktop(const QByteArray &summaryRecords, const ReportRequest::Printer &printer)
{
    const FilingReportRequest reportRequest = filingReportRequest(summaryRecords);
    for (FilingReport report : kFilingReports) {
        ReportRequest request;
        request.stringsFile = kFilingReportStrings.toString();
        request.progressText = filingReportName(report);
        request.destination = ReportRequest::Destination::Printer;
        request.order = PrintOrder{{}, 265, 1, filingReportName(report)};
        request.printer = printer;
        request.body = [report, reportRequest](PageSink &sink, JobProgress &progress) {
            RecordStore store(currentStoreLocations());
            return printFilingReport(report, store, reportRequest, sink, progress) != JobEnd::Failed;
        };
        runReportOnDesktop(std::move(request), [](bool) {});
    }
}

void runFilingJobOnDesktop(QWidget *parent, ReportRequest::Printer printer)
{
    RecordStore store(currentStoreLocations());
    const Language language = globals().language();
    FilingJobSteps steps;
    steps.chooseFileName = [parent] { return SubmissionNameDialog::ask(parent); };
    steps.selectPayers = [](RecordStore &) { return runTagPayers(job::Filing, true); };
    steps.withProgress = [language](const std::function<void(JobProgress &)> &pass) {
        ProgressWindow window(filingProgressTitle().in(language));
        window.run([&](JobProgress &progress) {
            pass(progress);
            return progress.cancelled() ? JobEnd::Cancelled : JobEnd::Finished;
        });
    };
    steps.beep = [] { QApplication::beep(); };
    steps.printReports = [printer = std::move(printer)](const FilingJobResult &made) {
        printFilingReportsOnDesktop(made.summaryRecords, printer);
    };
    runFilingJob(store, steps);
}

} // namespace t4e
