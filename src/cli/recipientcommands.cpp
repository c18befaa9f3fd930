/*
 * Runs the recipient subcommands and the totals command. Slips are written through a SlipWrite,
 * which wraps a FormSession: a handler begins the form, changes its working record if need be,
 * then commits, and the payer's counters follow in the same transaction. Add, list and totals take
 * their payer from a leading --payer option, while set, show and delete take a recipient's number.
 * Totals counts one payer's slips afresh, stores the counters and prints them.
 */
#include "cli/clipresenter.h"
#include "cli/commandhandlers.h"
#include "cli/recordcommand.h"
#include "cli/stderrprogress.h"
#include "core/base/messageservice.h"
#include "core/base/picture.h"
#include "core/forms/formsession.h"
#include "core/records/identifiers.h"
#include "core/records/payercounters.h"
#include "core/records/recordentry.h"
#include "core/records/sliprules.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"

#include <QRegularExpression>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

// "BOX15=10.00" names the field of box 15.
QStringList withBoxNames(const QStringList &arguments)
{
    // One or two digits must stand between "box" and the equals sign, in upper or lower case;
    // "BOX123=" doesn't match and is passed on as it is.
    static const QRegularExpression box(u"^box(\\d{1,2})="_s, QRegularExpression::CaseInsensitiveOption);
    QStringList named;
    const FileLayout &layout = layoutOf(FileLabel::Employee);
    for (const QString &argument : arguments) {
        const QRegularExpressionMatch match = box.match(argument);
        // A negative field covers two cases, an argument that isn't a box name and a box number
        // without a field. Both go on to parseAssignments unchanged.
        const int field = match.hasMatch() ? slipBoxField(match.captured(1).toInt()) : -1;
        // The match includes the equals sign, so one character less is skipped to keep it. For
        // "BOX15=10.00" the match "BOX15=" has length 6, mid(5) gives "=10.00", and the field's
        // name goes in front.
        named << (field < 0 ? argument
                            : layout.fields[std::size_t(field)].name.toString() +
                                  argument.mid(match.capturedLength() - 1));
    }
    return named;
}

// The slip form's rules over the command line's values; a refusal is shown
// as the form shows it.
int applySlipValues(Record &slip, RecordFile &lookup, QList<Assignment> assignments)
{
    if (const auto refusal = applySlipEntries(slip, lookup, std::move(assignments), globals().language())) {
        MessageService::instance().show(refusal->message);
        return Refused;
    }
    return Done;
}

// The files are opened in a chain, payers, recipients, lookup, and a failure leaves the later
// pointers null. A handler tests just the last file it needs, since that pointer being set proves
// the earlier ones.
struct Session
{
    RecordStore store{currentStoreLocations()};
    RecordFile *payers = store.open(FileLabel::Payer);
    RecordFile *recipients = payers ? store.open(FileLabel::Employee) : nullptr;
    RecordFile *lookup = recipients ? store.open(FileLabel::Lookup) : nullptr;
};

// Nothing returned means success, with the result in assignments. Box names are translated first,
// because parseAssignments is given the layout's own field names.
std::optional<AssignmentError> parse(const QStringList &arguments, QList<Assignment> &assignments)
{
    return parseAssignments(withBoxNames(arguments), layoutOf(FileLabel::Employee), {}, assignments,
                            globals().language());
}

// Shows the parser's message and picks the exit status: a wrongly formed command is UsageError, a
// value that was turned down is Refused.
int usage(const AssignmentError &error)
{
    printCliMessage({}, error.text);
    return error.usage ? UsageError : Refused;
}

// The message about a missing recipient is shown by storedRecord, so callers return Refused
// without printing more.
std::optional<Record> storedRecipient(RecordFile &recipients, const QString &argument)
{
    return storedRecord(
        recipients, argument,
        {u"There is no recipient %1."_s.arg(argument), u"Il n'y a pas de bénéficiaire %1."_s.arg(argument)});
}

// "--payer ID" at the front of the arguments.
std::optional<QString> takePayerOption(QStringList &arguments)
{
    // Arguments are left untouched when the option is not in front or has no value, and the caller
    // then shows its usage line.
    if (arguments.size() < 2 || arguments.front() != u"--payer")
        return std::nullopt;
    const QString id = arguments.at(1);
    // The option and its value are removed so that the rest can be read on its own: "--payer 3
    // A=B" returns "3" and leaves "A=B". The ID is still text here; storedPayer checks that it is
    // a number.
    arguments = arguments.mid(2);
    return id;
}

