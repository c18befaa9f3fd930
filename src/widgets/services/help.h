#pragma once

#include <QString>
#include <QStringView>

class QWidget;

namespace t4e {

// The program's help: one HTML page per topic ("Overview.htm",
// "BrowsePayers.htm", ...), shipped with the program and shown in the help
// window with its contents, index and search. Every call shows the one
// shared help window and brings it to the front.
//
// A topic compares without letter case and may leave out ".htm"; an unknown
// topic shows the contents page. Windows live on the GUI thread: call these
// from it.
void openHelpTopic(QStringView topic);
void openHelpContents();
void openHelpIndex();
void openHelpSearch();

// Gives `window` its help topic: F1 pressed anywhere inside it opens the
// topic. A window inside another one (a list inside the frame) wins over the
// outer one. An empty topic takes the topic away. The key is watched, not
// bound as a shortcut: a menu action with the F1 shortcut would take it first.
void setHelpTopic(QWidget *window, QStringView topic);

// The topic of `widget` or of the nearest widget around it that has one;
// empty when none has.
QString helpTopicOf(const QWidget *widget);

// Opens helpTopicOf(widget), or the contents when there is none (the
// toolbar's help button on the active window).
void openHelpFor(const QWidget *widget);

} // namespace t4e
