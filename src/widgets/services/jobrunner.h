#pragma once

#include "core/base/jobprogress.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QWaitCondition>
#include <atomic>
#include <functional>

namespace t4e {

// Runs a job on a worker thread while the calling thread's event loop keeps
// the windows answering. Each step the job reports is handed to `shown` on
// the thread of `window`; cancel() is what the job sees through
// JobProgress::cancelled(). One job at a time.
class JobRunner
{
public:
    using Job = std::function<JobEnd(JobProgress &progress)>;
    using Shown = std::function<void(qint64 done, qint64 total, const QString &text)>;

    JobRunner(QObject *window, Shown shown);

    // Returns when the job has ended: what it says of its end.
    JobEnd run(const Job &job);

    bool running() const { return m_running; }
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }

    // While paused, the job waits at its next JobProgress::cancelled()
    // check: the window asks the user something and the job must not run
    // on past the answer. resume() lets it go on.
    void pause();
    void resume();

private:
    class Reporter;
    void waitWhilePaused();

    QPointer<QObject> m_window;
    Shown m_shown;
    std::atomic<bool> m_cancelled{false};
    bool m_running = false;
    QMutex m_pauseMutex;
    QWaitCondition m_resumed;
    bool m_paused = false;
};

} // namespace t4e
