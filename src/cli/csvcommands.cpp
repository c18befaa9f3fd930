// Payers and slips to and from CSV files: the export and the import the
// File menu's two items run, their choices given as options.

#include "cli/clipresenter.h"
#include "cli/commandhandlers.h"
#include "cli/commands.h"
#include "cli/recordcommand.h"
#include "cli/selectionoptions.h"
#include "cli/startfolder.h"
#include "cli/stderrprogress.h"
#include "core/csv/csvexport.h"
#include "core/csv/csvimport.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"

#include <QFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

// Any other word gives no value, and so does the empty string that value(0) returns when there are
// no arguments. Both callers turn that into the usage error.
std::optional<CsvKind> kindOf(const QString &word)
{
    if (word == u"payers")
        return CsvKind::Payers;
    if (word == u"slips")
        return CsvKind::Slips;
    return std::nullopt;
}

// Puts the import's title before the text, both in the language the globals hold at the time of
// the call.
void tell(const BilingualText &text)
{
    printCliMessage(csvImportTitle().in(globals().language()), text.in(globals().language()));
}

} // namespace

// Reads its options, makes sure the named payers exist, and only then lets exportCsv write the
// file. The exit status follows from whether the file was written.
int exportCommand(const QStringList &arguments)
{
    const QString usageLine = u"export payers|slips --payers IDS|all --csv FILE"_s;
    const std::optional<CsvKind> kind = kindOf(arguments.value(0));
    std::optional<RecordChoice> payers;
    QString path;
    // Every option here has a value, so the loop goes by pairs after the kind at index 0. In
    // "export payers --csv" the option at index 1 has no partner at index 2, which is a usage
    // error.
    for (qsizetype i = 1; i < arguments.size(); i += 2) {
        const QString &option = arguments[i];
        const QString value = arguments.value(i + 1);
        if (i + 1 >= arguments.size())
            return usageError(usageLine);
        // The assignment inside the condition is intended: a list that cannot be parsed leaves
        // payers empty, the condition fails, and the option falls through to the usage error.
        if (option == u"--payers" && (payers = parseRecordChoice(value)))
            continue;
        if (option == u"--csv" && !value.isEmpty())
            path = fromStartFolder(value);
        else
            return usageError(usageLine);
    }
    if (!kind || !payers || path.isEmpty())
        return usageError(usageLine);
    RecordStore store(currentStoreLocations());
    RecordFile *payerFile = store.open(FileLabel::Payer);
    if (!payerFile)
        return StoreError;
    // A single unknown number stops the export before the CSV file is touched, rather than leaving
    // a file that silently lacks a payer.
    for (qint64 id : payers->ids) {
        if (!payerFile->fetchNumber(id))
            return refused({u"There is no payer %1."_s.arg(id), u"Il n'y a pas de payeur %1."_s.arg(id)});
    }
    // For "all" an empty list is passed instead of the numbers.
    const CsvExportResult result = exportCsv(store, *kind, payers->all ? QList<qint64>{} : payers->ids, path);
    if (result.refusal)
        printCliMessage({}, result.refusal->in(globals().language()));
    // Decided by written alone; a refusal text is only shown.
    if (!result.written)
        return StoreError;
    QTextStream(stdout) << (*kind == CsvKind::Payers ? "payers=" : "slips=") << result.records << '\n';
    return Done;
}

// Goes from what costs nothing to what changes records: the options, the CSV file, the column map,
// the payer, then the import. A refusal in the earlier steps returns before importCsv is called.
int importCsvCommand(const QStringList &arguments)
{
    const QString usageLine = u"import csv payers|slips FILE [--payer ID] [--map MAPFILE] [--dry-run]"_s;
    const std::optional<CsvKind> kind = kindOf(arguments.value(0));
    const QString file = arguments.value(1);
    // In "import csv slips --dry-run" the file name was forgotten; the leading dashes give that
    // away, so the option is not taken for a file.
    if (!kind || file.isEmpty() || file.startsWith(u"--"))
        return usageError(usageLine);
    QString payerArgument;
    QString mapPath;
    bool dryRun = false;
    // Steps by one because --dry-run has no value; the other two options take theirs with ++i.
    // --payer is accepted for slips only, so with payers it ends in the usage error.
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString &option = arguments[i];
        if (option == u"--dry-run") {
            dryRun = true;
        } else if (option == u"--payer" && i + 1 < arguments.size() && *kind == CsvKind::Slips) {
            payerArgument = arguments[++i];
        } else if (option == u"--map" && i + 1 < arguments.size()) {
            mapPath = fromStartFolder(arguments[++i]);
        } else {
            return usageError(usageLine);
        }
    }
    // 0 stands for no payer given and also skips the existence check below.
    qint64 payerId = 0;
    if (!payerArgument.isEmpty()) {
        const std::optional<qint64> number = recordNumber(payerArgument);
        if (!number)
            return usageError(usageLine);
        payerId = *number;
    }

    const CsvImportFile read = readCsvImportFile(*kind, fromStartFolder(file));
    if (read.refusal) {
        tell(*read.refusal);
        // A file that cannot be read gives 3; one that was read but is not acceptable gives 1.
        return read.unreadable ? StoreError : Refused;
    }
    // Starts from the columns guessed from the header; a map file is then applied to that guess.
    ColumnMap map = read.guessed;
    if (!mapPath.isEmpty()) {
        QFile mapFile(mapPath);
        if (!mapFile.open(QIODevice::ReadOnly)) {
            printCliMessage({}, u"%1: %2"_s.arg(mapPath, mapFile.errorString()));
            return StoreError;
        }
        if (const auto refusal = applyMapFile(*kind, read.header, mapFile.readAll(), map)) {
            tell(*refusal);
            return Refused;
        }
    }
    RecordStore store(currentStoreLocations());
    if (payerId > 0) {
        RecordFile *payers = store.open(FileLabel::Payer);
        if (!payers)
            return StoreError;
        if (!payers->fetchNumber(payerId))
            return refused(
                {u"There is no payer %1."_s.arg(payerId), u"Il n'y a pas de payeur %1."_s.arg(payerId)});
    }
    const Language language = globals().language();
    QTextStream out(stdout);
    out << "encoding=" << encodingName(read.encoding) << '\n';
    if (dryRun) {
        // The map in the map file's form, for a --map of one's own.
        for (const QString &line : mapFileText(*kind, read.header, map).split(u"\r\n"_s, Qt::SkipEmptyParts))
            out << "map=" << line << '\n';
    }
    // Pushes the lines out before progress and messages start on standard error, so that the two
    // streams keep their order on a shared terminal.
    out.flush();
    StderrProgress progress(csvImportTitle().in(language));
    const CsvImportReport report = importCsv(store, read, map, payerId, dryRun, progress);
    if (report.refusal) {
        tell(*report.refusal);
        return Refused;
    }
    for (const CsvRowRefusal &refusal : report.refusals)
        printCliMessage(csvImportTitle().in(language), describeRefusal(refusal, language));
    out << "rows=" << report.rowsRead << '\n'
        << "imported=" << report.imported << '\n'
        << "refused=" << report.refused << '\n';
    // Flushed for the same reason: the counts come before the summary line on standard error.
    out.flush();
    printCliMessage(csvImportTitle().in(language), summaryText(report, language));
    // A failed job outranks refused rows. Otherwise one refused row is enough for status 1: with
    // 10 rows read and 2 refused the run ends with 1, so a script notices the incomplete import.
    if (report.end == JobEnd::Failed)
        return StoreError;
    return report.refused > 0 ? Refused : Done;
}

} // namespace t4e::cli
