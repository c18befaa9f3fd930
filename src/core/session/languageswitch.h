#pragma once

#include "core/base/language.h"

#include <QString>

namespace t4e {

// What the language switch changes besides the shared globals
// (G:LanguageIsFrench and the lookup file name live there).
struct LanguageSettings
{
    // The regional settings in force: the conventions of "English.Env" or
    // "French.Env" (standard button texts, month and day names).
    Language regionalSettings = Language::English;
    // The general help file: "T4EHelp08.chm" at start, then "T4EHelp08.hlp"
    // or "T4EAide08.hlp" after a switch. The windows' help buttons always
    // open topics of the HTML help.
    QString generalHelpFile = QStringLiteral("T4EHelp08.chm");
};

// The settings of this moment; any thread may read them.
LanguageSettings languageSettings();

// "English.Env" or "French.Env".
QString regionalSettingsFileName(Language language);

// The state at start: English regional settings, the HTML
// help file, the English table of the message service, and no translation of
// the built-in window texts. The globals are set by the start-up itself.
void applyStartLanguage();

struct LanguageSwitchResult
{
    Language language = Language::English; // the language now in force
    bool settingWritten = false;           // "Language" of [Global] in Tilvo.ini
    QString error;                         // why it was not written
};

// The switch of the interface language without its windows part:
// flips G:LanguageIsFrench and the lookup file name, loads the regional
// settings of the new language, writes "Language" to the program's settings
// file, sets the general help file name, installs the new language's message
// table, and installs the window-text translations of the new language
// (the ":/i18n/*_fr.qm" or ":/i18n/*_en.qm" catalogues; the English one holds
// the captions that differ from the built-in texts after a switch).
//
// Windows that are open keep their texts: the frame applies its menu
// captions itself, and no window retranslates on QEvent::LanguageChange.
// Runs on the GUI thread.
LanguageSwitchResult switchLanguage();

// The window-text catalogues of `language` installed in the application in
// place of the ones in force; nothing is installed when there is no
// application object or no catalogue. Returns how many were installed.
int installWindowTranslations(Language language);
void removeWindowTranslations();

} // namespace t4e
