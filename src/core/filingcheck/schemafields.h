#pragma once

#include "core/base/language.h"

#include <QString>

namespace t4e {

// The part of the submission an element belongs to.
enum class SchemaPart { Transmitter, Slip, Summary };

// The field an element of the submission is written from, named as the
// filing job names it when it refuses a value ("SURNAME_1", "box 14"); an
// element that no field fills keeps its own name.
QString schemaFieldName(SchemaPart part, QStringView element, Language language);

} // namespace t4e
