/*
 * Routes a command word to its handler and holds two of the handlers, status and init. runCommand
 * compares the word with each name in turn; commands that draw pages go through the function
 * objects in PageCommands, which may be empty. showStatus prints the shared globals as the start
 * left them. initialize prepares the data directory, optionally tied to a PostgreSQL database, and
 * takes back a connection file it has just written when the server or a store file then fails.
 * Handlers print their own messages and return the exit status.
 */
#include "cli/commands.h"

#include "cli/clipresenter.h"
#include "cli/commandhandlers.h"
#include "cli/pageprogram.h"
#include "core/session/globals.h"
#include "core/session/shippedfiles.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "core/store/storeengine.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

QString flag(bool on)
{
    return on ? u"1"_s : u"0"_s;
}

} // namespace

// The state the start-up left: the folders, file names, defaults and
// preferences every window and job begins with, one FIELD=VALUE a line.
int showStatus(const QStringList &arguments)
{
    if (!arguments.isEmpty()) {
        printCliMessage({}, u"status takes no arguments"_s);
        return UsageError;
    }
    // One copy of the globals serves all the lines below, so they describe a single state.
    const Globals g = globals();
    QTextStream out(stdout);
    out << "ProgramDir=" << g.programDir << '\n'
        << "DataPath=" << g.dataPath << '\n'
        << "FileParent=" << g.fileParent << '\n'
        << "FileChild=" << g.fileChild << '\n'
        << "SettingsDir=" << g.settingsDir << '\n'
        << "ShippedDir=" << shippedDataFolder() << '\n'
        << "CurrentTaxYear=" << g.currentTaxYear << '\n'
        << "LanguageIsFrench=" << flag(g.languageIsFrench) << '\n'
        << "LookupFile=" << g.lookupFileName << '\n'
        << "DefaultProv=" << g.defaultProv << '\n'
        << "DefaultProvPDL=" << g.defaultProvPDL << '\n'
        << "DefaultCountry=" << g.defaultCountry << '\n'
        << "DefaultCountryPDL=" << g.defaultCountryPDL << '\n'
        << "PreviewForms=" << flag(g.previewForms) << '\n'
        << "PreviewReports=" << flag(g.previewReports) << '\n'
        << "GreenBarOnRpt=" << flag(g.greenBarOnRpt) << '\n'
        << "Pemu=" << g.pemu << '\n'
        << "User=" << g.user << '\n'
        << "StatusDataDir=" << dataDirStatusText(g) << '\n';
    return Done;
}

// Creates the working folder's files and the data directory's files that
// the program creates on first use, and lists them. Files that exist are
// opened, which also checks them. A working folder without its lookup files
// is not ready: the start has said which file could not be installed and
// why. A data directory that is not there is made, as the working folder is.
// Why a connection file could not be written, in the user's language.
BilingualText serverFileRefusal(ServerFileOutcome outcome, const QString &detail)
{
    // The detail from writeServerFile goes into each refusal except HoldsPassword, whose text has
    // no place for it. That keeps anything taken from the connection string off the screen in that
    // case.
    switch (outcome) {
    case ServerFileOutcome::NoClientLibrary:
        return {u"The PostgreSQL client library cannot be loaded: %1"_s.arg(detail),
                u"La bibliothèque cliente de PostgreSQL ne peut pas être chargée : %1"_s.arg(detail)};
    case ServerFileOutcome::Unreadable:
        return {u"The connection string cannot be read: %1"_s.arg(detail),
                u"La chaîne de connexion est illisible : %1"_s.arg(detail)};
    case ServerFileOutcome::HoldsPassword:
        return {
            u"The connection string holds a password. Keep the password in the PostgreSQL password file "
            u"(~/.pgpass) or a service file instead: it is not stored in the data directory."_s,
            u"La chaîne de connexion contient un mot de passe. Gardez-le plutôt dans le fichier de mots de "
            u"passe de PostgreSQL (~/.pgpass) ou un fichier de service : il n'est pas conservé dans le "
            u"répertoire de données."_s};
    case ServerFileOutcome::OtherServer:
        return {
            u"The data directory already keeps its records on another database: %1"_s.arg(detail),
            u"Le répertoire de données conserve déjà ses dossiers dans une autre base : %1"_s.arg(detail)};
    case ServerFileOutcome::HoldsFiles:
        return {u"The data directory already holds records in %1. Prepare an empty data directory on the "
                u"server and move the records there with store copy."_s.arg(detail),
                u"Le répertoire de données contient déjà des dossiers dans %1. Préparez un répertoire de "
                u"données vide sur le serveur et déplacez-y les dossiers avec store copy."_s.arg(detail)};
    case ServerFileOutcome::WriteFailed:
        return {u"The connection file cannot be written: %1"_s.arg(detail),
                u"Le fichier de connexion ne peut être écrit : %1"_s.arg(detail)};
    // These two are successes and give an empty text. They are named instead of being covered by a
    // default, so that a compiler warning about unhandled values can point out an outcome added
    // later.
    case ServerFileOutcome::Written:
    case ServerFileOutcome::Unchanged:
        break;
    }
    return {};
}

