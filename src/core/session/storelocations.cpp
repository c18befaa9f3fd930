/*
 * Maps the shared globals to the store's file locations, through a callable that looks them up
 * afresh at each call.
 */
#include "core/session/storelocations.h"

#include <QDir>

namespace t4e {

StoreLocations storeLocations(const Globals &values)
{
    StoreLocations locations;
    locations.fileParent = values.fileParent;
    locations.fileChild = values.fileChild;
    locations.programDir = values.programDir;
    locations.lookupFileName = values.lookupFileName;
    // Without a settings folder checkRecord keeps its default, rather than naming a file in the
    // current directory.
    if (!values.settingsDir.isEmpty())
        locations.checkRecord = QDir(values.settingsDir).filePath(QStringLiteral("T4EChecks.dat"));
    return locations;
}

RecordStore::LocationProvider currentStoreLocations()
{
    return [] { return storeLocations(globals()); };
}

} // namespace t4e
