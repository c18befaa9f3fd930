#pragma once

#include "core/store/layouts.h"
#include "core/store/openreporter.h"

#include <QString>
#include <memory>

namespace t4e {

class RecordFile;

// Opens the SQLite record file at `path` with the store's opening rules:
// made when missing and the layout allows it (under the file's lock, leaving
// alone a file another station finished first), read-only with a notice when
// writing is refused or another station's exclusive lock outlasts the wait,
// keys rebuilt when damaged and the user agrees, put back to rollback-journal
// mode; the full check of its keys where `checkRecordPath` (FileCheckRecord)
// does not vouch for it. nullptr when the file cannot be used; `reporter` has said why.
std::unique_ptr<RecordFile> openSqliteFile(const FileLayout &layout, const QString &path,
                                           const QString &checkRecordPath, OpenReporter &reporter);

} // namespace t4e
