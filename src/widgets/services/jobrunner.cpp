#include "widgets/services/jobrunner.h"

#include <QEventLoop>
#include <QThread>

namespace t4e {

// The job's side: called on the worker thread, it hands each step to the
// window's thread and reads the cancel flag the window sets.
class JobRunner::Reporter : public JobProgress
{
public:
    explicit Reporter(JobRunner &runner) : m_runner(runner) {}

    void setTotal(qint64 total) override { m_total = total; }
    void advance(qint64 done, const QString &text) override
    {
        QObject *window = m_runner.m_window;
        if (!window)
            return;
        QMetaObject::invokeMethod(
            window,
            [window = QPointer<QObject>(window), shown = m_runner.m_shown, done, total = qint64(m_total),
             text] {
                if (window)
                    shown(done, total, text);
            },
            Qt::QueuedConnection);
    }
    bool cancelled() const override
    {
        m_runner.waitWhilePaused();
        return m_runner.m_cancelled;
    }

private:
    JobRunner &m_runner;
    std::atomic<qint64> m_total{0};
};

JobRunner::JobRunner(QObject *window, Shown shown) : m_window(window), m_shown(std::move(shown)) {}

void JobRunner::pause()
{
    QMutexLocker lock(&m_pauseMutex);
    m_paused = true;
}

void JobRunner::resume()
{
    QMutexLocker lock(&m_pauseMutex);
    m_paused = false;
    m_resumed.wakeAll();
}

void JobRunner::waitWhilePaused()
{
    QMutexLocker lock(&m_pauseMutex);
    while (m_paused)
        m_resumed.wait(&m_pauseMutex);
}

JobEnd JobRunner::run(const Job &job)
{
    Reporter reporter(*this);
    m_cancelled = false;
    m_running = true;
    JobEnd end = JobEnd::Failed;
    QThread *worker = QThread::create([&] { end = job(reporter); });
    // A nested loop: the job's caller goes on with its next step when the
    // pass is over, and the progress window stays live meanwhile.
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;
    m_running = false;
    resume();
    return end;
}

} // namespace t4e
