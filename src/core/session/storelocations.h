#pragma once

#include "core/session/globals.h"
#include "core/store/recordstore.h"

namespace t4e {

// Where the record files are according to the shared globals at this moment.
StoreLocations storeLocations(const Globals &values);

// For a session: the globals are read again at each open, so a change of
// data directory or language applies to the next open.
RecordStore::LocationProvider currentStoreLocations();

} // namespace t4e
