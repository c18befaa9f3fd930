/*
 * Assembles the About window's texts from built-in English or French wording and the overrides in
 * the settings. aboutInfo fills the fixed lines first, then the name and contact of the maker or
 * the distributor, then the legal notice. The overrides are read through setting(), which supplies
 * the built-in text when nothing usable is stored. The result is a plain copy, so a change of
 * settings or language needs a new call.
 */
#include "core/session/aboutinfo.h"

#include "core/session/inifile.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// A value made only of blanks counts as left out, so an emptied key brings back the built-in text
// rather than an empty line.
QString setting(const IniFile &settings, QStringView key, const QString &fallback)
{
    const QString value = settings.value(aboutSection, key).trimmed();
    return value.isEmpty() ? fallback : value;
}

// Name and language are joined without a separator: "Maker" becomes "MakerFR" in French and
// "MakerEN" otherwise.
QString languageKey(QStringView key, Language language)
{
    return key.toString() + (language == Language::French ? u"FR"_s : u"EN"_s);
}

// Empty parts are kept, so "a | | b" gives three lines with an empty one in the middle; blanks
// around each bar are dropped.
QStringList lines(const QString &text)
{
    QStringList result = text.split(u'|');
    for (QString &line : result)
        line = line.trimmed();
    return result;
}

} // namespace

QString programVersion()
{
    // T4E_VERSION must be defined by the build as a quoted string literal, since QStringLiteral
    // accepts nothing else.
    return QStringLiteral(T4E_VERSION);
}

AboutInfo aboutInfo(const IniFile &settings, Language language, bool distributor)
{
    const bool french = language == Language::French;
    AboutInfo info;
    info.windowTitle = french ? u"À propos de T4E 2008"_s : u"About T4E 2008"_s;
    info.programLine = u"T4E 2008"_s;
    info.purposeLine = french ? u"État des prestations d'assurance-emploi et autres prestations (T4E), "
                                u"année d'imposition 2008"_s
                              : u"Statement of Employment Insurance and Other Benefits (T4E), "
                                u"tax year 2008"_s;
    info.versionLine = u"Version "_s + programVersion();
    info.legalButton = french ? u"Mentions &légales"_s : u"&Legal"_s;
    info.closeButton = french ? u"&Fermer"_s : u"Close"_s;
    info.legalTitle = french ? u"Mentions légales"_s : u"Legal notice"_s;

    if (distributor) {
        const QString name = setting(settings, languageKey(u"Distributor", language),
                                     french ? u"votre distributeur"_s : u"your distributor"_s);
        info.byLine = (french ? u"Distribué par "_s : u"Distributed by "_s) + name;
        // The contact key has no language suffix: one stored text serves both languages, and only
        // the fallback differs.
        info.contact = lines(setting(settings, u"DistributorContact",
                                     french ? u"Coordonnées : inscrivez-les sous DistributorContact dans "
                                              u"la section [About] des paramètres"_s
                                            : u"Contact details: enter them as DistributorContact in the "
                                              u"[About] section of the settings"_s));
    } else {
        const QString name =
            setting(settings, languageKey(u"Maker", language),
                    french ? u"les développeurs de T4E 2008"_s : u"the T4E 2008 developers"_s);
        info.byLine = (french ? u"Réalisé par "_s : u"Made by "_s) + name;
        info.contact = lines(setting(settings, u"MakerContact",
                                     french ? u"Coordonnées : inscrivez-les sous MakerContact dans la "
                                              u"section [About] des paramètres"_s
                                            : u"Contact details: enter them as MakerContact in the [About] "
                                              u"section of the settings"_s));
    }

    // Unlike the contact details, this stays one string with its bars, so whoever shows it must
    // break the lines.
    info.legalText = setting(
        settings, languageKey(u"Legal", language),
        french ? u"T4E 2008 est fourni tel quel, sans aucune garantie.|Vous demeurez responsable des "
                 u"feuillets et des déclarations que vous préparez et produisez avec ce logiciel : "
                 u"vérifiez-les à l'aide des guides de l'Agence du revenu du Canada.|Les formulaires "
                 u"imprimés sont dessinés par les développeurs de T4E 2008; ce ne sont pas des "
                 u"formulaires officiels."_s
               : u"T4E 2008 is provided as is, without any warranty.|You remain responsible for the "
                 u"slips and returns you prepare and file with it: check them against the Canada Revenue "
                 u"Agency's guides.|The printed forms are drawn by the T4E 2008 developers; they are not "
                 u"official forms."_s);
    return info;
}

} // namespace t4e
