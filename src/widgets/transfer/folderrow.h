#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace t4e {

// A directory entry of the transfer windows with its "..." button, which
// opens the folder chooser on the entry's directory and puts the chosen
// one, ending with "/", into it.
struct FolderRow
{
    QLineEdit *entry = nullptr;
    QPushButton *browse = nullptr;
};
FolderRow addFolderRow(QGridLayout *grid, int row, const QString &caption, const QString &directory,
                       bool readOnly, QWidget *owner);

// "&Continue" (the default button) and "Cancel" (rejects the dialog) at
// the right of a row of their own.
struct ContinueButtons
{
    QBoxLayout *row = nullptr;
    QPushButton *proceed = nullptr;
    QPushButton *cancel = nullptr;
};
ContinueButtons addContinueButtons(QDialog *dialog, const QString &continueCaption,
                                   const QString &cancelCaption);

} // namespace t4e
