#pragma once

#include "widgets/frame/commandtable.h"
#include "widgets/services/toolbarcommand.h"

#include <QMainWindow>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace t4e {

class SplashWindow;

// The program's only top-level window: an MDI frame titled
// "T4E - 2008" with the menu bar, a toolbar that drives the active child and
// a status bar of three zones (hint, payer, data directory).
//
// Every menu command runs through the frame's command table: the window a
// command's factory returns opens as a new, independent MDI child.
class MainFrame : public QMainWindow
{
    Q_OBJECT

public:
    // The frame reads the globals of the start-up (startProgram must have
    // run), takes its first size of 528 x 309 dialog units, then the size and
    // position saved under "Main".
    explicit MainFrame(CommandTable commands = defaultCommandTable(), QWidget *parent = nullptr);
    ~MainFrame() override;

    // The frame that is open, for windows that write its status bar; nullptr
    // when there is none (tests of a window alone, t4e-cli).
    static MainFrame *current();

    // The command table: later windows are bound in defaultCommandTable();
    // tests replace entries here.
    CommandTable &commands() { return m_commands; }

    // Runs a command as the menu item does (closing the splash first); the
    // payer guard comes before Command::BrowseSlips. Returns the child opened, if
    // any.
    QMdiSubWindow *runCommand(Command command);

    // Adds `window` as a new MDI child and shows it active. The frame takes
    // ownership; the child is deleted when it closes. With a procedure name,
    // the child comes back where it was saved in "T4e08.INI" under that name
    // and is saved there when it closes (runCommand passes the command's).
    QMdiSubWindow *addChild(QWidget *window, const QString &procedure = {});

    QMdiArea *mdiArea() const { return m_mdi; }
    // The widget of the current MDI child, or nullptr.
    QWidget *activeChild() const;

    // The toolbar's button press: handed to the active child when it is a
    // ToolbarTarget. False when no child took it.
    bool pressToolbarButton(ToolbarCommand command);

    // The menu item and the toolbar button of a command (for tests and for
    // the windows that need a caption).
    QAction *commandAction(Command command) const;
    QAction *toolbarAction(ToolbarCommand command) const;

    // The caption a command has at this moment, without "&".
    QString commandCaption(Command command) const;

    // The splash window of the start; `timeout` is 5 s in the
    // program. When it closes and Users holds no record, the operator list
    // opens as it does from the menu.
    void showSplash(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    SplashWindow *splash() const;

    // The texts of the status bar's zones, for tests.
    QString hintText() const;
    QString payerText() const;
    QString dataDirText() const;

public slots:
    // Zone 2: "Payer = " (or "Payeur = ") and G:CurrentPayerName, written by
    // the payer list when it sets the current payer.
    void showPayerName();
    // Zone 3: "Data Dir = " (or "Répertoire = ") and G:DataPath, written by
    // the data-directory window.
    void showDataDirectory();
    // The menu item "&Français" / "&English".
    void switchLanguage();
    // Zone 1: the hint of the menu item under the mouse.
    void showHint(const QString &hint);

signals:
    void splashClosed();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Actions;

    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void applyCaptions();
    QAction *addCommand(QMenu *menu, Command command, const char *objectName);
    QAction *addFrameAction(QMenu *menu, const char *objectName, std::function<void()> handler);
    void commandChosen();
    void closeSplash();
    void onSplashClosed();
    bool payerGuard();
    void arrangeIcons();
    void frameHelp();

    CommandTable m_commands;
    std::unique_ptr<Actions> m_actions;
    QMdiArea *m_mdi = nullptr;
    QLabel *m_hintZone = nullptr;
    QLabel *m_payerZone = nullptr;
    QLabel *m_dataDirZone = nullptr;
    QPointer<SplashWindow> m_splash;
    bool m_closing = false;
};

} // namespace t4e
