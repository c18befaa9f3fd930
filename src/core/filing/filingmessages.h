#pragma once

#include "core/base/language.h"
#include "core/filing/fixedrecord.h"
#include "core/store/record.h"

namespace t4e {

// The messages of the filing job, in both languages; shown through the
// message service with the title of the job.
struct FilingMessage
{
    BilingualText title;
    BilingualText text;
};

void showFilingMessage(const FilingMessage &message, Language language, bool warning = true);

FilingMessage noTransmitterMessage();
FilingMessage filingBusyMessage(const QString &lockFile);
// The job's lock file could not be made: the working folder is read-only
// (a folder without write access, a read-only medium).
FilingMessage folderNotWritableMessage(const QString &folder, const QString &lockFile);
FilingMessage nothingSelectedMessage();
// The notice shown once both files are written, before the reports.
FilingMessage reportsNotice();

// The title of the two passes' progress displays.
BilingualText filingProgressTitle();

// A filing file that could not be created or written, or (the XML pass's
// input) read.
void showFileError(const QString &file, const QString &error, Language language);
void showFileReadError(const QString &file, const QString &error, Language language);
void showRejectedValue(const RejectedValue &rejected, const QString &where, Language language);

// What was being written when a value was refused, for the user.
QString transmitterPlace(Language language);
QString payerPlace(const Record &payer, Language language);
QString recipientPlace(const Record &recipient, const Record &payer, Language language);

} // namespace t4e
