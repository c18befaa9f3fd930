// The three data transfers as their menu items run them: the windows'
// choices given as options, the same jobs underneath.

#include "cli/clipresenter.h"
#include "cli/commandhandlers.h"
#include "cli/commands.h"
#include "cli/recordcommand.h"
#include "cli/selectionoptions.h"
#include "cli/startfolder.h"
#include "cli/stderrprogress.h"
#include "core/base/messageservice.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selectiontexts.h"
#include "core/selection/tagstore.h"
#include "core/session/datapath.h"
#include "core/session/globals.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "core/transfer/payercopy.h"
#include "core/transfer/prioryearimport.h"
#include "core/transfer/specialimport.h"
#include "core/transfer/transferfolders.h"
#include "core/transfer/transfermessages.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

// Only Failed becomes an error status; every other way a job can end is reported as Done.
int exitOf(JobEnd end)
{
    return end == JobEnd::Failed ? StoreError : Done;
}

// Results go to standard output as name=value lines, apart from the progress on standard error.
void printWritten(qint64 payers, qint64 recipients)
{
    QTextStream(stdout) << "payers=" << payers << '\n' << "recipients=" << recipients << '\n';
}

// The payer the import goes to: --payer, else the only payer on file; 0
// when there is none to take.
qint64 importPayer(const QString &given)
{
    if (!given.isEmpty())
        return given.toLongLong();
    RecordStore store(currentStoreLocations());
    RecordFile *payers = store.open(FileLabel::Payer);
    // Exactly one payer leaves no doubt about the target. With none or with two on file the result
    // is 0, the same as when the file does not open.
    if (!payers || payers->count() != 1)
        return 0;
    qint64 only = 0;
    payers->walk(*payers->layout().key(u"KeyAutoInc"), {}, [&](const Record &payer) {
        only = payer.number(pyr::AUTOINC);
        return false;
    });
    return only;
}

// Takes --payer and the file name in either order, then settles the path and payer and runs the
// import. An empty payerText or file means that it was not given.
int importSpecial(const QStringList &arguments)
{
    const QString usageLine = u"import special [--payer ID] [FILE]"_s;
    QString payerText;
    QString file;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--payer") {
            if (++i >= arguments.size())
                return usageError(usageLine);
            bool ok = false;
            // A failed conversion yields 0 with ok false, so "abc", "0" and "-3" all stop here.
            if (arguments[i].toLongLong(&ok) <= 0 || !ok)
                return usageError(usageLine);
            payerText = arguments[i];
        } else if (file.isEmpty() && !arguments[i].startsWith(u"--")) {
            file = arguments[i];
        } else {
            // An unknown option lands here, and so does a second file name, since file is no
            // longer empty.
            return usageError(usageLine);
        }
    }
    const Globals values = globals();
    // The default file sits in the program folder, whereas a named one is resolved against the
    // folder the command was started in.
    const QString path =
        file.isEmpty() ? values.programDir + kSpecialImportFileName.toString() : fromStartFolder(file);
    RecordStore store(currentStoreLocations());
    StderrProgress progress(transferProgressTitle().in(values.language()));
    const SpecialImportResult result = importSpecialData(store, importPayer(payerText), path, progress);
    // A refused file that does not exist counts as a store error; a refused file that is there, or
    // a missing payer alone, counts as a refusal.
    if (result.payerMissing || result.fileRefused)
        return result.fileRefused && !QFileInfo::exists(path) ? StoreError : Refused;
    QTextStream(stdout) << "recipients=" << result.imported << '\n';
    return exitOf(result.end);
}

