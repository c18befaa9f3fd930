/*
 * Adds an operator to the users file or lists those in it. Adding first parses the words, then
 * reserves a provisional record, fills a copy of it and writes that copy over the provisional one.
 * From the reservation on, a path that gives up must call cancelInsert, or the provisional record
 * would be left behind. Listing walks the file in user name order and prints a line for each
 * operator.
 */
#include "cli/clipresenter.h"
#include "cli/commandhandlers.h"
#include "cli/commands.h"
#include "core/base/picture.h"
#include "core/records/fieldassignments.h"
#include "core/records/operatorrules.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

int addOperator(const QStringList &arguments)
{
    const Language language = globals().language();
    if (arguments.isEmpty()) {
        printCliMessage({}, u"operator add NAME [FIELD=VALUE...]"_s);
        return UsageError;
    }
    const FileLayout &layout = layoutOf(FileLabel::Users);
    // The name is put in as an ordinary USERNAME assignment, so assignValue applies the same
    // limits to it as to the typed fields.
    QList<Assignment> assignments{{u"USERNAME"_s, usr::USERNAME, arguments.front()}};
    if (const auto error = parseAssignments(arguments.mid(1), layout, {}, assignments, language)) {
        printCliMessage({}, error->text);
        return error->usage ? UsageError : Refused;
    }

    RecordStore store(currentStoreLocations());
    RecordFile *users = store.open(FileLabel::Users);
    if (!users)
        return StoreError;
    const std::optional<Record> provisional = users->primeForInsert(globals().currentTaxYear);
    if (!provisional)
        return StoreError;
    // The provisional record stays unchanged, because update and cancelInsert both need it as it
    // was reserved.
    Record record = *provisional;
    for (const Assignment &assignment : assignments) {
        if (const auto error = assignValue(record, assignment, language)) {
            users->cancelInsert(*provisional);
            printCliMessage({}, error->text);
            return Refused;
        }
    }
    const UpdateResult result = users->update(*provisional, record, ConflictReport::Plain);
    if (result.outcome != UpdateOutcome::Written) {
        users->cancelInsert(*provisional);
        // A failed write counts as a store error only when checkRecord finds nothing to object to
        // in the record; otherwise the values are to blame and the command is refused.
        return result.outcome == UpdateOutcome::Failed && !checkRecord(record) ? StoreError : Refused;
    }
    QTextStream(stdout) << record.number(usr::AUTOINC) << '\n';
    return Done;
}

int listOperators()
{
    RecordStore store(currentStoreLocations());
    RecordFile *users = store.open(FileLabel::Users);
    if (!users)
        return StoreError;
    QTextStream out(stdout);
    users->walk(*users->layout().key(u"KeyUserName"), {}, [&out](const Record &op) {
        out << op.number(usr::AUTOINC) << '\t' << op.clippedText(usr::USERNAME) << '\t'
            << operatorContactLine(op) << '\t'
            << formatPicture(kPhonePicture, op.number(usr::CONTACTPHONE)).trimmed() << '\t'
            << op.clippedText(usr::CERTIFYTITLE) << '\n';
        // Returning true keeps the walk going to the next operator.
        return true;
    });
    return Done;
}

} // namespace

int operatorCommand(const QStringList &arguments)
{
    const QString action = arguments.value(0);
    if (action == u"add")
        return addOperator(arguments.mid(1));
    // The list action takes no further words: "operator list x" gets the usage line.
    if (action == u"list" && arguments.size() == 1)
        return listOperators();
    printCliMessage({}, u"operator add NAME [FIELD=VALUE...] | operator list"_s);
    return UsageError;
}

} // namespace t4e::cli
