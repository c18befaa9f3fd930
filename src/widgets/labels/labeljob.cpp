#include "widgets/labels/labeljob.h"

#include "core/labels/labelrun.h"
#include "core/printsettings/printsettingsmessages.h"
#include "core/selection/jobnumbers.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "widgets/printsettings/labelalignmentdialog.h"
#include "widgets/printsettings/labelprintsettingsdialog.h"
#include "widgets/selection/selectionwindows.h"

#include <QPointer>
#include <memory>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// What the steps of one job share; it lives until its last step has ended.
struct LabelJob
{
    LabelCode kind;
    QPointer<QWidget> frame;
    LabelPrintSettings settings;
    LabelOffsets offsets;
    qint64 count = 0;
    qint32 user = 0;
    ReportRequest::Printer printer;
};

void showSettingsNotSaved(const QString &error)
{
    MessageService::instance().show(settingsNotSavedMessage(globals().language(), error));
}

// One printing run with the job's offsets; `printed` follows a run whose
// pages all reached the printer.
void printRun(const std::shared_ptr<LabelJob> &job, bool test, std::function<void()> printed)
{
    // Where the sheet stands now: a test row before this run has moved it on.
    job->settings.skip =
        readLabelPrintSettings(IniFile(programSettingsPath()), labelKind(job->kind), QString()).skip;
    auto finished = std::make_shared<bool>(false);
    ReportRequest request;
    request.kind = ReportRequest::Kind::Forms;
    request.destination = ReportRequest::Destination::Printer;
    request.order = PrintOrder{job->settings.printer, job->settings.paperTray, 1, labelKind(job->kind).title};
    request.printer = job->printer;
    LabelRunRequest run{job->kind, job->settings, job->offsets, test, job->user, job->count};
    request.body = [run, finished](PageSink &sink, JobProgress &progress) {
        // Opened on the thread that reads it.
        RecordStore store(currentStoreLocations());
        IniFile settings(programSettingsPath());
        QString failure;
        const JobEnd end = printLabelRun(
            store, run, [&settings](int skip, QString *why) { return writeLabelSkip(settings, skip, why); },
            sink, progress, &failure);
        // Told once the pass over the records has ended.
        if (!failure.isEmpty())
            showSettingsNotSaved(failure);
        *finished = end == JobEnd::Finished;
        return end != JobEnd::Failed;
    };
    runReportOnDesktop(std::move(request), [finished, printed = std::move(printed)](bool sent) {
        if (*finished && sent && printed)
            printed();
    });
}

// The alignment loop: the window opens with no change each time.
void askAlignment(const std::shared_ptr<LabelJob> &job)
{
    LabelAlignmentDialog::open(job->frame, [job](const QString &answer) {
        const std::optional<AlignmentChange> change = decodeAlignmentChange(answer);
        if (!change || change->action == AlignmentAction::Cancel)
            return;
        job->offsets = withAlignmentChange(job->offsets, *change);
        if (change->action == AlignmentAction::PrintTest) {
            printRun(job, true, [job] { askAlignment(job); });
            return;
        }
        IniFile settings(programSettingsPath());
        QString error;
        // The labels print with these offsets even when the file cannot keep them.
        if (!writeLabelOffsets(settings, job->offsets, &error))
            showSettingsNotSaved(error);
        printRun(job, false, {});
    });
}

} // namespace

void runLabelJob(LabelCode kind, int mode, QWidget *frame, ReportRequest::Printer printer)
{
    qint64 count = 0;
    if (kind == LabelCode::PayerLabels)
        count = runTagPayers(job::PayerLabels, true);
    else
        count = mode == 2 ? runTagPayers(job::RecipientLabels, true) : runTagRecipients(job::RecipientLabels);
    if (count == 0)
        return;
    QPointer<QWidget> parent(frame);
    LabelPrintSettingsDialog::open(
        kind, frame, [kind, count, parent, printer = std::move(printer)](FormOutcome outcome) {
            if (outcome != FormOutcome::Completed)
                return;
            const IniFile settings(programSettingsPath());
            auto job = std::make_shared<LabelJob>();
            job->kind = kind;
            job->frame = parent;
            job->settings = readLabelPrintSettings(settings, labelKind(kind), defaultPrinterName());
            job->offsets = readLabelOffsets(settings);
            job->count = count;
            job->user = globals().user;
            job->printer = printer;
            askAlignment(job);
        });
}

} // namespace t4e
