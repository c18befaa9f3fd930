/*
 * Runs the filing check from the command line. The options become a choice of payers and an output
 * format, the choice is turned into a selection in the store, and the check passes each problem it
 * finds to a printer that writes it at once. The order matters: the operator is checked before the
 * store is opened, the tag user is set before payers are selected, and the selection is made
 * before the check, which is given no list of payers.
 */
#include "cli/clipresenter.h"
#include "cli/commandhandlers.h"
#include "cli/commands.h"
#include "cli/selectionoptions.h"
#include "cli/stderrprogress.h"
#include "core/filingcheck/filingcheck.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

enum class CheckFormat { Text, Csv, Json };

// Returns the status as well as printing the syntax, so a caller can leave with "return usage()".
int usage()
{
    printCliMessage({}, u"check --payers IDS [--format text, csv or json]"_s);
    return UsageError;
}

// Quotes a value only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: Roy "Al" becomes "Roy ""Al""", while Roy stays as it is.
QString csvField(const QString &value)
{
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\n'))
        return value;
    return u'"' + QString(value).replace(u"\""_s, u"\"\""_s) + u'"';
}

// One problem a line: the text form in the interface language with a tab
// between the fields, CSV with a header line, JSON one object a line inside
// one array, so that nothing is kept but the line being written.
class ProblemPrinter
{
public:
    // Writes the CSV header or the opening bracket at once, so a printer should be made only when
    // the check is about to run.
    ProblemPrinter(CheckFormat format, Language language)
        : m_out(stdout), m_format(format), m_language(language)
    {
        m_out.setEncoding(QStringConverter::Utf8);
        if (format == CheckFormat::Csv)
            m_out << "severity,payer,payer_name,recipient,recipient_name,field,value,rule\n";
        if (format == CheckFormat::Json)
            m_out << "[";
    }
    void print(const FilingProblem &problem)
    {
        const bool error = problem.severity == ProblemSeverity::Error;
        // Recipient 0 means the problem belongs to no single recipient: the text and CSV forms
        // leave the field empty, while JSON keeps the number 0.
        const QString recipient = problem.recipient ? QString::number(problem.recipient) : QString();
        switch (m_format) {
        case CheckFormat::Text:
            m_out << severityText(problem.severity).in(m_language) << '\t' << problem.payer << '\t'
                  << problem.payerName << '\t' << recipient << '\t' << problem.recipientName << '\t'
                  << problem.field << '\t' << problem.value << '\t' << problem.rule << '\n';
            break;
        case CheckFormat::Csv:
            // The severity words of CSV and JSON stay English whatever the language, so a program
            // reading them can rely on them; only the text form translates them.
            m_out << (error ? "error" : "warning") << ',' << problem.payer << ','
                  << csvField(problem.payerName) << ',' << recipient << ',' << csvField(problem.recipientName)
                  << ',' << csvField(problem.field) << ',' << csvField(problem.value) << ','
                  << csvField(problem.rule) << '\n';
            break;
        case CheckFormat::Json: {
            const QJsonObject object{{u"severity"_s, error ? u"error"_s : u"warning"_s},
                                     {u"payer"_s, problem.payer},
                                     {u"payer_name"_s, problem.payerName},
                                     {u"recipient"_s, problem.recipient},
                                     {u"recipient_name"_s, problem.recipientName},
                                     {u"field"_s, problem.field},
                                     {u"value"_s, problem.value},
                                     {u"rule"_s, problem.rule}};
            // The separator goes before the object, since it is not known whether another will
            // follow: the first gets a line break, the later ones a comma and a line break.
            m_out << (m_first ? "\n" : ",\n") << QJsonDocument(object).toJson(QJsonDocument::Compact);
            break;
        }
        }
        m_first = false;
    }
    // To be called once after the last problem, also when there were none: JSON then reads "[", a
    // line break and "]", still a valid empty array. The flush puts the problems out before the
    // closing message is printed.
    void finish()
    {
        if (m_format == CheckFormat::Json)
            m_out << "\n]\n";
        m_out.flush();
    }

private:
    QTextStream m_out;
    CheckFormat m_format;
    Language m_language;
    bool m_first = true;
};

} // namespace

// The check before filing, over the payers the filing would take: every
// problem on standard output, the counts on standard error; exit 1 when
// one of them is an error.
int checkCommand(const QStringList &arguments)
{
    // Stays empty until --payers is read, which is how a missing option is noticed after the loop.
    std::optional<RecordChoice> payers;
    CheckFormat format = CheckFormat::Text;
    // Options come in pairs of name and value, hence the step of 2. A name without a value, as in
    // "--payers 3 --format", ends in the usage message, and an option given twice keeps its last
    // value.
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size())
            return usage();
        const QString &option = arguments[i];
        const QString &value = arguments[i + 1];
        if (option == u"--payers") {
            payers = parseRecordChoice(value);
            if (!payers)
                return usage();
        } else if (option == u"--format") {
            if (value == u"text")
                format = CheckFormat::Text;
            else if (value == u"csv")
                format = CheckFormat::Csv;
            else if (value == u"json")
                format = CheckFormat::Json;
            else
                return usage();
        } else {
            return usage();
        }
    }
    if (!payers)
        return usage();
    if (const int status = requireOperator(); status != Done)
        return status;

    const Globals start = globals();
    const Language language = start.language();
    RecordStore store(currentStoreLocations());
    // The tags are kept per user, so this has to come before the selection; the check below is
    // given the same user.
    setTagUser(start.user);
    qint64 chosen = 0;
    if (const int status = selectPayers(store, job::Filing, *payers, chosen); status != Done)
        return status;
    // An empty selection is refused, so that a check of nothing is not taken for a filing without
    // errors. Standard output is still empty here, without even a CSV header.
    if (chosen <= 0) {
        printCliMessage({}, language == Language::French
                                ? u"Aucun payeur n'est sélectionné pour la production."_s
                                : u"No payer is selected for the filing."_s);
        return Refused;
    }

    ProblemPrinter printer(format, language);
    StderrProgress progress(language == Language::French ? u"Vérification de la déclaration T4E"_s
                                                         : u"Checking the T4E filing"_s);
    const FilingCheckResult result =
        runFilingCheck(store, {start.user, language, 0}, progress,
                       [&](const FilingProblem &problem) { printer.print(problem); });
    // Closed before the result is looked at, so the JSON array is complete even when the check
    // could not run to its end.
    printer.finish();
    // The status is StoreError whether or not there is a text to show for it.
    if (!result.ran) {
        if (!result.failure.isEmpty())
            printCliMessage({}, result.failure);
        return StoreError;
    }
    printCliMessage(
        {}, language == Language::French
                ? u"%1 payeur(s), %2 feuillet(s) : %3 erreur(s), %4 avertissement(s)"_s.arg(result.payers)
                      .arg(result.slips)
                      .arg(result.errors)
                      .arg(result.warnings)
                : u"%1 payer(s), %2 slip(s): %3 error(s), %4 warning(s)"_s.arg(result.payers)
                      .arg(result.slips)
                      .arg(result.errors)
                      .arg(result.warnings));
    // Warnings alone do not refuse the filing: 0 errors and 12 warnings give Done, 1 error gives
    // Refused.
    return result.errors > 0 ? Refused : Done;
}

} // namespace t4e::cli
