#include "core/filing/filingjob.h"

#include "core/base/fatalendrelease.h"
#include "core/base/messageservice.h"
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

namespace {

// Takes the working folder's filing lock, or tells the user why not. A lock
// left by a process that ended is taken over; a running job's lock never
// goes stale.
bool takeWorkingFolder(QLockFile &lock, const QString &folder, Language language, FilingJobResult &result)
{
    if (lock.tryLock(0))
        return true;
    if (lock.error() == QLockFile::LockFailedError) {
        result.outcome = FilingOutcome::Busy;
        showFilingMessage(filingBusyMessage(filingLockPath(folder)), language);
    } else {
        result.outcome = FilingOutcome::FolderReadOnly;
        showFilingMessage(folderNotWritableMessage(folder, filingLockPath(folder)), language);
    }
    return false;
}

} // namespace

FilingJobResult runFilingJob(RecordStore &store, const FilingJobSteps &steps)
{
    FilingJobResult result;
    const Globals start = globals();
    const Language language = start.language();

    // The filing files have fixed names in the working folder: one job at a
    // time, whichever process runs it. A job that could not have the folder
    // now is told so at once; the folder is then given back for the
    // questions, so that no other station is kept out while this user
    // answers them, and taken again to write.
    QLockFile lock(filingLockPath(start.programDir));
    lock.setStaleLockTime(0);
    if (!takeWorkingFolder(lock, start.programDir, language, result))
        return result;
    lock.unlock();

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

    if (!takeWorkingFolder(lock, start.programDir, language, result))
        return result;
    // A fatal message ends the program without unwinding: the lock goes
    // first, or it would refuse every later job of every station.
    const FatalEndRelease releaseOnFatalEnd([&lock] { lock.unlock(); });
    // What the passes have to say waits until the working folder is free.
    QList<MessageRequest> passNotices;
    const auto runPass = [&](const std::function<void(JobProgress &)> &pass) {
        steps.withProgress([&](JobProgress &progress) {
            const MessageService::Deferral heldBack(passNotices);
            pass(progress);
        });
    };
    const auto releaseFolder = [&] {
        lock.unlock();
        for (const MessageRequest &notice : std::as_const(passNotices))
            MessageService::instance().show(notice);
    };

    runPass([&](JobProgress &progress) {
        result.file = makeFilingFile(store, {start.programDir, start.user, language}, progress);
    });
    if (result.file.result != MakeFileOutcome::Made) {
        result.outcome = FilingOutcome::FileNotMade;
        releaseFolder();
        return result;
    }
    // The XML follows the fixed-format file even after a cancel there (it
    // holds the payers done so far), with a progress display of its own.
    runPass([&](JobProgress &progress) {
        result.xml =
            writeXmlSubmission(start.programDir + kFilingFileName, result.xmlPath, language, progress);
    });
    result.outcome = FilingOutcome::Done;

    QFile summaries(start.programDir + kSummaryWorkFileName);
    result.summaryRead = summaries.open(QIODevice::ReadOnly);
    if (result.summaryRead)
        result.summaryRecords = summaries.readAll();
    const QString summariesError = summaries.errorString();
    releaseFolder();
    if (!result.summaryRead)
        showFileError(summaries.fileName(), summariesError, language);

    if (steps.beep)
        steps.beep();
    showFilingMessage(reportsNotice(), language, false);
    if (steps.printReports && result.summaryRead)
        steps.printReports(result);
    return result;
}

} // namespace t4e
