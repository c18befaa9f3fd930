#pragma once

#include "core/base/messageservice.h"
#include "core/records/fieldassignments.h"

#include <optional>

namespace t4e {

class RecordFile;

// Why the rules of the payer or slip form refused values given as text,
// and the field the refusal concerns (-1 when it concerns the whole
// record). The message is the one the form shows; its title may be empty.
struct EntryRefusal
{
    int field = -1;
    MessageRequest message;
};

// The slip form's rules over values given as text (the command line, an
// imported row), in the form's order: the values (the province with the
// country it implies), the SIN's check, the derived boxes and name, the
// province and country check, the six shared boxes, the country code
// refreshed, then the record's own field checks (box 7's range). The slip
// starts as the caller prepared it (starting values, preferences, payer).
std::optional<EntryRefusal> applySlipEntries(Record &slip, RecordFile &lookup, QList<Assignment> assignments,
                                             Language language);

// The payer form's rules likewise: the values, the remittance number's
// check, the province and country check, the country code refreshed, the
// record's field checks.
std::optional<EntryRefusal> applyPayerEntries(Record &payer, RecordFile &lookup,
                                              QList<Assignment> assignments, Language language);

} // namespace t4e
