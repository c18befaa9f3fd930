/*
 * Runs the filing job from the command line and prints the path of the XML file it made. The
 * options become a payer choice, a pair of file name numbers and an optional PDF path. The check
 * of the numbers and the operator check follow, and either can end the command before the job
 * starts. runFilingJob then gets its answers through callbacks that refer to locals of
 * fileCommand, two of which, selectionExit and reportsExit, carry an exit status back out of the
 * job.
 */
#include "cli/clipresenter.h"
#include "cli/commandhandlers.h"
#include "cli/commands.h"
#include "cli/pageprogram.h"
#include "cli/selectionoptions.h"
#include "cli/startfolder.h"
#include "cli/stderrprogress.h"
#include "core/filing/filingjob.h"
#include "core/filing/filingmessages.h"
#include "core/selection/jobnumbers.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"

#include <QDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

int usage()
{
    printCliMessage({}, u"file --payers IDS [--random N] [--submission N] [--reports FILE.pdf]"_s);
    return UsageError;
}

// Returns nothing for text that is not a whole number, which keeps bad input apart from a typed 0.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

// The filing job as the menu item runs it, with the window's choices given
// as options: the file name's numbers, the payers of the selection.
int fileCommand(const QStringList &arguments, const decltype(PageCommands::filingReports) &printReports)
{
    std::optional<RecordChoice> payers;
    // The random number is drawn in advance and stands unless --random replaces it; the submission
    // number starts at 1.
    SubmissionChoice choice{drawRandomNumber(), 1};
    QString reportsPdf;
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size())
            return usage();
        const QString &option = arguments[i];
        const QString &value = arguments[i + 1];
        if (option == u"--payers") {
            payers = parseRecordChoice(value);
            if (!payers)
                return usage();
        } else if (option == u"--random" || option == u"--submission") {
            const std::optional<qint64> number = wholeNumber(value);
            // The bounds are tested on the 64-bit value, before the cast to qint32 could change
            // it.
            if (!number || *number < 0 || *number > kHighestRandom)
                return usage();
            (option == u"--random" ? choice.randomNumber : choice.submissionNumber) = qint32(*number);
        } else if (option == u"--reports") {
            // A second --reports is refused, whereas a repeated --payers or number option replaces
            // the earlier value.
            if (value.isEmpty() || !reportsPdf.isEmpty())
                return usage();
            reportsPdf = QDir(startFolder()).absoluteFilePath(value);
        } else {
            return usage();
        }
    }
    if (!payers)
        return usage();
    const Language language = globals().language();
    const ChoiceCheck check = checkSubmissionChoice(choice);
    if (!check.ok()) {
        printCliMessage({}, describeChoiceCheck(check, choice, language));
        return Refused;
    }
    if (const int status = requireOperator(); status != Done)
        return status;

    RecordStore store(currentStoreLocations());
    int selectionExit = Done;
    FilingJobSteps steps;
    steps.chooseFileName = [&] { return std::optional(choice); };
    steps.selectPayers = [&](RecordStore &session) {
        qint64 chosen = 0;
        // The job is told only a count, and 0 stands for a failed selection as well as an empty
        // one. selectionExit keeps the two apart for the NothingSelected case.
        selectionExit = selectPayers(session, job::Filing, *payers, chosen);
        return selectionExit == Done ? chosen : 0;
    };
    steps.withProgress = [language](const std::function<void(JobProgress &)> &pass) {
        StderrProgress progress(filingProgressTitle().in(language));
        pass(progress);
    };
    // The three reports into the one PDF, where the desktop prints them.
    int reportsExit = Done;
    if (!reportsPdf.isEmpty()) {
        // Tested before the job starts, so that no filing is made whose requested reports cannot
        // be drawn here.
        if (!printReports)
            return refuseWithoutPages();
        steps.printReports = [&](const FilingJobResult &made) {
            reportsExit = printReports(reportsPdf, store, made);
        };
    }
    const FilingJobResult result = runFilingJob(store, steps);
    switch (result.outcome) {
    case FilingOutcome::Busy:
    case FilingOutcome::NoFileName:
    case FilingOutcome::StoppedForCheck:
        return Refused;
    case FilingOutcome::FolderReadOnly:
        return StoreError;
    case FilingOutcome::NothingSelected:
        if (selectionExit != Done)
            return selectionExit;
        printCliMessage({}, language == Language::French
                                ? u"Aucun payeur n'est sélectionné pour la production."_s
                                : u"No payer is selected for the filing."_s);
        return Refused;
    case FilingOutcome::FileNotMade:
        return result.file.storeError ? StoreError : Refused;
    case FilingOutcome::Done:
        break;
    }
    // The written flag is tested even after the outcome Done, before the path is printed.
    if (!result.xml.written)
        return StoreError;
    QTextStream(stdout) << result.xmlPath << '\n';
    // A failure of the reports does not hold back the path; it shows only in the exit status.
    return reportsExit;
}

} // namespace t4e::cli
