/*
 * Turns an entry rule into a drop-down list on the form, pairing each description with its stored
 * value.
 */
#include "widgets/records/lookuplists.h"

#include "core/records/entryrules.h"
#include "widgets/services/entryform.h"

namespace t4e {

DropDownList *bindLookupList(EntryForm &form, RecordFile *lookup, int field, const EntryRule &rule)
{
    const LookupChoices choices = lookupChoices(rule, lookup);
    return form.bindChoice(field, choices.descriptions, choices.values);
}

} // namespace t4e
