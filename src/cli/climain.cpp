/*
 * Carries a run from its raw arguments to an exit status. The common options are read first, and a
 * bad one ends the run with 2 before the program starts. Then come the start folder, startProgram,
 * the language and the operator, in that order, each leaving its result in shared state that the
 * commands read later. A failed start ends with 3, an unknown operator with 1. Whatever follows
 * the command word goes to runCommand together with the start's result, and its status becomes the
 * run's.
 */
#include "cli/climain.h"

#include "cli/clipresenter.h"
#include "cli/commands.h"
#include "cli/startfolder.h"
#include "core/base/messageservice.h"
#include "core/session/globals.h"
#include "core/session/operators.h"
#include "core/session/startup.h"
#include "core/session/startupoptions.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "core/store/serverpassword.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

// Kept by hand: the help text does not come from the parser, so a new common option or command has
// to be written here as well as in the code that reads it.
const char kUsage[] =
    R"(Usage: t4e-cli [--workdir DIR] [--config DIR] [--data DIR] [--operator NAME] [--lang en|fr] COMMAND ...

Prepares and files the T4E information return for tax year 2008 without windows.

Common options:
  --workdir DIR     working folder (default: T4E_WORKDIR, else ~/.local/share/t4e)
  --config DIR      folder of Tilvo.ini and T4e08.INI (default: T4E_CONFIG_DIR, else ~/.config)
  --data DIR        data directory for this run only (the settings file is not changed)
  --operator NAME   current operator (default: the only one, when exactly one exists)
  --lang en|fr      language of messages and printed texts (default: en)
  -h, --help        this text

Commands:
  status            the folders, files, defaults and preferences the start-up set
  init [--store URI]
                    create the working folder and the data directory's files; with
                    --store (a libpq connection URI) the data directory keeps its
                    records on that PostgreSQL database
  demo              fill the working folder with a synthetic data set
  operator, transmitter, payer, recipient, totals
                    keep operators, the transmitter, payers and slips
  file              the electronic filing
  check --payers IDS [--format text|csv|json]
                    the check before filing: every problem a filing of those payers
                    would meet, by payer and slip, the authority's schema included;
                    exit 0 when there is no error (warnings allowed), 1 when there is one
  slips (--payers IDS or --recipients IDS) --copies LIST (--pdf FILE or --printer NAME)
                    the T4E slips of the payers or of one payer's recipients, in the copy
                    sets of LIST (rcpt,govt,payer,office,extra): the recipient set two-up,
                    then each other set three-up; all sets into the one PDF, or one print
                    job per set on the printer
  labels payer --payers IDS [--t4e] [--onfile] [--extras N] [--stock 1|2] [--skip N] (--pdf FILE or --printer NAME)
  labels recipient (--payers IDS or --recipients IDS) [--t4e] [--onfile] [--stock 1|2] [--skip N] ...
                    mailing labels: --t4e and --onfile as the label window's "T4E slips"
                    and "On file"; the stock and the used places of the first sheet
                    default to the label settings, which keep the sheet's place
  report            control reports
  report test-page (--pdf FILE or --printer NAME [--copies N]) [--pages N]
                    N pages (default 1) with every kind of control of the reports
  report recon --by name|identifier --payers IDS --columns LIST
                    the reconciliation; LIST of up to six Lookup numbers 500..513, 0 for
                    a column left empty
  report audit --payers IDS
                    the audit report
  report payer-status --by name|identifier
                    every payer's filing status
  report recipient-list --by name|identifier --payers IDS
                    the recipients of the payers, with SIN and address
  store check [--repair]
                    integrity of every store file, slips without a payer, counters
                    that differ from the slips, tags naming unknown records;
                    --repair recounts the counters
  store copy --to DIR
                    the data directory's payers and recipients into the empty data
                    directory DIR (either engine)
  import prior-year --from DIR [--keep-year] [--keep-money] [--keep-empty]
                    last year's payers and recipients (T4EP070.TPS, T4EC070.TPS in DIR)
                    added to the data directory; the flags turn off the moves of the
                    year, the clearing of last year's amounts, the leaving out of the
                    slips last year did not print
  import special [--payer ID] [FILE]
                    the recipients of the fixed-column file FILE (default: Vesker.prn
                    of the working folder) added to the payer (default: the only one)
  copy --from DIR --to DIR --payers IDS
                    the payers IDS of the data directory DIR, with their recipients,
                    added to the other; needs an operator
  export payers|slips --payers IDS|all --csv FILE
                    payers or their slips into a CSV file (UTF-8, a header of field names)
  import csv payers|slips FILE [--payer ID] [--map MAPFILE] [--dry-run]
                    payers or slips from a CSV file through the forms' rules; the columns
                    guessed from the header or named in MAPFILE (lines "column,FIELD");
                    --dry-run checks every row and writes nothing

