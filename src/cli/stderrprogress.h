#pragma once

#include "core/base/jobprogress.h"

#include <QString>

namespace t4e {

// Progress of a job run from the command line: "t4e-cli: TITLE: 45% TEXT"
// on standard error, one line each time the percentage moves. The command
// line has no Cancel.
class StderrProgress : public JobProgress
{
public:
    explicit StderrProgress(QString title) : m_title(std::move(title)) {}

    void setTotal(qint64 total) override { m_total = total; }
    void advance(qint64 done, const QString &text) override;
    bool cancelled() const override { return false; }

private:
    QString m_title;
    qint64 m_total = 0;
    int m_shown = -1;
};

} // namespace t4e
