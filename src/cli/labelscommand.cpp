/*
 * Prints payer or recipient labels to a PDF file or a print queue. labelsCommand strips the output
 * options from the words, lets parseOptions lay the rest over the saved settings, and checks that
 * some label is wanted and that an operator is set. It then selects the records, which yields a
 * count, and hands printTo a function that runs the labels into the sink. The settings file is
 * used throughout: it gives the defaults and the offsets, and takes the new skip value during the
 * run.
 */
#include "cli/clipresenter.h"
#include "cli/commands.h"
#include "cli/outputoptions.h"
#include "cli/pagecommandhandlers.h"
#include "cli/recordcommand.h"
#include "cli/selectionoptions.h"
#include "cli/stderrprogress.h"
#include "core/labels/labelrun.h"
#include "core/printsettings/printsettingsmessages.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

// The reason is printed above the two usage lines when there is one. A plain syntax error leaves
// it empty, and then the usage lines stand alone.
int usage(const QString &problem = {})
{
    if (!problem.isEmpty())
        printCliMessage({}, problem);
    printCliMessage({},
                    u"labels payer --payers IDS [--t4e] [--onfile] [--extras N] [--stock 1 or 2] [--skip N] "
                    u"%1"_s.arg(kOutputUsage));
    printCliMessage({}, u"labels recipient (--payers IDS or --recipients IDS) [--t4e] [--onfile] "
                        u"[--stock 1 or 2] [--skip N] %1"_s.arg(kOutputUsage));
    return UsageError;
}

// What the label window would be told, from the command's options; the
// settings file gives what they leave out (the stock, "SkipQty", the tray).
struct LabelOptions
{
    LabelPrintSettings settings;
    // Tells how to read `choice`: payer IDs when true, recipient IDs when false.
    bool byPayers = true;
    RecordChoice choice;
};

// A number option's value within `lowest` .. `highest`; nothing with the
// reason in `problem` otherwise.
std::optional<int> numberOption(const QString &option, const QString &value, int lowest, int highest,
                                QString *problem)
{
    // toInt also clears `ok` for a number too large for int, so such a value gets the same message
    // as plain text or one outside the limits.
    bool ok = false;
    const int number = value.toInt(&ok);
    if (ok && number >= lowest && number <= highest)
        return number;
    *problem = BilingualText{u"%1 takes a number from %2 to %3."_s, u"%1 prend un nombre de %2 à %3."_s}
                   .in(globals().language())
                   .arg(option)
                   .arg(lowest)
                   .arg(highest);
    return std::nullopt;
}

std::optional<LabelOptions> parseOptions(const QStringList &arguments, LabelCode kind,
                                         const LabelPrintSettings &saved, QString *problem)
{
    LabelOptions options;
    // Four saved settings are taken over. The others keep the defaults of LabelPrintSettings until
    // an option sets them, so saved values for slips, onFile or extras have no effect on a run.
    options.settings.stock = saved.stock;
    options.settings.skip = saved.skip;
    options.settings.printer = saved.printer;
    options.settings.paperTray = saved.paperTray;
    bool chosen = false;
    // A flag takes one word and other options two. With "--t4e --skip 3" the index is 0, then 1,
    // and the ++i below moves it to 2 to read the 3.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &option = arguments[i];
        if (option == u"--t4e") {
            options.settings.slips = true;
            continue;
        }
        if (option == u"--onfile") {
            options.settings.onFile = true;
            continue;
        }
        if (i + 1 >= arguments.size())
            return std::nullopt;
        const QString &value = arguments[++i];
        std::optional<int> number;
        // For payer labels --recipients matches no branch and ends in the last else, as an unknown
        // option does.
        if (option == u"--payers" || (option == u"--recipients" && kind == LabelCode::RecipientLabels)) {
            const std::optional<RecordChoice> choice = parseRecordChoice(value);
            // One selection is allowed for each run: a second --payers or --recipients is refused,
            // even if it repeats the first.
            if (chosen || !choice)
                return std::nullopt;
            chosen = true;
            options.byPayers = option == u"--payers";
            options.choice = *choice;
        } else if (option == u"--extras" && kind == LabelCode::PayerLabels) {
            // The condition tests whether the optional holds a number, not the number itself, so
            // "--extras 0" is accepted.
            if (!(number = numberOption(option, value, 0, kLargestLabelQuantity, problem)))
                return std::nullopt;
            options.settings.extras = *number;
        } else if (option == u"--stock") {
            // Stocks are numbered from 1, and the upper limit follows the length of the stock
            // list.
            if (!(number = numberOption(option, value, 1, int(labelStocks().size()), problem)))
                return std::nullopt;
            options.settings.stock = *number;
        } else if (option == u"--skip") {
            if (!(number = numberOption(option, value, 0, kLargestLabelQuantity, problem)))
                return std::nullopt;
            options.settings.skip = *number;
        } else {
            return std::nullopt;
        }
    }
    if (!chosen)
        return std::nullopt;
    return options;
}

} // namespace

