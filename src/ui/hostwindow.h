#pragma once

class QWidget;

namespace t4e {

// Closes the window that shows `content`: the frame's sub-window around it
// when it has one, else `content` itself.
void closeHostWindow(QWidget *content);

} // namespace t4e
