#include "widgets/filing/filingdesktop.h"

#include "core/filing/filingjob.h"
#include "core/filing/filingmessages.h"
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

void runFilingJobOnDesktop(QWidget *parent)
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
    runFilingJob(store, steps);
}

} // namespace t4e
