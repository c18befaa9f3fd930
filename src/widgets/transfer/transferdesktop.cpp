/*
 * Runs the three transfers from start to finish: check or ask first, then open the stores, then do
 * the work under a progress window. Each function returns quietly when a precondition fails or the
 * user backs out, before a store is created. The session values are copied into a local at one
 * point, so the paths, user, payer and tax year used by a transfer belong together.
 */
#include "widgets/transfer/transferdesktop.h"

#include "core/base/messageservice.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selectiontexts.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "core/transfer/payercopy.h"
#include "core/transfer/prioryearimport.h"
#include "core/transfer/specialimport.h"
#include "core/transfer/transferfolders.h"
#include "core/transfer/transfermessages.h"
#include "widgets/selection/selectionwindows.h"
#include "widgets/services/progresswindow.h"
#include "widgets/transfer/copyfoldersdialog.h"
#include "widgets/transfer/prioryeardialog.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The callers' lambdas capture their stores and options by reference. That works because run()
// hands back the job's end, so those locals outlive the job.
JobEnd withProgress(const ProgressWindow::Job &job)
{
    ProgressWindow window(transferProgressTitle().in(globals().language()));
    return window.run(job);
}

} // namespace

void runPriorYearImportOnDesktop(QWidget *parent)
{
    const std::optional<PriorYearChoice> choice = PriorYearDialog::ask(parent);
    if (!choice)
        return;
    // Copied after the window has closed, so the import uses the session values as they stand when
    // the user pressed Continue.
    const Globals values = globals();
    RecordStore source(priorYearLocations(values, choice->from));
    RecordStore destination(currentStoreLocations());
    const PriorYearOptions options = unpackPriorYearOptions(choice->options);
    withProgress([&](JobProgress &progress) {
        return importPriorYear(source, destination, options, values.currentTaxYear, progress).end;
    });
}

void runPayerCopyOnDesktop(QWidget *parent)
{
    const Globals values = globals();
    // User 0 means no operator is set. The check comes before the folder window, so nobody picks
    // folders in vain; the user number is later passed to the copy.
    if (values.user == 0) {
        QApplication::beep();
        MessageService::instance().show(operatorRequiredMessage(values.language()));
        return;
    }
    const std::optional<CopyFolders> folders = CopyFoldersDialog::ask(parent);
    if (!folders)
        return;
    // The selection lists the payers of the directory copied from; the
    // current payer is tagged in advance when that is the current one.
    const auto from = dataDirectoryLocations(values, folders->from);
    // A comparison of text: both paths have to be written in the same form to match. When they
    // differ, no payer is tagged in advance.
    const bool readsCurrent = payerFileIn(folders->from) == values.fileParent;
    const qint64 chosen = runTagPayers(job::CopyPayerData, readsCurrent, from);
    // Nothing chosen ends the copy before either store is created.
    if (chosen == 0)
        return;
    // Both stores can stand for the same directory, since the folder window lets that through once
    // the user answers Yes.
    RecordStore source(from);
    RecordStore destination(dataDirectoryLocations(values, folders->to));
    withProgress([&](JobProgress &progress) {
        return copyChosenPayers(source, destination, values.user, chosen, progress).end;
    });
}

void runSpecialImportOnDesktop(QWidget *)
{
    const Globals values = globals();
    // Payer 0 means none is selected, which leaves the import without a payer to write to.
    if (values.currentPayer == 0) {
        QApplication::beep();
        MessageService::instance().show(payerRequiredMessage(values.language()));
        return;
    }
    RecordStore store(currentStoreLocations());
    // Joined without a separator, so programDir has to end with its own slash.
    const QString path = values.programDir + kSpecialImportFileName.toString();
    withProgress([&](JobProgress &progress) {
        return importSpecialData(store, values.currentPayer, path, progress).end;
    });
}

} // namespace t4e
