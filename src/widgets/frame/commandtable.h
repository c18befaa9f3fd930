#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <map>

class QWidget;

namespace t4e {

// The commands of the frame that start a procedure: each one opens
// a window of its own, runs a dialog, or opens the help. Menu items that act
// on the frame itself (language switch, exit, edit, arrange windows) are not
// commands of this table.
enum class Command {
    // File
    DataPath,
    Preferences,
    CopyPayerData,
    ImportPriorYear,
    ImportSpecialData,
    ExportCsv,
    ImportCsv,
    PrintSetup,
    // Browse
    BrowsePayers,
    BrowseSlips, // the frame's payer guard runs first
    BrowseOperators,
    // Forms
    SlipsSelectPayers,
    SlipsSelectIndividuals,
    PayerLabels,
    RecipientLabelsSelectPayers,
    RecipientLabelsSelectIndividuals,
    // Reports
    AuditReport,
    ReconciliationByName,
    ReconciliationByIdentifier,
    PayerStatusByName,
    PayerStatusByIdentifier,
    RecipientListByName,
    RecipientListByIdentifier,
    // XML service
    Transmitter,
    MakeFilingFile,
    CheckFiling,
    InternetGateway,
    // Help
    HelpContents,
    HelpSearch,
    HelpHowToUse,
    GovernmentGuides,
    About,
    FrameHelp, // F1 in the frame with no child window: the topic "Overview.htm"
};

// What a command is: the procedure it starts and the mode
// handed to it (0 = none; 1 or 2 as its menu item says).
struct CommandInfo
{
    Command command;
    QStringView procedure;
    int mode = 0;
};

const CommandInfo &commandInfo(Command command);

// What a command's factory gets.
struct CommandContext
{
    Command command;
    int mode = 0;             // from commandInfo()
    QString caption;          // the menu caption at this moment, without "&"
    QWidget *frame = nullptr; // parent for dialogs; not the parent of a new window
};

// id -> factory. A factory returns the new window, which the frame adds to
// its MDI area as an independent child (one more each time the command is
// chosen), or nullptr when it showed what it had to show itself (a dialog,
// the help, a message). A command without a factory shows the notice that
// its window is not available yet.
class CommandTable
{
public:
    using Factory = std::function<QWidget *(const CommandContext &context)>;

    void set(Command command, Factory factory);
    void remove(Command command);
    bool contains(Command command) const;

    // Runs the command: its factory, or the "not available yet" notice.
    QWidget *run(const CommandContext &context) const;

private:
    std::map<Command, Factory> m_factories;
};

// The notice shown for a command whose window is not built yet: titled with
// the command's caption, in the interface language of this moment.
void showNotAvailable(const QString &caption);

// The table of the program: every command whose window exists, bound to it.
// Each issue that brings a window adds its line here.
CommandTable defaultCommandTable();

} // namespace t4e
