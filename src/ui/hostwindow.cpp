/*
 * Closes the nearest MDI sub-window around a widget, looking no higher than its top-level window;
 * null does nothing.
 */
#include "ui/hostwindow.h"

#include <QMdiSubWindow>

namespace t4e {

void closeHostWindow(QWidget *content)
{
    for (QWidget *w = content; w; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            sub->close();
            return;
        }
        if (w->isWindow())
            break;
    }
    if (content)
        content->close();
}

} // namespace t4e
