/*
 * Implements the sinks that store or duplicate pages, and the loop that feeds ready pages to a
 * sink.
 */
#include "core/report/pagesink.h"

namespace t4e {

bool PageQueue::addPage(ReportPage page)
{
    m_pages.push_back(std::move(page));
    return true;
}

bool PageFanOut::addPage(ReportPage page)
{
    ReportPage copy = page;
    // If the first sink refuses the page, the second never receives it.
    return m_first.addPage(std::move(copy)) && m_second.addPage(std::move(page));
}

bool PageFanOut::finish()
{
    // Both calls run before the results are combined, so a failing first sink still lets the
    // second complete.
    const bool first = m_first.finish();
    const bool second = m_second.finish();
    return first && second;
}

QString PageFanOut::failure() const
{
    const QString first = m_first.failure();
    return first.isEmpty() ? m_second.failure() : first;
}

bool sendPages(const std::vector<ReportPage> &pages, PageSink &sink)
{
    for (const ReportPage &page : pages) {
        if (!sink.addPage(page))
            return false;
    }
    return sink.finish();
}

} // namespace t4e
