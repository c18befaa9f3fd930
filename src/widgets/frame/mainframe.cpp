/*
 * Runs the MDI main window: its commands, toolbar, status bar, splash and closing. A menu command
 * goes through runCommand, which closes the splash, checks the payer for the slip list, asks the
 * command table for a widget and hands it to addChild; a toolbar press goes to the active child
 * instead. Other windows reach the frame through current() and through the window host installed
 * in the constructor, and the destructor withdraws both. m_closing, set by closeEvent, keeps the
 * end of the splash from opening the operator list while the frame is shutting down.
 */
#include "widgets/frame/mainframe.h"

#include "core/base/messageservice.h"
#include "core/session/currentpayer.h"
#include "core/session/globals.h"
#include "core/session/languageswitch.h"
#include "core/session/operators.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "widgets/frame/frameactions.h"
#include "widgets/frame/splashwindow.h"
#include "widgets/services/dialogunits.h"
#include "widgets/services/hostwindow.h"
#include "widgets/services/windowpositions.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The single registration behind current(). Being a QPointer, it reads as null once the frame it
// names has been destroyed.
QPointer<MainFrame> &openFrame()
{
    static QPointer<MainFrame> frame;
    return frame;
}

QString withoutAmpersands(QString caption)
{
    return caption.remove(u'&').trimmed();
}

} // namespace

MainFrame::MainFrame(CommandTable commands, QWidget *parent)
    : QMainWindow(parent), m_commands(std::move(commands)), m_actions(std::make_unique<Actions>())
{
    setObjectName(u"mainFrame"_s);
    setWindowTitle(u"T4E - 2008"_s);
    setWindowIcon(QIcon(u":/t4e/t4e.svg"_s));

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(u"mdiArea"_s);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);

    buildMenus();
    buildToolbar();
    buildStatusBar();
    // Captions and zone texts come after the three builders, because the actions are created with
    // empty text and the labels do not exist before buildStatusBar.
    applyCaptions();
    showPayerName();
    showDataDirectory();
    connect(&CurrentPayer::instance(), &CurrentPayer::changed, this, &MainFrame::showPayerName);

    // First opening: 528 x 309 dialog units; then as saved under "Main".
    resize(dialogUnitsToPixels(QSize(528, 309), fontMetrics()));
    restoreWindowGeometry(this, u"Main");

    // F1: the active child's help, else the frame's topic.
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &MainFrame::frameHelp);

    openFrame() = this;
    // The host function captures this frame, so it must not outlive it; the destructor removes it.
    installWindowHost([this](QWidget *window, const QString &procedure) { addChild(window, procedure); });
}

MainFrame::~MainFrame()
{
    // Only the registered frame withdraws the registration. If another frame was built later, the
    // pointer and the host belong to that one and stay in place.
    if (openFrame() == this) {
        openFrame() = nullptr;
        removeWindowHost();
    }
}

MainFrame *MainFrame::current()
{
    return openFrame();
}

// --- commands --------------------------------------------------------------

QAction *MainFrame::addCommand(QMenu *menu, Command command, const char *objectName)
{
    QAction *action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(objectName));
    // The map holds one action per command: a second menu item for the same command would replace
    // the first in commandAction's answers, though both would still run it.
    m_actions->commands[command] = action;
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    return action;
}

// For menu items that act on the frame itself and have no command behind them. The action is not
// entered in the map, so commandAction does not find it, but choosing it still closes the splash
// before the handler runs.
QAction *MainFrame::addFrameAction(QMenu *menu, const char *objectName, std::function<void()> handler)
{
    QAction *action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(objectName));
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] {
        commandChosen();
        handler();
    });
    return action;
}

QAction *MainFrame::commandAction(Command command) const
{
    const auto found = m_actions->commands.find(command);
    return found == m_actions->commands.end() ? nullptr : found->second;
}

QAction *MainFrame::toolbarAction(ToolbarCommand command) const
{
    const auto found = m_actions->toolbar.find(command);
    return found == m_actions->toolbar.end() ? nullptr : found->second;
}

// Reads the action's text at the time of the call, so the result follows the language last
// applied. A command without a menu item gets the frame's title.
QString MainFrame::commandCaption(Command command) const
{
    if (const QAction *action = commandAction(command))
        return withoutAmpersands(action->text());
    return windowTitle();
}

// Returns null in two cases: the payer guard stopped the command before any window was built, or
// the command table gave back no widget.
QMdiSubWindow *MainFrame::runCommand(Command command)
{
    commandChosen();
    if (command == Command::BrowseSlips && !payerGuard())
        return nullptr;
    const CommandContext context{command, commandInfo(command).mode, commandCaption(command), this};
    QWidget *window = m_commands.run(context);
    return window ? addChild(window, commandInfo(command).procedure.toString()) : nullptr;
}

