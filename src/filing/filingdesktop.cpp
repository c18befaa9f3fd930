/*
 * Runs the filing job with desktop windows by filling a set of callbacks and passing them, with a
 * record store that lives for this call, to the job. The language is read once, so the progress
 * titles cannot change between passes.
 */
#include "filing/filingdesktop.h"

#include "app/globals.h"
#include "app/storelocations.h"
#include "data/recordstore.h"
#include "filing/filingjob.h"
#include "filing/filingmessages.h"
#include "filing/revcanfilename.h"
#include "tags/jobnumbers.h"
#include "tags/selectionwindows.h"
#include "ui/progresswindow.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace t4e {

void runFilingJobOnDesktop(QWidget *parent)
{
    RecordStore store(currentStoreLocations());
    const Language language = globals().language();
    FilingJobSteps steps;
    steps.chooseFileName = [parent] { return RevCanFileName::ask(parent); };
    steps.selectPayers = [](RecordStore &) { return runTagPayers(job::Filing, true); };
    steps.withProgress = [language](const std::function<void(JobProgress &)> &pass) {
        ProgressWindow window(filingProgressTitle().in(language));
        window.run([&](JobProgress &progress) {
            pass(progress);
            // Cancelling does not interrupt the pass: it must notice the request and return, and
            // only then is the outcome reported.
            return progress.cancelled() ? JobEnd::Cancelled : JobEnd::Finished;
        });
    };
    steps.beep = [] { QApplication::beep(); };
    runFilingJob(store, steps);
}

} // namespace t4e
