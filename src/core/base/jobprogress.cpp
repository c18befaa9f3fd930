/*
 * Turns a job's step counts into a clamped percentage, rounded down, and words a percentage for
 * display.
 */
#include "core/base/jobprogress.h"

#include <algorithm>

namespace t4e {

int percentOf(qint64 done, qint64 total)
{
    if (total <= 0)
        return 0;
    return int(std::clamp<qint64>(done * 100 / total, 0, 100));
}

QString percentCompletedText(int percent)
{
    return QStringLiteral("%1% Completed").arg(percent);
}

} // namespace t4e
