// Draws the main frame with one of its menus open into a PNG, the same way
// on every run: offscreen platform, Fusion style, a fixed font and pixel
// size, a fixed data directory, fresh settings.
//
//   t4e-screenshot --lang en|fr --menu MENU[/SUBMENU] --item ITEM --out FILE.png
//   t4e-screenshot --lang en|fr --window WINDOW [--topic TOPIC] [--data DIR] --out FILE.png
//
// WINDOW is one of payers, slip, preview; datapath, preferences, operators,
// transmitter, help (on TOPIC, by default the data directory's), filing;
// slipsettings, summarysettings, labelsettings, alignment; reconcolumns;
// prioryear, copyfolders, transferprogress.
//
// MENU, SUBMENU and ITEM are object names of the frame ("menuFile",
// "actionPrintSetup"); the item is shown highlighted with its hint in the
// status bar. With --window the frame holds a demonstration data set and
// shows the payer list, or the slip list with the form of one slip open;
// the print-settings windows are drawn alone, on fresh settings and a
// printer named "Office-Laser", and so are the windows of the transfers.
// "preview" is the report previewer on three pages of the test report
// (whose header shows the day and time it was drawn).

#include "core/forms/browsepager.h"
#include "core/records/demodata.h"
#include "core/report/testpage.h"
#include "core/session/currentpayer.h"
#include "core/session/globals.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/layouts.h"
#include "core/store/recordstore.h"
#include "core/transfer/transfermessages.h"
#include "widgets/filing/submissionnamedialog.h"
#include "widgets/frame/commandtable.h"
#include "widgets/frame/mainframe.h"
#include "widgets/printsettings/formprintsettingsdialog.h"
#include "widgets/printsettings/labelalignmentdialog.h"
#include "widgets/printsettings/labelprintsettingsdialog.h"
#include "widgets/records/slipform.h"
#include "widgets/records/sliplistwindow.h"
#include "widgets/report/reportpreviewwindow.h"
#include "widgets/reports/reconcolumnsdialog.h"
#include "widgets/services/helpwindow.h"
#include "widgets/services/progresswindow.h"
#include "widgets/transfer/copyfoldersdialog.h"
#include "widgets/transfer/prioryeardialog.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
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

bool savePicture(const QPixmap &picture, const QString &path)
{
    if (picture.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "t4e-screenshot: cannot write %s\n", qPrintable(path));
    return false;
}

