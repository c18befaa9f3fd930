/*
 * Builds the full paths of the payer and recipient files in a folder, and location providers that
 * start from the globals' locations and replace only what a transfer needs to redirect.
 */
#include "core/transfer/transferfolders.h"

#include "core/session/startup.h"
#include "core/session/storelocations.h"

using namespace Qt::StringLiterals;

namespace t4e {

QString payerFileIn(const QString &directory)
{
    return withTrailingSlash(directory) + u"T4EP080.TPS"_s;
}

QString recipientFileIn(const QString &directory)
{
    return withTrailingSlash(directory) + u"T4EC080.TPS"_s;
}

QString priorYearPayerFileIn(const QString &directory)
{
    return withTrailingSlash(directory) + u"T4EP070.TPS"_s;
}

RecordStore::LocationProvider dataDirectoryLocations(const Globals &values, const QString &dataDirectory)
{
    StoreLocations locations = storeLocations(values);
    locations.fileParent = payerFileIn(dataDirectory);
    locations.fileChild = recipientFileIn(dataDirectory);
    // The lambda holds its own copy, so later changes to the globals do not reach this session.
    return [locations] { return locations; };
}

RecordStore::LocationProvider priorYearLocations(const Globals &values, const QString &folder)
{
    StoreLocations locations = storeLocations(values);
    // Only the import folder changes; the payer and recipient files stay those of the globals.
    locations.importFolder = withTrailingSlash(folder);
    return [locations] { return locations; };
}

} // namespace t4e
