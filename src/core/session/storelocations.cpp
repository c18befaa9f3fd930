#include "core/session/storelocations.h"

namespace t4e {

StoreLocations storeLocations(const Globals &values)
{
    StoreLocations locations;
    locations.fileParent = values.fileParent;
    locations.fileChild = values.fileChild;
    locations.programDir = values.programDir;
    locations.lookupFileName = values.lookupFileName;
    return locations;
}

RecordStore::LocationProvider currentStoreLocations()
{
    return [] { return storeLocations(globals()); };
}

} // namespace t4e
