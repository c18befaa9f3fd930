#pragma once

#include "core/base/language.h"

#include <QStringView>
#include <QUrl>

namespace t4e {

class IniFile;

// The web pages the Help and XML Service menus open. Each address is a
// setting of section [Links] of the program's settings file, one key per
// link and language ("InternetFilingGuideEN", "InternetFilingGuideFR", ...);
// without a key, or with a value that is not an http or https address, the
// built-in address of the tax authority's page is used.
enum class WebLink {
    InternetFilingGuide, // Government guides: "T4E Internet Filing"
    DisketteFilingGuide, // Government guides: "T4E Diskette Filing"
    InternetGateway,     // Internet gateway: "Canada Revenue Agency"
};

inline constexpr QStringView linksSection = u"Links";

QString webLinkKey(WebLink link, Language language);
QUrl defaultWebLinkAddress(WebLink link, Language language);
QUrl webLinkAddress(const IniFile &settings, WebLink link, Language language);

} // namespace t4e