// The frame with the payer list, or with the slip list and one slip's form.
int drawWindow(MainFrame &frame, const QString &which, const QString &outPath)
{
    RecordStore store(currentStoreLocations());
    const DemoResult demo = makeDemoData(store, {.payers = 6, .recipientsPerPayer = 8, .seed = 7}, u"2008"_s);
    if (!demo.ok)
        return 3;
    frame.resize(1180, 800);
    // Windows drawn as the menu opens them, at their first size.
    static const QHash<QString, Command> opened = {
        {u"datapath"_s, Command::DataPath},
        {u"preferences"_s, Command::Preferences},
        {u"operators"_s, Command::BrowseOperators},
        {u"transmitter"_s, Command::Transmitter},
    };
    if (const auto command = opened.find(which); command != opened.end()) {
        QMdiSubWindow *child = frame.runCommand(*command);
        if (!child)
            return 3;
        // The frame grows around a large window so that it shows whole.
        const QSize hint = child->sizeHint();
        frame.resize(std::max(900, hint.width() + 60), std::max(620, hint.height() + 160));
        child->move(20, 20);
        child->resize(hint);
        QApplication::processEvents();
        return savePicture(frame.grab(), outPath) ? 0 : 3;
    }
    if (which == u"payers") {
        QMdiSubWindow *list = frame.runCommand(Command::BrowsePayers);
        if (!list)
            return 3;
        list->resize(820, 420);
        QApplication::processEvents();
        return savePicture(frame.grab(), outPath) ? 0 : 3;
    }
    RecordFile *payers = store.open(FileLabel::Payer);
    const Record payer = *payers->fetchNumber(demo.firstPayer);
    CurrentPayer::set(qint32(demo.firstPayer), payer.clippedText(pyr::SLIPNAME_01));
    QMdiSubWindow *child = frame.runCommand(Command::BrowseSlips);
    auto *list = child ? qobject_cast<SlipListWindow *>(child->widget()) : nullptr;
    if (!list)
        return 3;
    child->resize(980, 430);
    list->pager().nextRecord();
    // The form opens beside the list, without a loop of its own.
    list->trigger(BrowseButton::Change);
    QApplication::processEvents();
    SlipForm *form = list->openForm();
    if (!form)
        return 3;
    QWidget *window = form->parentWidget();
    window->move(120, 40);
    window->resize(window->sizeHint());
    QApplication::processEvents();
    const int status = savePicture(frame.grab(), outPath) ? 0 : 3;
    // The windows go before the store they read.
    form->cancel();
    frame.mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

// One of the print-settings windows by itself; false when `which` names none.
bool isSettingsWindow(const QString &which)
{
    return which == u"slipsettings" || which == u"summarysettings" || which == u"labelsettings" ||
           which == u"alignment" || which == u"reconcolumns" || which == u"prioryear" ||
           which == u"copyfolders" || which == u"transferprogress";
}

// The reconciliation's items as the shipped Lookup file holds them.
QList<ReconItem> reconItems()
{
    RecordStore store(currentStoreLocations());
    RecordFile *lookup = store.open(FileLabel::Lookup);
    return lookup ? readReconItems(*lookup).value_or(QList<ReconItem>()) : QList<ReconItem>();
}

int drawSettingsWindow(const QString &which, const QString &outPath)
{
    const QString printer = u"Office-Laser"_s;
    if (which == u"transferprogress") {
        // The transfers' progress window as it opens, before the job's first step.
        ProgressWindow progress(transferProgressTitle().in(globals().language()));
        progress.setVisible(true);
        QApplication::processEvents();
        return savePicture(progress.grab(), outPath) ? 0 : 3;
    }
    if (which == u"prioryear" || which == u"copyfolders") // a data directory that names no temporary folder
        SharedGlobals::instance().update([](Globals &g) { g.dataPath = u"/srv/t4e/office/"_s; });
    std::unique_ptr<QDialog> window;
    if (which == u"slipsettings")
        window = std::make_unique<FormPrintSettingsDialog>(FormCode::T4ESlips, printer);
    else if (which == u"summarysettings")
        window = std::make_unique<FormPrintSettingsDialog>(FormCode::T4Summary, printer);
    else if (which == u"labelsettings")
        window = std::make_unique<LabelPrintSettingsDialog>(LabelCode::PayerLabels, printer);
    else if (which == u"prioryear")
        window = std::make_unique<PriorYearDialog>();
    else if (which == u"copyfolders")
        window = std::make_unique<CopyFoldersDialog>();
    else if (which == u"reconcolumns")
        window = std::make_unique<ReconColumnsDialog>(reconItems(), ReconColumns{500, 501, 506, 0, 0, 0});
    else
        window = std::make_unique<LabelAlignmentDialog>();
    window->show();
    QApplication::processEvents();
    return savePicture(window->grab(), outPath) ? 0 : 3;
}

// The previewer on the test report, its second page shown whole. Its Print
// is never pressed here.
int drawPreview(const QString &outPath)
{
    PageQueue queue;
    if (!printTestPages(queue, 3))
        return 3;
    const PrintPages print = [](const std::vector<ReportPage> &, int, QString *) { return false; };
    ReportPreviewWindow preview(queue.takePages(), ReportPreviewWindow::kReportTitle.toString(), print);
    preview.resize(1000, 760);
    preview.show();
    preview.setZoom({PageZoom::Mode::FitPage});
    preview.showPage(1);
    QApplication::processEvents();
    return savePicture(preview.grab(), outPath) ? 0 : 3;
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
    const QCommandLineOption window(u"window"_s, {}, u"payers|slip|preview"_s);
    const QCommandLineOption topic(u"topic"_s, {}, u"TOPIC"_s, u"Datapath.htm"_s);
    // An existing data directory instead of a new one (a server's, say): the
    // demonstration set is added to its records.
    const QCommandLineOption data(u"data"_s, {}, u"DIR"_s);
    parser.addOptions({lang, menuPath, itemName, out, window, topic, data});
    parser.process(app);
    if (!parser.isSet(out)) {
        std::fputs("usage: t4e-screenshot --lang en|fr --menu MENU[/SUBMENU] --item ITEM --out FILE.png\n",
                   stderr);
        return 2;
    }

    // Taken before the start moves into the working folder.
    const QString outPath = QFileInfo(parser.value(out)).absoluteFilePath();
    QTemporaryDir dir;
    // The windows need a data directory that exists; the frame alone shows a fixed one.
    const QString dataDir = parser.isSet(data)     ? QFileInfo(parser.value(data)).absoluteFilePath()
                            : parser.isSet(window) ? dir.filePath(u"office"_s)
                                                   : u"/srv/t4e/office"_s;
    if (parser.isSet(window) && !parser.isSet(data))
        QDir().mkpath(dataDir);
    if (!startProgram({dir.filePath(u"work"_s), dir.filePath(u"config"_s), dataDir}).ok)
        return 3;

    if (parser.value(window) == u"preview")
        return drawPreview(outPath);
    if (parser.value(window) == u"help") {
        // The help of the interface language, on the data-directory page or the one asked for.
        SharedGlobals::instance().update(
            [&](Globals &g) { g.languageIsFrench = parser.value(lang) == u"fr"; });
        HelpWindow *help = HelpWindow::shared();
        help->resize(1000, 640);
        help->show();
        help->showTopic(parser.value(topic));
        QApplication::processEvents();
        return savePicture(help->grab(), outPath) ? 0 : 3;
    }

    MainFrame frame{parser.isSet(window) ? defaultCommandTable() : CommandTable{}};
    if (parser.value(lang) == u"fr")
        frame.switchLanguage();
    if (isSettingsWindow(parser.value(window)))
        return drawSettingsWindow(parser.value(window), outPath);
    if (parser.value(window) == u"filing") {
        // The first window of the filing job: the XML file's name.
        SubmissionNameDialog naming;
        naming.show();
        QApplication::processEvents();
        return savePicture(naming.grab(), outPath) ? 0 : 3;
    }
    frame.show();
    QApplication::processEvents();
    if (parser.isSet(window))
        return drawWindow(frame, parser.value(window), outPath);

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
    return savePicture(picture, outPath) ? 0 : 3;
}
