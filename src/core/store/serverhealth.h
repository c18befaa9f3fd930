#pragma once

#include "core/store/filehealth.h"

namespace t4e {

// A record file a data directory keeps on its server, as the store check
// sees it: the file is registered there with this edition's layout, its
// table reads to the end, and every key has its index. The server keeps
// its own storage sound (its write-ahead log, its page checks), so there
// is nothing here like SQLite's page-by-page integrity check of a file.
// Nothing is made or changed: a file the store would make on first use is
// Missing.
FileHealth checkServerFileHealth(const QString &server, const QString &externalName,
                                 const FileLayout &layout);

// The file opened on the server for reading only, for the passes of a
// check; nullptr with the server's reason when it cannot be.
std::unique_ptr<RecordFile> openServerFileForCheck(const QString &server, const QString &externalName,
                                                   const FileLayout &layout, QString *error);

} // namespace t4e
