#pragma once

#include "core/store/record.h"

namespace t4e {

class RecordStore;

// The summary contact of an operator as the operator list shows it: the
// given name clipped, one blank, the surname ("Duvu Vur").
QString operatorContactLine(const Record &op);

// The current operator once the operator list closes: the only operator
// when exactly one is on file, whatever was chosen; none when the chosen
// one no longer exists.
qint32 currentOperatorAfterList(RecordStore &store, qint32 chosen);

} // namespace t4e
