#pragma once

#include <QStringView>

class QWidget;

namespace t4e {

// Windows keep their size and position between runs, one section per window
// procedure of "T4e08.INI" ("Main" for the frame). restore returns false when
// nothing was saved yet (the window keeps its first size).
bool restoreWindowGeometry(QWidget *window, QStringView procedure);
void saveWindowGeometry(const QWidget *window, QStringView procedure);

// Both for one window: restores its entry now (when there is one) and saves
// it when the window closes. The frame does this for every MDI child it opens
// from a command, under the command's procedure name.
void keepWindowGeometry(QWidget *window, const QString &procedure);

} // namespace t4e
