/*
 * Changes or prints the single transmitter record. "set" parses the arguments, takes the stored
 * record or a newly primed one, applies the address fields, then the other assignments, and writes
 * the result in one update. A refusal on the way cancels the insert of a primed record. "show"
 * lists the stored record on standard output.
 */
#include "cli/clipresenter.h"
#include "cli/commandhandlers.h"
#include "cli/commands.h"
#include "core/records/addressassignments.h"
#include "core/records/fieldassignments.h"
#include "core/records/lookupcodes.h"
#include "core/records/transmitterrules.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

// The transmitter form offers these fields as lists: only their choices
// are values.
const QHash<int, QStringList> &listChoices()
{
    // Keyed by field index, with the values as text. A field that is absent here is not held to a
    // list.
    static const QHash<int, QStringList> choices = {
        {tra::LANGUAGEISFRENCH, {u"0"_s, u"1"_s}},
        {tra::FEDTRANSMITTERTYPE, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
        {tra::QUEDATATYPE, {u"1"_s, u"2"_s, u"3"_s}},
        {tra::QUETRANSMITTERTYPE, {u"1"_s, u"2"_s, u"3"_s}},
        {tra::QUERELEVESOURCE, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
    };
    return choices;
}

int refuse(const BilingualText &text)
{
    printCliMessage({}, text.in(globals().language()));
    return Refused;
}

int setTransmitter(const QStringList &arguments)
{
    const Language language = globals().language();
    const FileLayout &layout = layoutOf(FileLabel::Transmitter);
    QList<Assignment> assignments;
    // Parsing comes before the store is opened, so a mistyped argument ends the command early. The
    // error itself tells whether it is a usage mistake or a refusal.
    if (const auto error = parseAssignments(arguments, layout, {u"COUNTRY"_s}, assignments, language)) {
        printCliMessage({}, error->text);
        return error->usage ? UsageError : Refused;
    }

    RecordStore store(currentStoreLocations());
    RecordFile *transmitters = store.open(FileLabel::Transmitter);
    // Opened only once the transmitter file is open, so the one test of lookup below covers a
    // failure of either.
    RecordFile *lookup = transmitters ? store.open(FileLabel::Lookup) : nullptr;
    if (!lookup)
        return StoreError;

    // The form changes the one record, or adds it the first time.
    const std::optional<Record> stored = storedTransmitter(*transmitters);
    // original stays as it was read or primed, because update() and cancelInsert() both need it;
    // the changes go into record.
    std::optional<Record> original = stored;
    if (!original) {
        original = transmitters->primeForInsert(globals().currentTaxYear);
        if (!original)
            return StoreError;
    }
    Record record = *original;
    // Only a new record gets the default provinces, and before the assignments are applied; this
    // step leaves a stored one alone.
    if (!stored) {
        const Globals g = globals();
        applyTransmitterProvince(record, *lookup, g.defaultProv, g.defaultProvPDL);
    }
    prepareTransmitterForForm(record);
    // Called on each refusal from here on. For a stored record it does nothing, as there is no
    // insert to cancel.
    const auto dropNew = [&] {
        if (!stored)
            transmitters->cancelInsert(*original);
    };

    const AddressFields address{tra::PROV, tra::PDL_PROV, -1, tra::PDL_COUNTRY};
    if (const auto error = applyAddress(record, *lookup, address, assignments, language)) {
        dropNew();
        printCliMessage({}, error->text);
        return Refused;
    }
    // The list test comes before assignValue(), so 5 for FEDTRANSMITTERTYPE is refused with the
    // choices 1, 2, 3, 4 named.
    for (const Assignment &assignment : assignments) {
        if (listChoices().contains(assignment.index) &&
            !listChoices()[assignment.index].contains(assignment.value)) {
            dropNew();
            return refuse(
                {u"%1 takes one of %2"_s.arg(layout.qualifiedField(assignment.index),
                                             listChoices()[assignment.index].join(u", "_s)),
                 u"%1 prend l'une des valeurs %2"_s.arg(layout.qualifiedField(assignment.index),
                                                        listChoices()[assignment.index].join(u", "_s))});
        }
        if (const auto error = assignValue(record, assignment, language)) {
            dropNew();
            printCliMessage({}, error->text);
            return Refused;
        }
    }
    prepareTransmitterForForm(record); // the federal data type stays "original"

    // A first record is written through update() as well, against its primed original.
    const UpdateResult result = transmitters->update(*original, record, ConflictReport::Plain);
    if (result.outcome != UpdateOutcome::Written) {
        dropNew();
        // StoreError is kept for a Failed write of a record that checkRecord() returns nothing
        // for; the other outcomes count as refusals.
        return result.outcome == UpdateOutcome::Failed && !checkRecord(record) ? StoreError : Refused;
    }
    return Done;
}

int showTransmitter()
{
    RecordStore store(currentStoreLocations());
    RecordFile *transmitters = store.open(FileLabel::Transmitter);
    if (!transmitters)
        return StoreError;
    const std::optional<Record> stored = storedTransmitter(*transmitters);
    if (!stored)
        return refuse({u"There is no transmitter yet: see \"transmitter set\"."_s,
                       u"Il n'y a pas encore de transmetteur : voir « transmitter set »."_s});
    QTextStream out(stdout);
    for (const QString &line : describeRecord(*stored))
        out << line << '\n';
    return Done;
}

} // namespace

int transmitterCommand(const QStringList &arguments)
{
    const QString action = arguments.value(0);
    if (action == u"set")
        return setTransmitter(arguments.mid(1));
    if (action == u"show" && arguments.size() == 1)
        return showTransmitter();
    printCliMessage({}, u"transmitter set FIELD=VALUE... | transmitter show"_s);
    return UsageError;
}

} // namespace t4e::cli
