/*
 * Asks for two folders in a modal window and hands them back as a pair. ask() runs the window,
 * Continue goes through tryContinue(), and only an accepted window has its entries read by
 * folders(). The same folders() feeds the checks and the result, so what was checked is what the
 * caller gets.
 */
#include "widgets/transfer/copyfoldersdialog.h"

#include "core/base/messageservice.h"
#include "core/session/datapath.h"
#include "core/session/globals.h"
#include "core/session/startup.h"
#include "core/transfer/transferfolders.h"
#include "core/transfer/transfermessages.h"
#include "widgets/services/help.h"
#include "widgets/transfer/folderrow.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

CopyFoldersDialog::CopyFoldersDialog(QWidget *parent) : QDialog(parent)
{
    const QString dataPath = globals().dataPath;
    setWindowTitle(tr("Transfer Data"));
    setHelpTopic(this, u"Transfer_data.htm");
    auto *grid = new QGridLayout;
    // Both entries are read-only, which leaves the "..." buttons as the user's way to change them.
    const FolderRow from = addFolderRow(grid, 0, tr("&From"), dataPath, true, this);
    const FolderRow to = addFolderRow(grid, 1, tr("&To"), dataPath, true, this);
    m_from = from.entry;
    m_fromBrowse = from.browse;
    m_to = to.entry;
    m_toBrowse = to.browse;

    const ContinueButtons buttons = addContinueButtons(this, tr("&Continue"), tr("Cancel"));
    m_continue = buttons.proceed;
    m_cancel = buttons.cancel;
    // Connected to the check instead of accept(), so a failed check can keep the window open.
    connect(m_continue, &QPushButton::clicked, this, &CopyFoldersDialog::tryContinue);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons.row);
}

CopyFoldersDialog::~CopyFoldersDialog() = default;

std::optional<CopyFolders> CopyFoldersDialog::ask(QWidget *parent)
{
    CopyFoldersDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The window is closed but still alive on the stack, so its entries can be read.
    return dialog.folders();
}

CopyFolders CopyFoldersDialog::folders() const
{
    return {withTrailingSlash(m_from->text().trimmed()), withTrailingSlash(m_to->text().trimmed())};
}

void CopyFoldersDialog::tryContinue()
{
    const CopyFolders chosen = folders();
    const Language language = globals().language();
    if (!holdsPayerFile(chosen.from)) {
        QApplication::beep();
        MessageService::instance().show(noDataAvailableMessage(language));
        // The entry cannot be typed into, so the focus goes to the button that can correct it.
        m_fromBrowse->setFocus();
        return;
    }
    // cleanPath drops the closing slash and resolves "..", so "C:/data/" and "C:/data/sub/.."
    // count as the same folder. The comparison is of text and does not look at the disk.
    if (QDir::cleanPath(chosen.from) == QDir::cleanPath(chosen.to)) {
        QApplication::beep();
        // An answer other than Yes keeps the window open with the entries unchanged.
        if (MessageService::instance().show(fromEqualsToQuestion(language)) != MessageButton::Yes) {
            m_fromBrowse->setFocus();
            return;
        }
    }
    accept();
}

} // namespace t4e
