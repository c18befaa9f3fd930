#pragma once

#include "data/record.h"

#include <functional>

namespace t4e {

class DropDownList;
class EntryForm;
class RecordFile;

// A drop-down list of a form whose choices are the descriptions of a lookup
// topic, in the language of the lookup file: choice n (from 1) stores
// valueOf(n). Without a lookup file the list is empty.
DropDownList *bindLookupList(EntryForm &form, RecordFile *lookup, int field, qint64 topicNumber,
                             const std::function<Record::Value(int choice)> &valueOf);

// Choice n stores the digit first + n - 1 as text ("1" for the first
// choice of a filing method, "0" for the first summary type).
std::function<Record::Value(int)> digitFrom(int first);

} // namespace t4e
