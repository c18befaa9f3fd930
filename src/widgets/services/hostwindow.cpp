/*
 * Opens windows through an installed callback or, without one, on their own, and closes the window
 * around a widget. An empty function means that no host is installed, both at the start and after
 * removal.
 */
#include "widgets/services/hostwindow.h"

#include <QMdiSubWindow>

namespace t4e {

namespace {

WindowHost &installedHost()
{
    static WindowHost host;
    return host;
}

} // namespace

void closeHostWindow(QWidget *content)
{
    for (QWidget *w = content; w; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            sub->close();
            return;
        }
        // The walk stops at a real window, so closing a dialog's content does not close the
        // sub-window the dialog belongs to.
        if (w->isWindow())
            break;
    }
    if (content)
        content->close();
}

void installWindowHost(WindowHost host)
{
    installedHost() = std::move(host);
}

void removeWindowHost()
{
    installedHost() = nullptr;
}

void showInHost(QWidget *window, const QString &procedure)
{
    if (const WindowHost &host = installedHost()) {
        host(window, procedure);
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->activateWindow();
}

} // namespace t4e
