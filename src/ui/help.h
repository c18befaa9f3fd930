#pragma once

#include <QStringView>

class QWidget;

namespace t4e {

// The program's help: one HTML page per topic ("Overview.htm",
// "BrowsePayers.htm", ...), shipped with the program and shown in the help
// window with its contents, index and search.
void openHelpTopic(QStringView topic);
void openHelpContents();
void openHelpIndex();
void openHelpSearch();

} // namespace t4e
