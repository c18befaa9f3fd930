/*
 * Describes each command in a fixed table and runs commands through factories registered at run
 * time. commandInfo() finds a description by the command's enum value alone, which is why the
 * order of the table is checked while compiling. CommandTable holds the factories separately, so a
 * command can have a description and still no window; run() then shows a notice instead.
 */
#include "widgets/frame/commandtable.h"

#include "core/base/language.h"
#include "core/base/messageservice.h"
#include "core/session/globals.h"

#include <QtGlobal>
#include <array>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// In the order of the enumeration.
constexpr std::array<CommandInfo, 33> kCommands = {{
    {Command::DataPath, u"GetDataPath"},
    {Command::Preferences, u"Preferences"},
    {Command::CopyPayerData, u"TransferWinData"},
    {Command::ImportPriorYear, u"TransferOldWinData"},
    {Command::ImportSpecialData, u"ImportSpecialData"},
    {Command::ExportCsv, u"ExportCsvData"},
    {Command::ImportCsv, u"ImportCsvData"},
    {Command::PrintSetup, u"PrinterSetup"},
    {Command::BrowsePayers, u"BrowsePayers"},
    {Command::BrowseSlips, u"BrowseT4Edata"},
    {Command::BrowseOperators, u"BrowseOperators"},
    {Command::SlipsSelectPayers, u"PrintT4ESlips", 2},
    {Command::SlipsSelectIndividuals, u"PrintT4ESlips", 1},
    {Command::PayerLabels, u"PrintPayerLabels"},
    {Command::RecipientLabelsSelectPayers, u"PrintRecipientLabels", 2},
    {Command::RecipientLabelsSelectIndividuals, u"PrintRecipientLabels", 1},
    {Command::AuditReport, u"RptAuditT4E", 1},
    {Command::ReconciliationByName, u"RptRecon", 1},
    {Command::ReconciliationByIdentifier, u"RptRecon", 2},
    {Command::PayerStatusByName, u"RptPayerStatus", 1},
    {Command::PayerStatusByIdentifier, u"RptPayerStatus", 2},
    {Command::RecipientListByName, u"RptEmployeeList", 1},
    {Command::RecipientListByIdentifier, u"RptEmployeeList", 2},
    {Command::Transmitter, u"UpdateTransmitter"},
    {Command::MakeFilingFile, u"RevCanFilingJob"},
    {Command::CheckFiling, u"FilingCheck"},
    {Command::InternetGateway, u"InternetGateways"},
    {Command::HelpContents, u"HelpContents"},
    {Command::HelpSearch, u"HelpSearch"},
    {Command::HelpHowToUse, u"HelpHowToUse"},
    {Command::GovernmentGuides, u"GovtGuides"},
    {Command::About, u"AboutWindow"},
    {Command::FrameHelp, u"Overview.htm"},
}};

// Entry i must hold the command whose value is i. With the first two entries swapped, entry 0
// would hold Preferences, value 1, and the build would stop.
constexpr bool inOrder()
{
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        if (std::size_t(kCommands[i].command) != i)
            return false;
    }
    return true;
}
static_assert(inOrder(), "kCommands must follow the order of enum Command");
// FrameHelp has the value 32, and 32 + 1 matches the 33 entries. This covers the whole enumeration
// only while FrameHelp stays its last member, so new commands go before it.
static_assert(std::size_t(Command::FrameHelp) + 1 == kCommands.size(), "every command needs its entry");

} // namespace

const CommandInfo &commandInfo(Command command)
{
    // Not range-checked: the argument must be a real member of the enumeration. The reference
    // stays valid for the whole run of the program.
    return kCommands[std::size_t(command)];
}

void CommandTable::set(Command command, Factory factory)
{
    // An empty factory removes the command instead of being stored, so run() can call whatever it
    // finds; calling an empty std::function would throw.
    if (factory)
        m_factories[command] = std::move(factory);
    else
        m_factories.erase(command);
}

void CommandTable::remove(Command command)
{
    // Does nothing if the command has no factory.
    m_factories.erase(command);
}

bool CommandTable::contains(Command command) const
{
    return m_factories.count(command) != 0;
}

QWidget *CommandTable::run(const CommandContext &context) const
{
    // Uses find() because operator[] would add an empty factory, and cannot be used in a const
    // method.
    const auto found = m_factories.find(context.command);
    if (found == m_factories.end()) {
        showNotAvailable(context.caption);
        // The same value as from a factory that showed a dialog itself, so the caller cannot tell
        // the two apart.
        return nullptr;
    }
    return found->second(context);
}

void showNotAvailable(const QString &caption)
{
    // Both wordings are built once, at the first call, while the language is chosen anew each
    // time.
    static const BilingualText text{u"This window is not available yet.|It comes with a later version."_s,
                                    u"Cette fenêtre n'est pas encore disponible.|Elle viendra dans une "
                                    u"version ultérieure."_s};
    MessageRequest request;
    request.title = caption;
    request.text = text.in(globals().language());
    request.icon = MessageIcon::Information;
    MessageService::instance().show(request);
}

} // namespace t4e
