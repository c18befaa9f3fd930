#pragma once

#include "core/store/recordstore.h"

#include <QDir>
#include <QTemporaryDir>

namespace t4e::test {

// A working folder and a data directory of their own for one test.
struct StoreFolders
{
    QTemporaryDir dir;
    StoreLocations locations;

    StoreFolders()
    {
        QDir(dir.path()).mkpath(QStringLiteral("work"));
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        QDir(dir.path()).mkpath(QStringLiteral("import"));
        locations.programDir = dir.filePath(QStringLiteral("work/"));
        locations.fileParent = dir.filePath(QStringLiteral("data/T4EP080.TPS"));
        locations.fileChild = dir.filePath(QStringLiteral("data/T4EC080.TPS"));
        locations.lookupFileName = QStringLiteral("English.TPS");
        locations.importFolder = dir.filePath(QStringLiteral("import/"));
    }

    RecordStore::LocationProvider provider() const
    {
        return [this] { return locations; };
    }
};

} // namespace t4e::test
