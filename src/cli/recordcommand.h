#pragma once

#include "cli/commands.h"
#include "core/records/fieldassignments.h"
#include "core/store/recordfile.h"

#include <optional>

namespace t4e::cli {

// What the payer and recipient commands share: the record number of their
// first argument, the messages of a refusal, and the write of a record
// prepared from the command line.
std::optional<qint64> recordNumber(const QString &argument);
int refused(const BilingualText &text);
// A command used wrongly: its usage line, exit 2.
int usageError(const QString &line);
// Writes `changed` over `original` (a provisional record for an add): 0 when
// written, else the exit status, the user told why.
int writeRecord(RecordFile &file, const Record &original, const Record &changed);
// The record numbered by `argument`, or nothing with `missing` told.
std::optional<Record> storedRecord(RecordFile &file, const QString &argument, const BilingualText &missing);
std::optional<Record> storedPayer(RecordFile &payers, const QString &argument);
// Prints every field as FIELD=VALUE.
void printRecord(const Record &record);

} // namespace t4e::cli
