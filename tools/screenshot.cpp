// Draws the main frame with one of its menus open into a PNG, the same way
// on every run: offscreen platform, Fusion style, a fixed font and pixel
// size, a fixed data directory, fresh settings.
//
//   t4e-screenshot --lang en|fr --menu MENU[/SUBMENU] --item ITEM --out FILE.png
//
// MENU, SUBMENU and ITEM are object names of the frame ("menuFile",
// "actionPrintSetup"); the item is shown highlighted with its hint in the
// status bar.

#include "app/commandtable.h"
#include "app/mainframe.h"
#include "app/startup.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

struct Shot
{
    QPixmap pixmap;
    QPoint at; // in the frame's coordinates
};

// A popup menu shown at `global` and drawn; the item `active` highlighted.
Shot drawMenu(MainFrame &frame, QMenu *menu, QPoint global, QAction *active)
{
    menu->popup(global);
    QApplication::processEvents();
    if (active)
        menu->setActiveAction(active);
    QApplication::processEvents();
    return {menu->grab(), frame.mapFromGlobal(menu->pos())};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QFont font(u"Liberation Sans"_s);
    font.setPixelSize(12);
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);

    QCommandLineParser parser;
    const QCommandLineOption lang(u"lang"_s, {}, u"en|fr"_s, u"en"_s);
    const QCommandLineOption menuPath(u"menu"_s, {}, u"MENU[/SUBMENU]"_s, u"menuFile"_s);
    const QCommandLineOption itemName(u"item"_s, {}, u"ITEM"_s);
    const QCommandLineOption out(u"out"_s, {}, u"FILE"_s);
    parser.addOptions({lang, menuPath, itemName, out});
    parser.process(app);
    if (!parser.isSet(out)) {
        std::fputs("usage: t4e-screenshot --lang en|fr --menu MENU[/SUBMENU] --item ITEM --out FILE.png\n",
                   stderr);
        return 2;
    }

    // Taken before the start moves into the working folder.
    const QString outPath = QFileInfo(parser.value(out)).absoluteFilePath();
    QTemporaryDir dir;
    if (!startProgram({dir.filePath(u"work"_s), dir.filePath(u"config"_s), u"/srv/t4e/office"_s}).ok)
        return 3;

    MainFrame frame{CommandTable{}};
    if (parser.value(lang) == u"fr")
        frame.switchLanguage();
    frame.show();
    QApplication::processEvents();

    // The menus along the path, each one opened beside its parent's item.
    const QStringList path = parser.value(menuPath).split(u'/');
    QList<Shot> shots;
    QWidget *parent = frame.menuBar();
    QPoint global;
    QMenu *last = nullptr;
    for (qsizetype i = 0; i < path.size(); ++i) {
        auto *menu = frame.findChild<QMenu *>(path[i]);
        if (!menu) {
            std::fprintf(stderr, "t4e-screenshot: no menu %s\n", qPrintable(path[i]));
            return 2;
        }
        if (auto *bar = qobject_cast<QMenuBar *>(parent)) {
            global = bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).bottomLeft() + QPoint(0, 1));
        } else {
            auto *above = static_cast<QMenu *>(parent);
            above->setActiveAction(menu->menuAction());
            global = above->mapToGlobal(above->actionGeometry(menu->menuAction()).topRight());
        }
        const bool lastMenu = i + 1 == path.size();
        QMenu *next = lastMenu ? nullptr : frame.findChild<QMenu *>(path[i + 1]);
        QAction *active = next ? next->menuAction() : frame.findChild<QAction *>(parser.value(itemName));
        shots.append(drawMenu(frame, menu, global, active));
        if (lastMenu && active)
            frame.showHint(active->statusTip());
        parent = menu;
        last = menu;
    }
    QApplication::processEvents();

    QPixmap picture = frame.grab();
    {
        QPainter painter(&picture);
        for (const Shot &shot : shots)
            painter.drawPixmap(shot.at, shot.pixmap);
    }
    if (last)
        last->close();
    if (!picture.save(outPath, "PNG")) {
        std::fprintf(stderr, "t4e-screenshot: cannot write %s\n", qPrintable(outPath));
        return 3;
    }
    return 0;
}
