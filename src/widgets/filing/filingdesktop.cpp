/*
 * Connects the filing job to the desktop by filling a FilingJobSteps with windows, messages and
 * printing, then running the job over one store. After the payers are chosen, a check runs; if it
 * finds errors the user may stop the filing and get the problem list instead. When the job prints
 * its reports, each becomes a separate request with its own store session.
 */
#include "widgets/filing/filingdesktop.h"

#include "core/base/messageservice.h"
#include "core/filing/filingjob.h"
#include "core/filing/filingmessages.h"
#include "core/filingreports/filingreports.h"
#include "core/report/displaystrings.h"
#include "core/selection/jobnumbers.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "widgets/filing/submissionnamedialog.h"
#include "widgets/filingcheck/filingcheckwindow.h"
#include "widgets/selection/selectionwindows.h"
#include "widgets/services/progresswindow.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Whether the user, told of the errors the check found, chooses to see them.
bool wantsTheList(qint64 errors, Language language)
{
    MessageRequest request;
    request.title = FilingCheckWindow::tr("Check T4E filing");
    const BilingualText text{
        u"The check before filing found %1 error(s) in the chosen payers: the filing job will refuse some "
        u"of them, or the authority will reject the return.|Open the list of problems (the filing stops "
        u"here)?"_s.arg(errors),
        u"La vérification avant production a trouvé %1 erreur(s) chez les payeurs choisis : la production "
        u"en refusera, ou l'Agence rejettera la déclaration.|Ouvrir la liste des problèmes (la production "
        u"s'arrête ici) ?"_s.arg(errors)};
    request.text = text.in(language);
    request.icon = MessageIcon::Question;
    request.buttons = {MessageButton::Yes, MessageButton::No};
    // Enter opens the list, and so stops the filing, rather than going on past the errors.
    request.defaultButton = MessageButton::Yes;
    return MessageService::instance().show(request) == MessageButton::Yes;
}

} // namespace

// Each report is a print job of its own, made on the worker thread with a
// store session of that thread.
void printFilingReportsOnDesktop(const QByteArray &summaryRecords, const ReportRequest::Printer &printer)
{
    // Built once and copied into each body, so a body does not depend on this function's locals.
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
            // Only a failure counts as false; a cancelled report returns true.
            return printFilingReport(report, store, reportRequest, sink, progress) != JobEnd::Failed;
        };
        // The outcome is ignored, so one report's failure does not keep the next from being
        // started.
        runReportOnDesktop(std::move(request), [](bool) {});
    }
}

// Returns the problem list window when the user chose it over filing, otherwise null. It is
// created without a parent argument and passed to the caller.
QWidget *runFilingJobOnDesktop(QWidget *parent, ReportRequest::Printer printer)
{
    RecordStore store(currentStoreLocations());
    const Language language = globals().language();
    FilingJobSteps steps;
    steps.chooseFileName = [parent] { return SubmissionNameDialog::ask(parent); };
    steps.selectPayers = [](RecordStore &) { return runTagPayers(job::Filing, true); };
    // The check of the chosen payers first: its errors are told, and the
    // list opened instead of the filing when the user asks for it. The job
    // itself refuses what it refused before.
    QWidget *list = nullptr;
    steps.afterSelection = [&](RecordStore &session) {
        const FilingCheckRequest request{globals().user, language, 0};
        std::optional<QList<FilingProblem>> problems = FilingCheckWindow::runCheck(session, request, parent);
        // No result from the check does not block the filing: the job goes on as if nothing was
        // found.
        if (!problems)
            return true;
        // Only problems of Error severity are counted. Five problems with two errors ask about 2;
        // five without an error raise no question.
        const qint64 errors = std::count_if(problems->begin(), problems->end(), [](const FilingProblem &p) {
            return p.severity == ProblemSeverity::Error;
        });
        if (errors == 0 || !wantsTheList(errors, language))
            return true;
        // The problems already found move into the window, so the list shows the same findings
        // that were counted.
        list = new FilingCheckWindow(request, std::move(*problems));
        return false;
    };
    // The pass returns nothing, so whether it was cancelled is read from its progress afterwards.
    steps.withProgress = [language](const std::function<void(JobProgress &)> &pass) {
        ProgressWindow window(filingProgressTitle().in(language));
        window.run([&](JobProgress &progress) {
            pass(progress);
            return progress.cancelled() ? JobEnd::Cancelled : JobEnd::Finished;
        });
    };
    steps.beep = [] { QApplication::beep(); };
    // The printer moves into this step and must not be used below.
    steps.printReports = [printer = std::move(printer)](const FilingJobResult &made) {
        printFilingReportsOnDesktop(made.summaryRecords, printer);
    };
    // The steps refer to locals here, list among them, so they must all run within this call.
    runFilingJob(store, steps);
    return list;
}

} // namespace t4e
