/*
 * Builds the pieces the transfer windows share: a labelled folder entry with a working "..."
 * button, and a Continue/Cancel row. The widgets belong to the window passed in; the returned
 * structs only point at them. Cancel is wired here, while the caller connects Continue and adds
 * the button row to its layout.
 */
#include "widgets/transfer/folderrow.h"

#include "core/session/startup.h"
#include "widgets/services/folderchooser.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Longest text an entry takes, in characters; QLineEdit cuts off what goes beyond it, the starting
// directory included.
constexpr int kDirectoryLength = 249;

} // namespace

FolderRow addFolderRow(QGridLayout *grid, int row, const QString &caption, const QString &directory,
                       bool readOnly, QWidget *owner)
{
    FolderRow folder;
    auto *label = new QLabel(caption, owner);
    folder.entry = new QLineEdit(directory, owner);
    folder.entry->setMaxLength(kDirectoryLength);
    folder.entry->setReadOnly(readOnly);
    folder.entry->setMinimumWidth(folder.entry->fontMetrics().averageCharWidth() * 48);
    label->setBuddy(folder.entry);
    folder.browse = new QPushButton(u"..."_s, owner);
    // Push buttons in a dialog are auto-default. Left so, this one would take over Enter from
    // Continue while it has the focus.
    folder.browse->setAutoDefault(false);
    folder.browse->setFixedWidth(folder.browse->fontMetrics().horizontalAdvance(u"...."_s) + 16);
    QLineEdit *entry = folder.entry;
    // The lambda copies the entry pointer because `folder` is gone once this function returns.
    // With `owner` as context, the connection ends when the window does.
    QObject::connect(folder.browse, &QPushButton::clicked, owner, [entry, caption, owner] {
        QString title = caption;
        // The caption doubles as the chooser's title, without its mnemonic mark: "&From" becomes
        // "From".
        title.remove(u'&');
        // No chosen folder leaves the entry as it was.
        if (const std::optional<QString> chosen = chooseFolder(owner, title.trimmed(), entry->text()))
            entry->setText(withTrailingSlash(*chosen));
    });
    grid->addWidget(label, row, 0);
    grid->addWidget(folder.entry, row, 1);
    grid->addWidget(folder.browse, row, 2);
    return folder;
}

ContinueButtons addContinueButtons(QDialog *dialog, const QString &continueCaption,
                                   const QString &cancelCaption)
{
    ContinueButtons buttons;
    buttons.proceed = new QPushButton(continueCaption, dialog);
    buttons.proceed->setDefault(true);
    buttons.cancel = new QPushButton(cancelCaption, dialog);
    buttons.cancel->setAutoDefault(false);
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons.row = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes both buttons to the right.
    buttons.row->addStretch();
    buttons.row->addWidget(buttons.proceed);
    buttons.row->addWidget(buttons.cancel);
    return buttons;
}

} // namespace t4e
