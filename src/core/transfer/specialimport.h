#pragma once

#include "core/base/jobprogress.h"

#include <QList>
#include <QString>

namespace t4e {

class RecordStore;

// The special import file's fixed name, in the working folder.
inline constexpr QStringView kSpecialImportFileName = u"Vesker.prn";

struct SpecialImportResult
{
    JobEnd end = JobEnd::Failed;
    bool payerMissing = false; // refused: no current payer, or it is not on file
    bool fileRefused = false;  // refused: the file cannot be read, or it is not such a file
    qint64 linesRead = 0;
    qint64 imported = 0;                 // recipients written, the payer's counters with them
    QList<qint64> linesWithoutComma{};   // imported, the whole name field as the surname
    QList<qint64> linesSkipped{};        // amounts that are not amounts: not imported
    QList<qint64> linesWithInvalidSin{}; // imported with SIN 0
    // The first line left out because the payer's count of recipients
    // cannot go higher (32,767); 0 when none was.
    qint64 firstLineOverLimit = 0;
};

// Adds a recipient to payer `payerId` for every line of the special import
// file `path` (Windows-1252, one recipient of fixed columns a line), with
// the slip's derived boxes, name and print flag, the province looked up (an
// unknown one gives British Columbia, Canada) and the payer's counters
// raised with the recipients, in the same commits. Before anything is
// written the whole file is read: a file that cannot be read, that holds
// bytes Windows-1252 has no character for or control characters, or a line
// longer than 151 characters, is refused with a message and nothing is
// imported. A line whose amounts are not amounts is left out; at the end
// one notice lists such lines, another the lines whose name had no comma.
// A cancel stops after the current line; the lines imported stay. The
// messages are shown in the interface language, after the commits.
// `linesPerFlush` 0: the program's own commit size.
SpecialImportResult importSpecialData(RecordStore &store, qint64 payerId, const QString &path,
                                      JobProgress &progress, int linesPerFlush = 0);

} // namespace t4e
