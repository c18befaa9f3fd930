// The frame's menus and their captions. The built-in captions are
// the source texts of tr(); the language switch installs the French
// catalogue, or the English one that holds the captions a switch to English
// sets where they differ from the built-in ones (src/translations/t4e_fr.ts,
// t4e_en.ts). Items that stay English in both languages are not
// translated at all.

#include "core/session/globals.h"
#include "widgets/frame/frameactions.h"
#include "widgets/frame/mainframe.h"
#include "widgets/services/editcommands.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Adds an untitled menu under parent, or directly on the bar when parent is null; with a parent
// given, bar is not used. The title stays empty until applyCaptions() sets it. The menu's Qt
// parent owns it, so the pointers kept in Actions must not be deleted.
QMenu *addMenu(QMenu *parent, QMenuBar *bar, const char *objectName)
{
    QMenu *menu = parent ? parent->addMenu(QString()) : bar->addMenu(QString());
    menu->setObjectName(QString::fromLatin1(objectName));
    // The entry that opens the menu is a separate object and gets its own name: "menuFile" gives
    // "menuFileAction".
    menu->menuAction()->setObjectName(QString::fromLatin1(objectName) + u"Action"_s);
    return menu;
}

} // namespace

// Builds the structure only; no caption is set here. It must run before applyCaptions(), which
// looks up the actions made here, and the order of the calls is the order on screen. It is meant
// for one run: a second would append another set of menus to the bar and overwrite the pointers to
// the first.
void MainFrame::buildMenus()
{
    Actions &a = *m_actions;
    QMenuBar *bar = menuBar();

    a.file = addMenu(nullptr, bar, "menuFile");
    // Actions without a Command id are kept in a member of their own, because applyCaptions()
    // cannot find them through command().
    a.language = addFrameAction(a.file, "actionLanguage", [this] { switchLanguage(); });
    a.file->addSeparator();
    addCommand(a.file, Command::DataPath, "actionDataPath");
    addCommand(a.file, Command::Preferences, "actionPreferences");
    a.file->addSeparator();
    addCommand(a.file, Command::CopyPayerData, "actionCopyPayerData");
    addCommand(a.file, Command::ImportPriorYear, "actionImportPriorYear");
    addCommand(a.file, Command::ImportSpecialData, "actionImportSpecialData");
    addCommand(a.file, Command::ExportCsv, "actionExportCsv");
    addCommand(a.file, Command::ImportCsv, "actionImportCsv");
    a.file->addSeparator();
    addCommand(a.file, Command::PrintSetup, "actionPrintSetup");
    a.file->addSeparator();
    // close() sends the frame a close event, which a handler can refuse, instead of ending the
    // program outright.
    a.exit = addFrameAction(a.file, "actionExit", [this] { close(); });

    a.edit = addMenu(nullptr, bar, "menuEdit");
    // The three edit actions capture no frame: runEditCommand() is told the operation and nothing
    // about a target.
    a.cut = addFrameAction(a.edit, "actionCut", [] { runEditCommand(EditCommand::Cut); });
    a.copy = addFrameAction(a.edit, "actionCopy", [] { runEditCommand(EditCommand::Copy); });
    a.paste = addFrameAction(a.edit, "actionPaste", [] { runEditCommand(EditCommand::Paste); });

    a.browse = addMenu(nullptr, bar, "menuBrowse");
    addCommand(a.browse, Command::BrowsePayers, "actionBrowsePayers");
    // The object name does not follow the command's name here, nor in the recipient list below.
    // Code that finds actions by object name has to use these strings.
    addCommand(a.browse, Command::BrowseSlips, "actionBrowseEmployees");
    addCommand(a.browse, Command::BrowseOperators, "actionBrowseOperators");

    a.forms = addMenu(nullptr, bar, "menuForms");
    // A submenu: since a parent is given, it hangs under Forms and the bar argument has no effect.
    a.formsT4E = addMenu(a.forms, bar, "menuFormsT4E");
    addCommand(a.formsT4E, Command::SlipsSelectPayers, "actionSlipsSelectPayers");
    addCommand(a.formsT4E, Command::SlipsSelectIndividuals, "actionSlipsSelectIndividuals");
    a.labels = addMenu(a.forms, bar, "menuLabels");
    addCommand(a.labels, Command::PayerLabels, "actionPayerLabels");
    addCommand(a.labels, Command::RecipientLabelsSelectPayers, "actionRecipientLabelsSelectPayers");
    addCommand(a.labels, Command::RecipientLabelsSelectIndividuals, "actionRecipientLabelsSelectIndividuals");

    a.reports = addMenu(nullptr, bar, "menuReports");
    addCommand(a.reports, Command::AuditReport, "actionAuditReport");
    a.reconciliations = addMenu(a.reports, bar, "menuReconciliations");
    addCommand(a.reconciliations, Command::ReconciliationByName, "actionReconciliationByName");
    addCommand(a.reconciliations, Command::ReconciliationByIdentifier, "actionReconciliationByIdentifier");
    a.payerStatus = addMenu(a.reports, bar, "menuPayerStatus");
    addCommand(a.payerStatus, Command::PayerStatusByName, "actionPayerStatusByName");
    addCommand(a.payerStatus, Command::PayerStatusByIdentifier, "actionPayerStatusByIdentifier");
    a.recipientList = addMenu(a.reports, bar, "menuEmployeeList");
    addCommand(a.recipientList, Command::RecipientListByName, "actionEmployeeListByName");
    addCommand(a.recipientList, Command::RecipientListByIdentifier, "actionEmployeeListByIdentifier");

    a.xml = addMenu(nullptr, bar, "menuXml");
    addCommand(a.xml, Command::Transmitter, "actionTransmitter");
    addCommand(a.xml, Command::MakeFilingFile, "actionMakeFilingFile");
    addCommand(a.xml, Command::CheckFiling, "actionCheckFiling");
    addCommand(a.xml, Command::InternetGateway, "actionInternetGateway");

    a.window = addMenu(nullptr, bar, "menuWindow");
    // Tiling and cascading come ready from QMdiArea; it has no function for arranging icons, so
    // that action calls the frame's own.
    a.tile = addFrameAction(a.window, "actionTile", [this] { m_mdi->tileSubWindows(); });
    a.cascade = addFrameAction(a.window, "actionCascade", [this] { m_mdi->cascadeSubWindows(); });
    a.arrangeIcons = addFrameAction(a.window, "actionArrangeIcons", [this] { arrangeIcons(); });

    a.help = addMenu(nullptr, bar, "menuHelp");
    addCommand(a.help, Command::HelpContents, "actionHelpContents");
    addCommand(a.help, Command::HelpSearch, "actionHelpSearch");
    addCommand(a.help, Command::HelpHowToUse, "actionHelpHowToUse");
    a.help->addSeparator();
    addCommand(a.help, Command::GovernmentGuides, "actionGovernmentGuides");
    addCommand(a.help, Command::About, "actionAbout");
}