// A slip written as its form writes it: with its payer's counters, in one
// transaction over the two files.
struct SlipWrite
{
    // The form works on the caller's store. Handlers declare their Session before the SlipWrite,
    // so the store is destroyed after the form.
    explicit SlipWrite(RecordStore &store, FormRequest request) : form(store, FileLabel::Employee, request)
    {
        form.setCompanion(payerCountersCompanion());
        form.setConflictReport(ConflictReport::Plain);
    }
    int commit()
    {
        // The form must have begun successfully. Conflict and Vanished are answers to the user's
        // request and count as Refused. Failed doesn't say why, so it leaves the switch and the
        // working record is checked to find the reason.
        switch (form.commit()) {
        case FormSession::Commit::Written:
            return Done;
        case FormSession::Commit::Conflict:
        case FormSession::Commit::Vanished:
            return Refused;
        case FormSession::Commit::Failed:
            break;
        }
        // A field check is a refusal; anything else is the store's failure.
        return checkRecord(form.working()) ? Refused : StoreError;
    }
    FormSession form;
};

// Arguments are taken by value because takePayerOption removes the option from them, leaving the
// assignments.
int addRecipient(QStringList arguments)
{
    const std::optional<QString> payerId = takePayerOption(arguments);
    if (!payerId) {
        printCliMessage({}, u"recipient add --payer ID FIELD=VALUE..."_s);
        return UsageError;
    }
    QList<Assignment> assignments;
    if (const auto error = parse(arguments, assignments))
        return usage(*error);
    Session session;
    if (!session.lookup)
        return StoreError;
    // The payer is looked up before the form begins, so an unknown payer ends the command before a
    // slip is started.
    const std::optional<Record> payer = storedPayer(*session.payers, *payerId);
    if (!payer)
        return Refused;

    // No form stays open here, so the slip is numbered when it is stored:
    // a command ended half way leaves no blank slip behind.
    SlipWrite write(session.store, FormRequest::Insert);
    if (!write.form.begin(std::nullopt, globals().currentTaxYear, FormSession::Numbering::AtSave))
        return StoreError;
    // A reference, not a copy: the preferences and values set through it are what commit writes.
    Record &slip = write.form.working();
    // This also receives the payer's number for the new slip. It runs before the assignments so
    // that the command line's values come last.
    applyRecipientPreferences(slip, payer->number(pyr::AUTOINC), globals());
    int status = applySlipValues(slip, *session.lookup, assignments);
    if (status == Done)
        status = write.commit();
    // The number is read from the form again after the commit, since with AtSave numbering the
    // slip has none until it is stored.
    if (status == Done)
        QTextStream(stdout) << write.form.working().number(emp::AUTOINC) << '\n';
    return status;
}

int setRecipient(const QStringList &arguments)
{
    QList<Assignment> assignments;
    if (const auto error = parse(arguments.mid(1), assignments))
        return usage(*error);
    Session session;
    if (!session.lookup)
        return StoreError;
    const std::optional<Record> stored = storedRecipient(*session.recipients, arguments.value(0));
    if (!stored)
        return Refused;
    SlipWrite write(session.store, FormRequest::Change);
    // The form begins from the record just fetched, and the values are then applied to its working
    // record. If one is refused, the form is dropped without a commit and the stored slip stays as
    // it was.
    if (!write.form.begin(stored))
        return StoreError;
    const int status = applySlipValues(write.form.working(), *session.lookup, assignments);
    return status == Done ? write.commit() : status;
}

int showRecipient(const QStringList &arguments)
{
    Session session;
    // Neither the values nor the rules are needed here, so a Lookup file that can't be opened
    // doesn't stop the command.
    if (!session.recipients)
        return StoreError;
    const std::optional<Record> slip = storedRecipient(*session.recipients, arguments.value(0));
    if (!slip)
        return Refused;
    printRecord(*slip);
    return Done;
}

