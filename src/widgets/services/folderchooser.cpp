#include "widgets/services/folderchooser.h"

#include <QFileDialog>
#include <QMutex>

namespace t4e {

namespace {

QMutex scriptMutex;
FolderScript &script()
{
    static FolderScript current;
    return current;
}

QString withSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

void setFolderScript(FolderScript answer)
{
    QMutexLocker lock(&scriptMutex);
    script() = std::move(answer);
}

std::optional<QString> chooseFolder(QWidget *parent, const QString &caption, const QString &startFolder)
{
    FolderScript answer;
    {
        QMutexLocker lock(&scriptMutex);
        answer = script();
    }
    std::optional<QString> folder;
    if (answer) {
        folder = answer(caption, startFolder);
    } else {
        const QString chosen = QFileDialog::getExistingDirectory(parent, caption, startFolder);
        if (!chosen.isEmpty())
            folder = chosen;
    }
    if (!folder || folder->isEmpty())
        return std::nullopt;
    return withSlash(*folder);
}

} // namespace t4e
