/*
 * Gives the record commands their common steps: reading a record number, fetching the record it
 * names, writing a changed one and printing it. Failures are turned into exit statuses here, and
 * refusals are shown in the session's language, so a caller that gets no record just returns
 * Refused.
 */
#include "cli/recordcommand.h"

#include "cli/clipresenter.h"
#include "core/session/globals.h"
#include "core/store/recordrules.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace t4e::cli {

// The text must be a decimal number above zero: "12" gives 12, while "0", "-3", "12a", an empty
// text and a number too large for 64 bits give nothing.
std::optional<qint64> recordNumber(const QString &argument)
{
    bool ok = false;
    const qint64 number = argument.toLongLong(&ok);
    if (!ok || number <= 0)
        return std::nullopt;
    return number;
}

// Returns the status as well, so a caller can show the message and leave in one statement.
int refused(const BilingualText &text)
{
    printCliMessage({}, text.in(globals().language()));
    return Refused;
}

int usageError(const QString &line)
{
    printCliMessage({}, line);
    return UsageError;
}

int writeRecord(RecordFile &file, const Record &original, const Record &changed)
{
    const UpdateResult result = file.update(original, changed, ConflictReport::Plain);
    switch (result.outcome) {
    case UpdateOutcome::Written:
        return Done;
    case UpdateOutcome::Failed:
        // A field check is a refusal; anything else is the store's failure.
        return checkRecord(changed) ? Refused : StoreError;
    case UpdateOutcome::ChangedByOther:
    case UpdateOutcome::Vanished:
    case UpdateOutcome::Duplicate:
        return Refused;
    }
    // Each outcome listed above returns by itself; this line catches a value outside the list and
    // treats it as a store failure.
    return StoreError;
}

std::optional<Record> storedRecord(RecordFile &file, const QString &argument, const BilingualText &missing)
{
    const std::optional<qint64> number = recordNumber(argument);
    // Text that isn't a valid number skips the fetch and ends like a number without a record: the
    // same message, quoting the argument as typed.
    std::optional<Record> record = number ? file.fetchNumber(*number) : std::nullopt;
    if (!record)
        refused(missing);
    return record;
}

std::optional<Record> storedPayer(RecordFile &payers, const QString &argument)
{
    return storedRecord(
        payers, argument,
        {u"There is no payer %1."_s.arg(argument), u"Il n'y a pas de payeur %1."_s.arg(argument)});
}

void printRecord(const Record &record)
{
    QTextStream out(stdout);
    for (const QString &line : describeRecord(record))
        out << line << '\n';
}

} // namespace t4e::cli