int importPriorYear(const QStringList &arguments)
{
    const QString usageLine = u"import prior-year --from DIR [--keep-year] [--keep-money] [--keep-empty]"_s;
    PriorYearOptions options;
    QString from;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &option = arguments[i];
        // A --from at the very end has no value, fails this test and falls through to the usage
        // line. Each --keep option switches off one conversion.
        if (option == u"--from" && i + 1 < arguments.size())
            from = fromStartFolder(arguments[++i]);
        else if (option == u"--keep-year")
            options.yearToCurrent = false;
        else if (option == u"--keep-money")
            options.moneyToZero = false;
        else if (option == u"--keep-empty")
            options.dropEmptySlips = false;
        else
            return usageError(usageLine);
    }
    if (from.isEmpty())
        return usageError(usageLine);
    const Globals values = globals();
    if (!QFileInfo::exists(priorYearPayerFileIn(from))) {
        MessageService::instance().show(noDataAvailableMessage(values.language()));
        return Refused;
    }
    RecordStore source(priorYearLocations(values, from));
    RecordStore destination(currentStoreLocations());
    StderrProgress progress(transferProgressTitle().in(values.language()));
    // The t4e:: names the transfer job itself, not this function of the same name in the inner
    // namespace.
    const TransferResult result =
        t4e::importPriorYear(source, destination, options, values.currentTaxYear, progress);
    printWritten(result.payers, result.recipients);
    return exitOf(result.end);
}

} // namespace

int importCommand(const QStringList &arguments)
{
    const QString kind = arguments.value(0);
    if (kind == u"special")
        return importSpecial(arguments.mid(1));
    if (kind == u"prior-year")
        return importPriorYear(arguments.mid(1));
    if (kind == u"csv")
        return importCsvCommand(arguments.mid(1));
    return usageError(u"import special|prior-year|csv ..."_s);
}

// Reads the options, checks operator, source and target before setting up a store, tags the payers
// in the source and then copies them. The order matters: the copy call carries just the operator
// and a count, while the picks themselves are the tags made by selectPayers().
int copyCommand(const QStringList &arguments)
{
    const QString usageLine = u"copy --from DIR --to DIR --payers IDS"_s;
    QString from;
    QString to;
    std::optional<RecordChoice> payers;
    // Every option here takes a value, so the list is read in pairs and an odd length is refused.
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size())
            return usageError(usageLine);
        const QString &option = arguments[i];
        const QString &value = arguments[i + 1];
        // The --payers test below assigns as it goes: an unreadable list leaves payers empty and
        // drops into the usage branch.
        if (option == u"--from")
            from = withTrailingSlash(fromStartFolder(value));
        else if (option == u"--to")
            to = withTrailingSlash(fromStartFolder(value));
        else if (option == u"--payers" && (payers = parseRecordChoice(value)))
            continue;
        else
            return usageError(usageLine);
    }
    if (from.isEmpty() || to.isEmpty() || !payers)
        return usageError(usageLine);
    const Globals values = globals();
    if (values.user == 0) {
        MessageService::instance().show(operatorRequiredMessage(values.language()));
        return Refused;
    }
    if (!holdsPayerFile(from)) {
        MessageService::instance().show(noDataAvailableMessage(values.language()));
        return Refused;
    }
    // Cleaned first so that "data/" and "data/x/../" compare equal. The question appears only when
    // the folders match, and any answer but Yes ends the copy.
    if (QDir::cleanPath(from) == QDir::cleanPath(to) &&
        MessageService::instance().show(fromEqualsToQuestion(values.language())) != MessageButton::Yes)
        return Refused;

    RecordStore source(dataDirectoryLocations(values, from));
    // Set before selectPayers() runs, because the selection belongs to this operator.
    setTagUser(values.user);
    qint64 chosen = 0;
    if (const int status = selectPayers(source, job::CopyPayerData, *payers, chosen); status != Done)
        return status;
    RecordStore destination(dataDirectoryLocations(values, to));
    StderrProgress progress(transferProgressTitle().in(values.language()));
    const TransferResult result = copyChosenPayers(source, destination, values.user, chosen, progress);
    printWritten(result.payers, result.recipients);
    return exitOf(result.end);
}

} // namespace t4e::cli
