#pragma once

#include "data/record.h"

#include <functional>
#include <optional>

namespace t4e {

// What a list asks of the form of its file.
enum class FormRequest { Insert, Change, Delete, View };

// How the form ended. `record` is the record as written (the new or changed
// record, or the one deleted), so that the list can show it afterwards.
struct FormOutcome
{
    bool completed = false;
    std::optional<Record> record{};
};

// A list's form: the request and the highlighted record (nothing when the
// list is empty). The form reads, checks and writes the record itself.
using FormFunction = std::function<FormOutcome(FormRequest, const std::optional<Record> &highlighted)>;

} // namespace t4e
