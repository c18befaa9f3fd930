/*
 * Runs the store command's two actions and turns their results into messages and an exit status.
 * storeCommand() matches the argument list exactly, hands a copy to storeCopy() and otherwise runs
 * the check itself, with or without repair. Problems found by the check go to standard output,
 * while summaries and refusals go through printCliMessage(). Both actions take their starting
 * locations from the current globals.
 */
#include "cli/clipresenter.h"
#include "cli/commandhandlers.h"
#include "cli/commands.h"
#include "core/integrity/storecheck.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/storecopy.h"

#include <QDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

const BilingualText kTitle{u"Store check"_s, u"Vérification des fichiers"_s};

} // namespace

namespace {

// store copy --to DIR: the data directory's payers and recipients into the
// empty data directory DIR, prepared by init on either engine.
int storeCopy(const QString &targetDirectory)
{
    const Globals values = globals();
    const Language language = values.language();
    const BilingualText title{u"Store copy"_s, u"Copie des fichiers"_s};
    StoreLocations target = storeLocations(values);
    // The closing slash is needed because the file names below are appended directly.
    const QString folder = QDir(targetDirectory).absolutePath() + u'/';
    // Compared as QDir values, so a different spelling of the same folder, such as one with a
    // closing slash, is still recognised as the source.
    if (QDir(folder) == QDir(values.dataPath)) {
        printCliMessage(title.in(language), language == Language::French
                                                ? u"La cible est le répertoire de données lui-même."_s
                                                : u"The target is the data directory itself."_s);
        return Refused;
    }
    // Just these two entries are pointed at the new folder; the rest of the target keeps the
    // values storeLocations() gave.
    target.fileParent = folder + u"T4EP080.TPS"_s;
    target.fileChild = folder + u"T4EC080.TPS"_s;
    const StoreCopyResult copied = copyStoreRecords(currentStoreLocations(), [target] { return target; });
    switch (copied.outcome) {
    case StoreCopyResult::Outcome::Copied: {
        const BilingualText done{u"%1 payers and %2 recipients copied to %3."_s.arg(copied.payers)
                                     .arg(copied.recipients)
                                     .arg(folder),
                                 u"%1 payeurs et %2 bénéficiaires copiés dans %3."_s.arg(copied.payers)
                                     .arg(copied.recipients)
                                     .arg(folder)};
        printCliMessage(title.in(language), done.in(language));
        return Done;
    }
    case StoreCopyResult::Outcome::TargetNotEmpty: {
        const BilingualText full{
            u"%1 holds records already: nothing was copied. Copy into a data directory prepared with init "
            u"and still empty."_s.arg(folder),
            u"%1 contient déjà des dossiers : rien n'a été copié. Copiez dans un répertoire de données "
            u"préparé avec init et encore vide."_s.arg(folder)};
        printCliMessage(title.in(language), full.in(language));
        return Refused;
    }
    // Here the records have been written already, so this ends as StoreError, unlike the refusal
    // above, where nothing was copied.
    case StoreCopyResult::Outcome::CountsDiffer: {
        const BilingualText differ{
            u"The records were written to %1, but its counts differ from the data directory's."_s.arg(folder),
            u"Les dossiers ont été écrits dans %1, mais leurs nombres diffèrent de ceux du répertoire de "
            u"données."_s.arg(folder)};
        printCliMessage(title.in(language), differ.in(language));
        return StoreError;
    }
    case StoreCopyResult::Outcome::Failed:
        break;
    }
    return StoreError; // the store has shown its message
}

} // namespace

// store check [--repair]: one problem a line on standard output, each with
// what the repair did with it, then the closing line on standard error.
// store copy --to DIR: see storeCopy().
int storeCommand(const QStringList &arguments)
{
    if (arguments.size() == 3 && arguments[0] == u"copy" && arguments[1] == u"--to")
        return storeCopy(arguments[2]);
    if (!arguments.isEmpty() && arguments[0] == u"copy") {
        printCliMessage({}, u"store copy --to DIR"_s);
        return UsageError;
    }
    // Only these two exact lists run the check: a bare "check" and "check --repair"; an extra word
    // or the reverse order gets the usage line.
    const bool repair = arguments == QStringList{u"check"_s, u"--repair"_s};
    if (arguments != QStringList{u"check"_s} && !repair) {
        printCliMessage({}, u"store check [--repair]"_s);
        return UsageError;
    }
    const Globals values = globals();
    const Language language = values.language();
    const StoreCheck check = checkStore(storeLocations(values), repair);

    QTextStream out(stdout);
    for (const StoreProblem &problem : check.problems) {
        out << problem.text.in(language);
        if (problem.repaired)
            out << (language == Language::French ? u" — réparé"_s : u" — repaired"_s);
        else if (repair)
            out << u" — "_s << problem.whyLeft().in(language);
        out << '\n';
    }
    // Flushed before the closing messages so that, where both streams share a terminal, the
    // problem lines come first.
    out.flush();
    for (const BilingualText &skipped : check.skipped)
        printCliMessage(kTitle.in(language), skipped.in(language));
    printCliMessage(kTitle.in(language), storeCheckSummary(check, repair).in(language));

    // Tested before the remaining problems: an unreadable file or failed repair gives StoreError
    // whatever the count. Otherwise one problem left is enough for Refused, and none gives Done.
    if (check.anyUnreadable() || check.repairFailed)
        return StoreError;
    return check.remainingCount() > 0 ? Refused : Done;
}

} // namespace t4e::cli
