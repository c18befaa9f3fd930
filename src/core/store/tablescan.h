#pragma once

#include "core/store/layouts.h"

#include <QString>
#include <optional>

namespace t4e {

// Reads every column of every row of a file's table in storage order and
// does nothing with them: the floor any pass over the file can reach, which
// the benchmarks measure the program's passes against. The number of rows,
// or nothing when the file cannot be read.
std::optional<qint64> scanWholeTable(const QString &path, const FileLayout &layout);

} // namespace t4e
