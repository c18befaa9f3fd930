/*
 * Finds the web address to open for a link in a given language. webLinkAddress ties the parts
 * together: webLinkKey names the entry to read from the settings, and defaultWebLinkAddress
 * supplies the built-in page when that entry is absent or unusable. Nothing is stored, so a
 * changed setting counts from the next call.
 */
#include "core/session/linksettings.h"

#include "core/session/inifile.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The Canada Revenue Agency's pages: electronic filing of information
// returns, and the electronic transmittal (T619) that goes with a filing on
// electronic media.
constexpr QStringView filingEnglish = u"https://www.canada.ca/en/revenue-agency/services/e-services/"
                                      u"filing-information-returns-electronically-t4-t5-other-types-returns-"
                                      u"overview.html";
constexpr QStringView filingFrench =
    u"https://www.canada.ca/fr/agence-revenu/services/services-electroniques/"
    u"produire-declarations-renseignements-voie-electronique-t4-t5-autres-"
    u"genres-declarations-apercu.html";
constexpr QStringView transmittalEnglish =
    u"https://www.canada.ca/en/revenue-agency/services/e-services/"
    u"filing-information-returns-electronically-t4-t5-other-types-returns-overview/t619.html";
constexpr QStringView transmittalFrench =
    u"https://www.canada.ca/fr/agence-revenu/services/services-electroniques/"
    u"produire-declarations-renseignements-voie-electronique-t4-t5-autres-genres-declarations-apercu/"
    u"t619.html";

} // namespace

// The link's name plus the language, as in "DisketteFilingGuideFR". These names are stored in
// users' files, so changing one would orphan the addresses already set.
QString webLinkKey(WebLink link, Language language)
{
    QString key;
    switch (link) {
    case WebLink::InternetFilingGuide:
        key = u"InternetFilingGuide"_s;
        break;
    case WebLink::DisketteFilingGuide:
        key = u"DisketteFilingGuide"_s;
        break;
    case WebLink::InternetGateway:
        key = u"InternetGateway"_s;
        break;
    }
    return key + (language == Language::French ? u"FR"_s : u"EN"_s);
}

QUrl defaultWebLinkAddress(WebLink link, Language language)
{
    const bool french = language == Language::French;
    switch (link) {
    case WebLink::InternetFilingGuide:
    // Shares the filing guide's page but has a key of its own, so a setting can send it elsewhere.
    case WebLink::InternetGateway:
        return QUrl((french ? filingFrench : filingEnglish).toString());
    case WebLink::DisketteFilingGuide:
        return QUrl((french ? transmittalFrench : transmittalEnglish).toString());
    }
    return {};
}

QUrl webLinkAddress(const IniFile &settings, WebLink link, Language language)
{
    // A missing key gives an empty string, which is not a valid URL and so leads to the default.
    const QString value = settings.value(linksSection, webLinkKey(link, language)).trimmed();
    const QUrl url(value, QUrl::StrictMode);
    // QUrl lower-cases the scheme, so "HTTPS" passes. The host test turns down values such as
    // "https:page", which have a scheme but name no server.
    const bool usable =
        url.isValid() && (url.scheme() == u"https"_s || url.scheme() == u"http"_s) && !url.host().isEmpty();
    return usable ? url : defaultWebLinkAddress(link, language);
}

} // namespace t4e
