/*
 * Turns an entry rule and its lookup file into matching descriptions and values, and binds both to
 * a form field.
 */
#include "maint/lookuplists.h"

#include "maint/entryrules.h"
#include "ui/entryform.h"

namespace t4e {

DropDownList *bindLookupList(EntryForm &form, RecordFile *lookup, int field, const EntryRule &rule)
{
    const LookupChoices choices = lookupChoices(rule, lookup);
    return form.bindChoice(field, choices.descriptions, choices.values);
}

} // namespace t4e
