#pragma once

#include <QList>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QString;
class QWidget;

namespace t4e {

// Widgets side by side in one cell of a form layout, left aligned.
QWidget *sideBySide(QWidget *parent, std::initializer_list<QWidget *> widgets);

// A line edit wide enough for `characters` average characters, however
// many its field holds.
void showCharacters(QLineEdit *editor, int characters);

// A line edit at least as wide as `widest` takes, so that such a text shows
// whole, from its first letter.
void fitText(QLineEdit *editor, const QString &widest);

// A line edit with an input mask as wide as the mask shows.
void fitPattern(QLineEdit *editor);

// The prompt of a field: "&" in `text` gives the field its shortcut.
QLabel *prompt(const QString &text, QWidget *buddy);

// An entry shown as refused (red, as the forms mark the entries a check
// turned down), or with its normal colours again.
void markRefused(QLineEdit *editor, bool refused);

// The tab order of `widgets`, one after the other.
void chainTabOrder(const QList<QWidget *> &widgets);

// A label that shows a value of the highlighted record as plain text.
QLabel *valueLabel(const QString &objectName, QWidget *parent = nullptr);

} // namespace t4e
