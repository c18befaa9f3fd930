/*
 * Builds the help windows on request, each with the interface language of that moment and settings
 * read through the program's settings path. Nothing is kept here and no parent is passed, so each
 * call makes another window and hands it to the caller.
 */
#include "app/helpwindows.h"

#include "app/aboutwindow.h"
#include "app/globals.h"
#include "app/governmentguideswindow.h"
#include "app/inifile.h"
#include "app/internetgatewaywindow.h"
#include "app/startup.h"

namespace t4e {

QWidget *createGovernmentGuidesWindow()
{
    return new GovernmentGuidesWindow(globals().language(), IniFile(programSettingsPath()));
}

QWidget *createInternetGatewayWindow()
{
    return new InternetGatewayWindow(globals().language(), IniFile(programSettingsPath()));
}

QWidget *createAboutWindow()
{
    // One copy serves both values, so the language and the flag come from the same state.
    const Globals values = globals();
    return new AboutWindow(values.language(), IniFile(programSettingsPath()), values.pemu == 1);
}

} // namespace t4e
