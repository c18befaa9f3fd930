#pragma once

#include "app/jobprogress.h"
#include "data/record.h"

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

// A recipient in Victoria and a payer there, with the fields a filing
// carries filled in; tests change what they are about.
inline void fillSampleRecipient(Record &slip, const QString &surname, const QString &given)
{
    slip.setText(emp::SURNAME_1, surname);
    slip.setText(emp::GIVEN_1, given);
    slip.setText(emp::ADDR_01, QStringLiteral("12 Oak St"));
    slip.setText(emp::CITY, QStringLiteral("Victoria"));
    slip.setText(emp::PROV, QStringLiteral("BC"));
    slip.setText(emp::COUNTRY_CODE, QStringLiteral("CAN"));
    slip.setText(emp::PCODE, QStringLiteral("V8W 2B2"));
    slip.setNumber(emp::SIN_1, 46454286);
}

inline void fillSamplePayer(Record &payer, const QString &name)
{
    payer.setText(pyr::SLIPNAME_01, name);
    payer.setText(pyr::SLIPADDR_01, QStringLiteral("1 Main St"));
    payer.setText(pyr::SLIPCITY, QStringLiteral("Victoria"));
    payer.setText(pyr::SLIPPROV, QStringLiteral("BC"));
    payer.setText(pyr::SLIPCOUNTRY_CODE, QStringLiteral("CAN"));
    payer.setText(pyr::SLIPPCODE, QStringLiteral("V8V 1A1"));
    payer.setText(pyr::YEAR, QStringLiteral("2008"));
    payer.setNumber(pyr::BUSNUMPD7A, 1234567890001LL);
    payer.setText(pyr::CONTACTNAME, QStringLiteral("Paul Roy"));
    payer.setNumber(pyr::CONTACTPHONE, 2505550000LL);
}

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
