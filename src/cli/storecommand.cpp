#include "cli/clipresenter.h"
#include "cli/commandhandlers.h"
#include "cli/commands.h"
#include "core/integrity/storecheck.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

const BilingualText kTitle{u"Store check"_s, u"Vérification des fichiers"_s};

} // namespace

// store check [--repair]: one problem a line on standard output, each with
// what the repair did with it, then the closing line on standard error.
int storeCommand(const QStringList &arguments)
{
    if (arguments.value(0) == u"copy") {
        printCliMessage({}, u"store copy is not available yet"_s);
        return UsageError;
    }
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
    out.flush();
    for (const BilingualText &skipped : check.skipped)
        printCliMessage(kTitle.in(language), skipped.in(language));
    printCliMessage(kTitle.in(language), storeCheckSummary(check, repair).in(language));

    if (check.anyUnreadable() || check.repairFailed)
        return StoreError;
    return check.remainingCount() > 0 ? Refused : Done;
}

} // namespace t4e::cli
