#pragma once

#include <QString>

namespace t4e {

class RecordStore;

// The operator who is current without being chosen: the only one on file.
// 0 when there is none or there are several.
qint32 onlyOperator(RecordStore &store);

// Whether `Users` holds any record (the splash opens the operator list when
// it holds none).
bool hasOperators(RecordStore &store);

// The operator of that name (USR:USERNAME, compared exactly), or 0.
qint32 operatorNamed(RecordStore &store, const QString &name);

} // namespace t4e
