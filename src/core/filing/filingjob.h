#pragma once

#include "core/filing/fixedformatfile.h"
#include "core/filing/submissionname.h"
#include "core/filing/xmlsubmission.h"

#include <functional>
#include <optional>

namespace t4e {

class JobProgress;
class RecordStore;

enum class FilingOutcome {
    Done,            // both files written (also after a cancel part way)
    Busy,            // another filing job holds the working folder's filing files
    FolderReadOnly,  // the working folder cannot be written (the user was told)
    NoFileName,      // the file name was not given
    NothingSelected, // no payer chosen
    FileNotMade,     // the fixed-format file was not made (the user was told why)
    StoppedForCheck, // the user chose to see the check's problems instead
};

struct FilingJobResult
{
    FilingOutcome outcome = FilingOutcome::FileNotMade;
    QString xmlPath;
    MakeFileResult file;
    XmlResult xml;
    // "RCSumsT4E" as this job wrote it, read while the job still held the
    // working folder: the reports print this filing whatever starts after.
    QByteArray summaryRecords;
    bool summaryRead = false; // false: the file could not be read back (the user was told)
};

// What the window and the command line bring to the filing job.
struct FilingJobSteps
{
    // The file name's random and submission numbers; nothing when cancelled.
    std::function<std::optional<SubmissionChoice>()> chooseFileName;
    // The payer selection of the filing (job 7), the current payer tagged in
    // advance; the number of payers chosen, 0 when none or cancelled.
    std::function<qint64(RecordStore &)> selectPayers;
    // Once the payers are chosen, before any file: false ends the job there
    // (the desktop's check found errors and the user chose to see them).
    // None on the command line.
    std::function<bool(RecordStore &)> afterSelection;
    // Runs one of the two file passes with a progress display of its own
    // (a worker thread under a progress window on the desktop).
    std::function<void(const std::function<void(JobProgress &)> &)> withProgress;
    // The system's asterisk sound before the notice; none on the command line.
    std::function<void()> beep;
    // The three filing reports (internal report, schedule, transmittal), in
    // that order, once both files exist (core/filingreports prints them).
    std::function<void(const FilingJobResult &)> printReports;
};

// The filing job: the file name, the payer selection, the fixed-format file
// and the summary work file, the XML submission, the notice in the
// interface language, then the reports. One at a time per working folder,
// also across processes: a second job that reaches its files while one is
// writing is refused with a message. The job holds the working folder only
// while it writes: its questions come before, the messages of its passes
// and the notice after, so that no station is kept out while a user reads
// or answers.
FilingJobResult runFilingJob(RecordStore &store, const FilingJobSteps &steps);

// The lock file that keeps a second filing job out of the working folder.
QString filingLockPath(const QString &folder);

} // namespace t4e
