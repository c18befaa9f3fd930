/*
 * Runs the report subcommands, a test page and four control reports, and sends their pages to the
 * target chosen by the output options. The control reports share ReportCommand::run, which takes
 * out the output options, pairs up the rest, lets a check callback judge the values, makes the
 * payer selection if the report has a job, and then prints. The print callbacks read the option
 * values again without testing them, relying on the check having accepted them. FinishNoted sits
 * between report and target so that a store failure can be told from a failing target.
 */
#include "cli/clipresenter.h"
#include "cli/commands.h"
#include "cli/outputoptions.h"
#include "cli/pagecommandhandlers.h"
#include "cli/selectionoptions.h"
#include "cli/stderrprogress.h"
#include "core/report/testpage.h"
#include "core/reports/audit.h"
#include "core/reports/payerstatus.h"
#include "core/reports/recipientlist.h"
#include "core/reports/reconciliation.h"
#include "core/reports/reportnames.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

// The problem may be empty, when there is nothing more exact to say than the usage line.
int testPageUsage(const QString &problem)
{
    if (!problem.isEmpty())
        printCliMessage({}, problem);
    printCliMessage({}, u"report test-page %1 [--pages N]"_s.arg(kOutputUsage));
    return UsageError;
}

// report test-page: every kind of control of the report layer on N pages,
// to try a PDF file or a printer end to end.
int testPageCommand(QStringList arguments)
{
    QString problem;
    // The output options are removed from arguments as they are read, so what remains can only be
    // --pages and its number, or a mistake.
    const std::optional<OutputOptions> output = takeOutputOptions(arguments, &problem);
    if (!output)
        return testPageUsage(problem);
    int pages = 1;
    if (!arguments.isEmpty()) {
        bool ok = false;
        // A wrong shape skips toInt and leaves ok false, so "--pages" alone or "--pages 3 x" fails
        // the test below just as "--pages abc" does.
        pages = arguments.size() == 2 && arguments[0] == u"--pages" ? arguments[1].toInt(&ok) : 0;
        // Accepts 1 to 9999; "0" and "10000" convert well but are out of range. The exact message
        // is kept for a problem with --pages itself, and an unknown first argument gets the usage
        // line alone.
        if (!ok || pages < 1 || pages > 9999)
            return testPageUsage(arguments[0] != u"--pages"
                                     ? QString()
                                     : BilingualText{u"--pages takes a number from 1 to 9999."_s,
                                                     u"--pages prend un nombre de 1 à 9999."_s}
                                           .in(globals().language()));
    }
    return printTo(*output, {u"T4E Test Page"_s, 265, {}},
                   [pages](PageSink &sink) { return printTestPages(sink, pages); });
}

// Notes that a run reached its end (finish), on the way to the target.
class FinishNoted : public PageSink
{
public:
    // Both arguments are held by reference and must outlive this object; the caller reads the flag
    // after the run.
    FinishNoted(PageSink &target, bool &finishing) : m_target(target), m_finishing(finishing) {}
    bool addPage(ReportPage page) override { return m_target.addPage(std::move(page)); }
    bool finish() override
    {
        // Set before the target is asked to finish, so that a target failing at this very point
        // still counts as a run whose reading was complete.
        m_finishing = true;
        return m_target.finish();
    }
    QString failure() const override { return m_target.failure(); }

private:
    PageSink &m_target;
    bool &m_finishing;
};

// The options of a control report besides the output: each of `names`
// once, with its value. Nothing when another argument is left or one of
// them is repeated or without its value.
std::optional<QMap<QString, QString>> takeReportOptions(const QStringList &arguments,
                                                        const QStringList &names)
{
    QMap<QString, QString> values;
    // Arguments are read in pairs, a name and then its value. The value isn't compared with the
    // names: "--by --payers" stores "--payers" as the value of --by.
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        // The last test catches a name at the end without a value, before arguments[i + 1] is read
        // below.
        if (!names.contains(arguments[i]) || values.contains(arguments[i]) || i + 1 >= arguments.size())
            return std::nullopt;
        values.insert(arguments[i], arguments[i + 1]);
    }
    // The stored names are distinct and all come from names, so equal sizes prove that none is
    // missing. With --by and --payers expected, "--by name" alone gives one against two and is
    // turned down.
    if (values.size() != names.size())
        return std::nullopt;
    return values;
}

// "--by name|identifier": true for the identifier order.
std::optional<bool> parseOrder(const QString &text)
{
    // The result has three states: nothing for an unknown word, otherwise false or true. Callers
    // must test whether a value is present before they look at it, since the name order is a valid
    // false.
    if (text == u"name")
        return false;
    if (text == u"identifier")
        return true;
    return std::nullopt;
}