// Overwrites the captions and hints in place, so it can run again after a language switch. tr()
// looks up its text at the time of the call, so the catalogue must be installed before this runs.
// The menus and the toolbar must exist as well, because the lookups by id throw for a missing
// action.
void MainFrame::applyCaptions()
{
    Actions &a = *m_actions;
    // Without a hint the default empty string is set, which also clears a status tip left from an
    // earlier call.
    auto set = [&a](Command command, const QString &caption, const QString &hint = {}) {
        QAction *action = a.command(command);
        action->setText(caption);
        action->setStatusTip(hint);
    };

    // File
    a.file->setTitle(tr("&File"));
    a.language->setText(tr("&Français"));
    set(Command::DataPath, tr("&Datapath"), tr("Select the data directory"));
    set(Command::Preferences, tr("&Preferences"));
    set(Command::CopyPayerData, tr("&Copy Payer Data"));
    set(Command::ImportPriorYear, tr("&Import 2007 Data"));
    set(Command::ImportSpecialData, u"Import &Special Data"_s); // English in both languages
    set(Command::ExportCsv, tr("&Export to CSV..."), tr("Payers or slips into a CSV file"));
    set(Command::ImportCsv, tr("Import from CS&V..."), tr("Payers or slips from a CSV file"));
    set(Command::PrintSetup, tr("&Print Setup ..."), tr("Setup printer"));
    // Exit and the edit and window items below are set directly, since they are not in the command
    // map that set() searches.
    a.exit->setText(tr("E&xit"));
    a.exit->setStatusTip(tr("Exit this application"));

    // Edit
    a.edit->setTitle(tr("&Edit"));
    a.cut->setText(tr("Cu&t"));
    a.cut->setStatusTip(tr("Remove item to Windows Clipboard"));
    a.copy->setText(tr("&Copy"));
    a.copy->setStatusTip(tr("Copy item to Windows Clipboard"));
    a.paste->setText(tr("&Paste"));
    a.paste->setStatusTip(tr("Paste contents of Windows Clipboard"));

    // Browse
    a.browse->setTitle(tr("&Browse"));
    set(Command::BrowsePayers, tr("&Payers"));
    set(Command::BrowseSlips, tr("T4E &Employees"));
    set(Command::BrowseOperators, tr("&Operators"));

    // Forms
    a.forms->setTitle(tr("&Forms"));
    a.formsT4E->setTitle(u"&T4E"_s); // English in both languages
    set(Command::SlipsSelectPayers, tr("Slips - Select &Payers"));
    set(Command::SlipsSelectIndividuals, tr("Slips - Select &Individuals"));
    a.labels->setTitle(tr("&Mailing Labels"));
    set(Command::PayerLabels, tr("Payer &Address"));
    set(Command::RecipientLabelsSelectPayers, tr("Recipients - Select &Payers"));
    set(Command::RecipientLabelsSelectIndividuals, tr("Recipients - Select &Individuals"));

    // Reports. The payer-status items are "&T4E" and a translated rest; the
    // recipient-list items copy the reconciliation items.
    a.reports->setTitle(tr("&Reports"));
    set(Command::AuditReport, u"T4E &Audit"_s); // English in both languages
    a.reconciliations->setTitle(tr("&Reconciliations"));
    set(Command::ReconciliationByName, tr("Ordered by &Name"));
    set(Command::ReconciliationByIdentifier, tr("Ordered by &Identifier"));
    a.payerStatus->setTitle(tr("&Payer Status"));
    set(Command::PayerStatusByName, u"&T4E"_s + tr(" - Ordered by Name"));
    set(Command::PayerStatusByIdentifier, u"&T4E"_s + tr(" - Ordered by Identifier"));
    // The two items after this read their captions back from the reconciliation items, ampersand
    // included: "Ordered by &Name" is copied as it stands. The reconciliation captions must
    // therefore be set earlier in this function; otherwise these items would be empty on the first
    // run and keep the previous language after a switch.
    a.recipientList->setTitle(tr("&Employee List"));
    set(Command::RecipientListByName, a.command(Command::ReconciliationByName)->text());
    set(Command::RecipientListByIdentifier, a.command(Command::ReconciliationByIdentifier)->text());

    // XML service
    a.xml->setTitle(tr("&XML Service"));
    set(Command::Transmitter, tr("&Transmitter"));
    set(Command::MakeFilingFile, tr("Make RevCan &T4E file"));
    set(Command::CheckFiling, tr("&Check T4E filing"));
    set(Command::InternetGateway, u"Internet &Gateway"_s); // English in both languages

    // Window
    a.window->setTitle(tr("&Window"));
    // The tip goes on the menu's action, the entry highlighted in the bar. Of the menus, only
    // Window and Help get one.
    a.window->menuAction()->setStatusTip(tr("Create and Arrange windows"));
    a.tile->setText(tr("T&ile"));
    a.tile->setStatusTip(tr("Make all open windows visible"));
    a.cascade->setText(tr("&Cascade"));
    a.cascade->setStatusTip(tr("Stack all open windows"));
    a.arrangeIcons->setText(tr("&Arrange Icons"));
    a.arrangeIcons->setStatusTip(tr("Align all window icons"));

    // Help
    a.help->setTitle(tr("&Help"));
    a.help->menuAction()->setStatusTip(tr("Windows Help"));
    set(Command::HelpContents, tr("&Contents"), tr("View the contents of the help file"));
    set(Command::HelpSearch, tr("&Search for Help On..."), tr("Search for help on a subject"));
    set(Command::HelpHowToUse, tr("&How to Use Help"), tr("How to use Windows Help"));
    set(Command::GovernmentGuides, tr("&Government Guides"));
    // The distributor's variant (G:Pemu) has its own caption.
    set(Command::About, globals().pemu == 1 ? tr("About &Pemu ...") : tr("&About Tilvo ..."));

    // Toolbar
    struct Tip
    {
        ToolbarCommand command;
        QString text;
    };
    // Built anew on each call. Made static, the table would keep the texts of the language in
    // force at the first call.
    const Tip tips[] = {
        {ToolbarCommand::FirstPage, tr("Go to the First Page")},
        {ToolbarCommand::PriorPage, tr("Go to the Prior Page")},
        {ToolbarCommand::PriorRecord, tr("Go to the Prior Record")},
        {ToolbarCommand::Locate, tr("Locate record")},
        {ToolbarCommand::NextRecord, tr("Go to the Next Record")},
        {ToolbarCommand::NextPage, tr("Go to the Next Page")},
        {ToolbarCommand::LastPage, tr("Go to the Last Page")},
        {ToolbarCommand::Select, tr("Select This Record")},
        {ToolbarCommand::Insert, tr("Insert a New Record")},
        {ToolbarCommand::Change, tr("Edit This Record")},
        {ToolbarCommand::Delete, tr("Delete This Record")},
        {ToolbarCommand::PreviousValue, tr("Previous value")},
        {ToolbarCommand::Help, tr("Get Help")},
    };
    for (const Tip &tip : tips) {
        // Throws when the toolbar has no action for an id in the table, so an entry added above
        // needs its action created first.
        QAction *action = a.toolbar.at(tip.command);
        action->setText(tip.text);
        // Set explicitly; left unset, the tool tip would be derived from the action's text.
        action->setToolTip(tip.text);
    }
}

} // namespace t4e
