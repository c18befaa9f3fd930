#pragma once

class QWidget;

namespace t4e {

enum class EditCommand { Cut, Copy, Paste };

// The entry field an Edit command acts on: `widget` itself when it is a line
// edit, a text edit or a plain-text edit, the line edit inside a spin box or
// an editable combo box; nullptr for anything else.
QWidget *editTarget(QWidget *widget);

// Cut, Copy or Paste on the field that has the keyboard focus. False when
// the focus is on no entry field.
bool runEditCommand(EditCommand command);

} // namespace t4e
