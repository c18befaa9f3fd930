#pragma once

#include "core/base/jobprogress.h"
#include "core/csv/csvcolumns.h"
#include "core/csv/csvtext.h"

#include <QList>
#include <QString>
#include <optional>

namespace t4e {

class RecordStore;

// The title of the import's messages and progress.
const BilingualText &csvImportTitle();

// A file read for an import: its records, the character set they were in,
// the header and the map guessed from it.
struct CsvImportFile
{
    CsvKind kind = CsvKind::Slips;
    QString path;
    CsvEncoding encoding = CsvEncoding::Utf8;
    QStringList header;
    QList<CsvRecord> rows; // after the header
    ColumnMap guessed;
    std::optional<BilingualText> refusal; // the file cannot be read as such a file: nothing is imported
    bool unreadable = false;              // the refusal is that the file cannot be read at all
};
CsvImportFile readCsvImportFile(CsvKind kind, const QString &path);

// A row not imported: its line, the column (its number from 1 and header;
// 0 when the refusal concerns no column of the file, `field` then names
// the field) and the form's message.
struct CsvRowRefusal
{
    qint64 line = 0;
    int column = 0;
    QString header;
    QString field;
    QString title;
    QString text;
};
// "Line 4, column 3 (SIN): SIN and GST validation: This number is not valid. ..."
QString describeRefusal(const CsvRowRefusal &refusal, Language language);

struct CsvImportReport
{
    JobEnd end = JobEnd::Failed;
    bool dryRun = false;
    std::optional<BilingualText> refusal; // the whole import refused before any row
    qint64 rowsRead = 0;
    qint64 imported = 0; // written, or for a dry run that would be
    qint64 refused = 0;  // rows refused by the rules (their reasons in `refusals`)
    qint64 payers = 0;   // payers added, or payers whose slips were added
    QList<CsvRowRefusal> refusals;
};
// "Rows read: 10, imported: 9, refused: 1", in `language`.
QString summaryText(const CsvImportReport &report, Language language);

// Imports the rows of `file` through `map`. Every row goes through the
// rules of its form (applyPayerEntries, applySlipEntries); a row they
// refuse is not imported and is listed with its line, column and message.
// Slips go into `payerId` when it is not 0, else into the payer their
// PAYERAUTOINC column names; each payer's slips and its counters are
// written in one transaction, so a payer gets all its accepted rows or none.
// Payers keep the number of their AUTOINC column, which must be free; without
// that column they are numbered anew. `dryRun` reads and checks every row
// and writes nothing. A cancel stops before the next payer; what was
// committed stays.
CsvImportReport importCsv(RecordStore &store, const CsvImportFile &file, const ColumnMap &map, qint64 payerId,
                          bool dryRun, JobProgress &progress);

} // namespace t4e
