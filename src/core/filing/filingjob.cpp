#include "core/filing/filingjob.h"

#include "core/base/fatalendrelease.h"
#include "core/filing/filingmessages.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/store/recordstore.h"

#include <QFile>
#include <QLockFile>

using namespace Qt::StringLiterals;

namespace t4e {

QString filingLockPath(const QString &folder)
{
    return folder + u"TERCTTAX.lck"_s;
}

FilingJobResult runFilingJob(RecordStore &store, const FilingJobSteps &steps)
{
    FilingJobResult result;
    const Globals start = globals();
    const Language language = start.language();

    // The filing files have fixed names in the working folder: one job at a
    // time, whichever process runs it. A lock left by a process that ended
    // is taken over; a running job's lock never goes stale.
    QLockFile lock(filingLockPath(start.programDir));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::LockFailedError) {
            result.outcome = FilingOutcome::Busy;
            showFilingMessage(filingBusyMessage(filingLockPath(start.programDir)), language);
        } else {
            result.outcome = FilingOutcome::FolderReadOnly;
            showFilingMessage(folderNotWritableMessage(start.programDir, filingLockPath(start.programDir)),
                              language);
        }
        return result;
    }
    // A fatal message ends the program without unwinding: the lock goes
    // first, or it would refuse every later job of every station.
    const FatalEndRelease releaseOnFatalEnd([&lock] { lock.unlock(); });

    const std::optional<SubmissionChoice> choice = steps.chooseFileName();
    if (!choice || !checkSubmissionChoice(*choice).ok()) {
        result.outcome = FilingOutcome::NoFileName;
        return result;
    }
    const QString fileName = xmlFileName(start.currentTaxYear, *choice);
    SharedGlobals::instance().update([&](Globals &g) { g.xmlFileName = fileName; });
    result.xmlPath = start.programDir + fileName;

    setTagUser(start.user);
    if (steps.selectPayers(store) <= 0) {
        result.outcome = FilingOutcome::NothingSelected;
        return result;
    }
    if (steps.afterSelection && !steps.afterSelection(store)) {
        result.outcome = FilingOutcome::StoppedForCheck;
        return result;
    }

    steps.withProgress([&](JobProgress &progress) {
        result.file = makeFilingFile(store, {start.programDir, start.user, language}, progress);
    });
    if (result.file.result != MakeFileOutcome::Made) {
        result.outcome = FilingOutcome::FileNotMade;
        return result;
    }
    // The XML follows the fixed-format file even after a cancel there (it
    // holds the payers done so far), with a progress display of its own.
    steps.withProgress([&](JobProgress &progress) {
        result.xml =
            writeXmlSubmission(start.programDir + kFilingFileName, result.xmlPath, language, progress);
    });
    result.outcome = FilingOutcome::Done;

    QFile summaries(start.programDir + kSummaryWorkFileName);
    result.summaryRead = summaries.open(QIODevice::ReadOnly);
    if (result.summaryRead)
        result.summaryRecords = summaries.readAll();
    else
        showFileError(summaries.fileName(), summaries.errorString(), language);
    lock.unlock();

    if (steps.beep)
        steps.beep();
    showFilingMessage(reportsNotice(), language, false);
    if (steps.printReports && result.summaryRead)
        steps.printReports(result);
    return result;
}

} // namespace t4e
