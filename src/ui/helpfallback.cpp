// TEMPORARY, until the help branch lands: stand-ins for the functions of
// ui/help.h and app/helpwindows.h, so that the program links and its Help
// menu answers. Each one shows the "not available yet" notice. Delete this
// file and its line in src/ui/CMakeLists.txt when the real ones are merged.

#include "app/commandtable.h"
#include "app/globals.h"
#include "app/helpwindows.h"
#include "ui/help.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

void notYet()
{
    showNotAvailable(globals().languageIsFrench ? u"Aide"_s : u"Help"_s);
}

} // namespace

void openHelpTopic(QStringView)
{
    notYet();
}

void openHelpContents()
{
    notYet();
}

void openHelpIndex()
{
    notYet();
}

void openHelpSearch()
{
    notYet();
}

QWidget *createGovernmentGuidesWindow()
{
    notYet();
    return nullptr;
}

QWidget *createInternetGatewayWindow()
{
    notYet();
    return nullptr;
}

QWidget *createAboutWindow()
{
    notYet();
    return nullptr;
}

} // namespace t4e
