#include "ui/windowpositions.h"

#include "app/inifile.h"
#include "app/startup.h"

#include <QWidget>
#include <limits>

using namespace Qt::StringLiterals;

namespace t4e {

// The position is the window's frame position, the size its inner size, as
// QWidget::pos() and size() give them; restoring sets the same two values.
bool restoreWindowGeometry(QWidget *window, QStringView procedure)
{
    constexpr qint64 kMissing = std::numeric_limits<qint64>::min();
    const IniFile file(windowPositionsPath());
    const qint64 x = file.intValue(procedure, u"X", kMissing);
    const qint64 y = file.intValue(procedure, u"Y", kMissing);
    const qint64 width = file.intValue(procedure, u"Width", 0);
    const qint64 height = file.intValue(procedure, u"Height", 0);
    constexpr qint64 kLimit = std::numeric_limits<int>::max();
    if (x == kMissing || y == kMissing || width <= 0 || height <= 0 || width > kLimit || height > kLimit ||
        qAbs(x) > kLimit || qAbs(y) > kLimit)
        return false;
    window->resize(int(width), int(height));
    window->move(int(x), int(y));
    return true;
}

void saveWindowGeometry(const QWidget *window, QStringView procedure)
{
    IniFile file(windowPositionsPath());
    file.setIntValue(procedure, u"X", window->x());
    file.setIntValue(procedure, u"Y", window->y());
    file.setIntValue(procedure, u"Width", window->width());
    file.setIntValue(procedure, u"Height", window->height());
}

} // namespace t4e
