#pragma once

#include <QString>

namespace t4e {

// How a long job reports its progress and learns that the user cancelled.
// The desktop shows it in a progress window, the command line on a line of
// standard error. A job calls advance() as it goes and stops at the next
// record once cancelled() is true. May be called from a worker thread.
class JobProgress
{
public:
    virtual ~JobProgress() = default;
    // The number of steps the whole pass takes (records, pages); 0 when unknown.
    virtual void setTotal(qint64 total) = 0;
    // `done` steps of the total are finished; `text` says what is being worked on.
    virtual void advance(qint64 done, const QString &text) = 0;
    virtual bool cancelled() const = 0;
};

// How a job ended.
enum class JobEnd { Finished, Cancelled, Failed };

// The whole percentage `done` is of `total`, 0 to 100; 0 when the total is unknown.
int percentOf(qint64 done, qint64 total);
// The percentage line of a progress window while a pass runs: "40% Completed".
QString percentCompletedText(int percent);

} // namespace t4e
