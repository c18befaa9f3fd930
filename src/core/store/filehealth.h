#pragma once

#include "core/store/layouts.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace t4e {

class RecordFile;

// One record file as a check sees it, opened by its path without the
// store's opening rules: nothing is created, rebuilt or changed.
struct FileHealth
{
    enum class State {
        Ok,
        Missing,    // no file, or an empty one the store would make on first use
        Damaged,    // SQLite's integrity check or the key definitions (on either engine) found faults
        Unreadable, // cannot be opened or read, or not a record file this edition reads
    };
    State state = State::Ok;
    // SQLite's own lines for a damaged file ("row 3 missing from index ..."),
    // or the reason it cannot be read.
    QStringList problems;
};

// Opens the file read-only with the program's collations, checks that it is
// one of our record files with every key as this edition makes it, and runs
// SQLite's full integrity check (every page, every index entry).
FileHealth checkFileHealth(const QString &path, const FileLayout &layout);

// A file opened by its path with the collations and the store's lock wait,
// read-only unless `forWriting`, for the passes of a check; nullptr with the
// store's error text when it cannot be opened.
std::unique_ptr<RecordFile> openFileByPath(const QString &path, const FileLayout &layout, bool forWriting,
                                           QString *error);

} // namespace t4e
