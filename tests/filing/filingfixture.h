#pragma once

#include "core/base/jobprogress.h"
#include "support/quietprogress.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace t4e::test {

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
