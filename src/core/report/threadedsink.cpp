/*
 * Passes pages through a bounded queue to a worker thread that feeds the target sink. One mutex
 * guards the queue and the flags, and one condition variable serves both sides, so each wait tests
 * its own condition again after a wake-up.
 */
#include "core/report/threadedsink.h"

#include <algorithm>

namespace t4e {

ThreadedSink::ThreadedSink(PageSink &target, std::size_t depth)
    : m_target(target), m_depth(std::max<std::size_t>(depth, 1))
{
}

ThreadedSink::~ThreadedSink()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // The lock is released before this, because the worker needs it to see m_stopping and end.
    if (m_thread.joinable())
        m_thread.join();
}

bool ThreadedSink::addPage(ReportPage page)
{
    std::unique_lock lock(m_mutex);
    if (m_failed || m_finishing)
        return false;
    if (!m_thread.joinable())
        m_thread = std::thread(&ThreadedSink::drawPages, this);
    // A failure also ends the wait, as the worker takes no more pages after one.
    m_changed.wait(lock, [this] { return m_waiting.size() < m_depth || m_failed; });
    if (m_failed)
        return false;
    m_waiting.push_back(std::move(page));
    lock.unlock();
    m_changed.notify_all();
    return true;
}

bool ThreadedSink::finish()
{
    std::unique_lock lock(m_mutex);
    if (!m_thread.joinable()) {
        // No page came: the target says what an empty run is.
        lock.unlock();
        return m_target.finish();
    }
    m_finishing = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_done; });
    lock.unlock();
    m_thread.join();
    return !m_failed;
}

QString ThreadedSink::failure() const
{
    const std::lock_guard lock(m_mutex);
    if (m_failed)
        return m_failure;
    // The target may be asked only while its thread is not using it.
    return !m_thread.joinable() || m_done ? m_target.failure() : QString();
}

void ThreadedSink::drawPages()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // m_stopping is tested first and drops what waits; m_finishing counts only once the queue
        // is empty, so queued pages are still drawn.
        m_changed.wait(lock, [this] { return !m_waiting.empty() || m_finishing || m_stopping; });
        if (m_stopping)
            break;
        if (m_waiting.empty()) {
            lock.unlock();
            const bool finished = m_target.finish();
            lock.lock();
            if (!finished) {
                m_failed = true;
                m_failure = m_target.failure();
            }
            break;
        }
        ReportPage page = std::move(m_waiting.front());
        m_waiting.pop_front();
        // The target works without the lock, so the report can queue further pages meanwhile.
        lock.unlock();
        m_changed.notify_all();
        const bool taken = m_target.addPage(std::move(page));
        lock.lock();
        if (!taken) {
            m_failed = true;
            m_failure = m_target.failure();
            m_waiting.clear();
            break;
        }
    }
    // Set on each way out of the loop, since finish() waits for it.
    m_done = true;
    lock.unlock();
    m_changed.notify_all();
}

} // namespace t4e