// The label jobs as the Forms menu runs them, without the windows: the
// selection of job 17 or 504, the options in place of the label window's
// choices, the saved offsets, one run straight to the target. "SkipQty" is
// kept after every record, as the desktop job keeps it.
int labelsCommand(const QStringList &arguments)
{
    const QString what = arguments.value(0);
    if (what != u"payer" && what != u"recipient")
        return usage();
    const LabelCode kind = what == u"payer" ? LabelCode::PayerLabels : LabelCode::RecipientLabels;
    QStringList rest = arguments.mid(1);
    QString problem;
    // Has to come before parseOptions, which would refuse --pdf, --printer and --copies as unknown
    // words.
    const std::optional<OutputOptions> output = takeOutputOptions(rest, &problem);
    if (!output)
        return usage(problem);
    IniFile settingsFile(programSettingsPath());
    const std::optional<LabelOptions> options =
        parseOptions(rest, kind, readLabelPrintSettings(settingsFile, labelKind(kind), QString()), &problem);
    if (!options)
        return usage(problem);
    // As the label window refuses to continue.
    if (!options->settings.anyLabels()) {
        MessageService::instance().show(noLabelChosenMessage());
        return Refused;
    }
    if (const int status = requireOperator(); status != Done)
        return status;

    const qint16 job = kind == LabelCode::PayerLabels ? job::PayerLabels : job::RecipientLabels;
    const qint32 user = globals().user;
    setTagUser(user);
    RecordStore store(currentStoreLocations());
    qint64 count = 0;
    // Recipient labels can be chosen by payer too: "labels recipient --payers IDS" goes through
    // selectPayers, but with the job number of the recipient labels.
    const int selected = options->byPayers ? selectPayers(store, job, options->choice, count)
                                           : selectRecipients(store, job, options->choice, count);
    if (selected != Done)
        return selected;
    // A selection can succeed and still be empty; this case gets its own message, while a failed
    // selection has already returned its status.
    if (count == 0)
        return refused({u"No label is selected for printing."_s,
                        u"Aucune étiquette n'est choisie pour l'impression."_s});

    const LabelRunRequest request{kind, options->settings, readLabelOffsets(settingsFile), false, user,
                                  count};
    const Language language = globals().language();
    const QString title = BilingualText{u"Printing labels"_s, u"Impression des étiquettes"_s}.in(language);
    return printTo(*output, {labelKind(kind).title, options->settings.paperTray, {}}, [&](PageSink &sink) {
        StderrProgress progress(title);
        QString failure;
        const JobEnd end = printLabelRun(
            store, request,
            [&settingsFile](int skip, QString *why) { return writeLabelSkip(settingsFile, skip, why); }, sink,
            progress, &failure);
        // A skip value that could not be saved is reported here, but the result passed to printTo
        // depends on how the run ended and on nothing else.
        if (!failure.isEmpty())
            MessageService::instance().show(settingsNotSavedMessage(language, failure));
        return end == JobEnd::Finished;
    });
}

} // namespace t4e::cli