// "--columns LIST": up to six Lookup record numbers of the columns' items,
// in the columns' order, 0 for a column left empty.
std::optional<std::array<qint64, 6>> parseColumns(const QString &list)
{
    // Starts as six zeros, so a shorter list leaves the remaining columns empty: "500,0,501"
    // becomes 500, 0, 501, 0, 0, 0.
    std::array<qint64, 6> columns{};
    const QStringList entries = list.split(u',');
    // Checked before the loop, which would otherwise write past the sixth element.
    if (entries.size() > qsizetype(columns.size()))
        return std::nullopt;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        bool ok = false;
        const qint64 number = entries[i].trimmed().toLongLong(&ok);
        // Zero is let through as the empty column; other numbers must be known to reconColumn. An
        // entry with no text, as in "500,,501", fails the conversion and refuses the whole list.
        if (!ok || (number != 0 && !reconColumn(number)))
            return std::nullopt;
        columns[std::size_t(i)] = number;
    }
    return columns;
}

// What the four reports share: the output options, the report's own
// options (`names`), and for a report of a selection the operator and the
// selection of `job` made from "--payers IDS".
struct ReportCommand
{
    QString usageLine;
    // The options the report requires, not merely allows: run refuses the command if one of them
    // is missing.
    QStringList names;
    qint16 job = 0; // 0: no selection

    // Returns UsageError so that callers can leave with it directly. The subcommand's usage line
    // is completed with the output options common to the reports.
    int usage(const QString &problem = {}) const
    {
        if (!problem.isEmpty())
            printCliMessage({}, problem);
        printCliMessage({}, u"report %1 %2"_s.arg(usageLine, kOutputUsage));
        return UsageError;
    }

    // Parses and selects, then runs `print` on the store into the target.
    int run(QStringList arguments,
            const std::function<std::optional<int>(const QMap<QString, QString> &)> &check,
            QStringView documentName,
            const std::function<JobEnd(RecordStore &, qint32 user, const QMap<QString, QString> &, PageSink &,
                                       JobProgress &)> &print) const
    {
        QString problem;
        const std::optional<OutputOptions> output = takeOutputOptions(arguments, &problem);
        if (!output)
            return usage(problem);
        const std::optional<QMap<QString, QString>> options = takeReportOptions(arguments, names);
        if (!options)
            return usage();
        // The check has the opposite sense of a success flag: nothing means go on, a value is the
        // exit status to leave with. It runs before the store is opened.
        if (const std::optional<int> status = check(*options))
            return *status;
        std::optional<RecordChoice> choice;
        if (job != 0) {
            // A report with a job must list --payers among its names, so the value is present
            // here. The list is only parsed at this point; whether the payers exist is found out
            // by selectPayers.
            choice = parseRecordChoice(options->value(u"--payers"_s));
            if (!choice)
                return usage();
            // Asked before the store is opened, since the tags are kept per operator and there
            // would be nobody to make them for.
            if (const int status = requireOperator(); status != Done)
                return status;
        }

        const qint32 user = globals().user;
        RecordStore store(currentStoreLocations());
        if (choice) {
            // The selection is the current operator's, as the window makes it.
            setTagUser(user);
            qint64 count = 0;
            // A selection that fails ends the command before printTo, so no output is begun for
            // it.
            if (const int selected = selectPayers(store, job, *choice, count); selected != Done)
                return selected;
        }
        // A report that fails before finishing its run failed to read its
        // store; one that finishes without a page had nothing to print.
        bool finishing = false;
        // Declared before the print job because storeFailed refers to it. Starting as Finished, it
        // reports no store failure until print has run and replaced it.
        JobEnd end = JobEnd::Finished;
        PrintJob printJob{documentName.toString(), 265, {}, {}};
        // Evaluated when it is called, not here. Failed before finish was reached points to the
        // store; Failed after it means the reading was complete and the trouble lies with the
        // target.
        printJob.storeFailed = [&] { return end == JobEnd::Failed && !finishing; };
        return printTo(*output, printJob, [&](PageSink &target) {
            FinishNoted sink(target, finishing);
            StderrProgress progress(documentName.toString());
            // The result is kept in end, not just returned, because storeFailed needs to tell
            // Failed from the other ends that also give false below.
            end = print(store, user, *options, sink, progress);
            return end == JobEnd::Finished;
        });
    }
};

