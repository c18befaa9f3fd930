/*
 * Holds the pointers to the frame's menus and actions, so that the code creating them and the code
 * setting their captions work on one set. Numbered commands and toolbar actions are found by id;
 * the others have a member each.
 */
#pragma once

// The frame's menus and actions, shared by mainframe.cpp and framemenus.cpp.

#include "widgets/frame/mainframe.h"

#include <QAction>
#include <QMenu>
#include <map>

namespace t4e {

struct MainFrame::Actions
{
    std::map<Command, QAction *> commands;
    std::map<ToolbarCommand, QAction *> toolbar;
    QMenu *file = nullptr;
    QMenu *edit = nullptr;
    QMenu *browse = nullptr;
    QMenu *forms = nullptr;
    QMenu *formsT4E = nullptr;
    QMenu *labels = nullptr;
    QMenu *reports = nullptr;
    QMenu *reconciliations = nullptr;
    QMenu *payerStatus = nullptr;
    QMenu *recipientList = nullptr;
    QMenu *xml = nullptr;
    QMenu *window = nullptr;
    QMenu *help = nullptr;
    QAction *language = nullptr;
    QAction *exit = nullptr;
    QAction *cut = nullptr;
    QAction *copy = nullptr;
    QAction *paste = nullptr;
    QAction *tile = nullptr;
    QAction *cascade = nullptr;
    QAction *arrangeIcons = nullptr;

    // at() throws std::out_of_range for an id that was not added, where operator[] would insert a
    // null pointer.
    QAction *command(Command id) const { return commands.at(id); }
};

} // namespace t4e
