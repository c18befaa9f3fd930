#pragma once

#include <QApplication>
#include <QWidget>

namespace t4e::test {

// The first visible window of a class, wherever the job under test opened
// it; nullptr when none shows.
template <typename Window> Window *visibleWindow()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace t4e::test
