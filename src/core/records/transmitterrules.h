#pragma once

#include "core/store/record.h"

#include <optional>

namespace t4e {

class RecordFile;

// The one transmitter record (number 1), if the file holds it.
std::optional<Record> storedTransmitter(RecordFile &transmitters);

// What the transmitter form does to a record when it opens: the federal
// data type is always "1" (original), and RL-1 serial numbers that were
// never set get their first values.
void prepareTransmitterForForm(Record &transmitter);

// A new transmitter's province from the preferred default, with the country
// the province implies (the record keeps only the country's lookup id).
void applyTransmitterProvince(Record &transmitter, RecordFile &lookup, const QString &province,
                              qint64 provinceId);

} // namespace t4e
