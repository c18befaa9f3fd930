/*
 * Runs the slip job as a chain of report runs. Tagging gives a count and the settings window a
 * confirmed setup, then runFrom prints one copy set and its completion callback asks the sequence
 * for the next. One SlipJob, shared by those callbacks, carries the sequence, settings, count and
 * user from run to run. When the sequence has no further run, the preview preference is reloaded
 * from the settings file and the chain stops.
 */
#include "widgets/slips/slipjob.h"

#include "core/printsettings/formprintsettings.h"
#include "core/selection/jobnumbers.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/slips/slipcopysequence.h"
#include "core/store/recordstore.h"
#include "widgets/printsettings/formprintsettingsdialog.h"
#include "widgets/selection/selectionwindows.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The plain-paper form type of the slips' settings: the only one the job prints.
constexpr int kPlainPaper = 2;

// What the runs of one job share; it lives until the last run has ended.
struct SlipJob
{
    // Both initialisers read the parameter, which hides the member of the same name. So the
    // sequence, built first because it is declared first, never touches the unbuilt member.
    SlipJob(const FormPrintSettings &settings, bool preview)
        : sequence(SlipCopySets{settings.copy(CopySet::Employee), settings.copy(CopySet::Government),
                                settings.copy(CopySet::Payer), settings.copy(CopySet::Office),
                                settings.copy(CopySet::Extra)},
                   preview),
          settings(settings)
    {
    }

    SlipCopySequence sequence;
    FormPrintSettings settings;
    qint64 count = 0;
    qint32 user = 0;
    ReportRequest::Printer printer;
};

// The preference as the settings file holds it now, so that the next job
// starts from it rather than from what this job turned off.
void endJob()
{
    const bool preview = readPreviewSwitches(IniFile(programSettingsPath())).forms;
    SharedGlobals::instance().update([preview](Globals &g) { g.previewForms = preview; });
}

// Starts one run; the next is started from its completion callback, not from a loop. The captured
// shared pointer is what keeps the job alive between runs.
void runFrom(const std::shared_ptr<SlipJob> &job, std::optional<SlipRun> run)
{
    if (!run) {
        endJob();
        return;
    }
    // Written by the body and read by the completion callback, so both hold it by shared pointer.
    // It starts false: a body that never gets to its end counts as not finished.
    auto finished = std::make_shared<bool>(false);
    ReportRequest request;
    request.kind = ReportRequest::Kind::Forms;
    request.destination =
        run->preview ? ReportRequest::Destination::Preview : ReportRequest::Destination::Printer;
    request.order = PrintOrder{job->settings.printer, job->settings.paperTray, 1, slipRunTitle(run->set)};
    request.printer = job->printer;
    request.body = [job, finished, layout = run->layout](PageSink &sink, JobProgress &progress) {
        // Opened on the thread that reads it.
        RecordStore store(currentStoreLocations());
        // An end that is neither Finished nor Failed returns true, so it is not reported as a
        // failure, yet `finished` stays false and the callback can tell the difference.
        const JobEnd end = printSlipRun(store, job->user, layout, sink, progress, job->count);
        *finished = end == JobEnd::Finished;
        return end != JobEnd::Failed;
    };
    const bool preview = run->preview;
    runReportOnDesktop(std::move(request), [job, finished, preview](bool printed) {
        SlipRunEnd end;
        // A preview counts as completed once its pages are built, even when it is closed
        // unprinted: finished true, printed false gives completed true and
        // previewLeftWithoutPrinting true. The same values for a direct print give completed
        // false.
        end.completed = *finished && (printed || preview);
        end.previewLeftWithoutPrinting = preview && !printed;
        runFrom(job, job->sequence.next(end));
    });
}

} // namespace

void runSlipJob(int mode, QWidget *frame, ReportRequest::Printer printer)
{
    // A mode other than 2 takes the recipients' path. A count of 0 ends the job before the
    // settings window opens.
    const qint64 count = mode == 2 ? runTagPayers(job::Slips, true) : runTagRecipients(job::Slips);
    if (count == 0)
        return;
    FormPrintSettingsDialog::open(
        FormCode::T4ESlips, frame, [count, printer = std::move(printer)](FormOutcome outcome) {
            if (outcome != FormOutcome::Completed)
                return;
            // The confirmed settings come back through the settings file, not from the window, so
            // they have to be written there before this callback runs.
            const IniFile settings(programSettingsPath());
            const FormPrintSettings chosen =
                readFormJobSettings(settings, formKind(FormCode::T4ESlips), defaultPrinterName());
            if (chosen.formType != kPlainPaper)
                return;
            auto job = std::make_shared<SlipJob>(chosen, readPreviewSwitches(settings).forms);
            job->count = count;
            job->user = globals().user;
            job->printer = printer;
            runFrom(job, job->sequence.first());
        });
}

} // namespace t4e
