/*
 * Drives a streaming target page by page and remembers its failure as a text, whose presence
 * refuses further pages.
 */
#include "core/report/drawingsink.h"

#include "core/base/language.h"
#include "core/session/globals.h"

namespace t4e {

bool StreamingSink::addPage(ReportPage page)
{
    if (failed())
        return false;
    // The count rises only after a successful write. A step returning false must have called
    // fail(); otherwise a failed first page would lead to begin() again.
    if (!(m_pages == 0 ? begin(page) : nextPage(page)) || !writePage(page))
        return false;
    ++m_pages;
    return true;
}

void StreamingSink::fail(const QString &english, const QString &french)
{
    m_failure = BilingualText{english, french}.in(globals().language());
}

bool StreamingSink::readyToFinish(const QString &noPageEnglish, const QString &noPageFrench)
{
    if (failed())
        return false;
    if (m_pages == 0) {
        fail(noPageEnglish, noPageFrench);
        return false;
    }
    return true;
}

bool DrawingSink::writePage(const ReportPage &page)
{
    measureInMils(painter(), device());
    paintReportPage(painter(), page);
    return true;
}

} // namespace t4e