Commands that print write a PDF file (--pdf FILE) or send the pages to a
print queue (--printer NAME, --copies N times; the slips' --copies names
their copy sets instead, each printed once).

Exit status: 0 done, 1 refused or nothing to do, 2 usage error, 3 file or store error.
)";

} // namespace

int runCli(QCoreApplication &app, const PageCommands &pages)
{
    QCoreApplication::setApplicationName(u"t4e-cli"_s);

    // Installed before anything that can raise a message, so that the start-up's messages already
    // go to standard error. The presenter is a local of runCli and lasts through the command run
    // at the end.
    CliPresenter presenter;
    MessageService::instance().setPresenter(&presenter);

    QCommandLineParser parser;
    // Parsing stops at the command word, and everything after it is handed on untouched. In
    // "--lang fr report recon --by name", --lang is read here, while "--by" reaches the command as
    // a plain argument instead of failing as an unknown option. For the same reason a common
    // option placed after the command is not read here.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // Gets the parser before parse() runs and is asked for the folder options only afterwards, at
    // startProgram.
    const StartupOptionParser startupOptions(parser);
    const QCommandLineOption operatorName(u"operator"_s, {}, u"NAME"_s);
    const QCommandLineOption language(u"lang"_s, {}, u"LANG"_s, u"en"_s);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    parser.addOptions({operatorName, language, help});

    // parse() only reports an error, where process() would print it and leave the program by
    // itself. That keeps the message form and the exit status 2 in this function's hands.
    if (!parser.parse(app.arguments())) {
        printCliMessage({}, parser.errorText());
        return UsageError;
    }
    const QStringList positional = parser.positionalArguments();
    // Help that was asked for is a result: standard output, status 0. A missing command is a
    // mistake: the same text goes to standard error with status 2, so a script reading the output
    // does not take it for data.
    if (parser.isSet(help) || positional.isEmpty()) {
        std::fputs(kUsage, parser.isSet(help) ? stdout : stderr);
        return parser.isSet(help) ? Done : UsageError;
    }
    const QString lang = parser.value(language);
    // Checked by hand because the parser accepts any value for an option. The comparison is exact,
    // so "FR" is refused too.
    if (lang != u"en" && lang != u"fr") {
        printCliMessage({}, u"--lang takes en or fr, not \"%1\""_s.arg(lang));
        return UsageError;
    }

    // Noted ahead of startProgram. Commands later resolve the file names they are given through
    // fromStartFolder, for example the FILE of --csv.
    noteStartFolder();
    const Language chosen = lang == u"fr" ? Language::French : Language::English;
    // Nobody to ask for a server's password: it belongs in libpq's password file.
    setServerPasswordProvider(nullptr, chosen);
    // Up to here nothing of the program has been started. If this fails, the error is shown in the
    // language taken from --lang, since the shared globals have not been switched to it yet.
    const StartupResult started = startProgram(startupOptions.options());
    if (!started.ok) {
        printCliMessage({}, started.error.in(chosen));
        return StoreError;
    }
    for (const QString &warning : started.warnings)
        printCliMessage({}, warning);

    // The language flag, the lookup file name and the message table change together; setting only
    // one of them would mix the languages. English needs no step here, as the start's own values
    // are kept.
    if (chosen == Language::French) {
        SharedGlobals::instance().update([](Globals &g) {
            g.languageIsFrench = true;
            g.lookupFileName = u"French.TPS"_s;
        });
        MessageService::instance().installTable(Language::French);
    }
    // A file that could not be installed is reported but does not end the run. Of the commands,
    // init receives the same list and turns it into status 3.
    for (const BilingualText &failure : started.notInstalled)
        printCliMessage({}, failure.in(chosen));

    // The store lives only inside this block, so it is destroyed before the command opens its own.
    if (parser.isSet(operatorName)) {
        RecordStore store(currentStoreLocations());
        const qint32 user = operatorNamed(store, parser.value(operatorName));
        // Operator 0 stands for no match. The run ends here rather than going on with the operator
        // that the start left in the globals.
        if (user == 0) {
            const BilingualText unknown{
                u"There is no operator named \"%1\"."_s.arg(parser.value(operatorName)),
                u"Il n'y a aucun opérateur nommé « %1 »."_s.arg(parser.value(operatorName))};
            printCliMessage({}, unknown.in(chosen));
            return Refused;
        }
        // Replaces the current operator in the shared globals. Without --operator the value left
        // by the start stays.
        SharedGlobals::instance().update([user](Globals &g) { g.user = user; });
    }

    // "report recon --by name" becomes the command "report" with the arguments "recon", "--by" and
    // "name".
    return runCommand(positional.first(), positional.mid(1), started, pages);
}

} // namespace t4e::cli
