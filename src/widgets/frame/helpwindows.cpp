/*
 * Builds the three windows from the state of the session: each function reads the interface
 * language and the program settings afresh, so a new window reflects the values at the moment of
 * the call.
 */
#include "widgets/frame/helpwindows.h"

#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "widgets/frame/aboutwindow.h"
#include "widgets/frame/governmentguideswindow.h"
#include "widgets/frame/internetgatewaywindow.h"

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
    // One copy supplies both the language and the variant flag.
    const Globals values = globals();
    return new AboutWindow(values.language(), IniFile(programSettingsPath()), values.pemu == 1);
}

} // namespace t4e
