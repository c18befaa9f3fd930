/*
 * Sends a clipboard command to the field that has the keyboard focus. runEditCommand() turns the
 * focus widget into an entry field through editTarget(), then tries the three editor classes in
 * turn; a null target fails the casts and gives false.
 */
#include "widgets/services/editcommands.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace t4e {

QWidget *editTarget(QWidget *widget)
{
    if (!widget)
        return nullptr;
    if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QTextEdit *>(widget) ||
        qobject_cast<QPlainTextEdit *>(widget))
        return widget;
    // A text edit's viewport may hold the focus proxy.
    if (auto *edit = qobject_cast<QTextEdit *>(widget->parentWidget()))
        return edit;
    if (auto *edit = qobject_cast<QPlainTextEdit *>(widget->parentWidget()))
        return edit;
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
        return spin->findChild<QLineEdit *>(); // its own line edit (protected accessor)
    // lineEdit() is null for a combo box that is not editable, so a plain drop-down list yields no
    // target.
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->lineEdit();
    return nullptr;
}

namespace {

// A template because the three editor classes have these slots in common by name, but no base
// class that declares them.
template <typename Edit> void apply(Edit *edit, EditCommand command)
{
    switch (command) {
    case EditCommand::Cut:
        edit->cut();
        break;
    case EditCommand::Copy:
        edit->copy();
        break;
    case EditCommand::Paste:
        edit->paste();
        break;
    }
}

} // namespace

bool runEditCommand(EditCommand command)
{
    QWidget *target = editTarget(QApplication::focusWidget());
    if (auto *line = qobject_cast<QLineEdit *>(target)) {
        apply(line, command);
        return true;
    }
    if (auto *text = qobject_cast<QTextEdit *>(target)) {
        apply(text, command);
        return true;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(target)) {
        apply(plain, command);
        return true;
    }
    return false;
}

} // namespace t4e
