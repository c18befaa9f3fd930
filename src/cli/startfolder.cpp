/*
 * Holds the folder once for the whole process: fromStartFolder() joins a relative path to it,
 * falling back to the current folder while nothing is noted.
 */
#include "cli/startfolder.h"

#include <QDir>

namespace t4e::cli {

namespace {

// The folder noteStartFolder() saw.
QString &noted()
{
    static QString folder;
    return folder;
}

} // namespace

void noteStartFolder()
{
    noted() = QDir::currentPath();
}

QString startFolder()
{
    return noted().isEmpty() ? QDir::currentPath() : noted();
}

QString fromStartFolder(const QString &path)
{
    return QDir(startFolder()).absoluteFilePath(path);
}

} // namespace t4e::cli
