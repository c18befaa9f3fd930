#pragma once

#include "core/base/language.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace t4e {

class IniFile;

// The program's version, as the build gives it ("0.1.0").
QString programVersion();

// What the About window shows. The texts are settings of section [About] of
// the program's settings file, where "|" starts a new line:
//   MakerEN, MakerFR            who makes the program
//   MakerContact                how to reach them
//   DistributorEN, DistributorFR, DistributorContact
//                               the same for the distributor's variant
//   LegalEN, LegalFR            the legal notice
// Keys left out give the built-in texts.
struct AboutInfo
{
    QString windowTitle;
    QString programLine; // "T4E 2008"
    QString purposeLine; // the return and the tax year
    QString versionLine; // "Version 0.1.0"
    QString byLine;      // "Made by ..." or "Distributed by ..."
    QStringList contact; // lines of the contact details
    QString legalTitle;  // title of the legal notice
    QString legalText;   // "|" marks line breaks
    QString legalButton; // "&Legal"
    QString closeButton; // "Close"
};

inline constexpr QStringView aboutSection = u"About";

// `distributor` is the distributor's variant (G:Pemu = 1).
AboutInfo aboutInfo(const IniFile &settings, Language language, bool distributor);

} // namespace t4e
