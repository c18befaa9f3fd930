/*
 * Runs the payer subcommands: the first argument picks add, set, show, list or delete, and the
 * handler's exit status goes back to the caller. Add and set parse their assignments before a
 * Session opens the store, then apply them with applyPayerValues to a copy of the record and hand
 * the untouched original and the copy to writeRecord. Show, set and delete find their record with
 * storedPayer, which tells the user itself when there is none. List walks the payer file and
 * prints one line per payer.
 */
#include "cli/clipresenter.h"
#include "cli/commandhandlers.h"
#include "cli/recordcommand.h"
#include "core/base/messageservice.h"
#include "core/records/identifiers.h"
#include "core/records/lookupcodes.h"
#include "core/records/payerrules.h"
#include "core/records/recordentry.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

// The payer form's rules over the command line's values; a refusal is shown
// as the form shows it.
int applyPayerValues(Record &payer, RecordFile &lookup, QList<Assignment> assignments)
{
    if (const auto refusal = applyPayerEntries(payer, lookup, std::move(assignments), globals().language())) {
        MessageService::instance().show(refusal->message);
        return Refused;
    }
    return Done;
}

// Members are initialised from top to bottom, so the order of the three is part of the design: the
// store must exist before payers is opened, and lookup is opened only once payers is there. A
// non-null lookup therefore proves both pointers, which is why add and set test it alone.
struct Session
{
    RecordStore store{currentStoreLocations()};
    RecordFile *payers = store.open(FileLabel::Payer);
    RecordFile *lookup = payers ? store.open(FileLabel::Lookup) : nullptr;
};

int addPayer(const QStringList &arguments)
{
    QList<Assignment> assignments;
    // The arguments are parsed before the session exists, so a bad one ends the command without
    // opening the store.
    if (const auto error =
            parseAssignments(arguments, layoutOf(FileLabel::Payer), {}, assignments, globals().language())) {
        printCliMessage({}, error->text);
        return error->usage ? UsageError : Refused;
    }
    Session session;
    if (!session.lookup)
        return StoreError;
    // A successful priming must end in either writeRecord or cancelInsert. When nothing comes back
    // there is nothing to cancel, so the early return is enough.
    const std::optional<Record> provisional = session.payers->primeForInsert(globals().currentTaxYear);
    if (!provisional)
        return StoreError;
    // The new payer's defaults, then the preferences, then the country they imply.
    Record payer = *provisional;
    // The preferences go in before the command line's values, so that a value the user typed has
    // the last word.
    applyPayerPreferences(payer, *session.lookup, globals());

    int status = applyPayerValues(payer, *session.lookup, assignments);
    if (status == Done)
        status = writeRecord(*session.payers, *provisional, payer);
    if (status != Done) {
        // Reached by a refused value as well as by a failed write; both have to give up the primed
        // record. The unmodified provisional identifies it, not the edited copy.
        session.payers->cancelInsert(*provisional);
        return status;
    }
    // The number was already in the record before the write: writeRecord takes payer by const
    // reference and can't assign it.
    QTextStream(stdout) << payer.number(pyr::AUTOINC) << '\n';
    return Done;
}

int setPayer(const QStringList &arguments)
{
    QList<Assignment> assignments;
    // The first argument is the payer's ID, so the assignments start at the second: "12 A=B"
    // parses only "A=B". payerCommand calls this with at least one argument.
    if (const auto error = parseAssignments(arguments.mid(1), layoutOf(FileLabel::Payer), {}, assignments,
                                            globals().language())) {
        printCliMessage({}, error->text);
        return error->usage ? UsageError : Refused;
    }
    Session session;
    if (!session.lookup)
        return StoreError;
    const std::optional<Record> stored = storedPayer(*session.payers, arguments.value(0));
    if (!stored)
        return Refused;
    // The edits go into a copy because writeRecord compares against the record as it was read; a
    // change made by someone else in the meantime ends as Refused.
    Record payer = *stored;
    const int status = applyPayerValues(payer, *session.lookup, assignments);
    return status == Done ? writeRecord(*session.payers, *stored, payer) : status;
}

int showPayer(const QStringList &arguments)
{
    Session session;
    // Only the payer file is tested: showing a record doesn't need the Lookup file, so the command
    // works even if that one failed to open.
    if (!session.payers)
        return StoreError;
    const std::optional<Record> payer = storedPayer(*session.payers, arguments.value(0));
    if (!payer)
        return Refused;
    printRecord(*payer);
    return Done;
}

int listPayers()
{
    Session session;
    if (!session.payers)
        return StoreError;
    // The lines are printed once the walk is over: a reader that does not
    // keep up (a pager) never holds the file's read lock.
    QString lines;
    // The empty list sets no key value, so the walk isn't limited to a part of the file. Returning
    // true from the callback keeps it going to the next row.
    const bool walked =
        session.payers->walkRows(*session.payers->layout().autoKey(), {}, [&lines](const RecordRow &payer) {
            lines += QString::number(payer.number(pyr::AUTOINC)) + u'\t' + payer.clippedText(pyr::USER_ID) +
                     u'\t' + payer.clippedText(pyr::SLIPNAME_01) + u'\t' +
                     QString::number(payer.number(pyr::NUMBERONFILE)) + u'\t' +
                     QString::number(payer.number(pyr::NUMBERSLIPST4E)) + u'\n';
            return true;
        });
    // Rows gathered before a failed walk are still printed; the exit status alone then tells that
    // the list is incomplete.
    QTextStream(stdout) << lines;
    return walked ? Done : StoreError;
}

int deletePayer(const QStringList &arguments)
{
    Session session;
    if (!session.payers)
        return StoreError;
    const std::optional<Record> payer = storedPayer(*session.payers, arguments.value(0));
    if (!payer)
        return Refused;
    return session.store.deleteRecord(*payer, false) ? Done : StoreError;
}

} // namespace

// The argument counts are checked here, and the handlers rely on them. With no arguments at all
// value(0) is an empty string, which matches no action and ends at the usage line.
int payerCommand(const QStringList &arguments)
{
    const QString action = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    if (action == u"add")
        return addPayer(rest);
    if (action == u"set" && !rest.isEmpty())
        return setPayer(rest);
    if (action == u"show" && rest.size() == 1)
        return showPayer(rest);
    if (action == u"list" && rest.isEmpty())
        return listPayers();
    if (action == u"delete" && rest.size() == 1)
        return deletePayer(rest);
    printCliMessage({}, u"payer add FIELD=VALUE... | set ID FIELD=VALUE... | show ID | list | delete ID"_s);
    return UsageError;
}

} // namespace t4e::cli
