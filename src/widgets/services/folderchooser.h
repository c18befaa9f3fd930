#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace t4e {

// The platform's folder dialog. The folder comes back ending with "/";
// nothing when the user cancelled.
std::optional<QString> chooseFolder(QWidget *parent, const QString &caption, const QString &startFolder);

// Tests answer in the dialog's place: the script gets the caption and the
// start folder and returns the folder "chosen" (or nothing). An empty
// script brings the dialog back.
using FolderScript =
    std::function<std::optional<QString>(const QString &caption, const QString &startFolder)>;
void setFolderScript(FolderScript script);

} // namespace t4e
