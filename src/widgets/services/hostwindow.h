#pragma once

#include <functional>

class QString;
class QWidget;

namespace t4e {

// Closes the window that shows `content`: the frame's sub-window around it
// when it has one, else `content` itself.
void closeHostWindow(QWidget *content);

// Where the windows a job opens on its own (the selection windows) go. The
// main frame installs itself as the host while it is open, so that the
// windows below it never need to know the frame.
using WindowHost = std::function<void(QWidget *window, const QString &procedure)>;
void installWindowHost(WindowHost host);
void removeWindowHost();

// Shows `window` in the installed host, or, without one, as a window of its
// own that is deleted when it closes. `procedure` names the window's saved
// position.
void showInHost(QWidget *window, const QString &procedure);

} // namespace t4e