int listRecipients(QStringList arguments)
{
    const std::optional<QString> payerId = takePayerOption(arguments);
    // Anything left after the option is an error, as this command takes no fields.
    if (!payerId || !arguments.isEmpty()) {
        printCliMessage({}, u"recipient list --payer ID"_s);
        return UsageError;
    }
    Session session;
    if (!session.recipients)
        return StoreError;
    const std::optional<Record> payer = storedPayer(*session.payers, *payerId);
    if (!payer)
        return Refused;
    // The lines are printed once the walk is over: a reader that does not
    // keep up (a pager) never holds the file's read lock.
    QString lines;
    // The payer's number is given as the key value to walk under, which limits the rows to that
    // payer's slips. Each becomes one tab-separated line.
    const bool walked =
        session.recipients->walkRows(*session.recipients->layout().key(u"KeyName"),
                                     {payer->number(pyr::AUTOINC)}, [&lines](const RecordRow &slip) {
                                         lines += QString::number(slip.number(emp::AUTOINC)) + u'\t' +
                                                  slip.clippedText(emp::USER_ID) + u'\t' +
                                                  slip.clippedText(emp::NAME_01) + u'\t' +
                                                  QString::number(slip.number(emp::PRINT_T4E)) + u'\n';
                                         return true;
                                     });
    // As in the payer list, a walk that breaks off still prints what it had gathered and reports
    // the failure through the exit status.
    QTextStream(stdout) << lines;
    return walked ? Done : StoreError;
}

int deleteRecipient(const QStringList &arguments)
{
    Session session;
    if (!session.recipients)
        return StoreError;
    const std::optional<Record> slip = storedRecipient(*session.recipients, arguments.value(0));
    if (!slip)
        return Refused;
    // A deletion goes through the form too, rather than straight to the file, so that the payer's
    // counters are brought along with it.
    SlipWrite write(session.store, FormRequest::Delete);
    if (!write.form.begin(slip))
        return StoreError;
    return write.commit();
}

} // namespace

// Set, show and delete have their argument counts checked here; add and list are passed on
// unchecked because they look for --payer themselves.
int recipientCommand(const QStringList &arguments)
{
    const QString action = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    if (action == u"add")
        return addRecipient(rest);
    if (action == u"set" && !rest.isEmpty())
        return setRecipient(rest);
    if (action == u"show" && rest.size() == 1)
        return showRecipient(rest);
    if (action == u"list")
        return listRecipients(rest);
    if (action == u"delete" && rest.size() == 1)
        return deleteRecipient(rest);
    printCliMessage({}, u"recipient add --payer ID FIELD=VALUE... | set ID FIELD=VALUE... | show ID | "
                        u"list --payer ID | delete ID"_s);
    return UsageError;
}

int totalsCommand(const QStringList &arguments)
{
    // A copy, because takePayerOption shortens the list it is given.
    QStringList rest = arguments;
    const std::optional<QString> payerId = takePayerOption(rest);
    if (!payerId || !rest.isEmpty()) {
        printCliMessage({}, u"totals --payer ID"_s);
        return UsageError;
    }
    Session session;
    if (!session.recipients)
        return StoreError;
    const std::optional<Record> payer = storedPayer(*session.payers, *payerId);
    if (!payer)
        return Refused;
    StderrProgress progress(u"Processing Records"_s);
    SlipTotals totals;
    const qint64 id = payer->number(pyr::AUTOINC);
    // A count that ends in some way other than Finished returns before storeCounters, so partial
    // totals are neither stored nor printed.
    if (countSlips(*session.recipients, *session.payers, id, progress, totals) != JobEnd::Finished)
        return StoreError;
    if (!storeCounters(*session.payers, id, totals))
        return StoreError;
    QTextStream out(stdout);
    out << "ONFILE=" << totals.onFile << '\n' << "SLIPS=" << totals.slipCount << '\n';
    const FileLayout &layout = layoutOf(FileLabel::Employee);
    // totalledBoxes and totals.boxes run in parallel: entry i of the first is the field's index in
    // the slip layout, entry i of the second is its sum. The line printed is the field's name, an
    // equals sign and the amount in plain decimal form.
    for (std::size_t i = 0; i < totalledBoxes().size(); ++i)
        out << layout.fields[std::size_t(totalledBoxes()[i])].name.toString() << '='
            << totals.boxes[i].toPlainString() << '\n';
    return Done;
}

} // namespace t4e::cli
