#pragma once

#include <QHash>
#include <QString>

namespace t4e::lookupdata {

// Country, province and state names from the iso-codes data: English from
// its JSON files, French from its gettext catalogues.
class IsoCodes
{
public:
    // False with `error` set when a file is missing or unreadable.
    bool load(const QString &jsonFolder, const QString &localeFolder, QString *error);

    // By three-letter country code ("CAN") or subdivision code ("CA-BC");
    // empty when unknown.
    QString countryEnglish(const QString &alpha3) const { return m_countries.value(alpha3).english; }
    QString countryFrench(const QString &alpha3) const { return m_countries.value(alpha3).french; }
    QString subdivisionEnglish(const QString &code) const { return m_subdivisions.value(code).english; }
    QString subdivisionFrench(const QString &code) const { return m_subdivisions.value(code).french; }
    QStringList countryCodes() const { return m_countries.keys(); }

private:
    struct Names
    {
        QString english;
        QString french;
    };
    QHash<QString, Names> m_countries;
    QHash<QString, Names> m_subdivisions;
};

// The translations of a gettext .mo catalogue, msgid to msgstr.
QHash<QString, QString> readMoCatalogue(const QString &path, QString *error);

} // namespace t4e::lookupdata
