/*
 * Turns a count of work done into a percentage line, remembering the last one in m_shown; as that
 * starts at -1, a first 0% is printed too.
 */
#include "cli/stderrprogress.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace t4e {

void StderrProgress::advance(qint64 done, const QString &text)
{
    const int percent = percentOf(done, m_total);
    if (percent == m_shown)
        return;
    m_shown = percent;
    const QString line =
        u"t4e-cli: %1: %2%"_s.arg(m_title).arg(percent) + (text.isEmpty() ? QString() : u' ' + text) + u'\n';
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace t4e