// Works from checks to changes: the arguments, the start's result, the data directory, the
// connection file, a trial of the server, and last the store files. Each step returns at its first
// failure, so later ones can rely on the earlier ones having succeeded.
int initialize(const QStringList &arguments, const StartupResult &started)
{
    QString server;
    // Only the exact pair "--store URI" is accepted. "init --store" alone has one argument and so
    // falls to the usage error below.
    if (arguments.size() == 2 && arguments[0] == u"--store") {
        server = arguments[1].trimmed();
    } else if (!arguments.isEmpty()) {
        printCliMessage({}, u"init takes no arguments but --store URI"_s);
        return UsageError;
    }
    // Catches a URI that is empty or only blanks, which trimmed() has reduced to nothing. Without
    // this, the empty server name would read as no --store at all and init would go on with local
    // files.
    if (arguments.size() == 2 && server.isEmpty()) {
        printCliMessage({}, u"--store needs a connection URI"_s);
        return UsageError;
    }
    // Returns without a message because runCli has already printed each of these failures.
    if (!started.notInstalled.isEmpty())
        return StoreError;
    const Globals g = globals();
    // mkpath also succeeds when the folder exists, so init can be run again on a prepared data
    // directory.
    if (!QDir().mkpath(g.dataPath)) {
        const QString folder = QDir::cleanPath(g.dataPath);
        const BilingualText uncreatable{
            u"The data directory %1 does not exist and could not be created."_s.arg(folder),
            u"Le répertoire de données %1 n'existe pas et n'a pu être créé."_s.arg(folder)};
        printCliMessage({}, uncreatable.in(g.language()));
        return StoreError;
    }
    // Starting from Unchanged matters for the clean-up further down: without --store, a failure
    // must not remove a connection file that was there before.
    ServerFileOutcome written = ServerFileOutcome::Unchanged;
    const QString connectionFile = QDir(g.dataPath).filePath(QLatin1StringView(kServerFileName));
    if (!server.isEmpty()) {
        QString detail;
        written = writeServerFile(QDir(g.dataPath).absolutePath() + u'/', server, &detail);
        if (written != ServerFileOutcome::Written && written != ServerFileOutcome::Unchanged) {
            printCliMessage({}, serverFileRefusal(written, detail).in(g.language()));
            // A file that could not be written is a file error, 3; the other outcomes are refusals
            // of the request, 1.
            return written == ServerFileOutcome::WriteFailed ? StoreError : Refused;
        }
        // Tried before anything else opens it, so that a refused login or
        // a missing right is told plainly and the data directory stays as
        // it was.
        if (const QString refusal = reachServer(server); !refusal.isEmpty()) {
            // Only a file written by this run is taken back. With Unchanged it was there before
            // and stays, even though the server cannot be reached now.
            if (written == ServerFileOutcome::Written)
                QFile::remove(connectionFile);
            const BilingualText unreachable{u"The database cannot be used: %1"_s.arg(refusal),
                                            u"La base de données ne peut être utilisée : %1"_s.arg(refusal)};
            printCliMessage({}, unreachable.in(g.language()));
            return StoreError;
        }
    }
    // Created only once the connection file is in place and the server has answered.
    RecordStore store(currentStoreLocations());
    QTextStream out(stdout);
    for (FileLabel label : allFileLabels()) {
        // Files the program may not create are left out, so init neither opens nor lists them.
        if (!layoutOf(label).mayCreate)
            continue;
        RecordFile *file = store.open(label);
        if (!file) {
            // A server that refused leaves the data directory as it was.
            if (written == ServerFileOutcome::Written)
                QFile::remove(connectionFile);
            return StoreError;
        }
        // Printed while the file is still open; it is closed right after, so the loop holds one
        // file at a time.
        out << file->externalName() << '\n';
        store.close(label);
    }
    return Done;
}

