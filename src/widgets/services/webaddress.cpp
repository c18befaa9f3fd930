/*
 * Hands a web address to the installed opener, or to the desktop when there is none.
 */
#include "widgets/services/webaddress.h"

#include <QDesktopServices>

namespace t4e {

namespace {

// Built at first use, so it exists whenever a caller needs it.
WebAddressOpener &installedOpener()
{
    static WebAddressOpener opener;
    return opener;
}

} // namespace

bool openWebAddress(const QUrl &url)
{
    const WebAddressOpener &opener = installedOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

void setWebAddressOpener(WebAddressOpener opener)
{
    installedOpener() = std::move(opener);
}

} // namespace t4e
