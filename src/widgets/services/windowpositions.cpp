#include "widgets/services/windowpositions.h"

#include "core/session/inifile.h"
#include "core/session/startup.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <climits>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Keys of a window's section in "T4e08.INI".
constexpr QStringView kX = u"X";
constexpr QStringView kY = u"Y";
constexpr QStringView kWidth = u"Width";
constexpr QStringView kHeight = u"Height";
constexpr QStringView kMaximized = u"Maximized";

// How much of a window must show for the user to reach it: its top-left
// corner, where the title bar is, at least this wide and this high.
constexpr int kGripWidth = 64;
constexpr int kGripHeight = 24;

bool reachable(const QRect &window, const QRect &area)
{
    const QRect grip(window.topLeft(),
                     QSize(qMin(window.width(), kGripWidth), qMin(window.height(), kGripHeight)));
    const QRect shown = grip.intersected(area);
    return shown.width() >= grip.width() / 2 && shown.height() >= grip.height() / 2;
}

// A top-level window comes back on a screen: when no screen shows its
// corner (the screen it was on is gone, the resolution is smaller), it moves
// to the primary screen, made smaller when it does not fit.
QRect ontoAScreen(const QRect &saved)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (reachable(saved, screen->availableGeometry()))
            return saved;
    }
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return saved;
    const QRect area = primary->availableGeometry();
    QRect moved(QPoint(), saved.size().boundedTo(area.size()));
    moved.moveCenter(area.center());
    return moved;
}

// A child window (an MDI child) comes back inside its parent's area.
QRect insideParent(const QRect &saved, const QWidget *parent)
{
    const QRect area = parent->rect();
    if (area.isEmpty() || reachable(saved, area))
        return saved;
    QRect moved(QPoint(), saved.size().boundedTo(area.size()));
    moved.moveTopLeft(QPoint(qBound(0, saved.x(), area.width() - moved.width()),
                             qBound(0, saved.y(), area.height() - moved.height())));
    return moved;
}

// Saves the position of the window it watches when that window closes.
class GeometryKeeper : public QObject
{
public:
    GeometryKeeper(QWidget *window, QString procedure) : QObject(window), m_procedure(std::move(procedure))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            saveWindowGeometry(static_cast<QWidget *>(watched), m_procedure);
        return false;
    }

private:
    QString m_procedure;
};

} // namespace

bool restoreWindowGeometry(QWidget *window, QStringView procedure)
{
    if (!window || procedure.isEmpty())
        return false;
    const IniFile positions(windowPositionsPath());
    constexpr qint64 none = -1;
    const qint64 x = positions.intValue(procedure, kX, INT_MIN);
    const qint64 y = positions.intValue(procedure, kY, INT_MIN);
    const qint64 width = positions.intValue(procedure, kWidth, none);
    const qint64 height = positions.intValue(procedure, kHeight, none);
    // Damaged or partial entries count as nothing saved.
    if (x == INT_MIN || y == INT_MIN || width <= 0 || height <= 0 || width > 100000 || height > 100000 ||
        qAbs(x) > 100000 || qAbs(y) > 100000)
        return false;

    const QRect saved{int(x), int(y), int(width), int(height)};
    const QWidget *parent = window->isWindow() ? nullptr : window->parentWidget();
    window->setGeometry(parent ? insideParent(saved, parent) : ontoAScreen(saved));
    if (positions.intValue(procedure, kMaximized, 0) != 0)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

void saveWindowGeometry(const QWidget *window, QStringView procedure)
{
    if (!window || procedure.isEmpty())
        return;
    const bool maximized = window->isMaximized();
    // A maximized top-level window keeps the size it returns to.
    QRect geometry = window->geometry();
    if (maximized && window->isWindow() && window->normalGeometry().isValid())
        geometry = window->normalGeometry();

    IniFile positions(windowPositionsPath());
    QString error;
    const bool written = positions.setIntValue(procedure, kX, geometry.x(), &error) &&
                         positions.setIntValue(procedure, kY, geometry.y(), &error) &&
                         positions.setIntValue(procedure, kWidth, geometry.width(), &error) &&
                         positions.setIntValue(procedure, kHeight, geometry.height(), &error) &&
                         positions.setIntValue(procedure, kMaximized, maximized ? 1 : 0, &error);
    // A position that cannot be kept is not worth a message box at exit.
    if (!written)
        qWarning("%s", qUtf8Printable(error));
}

void keepWindowGeometry(QWidget *window, const QString &procedure)
{
    if (!window || procedure.isEmpty())
        return;
    restoreWindowGeometry(window, procedure);
    new GeometryKeeper(window, procedure);
}

} // namespace t4e
