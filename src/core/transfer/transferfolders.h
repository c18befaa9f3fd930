#pragma once

#include "core/store/recordstore.h"

#include <QString>

namespace t4e {

struct Globals;

// The payer and recipient files of this year in `directory`.
QString payerFileIn(const QString &directory);
QString recipientFileIn(const QString &directory);
// Last year's payer file in `directory`, the one that must be there.
QString priorYearPayerFileIn(const QString &directory);

// The locations of a session whose payer and recipient files are those of
// `dataDirectory` (the rest as the globals say), so that a transfer reads or
// writes another data directory without changing the program's own file
// names: other windows keep working on the current data directory meanwhile.
RecordStore::LocationProvider dataDirectoryLocations(const Globals &values, const QString &dataDirectory);
// The same for a session that also reads last year's files in `folder`.
RecordStore::LocationProvider priorYearLocations(const Globals &values, const QString &folder);

} // namespace t4e