// The list is built once and outlives the call, which makes returning a reference to it sound.
// runCommand consults it only after its own comparisons.
const QStringList &knownCommands()
{
    static const QStringList commands = {
        u"status"_s,    u"init"_s,   u"demo"_s, u"operator"_s, u"transmitter"_s, u"payer"_s,
        u"recipient"_s, u"totals"_s, u"file"_s, u"slips"_s,    u"labels"_s,      u"report"_s,
        u"store"_s,     u"import"_s, u"copy"_s, u"export"_s,
    };
    return commands;
}

namespace {

// An empty function object means that this program has no pages to draw for the command. Calling
// it would throw std::bad_function_call, so the refusal is given instead.
int runPageCommand(const std::function<int(const QStringList &)> &command, const QStringList &arguments)
{
    return command ? command(arguments) : refuseWithoutPages();
}

} // namespace

// Matching is exact and case-sensitive, and the first match returns. Only init gets the start's
// result. The filing command receives the report printer as it is, possibly empty, because filing
// itself does not depend on drawing pages here.
int runCommand(const QString &command, const QStringList &arguments, const StartupResult &started,
               const PageCommands &pages)
{
    if (command == u"status")
        return showStatus(arguments);
    if (command == u"init")
        return initialize(arguments, started);
    if (command == u"operator")
        return operatorCommand(arguments);
    if (command == u"transmitter")
        return transmitterCommand(arguments);
    if (command == u"payer")
        return payerCommand(arguments);
    if (command == u"recipient")
        return recipientCommand(arguments);
    if (command == u"totals")
        return totalsCommand(arguments);
    if (command == u"demo")
        return demoCommand(arguments);
    if (command == u"file")
        return fileCommand(arguments, pages.filingReports);
    if (command == u"store")
        return storeCommand(arguments);
    if (command == u"report")
        return runPageCommand(pages.report, arguments);
    if (command == u"slips")
        return runPageCommand(pages.slips, arguments);
    if (command == u"labels")
        return runPageCommand(pages.labels, arguments);
    if (command == u"check")
        return checkCommand(arguments);
    if (command == u"import")
        return importCommand(arguments);
    if (command == u"copy")
        return copyCommand(arguments);
    if (command == u"export")
        return exportCommand(arguments);
    // Tells a listed command that no comparison above took from a misspelt one. Both end with 2,
    // only the message differs.
    if (knownCommands().contains(command)) {
        printCliMessage({}, u"%1 is not available yet"_s.arg(command));
        return UsageError;
    }
    printCliMessage({}, u"unknown command \"%1\" (see t4e-cli --help)"_s.arg(command));
    return UsageError;
}

} // namespace t4e::cli
