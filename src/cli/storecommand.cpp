#include "cli/clipresenter.h"
#include "cli/commandhandlers.h"
#include "cli/commands.h"
#include "core/integrity/storecheck.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/storeengine.h"

#include <QDir>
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
    const bool repair = arguments == QStringList{u"check"_s, u"--repair"_s};
    if (arguments != QStringList{u"check"_s} && !repair) {
        printCliMessage({}, u"store check [--repair]"_s);
        return UsageError;
    }
    const Globals values = globals();
    const Language language = values.language();
    // The check reads SQLite files; it does not yet read a server's tables,
    // and says so rather than report files it never read as sound.
    if (!serverOfDataDirectory(QDir(values.dataPath).absolutePath() + u'/').isEmpty()) {
        const BilingualText onServer{
            u"The data directory keeps its records on a PostgreSQL server: the store check does not read "
            u"them "
            u"yet."_s,
            u"Le répertoire de données conserve ses dossiers sur un serveur PostgreSQL : la vérification ne "
            u"les lit pas encore."_s};
        printCliMessage(kTitle.in(language), onServer.in(language));
        return Refused;
    }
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
