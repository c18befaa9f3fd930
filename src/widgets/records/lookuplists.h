#pragma once

namespace t4e {

class DropDownList;
class EntryForm;
class RecordFile;
struct EntryRule;

// A drop-down list of a form whose choices are the descriptions of the
// rule's lookup topic, in the language of the lookup file: choice n stores
// what the rule says (lookupChoiceValue). Without a lookup file the list is
// empty.
DropDownList *bindLookupList(EntryForm &form, RecordFile *lookup, int field, const EntryRule &rule);

} // namespace t4e
