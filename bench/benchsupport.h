#pragma once

#include "core/base/jobprogress.h"
#include "core/base/messageservice.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace t4e::bench {

// A figure taken while the program reports a problem would time the failure:
// any message ends the run, except the one the measured job ends with.
class AbortOnMessage : public MessagePresenter
{
public:
    explicit AbortOnMessage(const char *program, QString expectedTitle = {})
        : m_program(program), m_expectedTitle(std::move(expectedTitle))
    {
    }
    MessageButton present(const MessageRequest &request) override
    {
        if (!m_expectedTitle.isEmpty() && request.title == m_expectedTitle)
            return request.defaultButton;
        std::fprintf(stderr, "%s: %s: %s\n", m_program, qPrintable(request.title), qPrintable(request.text));
        std::exit(1);
    }

private:
    const char *m_program;
    QString m_expectedTitle;
};

// A job's progress that shows nothing and never cancels.
class NoProgress : public JobProgress
{
public:
    void setTotal(qint64) override {}
    void advance(qint64, const QString &) override {}
    bool cancelled() const override { return false; }
};

inline double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The process's peak resident memory so far, in KiB.
inline long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Resident memory now, in KiB; -1 when /proc cannot tell.
inline long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace t4e::bench
