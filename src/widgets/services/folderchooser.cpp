/*
 * Asks the user for a folder, or a script when one is set, and gives both answers the same final
 * check and trailing slash.
 */
#include "widgets/services/folderchooser.h"

#include "widgets/services/dialogscript.h"

#include <QFileDialog>

namespace t4e {

namespace {

DialogScript<FolderScript> script;

QString withSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

void setFolderScript(FolderScript answer)
{
    script.set(std::move(answer));
}

std::optional<QString> chooseFolder(QWidget *parent, const QString &caption, const QString &startFolder)
{
    const FolderScript answer = script.get();
    std::optional<QString> folder;
    if (answer) {
        folder = answer(caption, startFolder);
    } else {
        const QString chosen = QFileDialog::getExistingDirectory(parent, caption, startFolder);
        if (!chosen.isEmpty())
            folder = chosen;
    }
    // A script may return an empty text; without this check withSlash() would turn it into "/",
    // the root folder.
    if (!folder || folder->isEmpty())
        return std::nullopt;
    return withSlash(*folder);
}

} // namespace t4e