// Returns nothing when the order is valid, as run expects of a check. The test is for a recognised
// word, so "name", whose value is false, passes.
std::optional<int> checkOrder(const ReportCommand &command, const QMap<QString, QString> &options)
{
    if (parseOrder(options.value(u"--by"_s)))
        return std::nullopt;
    return command.usage(
        BilingualText{u"--by takes name or identifier."_s, u"--by prend name ou identifier."_s}.in(
            globals().language()));
}

int reconCommand(const QStringList &arguments)
{
    const ReportCommand command{u"recon --by name|identifier --payers IDS --columns LIST"_s,
                                {u"--by"_s, u"--payers"_s, u"--columns"_s},
                                job::Reconciliation};
    return command.run(
        arguments,
        [&command](const QMap<QString, QString> &options) -> std::optional<int> {
            // The columns are judged before the order, so when both are wrong the user hears about
            // the columns first.
            if (!parseColumns(options.value(u"--columns"_s)))
                return command.usage(BilingualText{u"--columns takes up to six of the numbers 500 to 513, "
                                                   u"0 for a column left empty."_s,
                                                   u"--columns prend jusqu'à six des nombres 500 à 513, "
                                                   u"0 pour une colonne laissée vide."_s}
                                         .in(globals().language()));
            return checkOrder(command, options);
        },
        reportname::Reconciliation,
        [](RecordStore &store, qint32 user, const QMap<QString, QString> &options, PageSink &sink,
           JobProgress &progress) {
            ReconRequest request;
            // The dereference relies on checkOrder having accepted the same text earlier in this
            // run; the columns below rely on the check in the same way.
            request.order =
                *parseOrder(options.value(u"--by"_s)) ? ReconOrder::ByIdentifier : ReconOrder::ByName;
            request.columns = *parseColumns(options.value(u"--columns"_s));
            request.user = user;
            return printReconciliation(store, request, sink, progress);
        });
}

int auditCommand(const QStringList &arguments)
{
    // The payers are this report's one option and run parses them itself, so the check passed
    // below accepts whatever it gets.
    const ReportCommand command{u"audit --payers IDS"_s, {u"--payers"_s}, job::AuditReport};
    return command.run(
        arguments, [](const QMap<QString, QString> &) { return std::optional<int>(); }, reportname::Audit,
        [](RecordStore &store, qint32 user, const QMap<QString, QString> &, PageSink &sink,
           JobProgress &progress) { return printAudit(store, AuditRequest{user}, sink, progress); });
}

int payerStatusCommand(const QStringList &arguments)
{
    // Job 0 means that no selection is made: the command has no --payers, asks for no operator,
    // and its print callback ignores the user.
    const ReportCommand command{u"payer-status --by name|identifier"_s, {u"--by"_s}, 0};
    return command.run(
        arguments, [&command](const QMap<QString, QString> &options) { return checkOrder(command, options); },
        reportname::PayerStatus,
        [](RecordStore &store, qint32, const QMap<QString, QString> &options, PageSink &sink,
           JobProgress &progress) {
            const PayerStatusRequest request{*parseOrder(options.value(u"--by"_s))
                                                 ? PayerStatusOrder::ByIdentifier
                                                 : PayerStatusOrder::ByName};
            return printPayerStatus(store, request, sink, progress);
        });
}

int recipientListCommand(const QStringList &arguments)
{
    const ReportCommand command{u"recipient-list --by name|identifier --payers IDS"_s,
                                {u"--by"_s, u"--payers"_s},
                                job::RecipientList};
    return command.run(
        arguments, [&command](const QMap<QString, QString> &options) { return checkOrder(command, options); },
        reportname::RecipientList,
        [](RecordStore &store, qint32 user, const QMap<QString, QString> &options, PageSink &sink,
           JobProgress &progress) {
            // The user goes into the request because the selection run has just made was tagged
            // for that operator.
            const RecipientListRequest request{*parseOrder(options.value(u"--by"_s))
                                                   ? RecipientListOrder::ByIdentifier
                                                   : RecipientListOrder::ByName,
                                               user};
            return printRecipientList(store, request, sink, progress);
        });
}

} // namespace

// report SUBCOMMAND ...: the four control reports, and the test page of
// the report layer.
int reportCommand(const QStringList &arguments)
{
    // Without arguments this is an empty string, which matches no report and leads to the usage
    // line.
    const QString report = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    if (report == u"test-page")
        return testPageCommand(rest);
    if (report == u"recon")
        return reconCommand(rest);
    if (report == u"audit")
        return auditCommand(rest);
    if (report == u"payer-status")
        return payerStatusCommand(rest);
    if (report == u"recipient-list")
        return recipientListCommand(rest);
    printCliMessage({}, u"report (recon | audit | payer-status | recipient-list | test-page) ..."_s);
    return UsageError;
}

} // namespace t4e::cli
