#include "cli/clipresenter.h"
#include "cli/commands.h"
#include "cli/outputoptions.h"
#include "cli/pagecommandhandlers.h"
#include "cli/recordcommand.h"
#include "cli/selectionoptions.h"
#include "cli/stderrprogress.h"
#include "core/printsettings/formprintsettings.h"
#include "core/printsettings/printsettingsmessages.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/slips/slipcopysequence.h"
#include "core/store/recordstore.h"

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

int usage(const QString &problem = {})
{
    if (!problem.isEmpty())
        printCliMessage({}, problem);
    printCliMessage({}, u"slips (--payers IDS or --recipients IDS) --copies rcpt,govt,payer,office,extra "
                        u"(--pdf FILE or --printer NAME)"_s);
    return UsageError;
}

// The copy sets of "--copies LIST", in place of the settings window's ticks.
// Nothing when an entry is empty or unknown; an empty list names no set.
std::optional<SlipCopySets> parseCopySets(const QString &list)
{
    SlipCopySets sets;
    if (list.isEmpty())
        return sets;
    for (const QString &entry : list.split(u',')) {
        const QString name = entry.trimmed().toLower();
        bool *set = name == u"rcpt"     ? &sets.recipient
                    : name == u"govt"   ? &sets.government
                    : name == u"payer"  ? &sets.payer
                    : name == u"office" ? &sets.office
                    : name == u"extra"  ? &sets.extra
                                        : nullptr;
        if (!set)
            return std::nullopt;
        *set = true;
    }
    return sets;
}

bool anySet(const SlipCopySets &sets)
{
    return sets.recipient || sets.government || sets.payer || sets.office || sets.extra;
}

// The slip command's "--copies LIST", taken out before the shared output
// options, whose "--copies N" it is not. Empty when not given.
std::optional<QString> takeCopyList(QStringList &arguments, bool *repeated)
{
    std::optional<QString> list;
    for (qsizetype i = arguments.indexOf(u"--copies"_s); i >= 0; i = arguments.indexOf(u"--copies"_s)) {
        if (list || i + 1 >= arguments.size()) {
            *repeated = true;
            return std::nullopt;
        }
        list = arguments[i + 1];
        arguments.remove(i, 2);
    }
    return list;
}

} // namespace

// The slip job as the Forms menu runs it: the selection of job 501, the copy
// sets named in place of the print settings' ticks, then the runs of the
// sequence in order, none previewed. Into a PDF every run goes into the one
// file; to a printer each run is a print job of its own.
int slipsCommand(const QStringList &arguments)
{
    QStringList rest = arguments;
    bool repeated = false;
    const std::optional<QString> copyList = takeCopyList(rest, &repeated);
    if (repeated || !copyList)
        return usage();
    const std::optional<SlipCopySets> sets = parseCopySets(*copyList);
    if (!sets)
        return usage(BilingualText{u"--copies takes a list of rcpt, govt, payer, office and extra."_s,
                                   u"--copies prend une liste de rcpt, govt, payer, office et extra."_s}
                         .in(globals().language()));
    QString problem;
    const std::optional<OutputOptions> output = takeOutputOptions(rest, &problem);
    if (!output)
        return usage(problem);
    if (rest.size() != 2 || (rest[0] != u"--payers" && rest[0] != u"--recipients"))
        return usage();
    const bool byPayers = rest[0] == u"--payers";
    const std::optional<RecordChoice> choice = parseRecordChoice(rest[1]);
    if (!choice)
        return usage();

    const Language language = globals().language();
    // As the settings window refuses to continue.
    if (!anySet(*sets)) {
        MessageService::instance().show(noCopyChosenMessage(language));
        return Refused;
    }
    if (const int status = requireOperator(); status != Done)
        return status;

    // The selection and the runs are the current operator's, as the windows make them.
    const qint32 user = globals().user;
    setTagUser(user);
    RecordStore store(currentStoreLocations());
    qint64 count = 0;
    const int selected = byPayers ? selectPayers(store, job::Slips, *choice, count)
                                  : selectRecipients(store, job::Slips, *choice, count);
    if (selected != Done)
        return selected;
    if (count == 0)
        return refused(
            {u"No slip is selected for printing."_s, u"Aucun feuillet n'est choisi pour l'impression."_s});

    const FormPrintSettings settings =
        readFormJobSettings(IniFile(programSettingsPath()), formKind(FormCode::T4ESlips), QString());
    const QString title = BilingualText{u"Printing slips"_s, u"Impression des feuillets"_s}.in(language);
    const auto printRun = [&](const SlipRun &run, PageSink &sink) {
        StderrProgress progress(title);
        return printSlipRun(store, user, run.layout, sink, progress, count) == JobEnd::Finished;
    };

    SlipCopySequence sequence(*sets, false);
    if (!output->pdfPath.isEmpty()) {
        return printTo(*output, {u"T4E Slips"_s, settings.paperTray, {}}, [&](PageSink &file) {
            PageRelay runs(file); // each run's pages into the one file, finished after the last
            for (std::optional<SlipRun> run = sequence.first(); run; run = sequence.next({true, false})) {
                if (!printRun(*run, runs))
                    return false;
            }
            return file.finish();
        });
    }
    for (std::optional<SlipRun> run = sequence.first(); run; run = sequence.next({true, false})) {
        const PrintJob runJob{slipRunTitle(run->set), settings.paperTray, {}};
        if (const int status =
                printTo(*output, runJob, [&](PageSink &printer) { return printRun(*run, printer); });
            status != Done)
            return status;
    }
    return Done;
}

} // namespace t4e::cli
