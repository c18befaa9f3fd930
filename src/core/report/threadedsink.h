#pragma once

#include "core/report/pagesink.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace t4e {

// Hands the pages to another sink on a thread of its own, so that a PDF
// draws and compresses one page while the report reads and lays out the
// next: the two take a core each instead of one after the other. At most
// `depth` pages wait, so memory stays flat however long the run. Every call
// to the target (its pages and finish()) is made on that thread.
//
// A page the target refuses is seen by the next addPage or by finish(),
// which then return false and failure() says why; the pages still waiting
// are dropped. Destroyed before finish(), it drops the waiting pages and
// leaves the target unfinished.
class ThreadedSink : public PageSink
{
public:
    explicit ThreadedSink(PageSink &target, std::size_t depth = 8);
    ~ThreadedSink() override;
    ThreadedSink(const ThreadedSink &) = delete;
    ThreadedSink &operator=(const ThreadedSink &) = delete;

    bool addPage(ReportPage page) override;
    bool finish() override;
    QString failure() const override;

private:
    void drawPages();

    PageSink &m_target;
    const std::size_t m_depth;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<ReportPage> m_waiting;
    bool m_finishing = false; // finish() asked: finish the target once the waiting pages are drawn
    bool m_stopping = false;  // destroyed: stop without drawing what waits
    bool m_done = false;      // the thread has stopped
    bool m_failed = false;
    QString m_failure;
    std::thread m_thread; // started by the first page
};

} // namespace t4e
