#pragma once

#include "core/base/language.h"

#include <QString>

namespace t4e {

class JobProgress;
class RecordFile;
class RecordStore;

// The file names of the fixed-format filing, in the working folder.
inline constexpr QLatin1String kFilingFileName{"TERCTTAX.001"};
inline constexpr QLatin1String kSlipWorkFileName{"RCSlipT4E"};
inline constexpr QLatin1String kSummaryWorkFileName{"RCSumsT4E"};

struct MakeFileRequest
{
    QString folder;  // the working folder, ending with "/"
    qint32 user = 0; // the operator whose filing selection (job 7) is read
    Language language = Language::English;
};

enum class MakeFileOutcome {
    Made,    // the pass ran (also when cancelled part way)
    NotMade, // it did not get under way
};

struct MakeFileResult
{
    MakeFileOutcome result = MakeFileOutcome::NotMade;
    qint64 summaries = 0;
    qint64 slips = 0;
    bool cancelled = false;
    bool storeError = false; // not made because a file could not be read or written (else refused)
};

// The code of a Lookup record (its abbreviation: "BC", "CAN"), empty when
// there is no such record.
QString lookupAbbreviation(RecordFile &lookup, qint64 id);

// Writes "TERCTTAX.001" (transmitter, slips and summaries of the selected
// payers, 432 bytes a record) and "RCSumsT4E" (the summaries with their
// bookkeeping group), and creates "RCSlipT4E" empty. Both files are built
// aside and take the place of the previous filing's files only when the
// pass is through: a value that cannot be written truthfully (a negative
// amount, a total too large for its digits) stops the pass before any file
// changes, and the user is told which record and box. Cancel is heard
// between two payers; the payers done so far stay in the file.
MakeFileResult makeFilingFile(RecordStore &store, const MakeFileRequest &request, JobProgress &progress);

} // namespace t4e