bool MainFrame::payerGuard()
{
    // A currentPayer of 0 means that no payer is selected; the user is then told where to choose
    // one and the caller gets false.
    if (globals().currentPayer != 0)
        return true;
    static const BilingualText title{u"Payer Required"_s, u"Payeur requis"_s};
    static const BilingualText text{
        u"Before you can proceed,|you must select a payer.|See the menu item  Browse -- Payer."_s,
        u"Avant de procéder,|vous devez choisir un payeur.|Voir le point du menu Parcourir -- Payeur."_s};
    const Language language = globals().language();
    MessageRequest request;
    request.title = title.in(language);
    request.text = text.in(language);
    request.icon = MessageIcon::Warning;
    MessageService::instance().show(request);
    return false;
}

QMdiSubWindow *MainFrame::addChild(QWidget *window, const QString &procedure)
{
    QMdiSubWindow *child = m_mdi->addSubWindow(window);
    // The sub-window owns the widget placed in it, so deleting it on close deletes the widget too.
    child->setAttribute(Qt::WA_DeleteOnClose);
    keepWindowGeometry(child, procedure);
    child->show();
    m_mdi->setActiveSubWindow(child);
    return child;
}

QWidget *MainFrame::activeChild() const
{
    // currentSubWindow still gives the child while another program is active, when activeSubWindow
    // could return null.
    const QMdiSubWindow *child = m_mdi->currentSubWindow();
    return child ? child->widget() : nullptr;
}

bool MainFrame::pressToolbarButton(ToolbarCommand command)
{
    commandChosen();
    // The cast gives null both when no child is open and when the child is not a ToolbarTarget, so
    // either case reports the press as not taken.
    auto *target = dynamic_cast<ToolbarTarget *>(activeChild());
    return target && target->handleToolbarCommand(command);
}

void MainFrame::frameHelp()
{
    if (auto *target = dynamic_cast<ToolbarTarget *>(activeChild());
        target && target->handleToolbarCommand(ToolbarCommand::Help))
        return;
    runCommand(Command::FrameHelp);
}

void MainFrame::arrangeIcons()
{
    // The minimized children in rows along the bottom, left to right.
    const QRect area = m_mdi->viewport()->rect();
    int x = 0;
    // y is the lower edge of the row being filled. QRect::bottom() is one less than the height for
    // a rectangle starting at 0, so a viewport 400 pixels high gives 399 + 1 = 400.
    int y = area.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow *child : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!child->isMinimized())
            continue;
        const QSize size = child->size();
        // In an area 500 wide with children 200 wide, two fit at x = 0 and 200; the third would
        // end at 600, so it starts a new row, raised by the tallest child of the row below.
        // Testing x > 0 lets a child wider than the area keep a row of its own without wrapping
        // again.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= rowHeight;
            rowHeight = 0;
        }
        if (x == 0)
            rowHeight = qMax(rowHeight, size.height());
        child->move(x, y - size.height());
        x += size.width();
        rowHeight = qMax(rowHeight, size.height());
    }
}

// --- language --------------------------------------------------------------

void MainFrame::switchLanguage()
{
    // The namespace qualifier is needed: the bare name would find this member function instead of
    // the free one.
    const LanguageSwitchResult result = t4e::switchLanguage();
    // A setting that could not be written is only logged; the captions below are refreshed all the
    // same.
    if (!result.settingWritten)
        qWarning("%s", qUtf8Printable(result.error));
    applyCaptions();
    showDataDirectory();
    // With no payer current the zone holds only the frame's prefix; a
    // payer's name keeps its prefix until the payer list writes it again.
    if (globals().currentPayer == 0)
        showPayerName();
}

// --- splash ----------------------------------------------------------------

void MainFrame::showSplash(std::chrono::milliseconds timeout)
{
    // close() emits closed() before it returns, so an earlier splash has been dealt with by
    // onSplashClosed before m_splash is given the new one.
    closeSplash();
    m_splash = new SplashWindow(this, timeout);
    connect(m_splash, &SplashWindow::closed, this, &MainFrame::onSplashClosed);
    m_splash->show();
}

SplashWindow *MainFrame::splash() const
{
    return m_splash;
}

void MainFrame::commandChosen()
{
    closeSplash();
}

void MainFrame::closeSplash()
{
    if (m_splash)
        m_splash->close();
}

void MainFrame::onSplashClosed()
{
    // Cleared by hand because the splash is deleted later, from the event loop, so the QPointer is
    // not null yet. The runCommand below calls closeSplash again and must find nothing to close.
    m_splash = nullptr;
    emit splashClosed();
    if (m_closing)
        return;
    // No operator yet: the first one is created before any work.
    RecordStore store(currentStoreLocations());
    // When a menu command closed the splash, this call runs inside that command's commandChosen,
    // so the operator list opens before the chosen command goes on.
    if (!hasOperators(store))
        runCommand(Command::BrowseOperators);
}

// --- status bar ------------------------------------------------------------

