#pragma once

#include <QUrl>
#include <functional>

namespace t4e {

// Opens a web address in the user's browser. Tests put an opener of their
// own in place, so that no browser starts; an empty opener restores the
// system's (QDesktopServices).
using WebAddressOpener = std::function<bool(const QUrl &)>;

bool openWebAddress(const QUrl &url);
void setWebAddressOpener(WebAddressOpener opener);

} // namespace t4e
