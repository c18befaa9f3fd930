#pragma once

#include "core/base/jobprogress.h"

#include <QString>

namespace t4e::test {

// A job's progress that shows nothing: it never cancels, or cancels once
// `cancelAfter` steps are done.
class QuietProgress : public JobProgress
{
public:
    explicit QuietProgress(qint64 cancelAfter = -1) : m_cancelAfter(cancelAfter) {}
    void setTotal(qint64) override {}
    void advance(qint64 done, const QString &) override { m_done = done; }
    bool cancelled() const override { return m_cancelAfter >= 0 && m_done >= m_cancelAfter; }

private:
    qint64 m_cancelAfter;
    qint64 m_done = 0;
};

} // namespace t4e::test