void MainFrame::buildStatusBar()
{
    auto zone = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Plain text keeps a payer name or path that contains markup characters from being shown
        // as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(fontMetrics().averageCharWidth() * 12);
        return label;
    };
    m_hintZone = zone("hintZone");
    m_payerZone = zone("payerZone");
    m_dataDirZone = zone("dataDirZone");
    // The stretch factors share the width 2 : 1 : 2, so 500 pixels divide into 200, 100 and 200,
    // as far as the minimum widths allow.
    statusBar()->addWidget(m_hintZone, 2);
    statusBar()->addWidget(m_payerZone, 1);
    statusBar()->addWidget(m_dataDirZone, 2);
    // The hints of the menu titles ("&Window", "&Help").
    connect(menuBar(), &QMenuBar::hovered, this, [this](QAction *action) { showHint(action->statusTip()); });
}

void MainFrame::showHint(const QString &hint)
{
    m_hintZone->setText(hint);
}

void MainFrame::showPayerName()
{
    m_payerZone->setText(payerStatusText(globals()));
}

void MainFrame::showDataDirectory()
{
    m_dataDirZone->setText(dataDirStatusText(globals()));
}

QString MainFrame::hintText() const
{
    return m_hintZone->text();
}

QString MainFrame::payerText() const
{
    return m_payerZone->text();
}

QString MainFrame::dataDirText() const
{
    return m_dataDirZone->text();
}

bool MainFrame::event(QEvent *event)
{
    // Zone 1 holds the hints; the other zones stay in view.
    if (event->type() == QEvent::StatusTip) {
        showHint(static_cast<QStatusTipEvent *>(event)->tip());
        // The event ends here. QMainWindow would show the tip as a temporary status bar message,
        // which hides the labels added with addWidget. An empty tip simply clears the hint zone.
        return true;
    }
    return QMainWindow::event(event);
}

// --- toolbar ---------------------------------------------------------------

void MainFrame::buildToolbar()
{
    struct Button
    {
        ToolbarCommand command;
        QStyle::StandardPixmap icon;
        const char *name;
    };
    // The order of the rows is the order of the buttons on the bar.
    static const Button buttons[] = {
        {ToolbarCommand::FirstPage, QStyle::SP_MediaSkipBackward, "toolFirstPage"},
        {ToolbarCommand::PriorPage, QStyle::SP_MediaSeekBackward, "toolPriorPage"},
        {ToolbarCommand::PriorRecord, QStyle::SP_ArrowUp, "toolPriorRecord"},
        {ToolbarCommand::Locate, QStyle::SP_FileDialogContentsView, "toolLocate"},
        {ToolbarCommand::NextRecord, QStyle::SP_ArrowDown, "toolNextRecord"},
        {ToolbarCommand::NextPage, QStyle::SP_MediaSeekForward, "toolNextPage"},
        {ToolbarCommand::LastPage, QStyle::SP_MediaSkipForward, "toolLastPage"},
        {ToolbarCommand::Select, QStyle::SP_DialogApplyButton, "toolSelect"},
        {ToolbarCommand::Insert, QStyle::SP_FileIcon, "toolInsert"},
        {ToolbarCommand::Change, QStyle::SP_FileDialogDetailedView, "toolChange"},
        {ToolbarCommand::Delete, QStyle::SP_TrashIcon, "toolDelete"},
        {ToolbarCommand::PreviousValue, QStyle::SP_BrowserReload, "toolPreviousValue"},
        {ToolbarCommand::Help, QStyle::SP_DialogHelpButton, "toolHelp"},
    };
    QToolBar *bar = addToolBar(QString());
    bar->setObjectName(u"toolbar"_s);
    bar->setMovable(false);
    bar->setFloatable(false);
    // QMainWindow offers this action in its context menu; hiding it leaves the user no entry there
    // to switch the toolbar off.
    bar->toggleViewAction()->setVisible(false);
    for (const Button &button : buttons) {
        // The separators split the thirteen buttons into groups of seven, four and two.
        if (button.command == ToolbarCommand::Select || button.command == ToolbarCommand::PreviousValue)
            bar->addSeparator();
        QAction *action = bar->addAction(style()->standardIcon(button.icon), QString());
        action->setObjectName(QString::fromLatin1(button.name));
        m_actions->toolbar[button.command] = action;
        const ToolbarCommand command = button.command;
        connect(action, &QAction::triggered, this, [this, command] { pressToolbarButton(command); });
    }
}

// --- closing ---------------------------------------------------------------

void MainFrame::closeEvent(QCloseEvent *event)
{
    // Must be set before the splash closes, since its closed() signal runs onSplashClosed, which
    // could otherwise open the operator list in a frame that is closing.
    m_closing = true;
    closeSplash();
    // Every open window ends with the frame; one that refuses (a form with
    // changes the user keeps) keeps the program running.
    for (QMdiSubWindow *child : m_mdi->subWindowList()) {
        if (!child->close()) {
            // The frame stays, so the flag is taken back and a later splash behaves normally
            // again. Children closed earlier in the loop stay closed.
            m_closing = false;
            event->ignore();
            return;
        }
    }
    // Reached only when every child has agreed to close, so a cancelled close leaves the saved
    // geometry as it was.
    saveWindowGeometry(this, u"Main");
    QMainWindow::closeEvent(event);
}

} // namespace t4e
