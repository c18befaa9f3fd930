#include "core/report/drawingsink.h"

#include "core/base/language.h"
#include "core/session/globals.h"

namespace t4e {

bool DrawingSink::addPage(ReportPage page)
{
    if (failed())
        return false;
    if (!(m_pages == 0 ? begin(page) : nextPage(page)))
        return false;
    measureInMils(painter(), device());
    paintReportPage(painter(), page);
    ++m_pages;
    return true;
}

void DrawingSink::fail(const QString &english, const QString &french)
{
    m_failure = BilingualText{english, french}.in(globals().language());
}

bool DrawingSink::readyToFinish(const QString &noPageEnglish, const QString &noPageFrench)
{
    if (failed())
        return false;
    if (m_pages == 0) {
        fail(noPageEnglish, noPageFrench);
        return false;
    }
    return true;
}

} // namespace t4e
