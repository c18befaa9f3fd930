#pragma once

#include <QString>

namespace t4e {

// A store file that exists without a byte is either one another station is
// making (it holds the file's lock from just after the file appears until
// its tables are written) or one that was cut to nothing. Waits for such a
// maker, up to the store's lock wait; returns once the file has content or
// is gone, or when it stayed empty after a maker would have been seen.
void waitForFileMaker(const QString &path);

} // namespace t4e
