#pragma once

#include "core/records/addresscodes.h"
#include "core/records/fieldassignments.h"

namespace t4e {

class RecordFile;

// Takes the province and country assignments out of `assignments` and
// applies them as the form does: the province code in upper case must be a
// code of the province list; it sets its id and the country it implies; a
// country is chosen only with the province "ZZ" (elsewhere only the country
// the province implies is taken, as it changes nothing).
std::optional<AssignmentError> applyAddress(Record &record, RecordFile &lookup, const AddressFields &fields,
                                            QList<Assignment> &assignments, Language language);

// The address first, then every other value, as the form takes them.
std::optional<AssignmentError> applyAssignments(Record &record, RecordFile &lookup,
                                                const AddressFields &fields, QList<Assignment> assignments,
                                                Language language);

} // namespace t4e
