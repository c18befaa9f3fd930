#pragma once

#include "core/base/jobprogress.h"
#include "core/base/messageservice.h"
#include "core/records/demodata.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/operators.h"
#include "core/session/startup.h"
#include "core/store/recordstore.h"

#include <QDir>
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

// The program started over the folders "work", "config" and "data" of `folder`.
inline bool startBelow(const QString &folder)
{
    return startProgram({folder + QStringLiteral("/work"), folder + QStringLiteral("/config"),
                         folder + QStringLiteral("/data")})
        .ok;
}

// The demo data of `payers` payers with `recipients` slips each, every payer
// tagged for `job` by the demo operator. False when it could not be made.
inline bool makeTaggedDemoData(RecordStore &store, int payers, int recipients, qint16 job)
{
    DemoOptions options;
    options.payers = payers;
    options.recipientsPerPayer = recipients;
    const DemoResult demo = makeDemoData(store, options, QStringLiteral("2008"));
    if (!demo.ok)
        return false;
    setTagUser(onlyOperator(store));
    TagStore tags(store);
    QList<TagStore::Pick> picks;
    for (qint64 id = demo.firstPayer; id < demo.firstPayer + demo.payers; ++id)
        picks.append({qint32(id), QString::number(id)});
    tags.tagRecords(job, picks);
    return true;
}

inline double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A figure of /proc/self/status ("VmRSS", "VmHWM"), in KiB; -1 when /proc
// cannot tell.
inline long procStatusKiB(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// The process's peak resident memory so far, in KiB. The high-water mark
// of this program image: getrusage's figure would keep the parent's peak
// in a child it started (Linux carries it across exec), so a benchmark's
// job process would report the memory its parent used to make the data.
inline long peakResidentKiB()
{
    const long peak = procStatusKiB("VmHWM");
    if (peak >= 0)
        return peak;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Resident memory now, in KiB; -1 when /proc cannot tell.
inline long residentKiB()
{
    return procStatusKiB("VmRSS");
}

// Starts the program over the folders "work", "config" and "data" below
// `folder`; false when the start failed.
inline bool startProgramIn(const QString &folder)
{
    QDir(folder).mkpath(QStringLiteral("config"));
    QDir(folder).mkpath(QStringLiteral("data"));
    return startProgram({folder + QStringLiteral("/work"), folder + QStringLiteral("/config"),
                         folder + QStringLiteral("/data")})
        .ok;
}

// Every payer of a demo data set tagged for `job` by the current tag user
// and the selection confirmed: what confirmPayerSelection returns.
inline qint64 selectEveryDemoPayer(RecordStore &store, qint16 job, const DemoResult &demo)
{
    {
        TagStore tags(store);
        QList<TagStore::Pick> picks;
        for (qint64 id = demo.firstPayer; id < demo.firstPayer + demo.payers; ++id)
            picks.append({qint32(id), QString::number(id)});
        tags.tagRecords(job, picks);
    }
    return confirmPayerSelection(store, job);
}

} // namespace t4e::bench
