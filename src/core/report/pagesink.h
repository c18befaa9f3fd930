#pragma once

#include "core/report/reportpage.h"

#include <QString>
#include <vector>

namespace t4e {

// Where a run's finished pages go: the previewer's queue, a PDF file or a
// printer. A sink may be fed from a worker thread; it is used by one run at
// a time.
class PageSink
{
public:
    virtual ~PageSink() = default;
    // Takes the next page; false when the target failed (failure() says why)
    // and the run should stop.
    virtual bool addPage(ReportPage page) = 0;
    // After the last page: completes the output. False when it failed.
    virtual bool finish() { return true; }
    // Why the target failed, in the user's language; empty while it has not.
    virtual QString failure() const { return {}; }
};

// Keeps the pages, for the previewer and for printing them later.
class PageQueue : public PageSink
{
public:
    bool addPage(ReportPage page) override;
    const std::vector<ReportPage> &pages() const { return m_pages; }
    std::vector<ReportPage> takePages() { return std::move(m_pages); }

private:
    std::vector<ReportPage> m_pages;
};

// Sends every page to each of two sinks (a PDF besides the printer).
class PageFanOut : public PageSink
{
public:
    PageFanOut(PageSink &first, PageSink &second) : m_first(first), m_second(second) {}
    bool addPage(ReportPage page) override;
    bool finish() override;
    QString failure() const override;

private:
    PageSink &m_first;
    PageSink &m_second;
};

// Hands each page on to `target` but leaves finishing it to its owner: the
// runs of several reports or copy sets into one file, finished once after
// the last run.
class PageRelay : public PageSink
{
public:
    explicit PageRelay(PageSink &target) : m_target(target) {}
    bool addPage(ReportPage page) override { return m_target.addPage(std::move(page)); }
    bool finish() override { return true; }
    QString failure() const override { return m_target.failure(); }

private:
    PageSink &m_target;
};

// Feeds pages already made to a sink, then finishes it.
bool sendPages(const std::vector<ReportPage> &pages, PageSink &sink);

} // namespace t4e
