/*
 * Starts the control reports: it gathers the payers and options a report needs, then passes a body
 * that prints it to the shared report runner. Three of the jobs begin with a payer selection and
 * stop when it yields nothing, while the payer status goes straight to its report. The
 * reconciliation also asks for its columns and carries on in the dialog's callback. Options are
 * copied into the body before the run starts, so the worker thread does not read the globals for
 * them.
 */
#include "widgets/reports/controlreportjobs.h"

#include "core/reports/audit.h"
#include "core/reports/payerstatus.h"
#include "core/reports/recipientlist.h"
#include "core/reports/reconciliation.h"
#include "core/reports/reconcolumns.h"
#include "core/reports/reportnames.h"
#include "core/selection/jobnumbers.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "widgets/reports/reconcolumnsdialog.h"
#include "widgets/selection/selectionwindows.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

using Body = std::function<JobEnd(RecordStore &, PageSink &, JobProgress &)>;

// A report's run through the previewer. A store that fails to read has
// shown its own message; the run then ends there, without a preview of the
// part made, since a control report missing payers would read as complete.
void runControlReport(const QString &documentName, Body body, ReportRequest::Printer printer)
{
    // Control reports open in the previewer first; the printer functions travel along in the
    // request for its Print button.
    ReportRequest request;
    request.kind = ReportRequest::Kind::Report;
    request.destination = ReportRequest::Destination::Preview;
    request.order.documentName = documentName;
    request.printer = std::move(printer);
    request.body = [body = std::move(body)](PageSink &sink, JobProgress &progress) {
        // Opened on the thread that reads it.
        RecordStore store(currentStoreLocations());
        // A cancelled body counts as success here. The runner checks the cancel itself and can
        // then offer the partial preview, while false is kept for a real failure.
        return body(store, sink, progress) != JobEnd::Failed;
    };
    // Nothing follows a control report, so whether it was printed is ignored.
    runReportOnDesktop(std::move(request), [](bool) {});
}

} // namespace

void runReconciliationJob(int mode, QWidget *frame, ReportRequest::Printer printer)
{
    // A result of 0 means there is nothing to report on, so the columns are not asked for.
    if (runTagPayers(job::Reconciliation, false) == 0)
        return;
    // The callback may run after this function has returned, so it owns its copies of the mode and
    // the printer functions.
    ReconColumnsDialog::open(frame, [mode, printer = std::move(printer)](FormOutcome outcome) {
        if (outcome != FormOutcome::Completed)
            return;
        ReconRequest request;
        // Mode 2 orders by identifier; any other value falls back to the order by name.
        request.order = mode == 2 ? ReconOrder::ByIdentifier : ReconOrder::ByName;
        // The dialog hands over no columns. It wrote them to the settings before it ended as
        // completed, so they are read back from there.
        request.columns = readReconColumns(IniFile(programSettingsPath()));
        request.user = globals().user;
        runControlReport(
            reportname::Reconciliation.toString(),
            [request](RecordStore &store, PageSink &sink, JobProgress &progress) {
                return printReconciliation(store, request, sink, progress);
            },
            printer);
    });
}

void runAuditJob(ReportRequest::Printer printer)
{
    if (runTagPayers(job::AuditReport, false) == 0)
        return;
    // The user is fixed now, on the calling thread, and goes into the body by value.
    const AuditRequest request{globals().user};
    runControlReport(
        reportname::Audit.toString(),
        [request](RecordStore &store, PageSink &sink, JobProgress &progress) {
            return printAudit(store, request, sink, progress);
        },
        std::move(printer));
}

void runPayerStatusJob(int mode, ReportRequest::Printer printer)
{
    const PayerStatusRequest request{mode == 2 ? PayerStatusOrder::ByIdentifier : PayerStatusOrder::ByName};
    runControlReport(
        reportname::PayerStatus.toString(),
        [request](RecordStore &store, PageSink &sink, JobProgress &progress) {
            return printPayerStatus(store, request, sink, progress);
        },
        std::move(printer));
}

void runRecipientListJob(int mode, ReportRequest::Printer printer)
{
    // The true flag tags the current payer in advance, unlike in the reconciliation and audit
    // selections.
    if (runTagPayers(job::RecipientList, true) == 0)
        return;
    const RecipientListRequest request{
        mode == 2 ? RecipientListOrder::ByIdentifier : RecipientListOrder::ByName, globals().user};
    runControlReport(
        reportname::RecipientList.toString(),
        [request](RecordStore &store, PageSink &sink, JobProgress &progress) {
            return printRecipientList(store, request, sink, progress);
        },
        std::move(printer));
}

} // namespace t4e
