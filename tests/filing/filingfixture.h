#pragma once

#include "core/base/jobprogress.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace t4e::test {

// Progress that shows nothing; it cancels once `cancelAfter` steps are done
// (never when negative).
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

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The XML file checked against the tax authority's schema (a copy kept
// with the tests); the answer is xmllint's complaint, empty when valid.
inline QString schemaComplaint(const QString &xmlPath)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--noout"), QStringLiteral("--schema"),
                QStringLiteral(T4E_CRA_SCHEMA_DIR "/layout-topologie.xsd"), xmlPath});
    if (!lint.waitForFinished(60000))
        return QStringLiteral("xmllint did not run");
    if (lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0)
        return {};
    return QString::fromLocal8Bit(lint.readAllStandardError() + lint.readAllStandardOutput());
}

} // namespace t4e::test
