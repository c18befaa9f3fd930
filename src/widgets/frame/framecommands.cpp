// The bindings of the frame's commands to the windows that exist. A command
// missing here shows the "not available yet" notice; the issue that brings
// its window adds one line.

#include "widgets/csv/csvdesktop.h"
#include "widgets/filing/filingdesktop.h"
#include "widgets/filingcheck/filingcheckwindow.h"
#include "widgets/frame/commandtable.h"
#include "widgets/frame/datapathwindow.h"
#include "widgets/frame/helpwindows.h"
#include "widgets/frame/preferenceswindow.h"
#include "widgets/labels/labeljob.h"
#include "widgets/records/operatorlistwindow.h"
#include "widgets/records/payerlistwindow.h"
#include "widgets/records/sliplistwindow.h"
#include "widgets/records/transmitterform.h"
#include "widgets/reports/controlreportjobs.h"
#include "widgets/services/help.h"
#include "widgets/slips/slipjob.h"
#include "widgets/transfer/transferdesktop.h"

#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The system's printer-setup dialog. The printer chosen here is the one the
// dialog offers again during this run; the slips, labels and reports take
// their own printer from the print settings.
QWidget *printSetup(const CommandContext &context)
{
    static QPrinter *printer = nullptr;
    if (!printer)
        printer = new QPrinter(QPrinter::HighResolution); // lives for the run
    QPrintDialog dialog(printer, context.frame);
    dialog.setWindowTitle(context.caption);
    dialog.exec();
    return nullptr;
}

template <void (*open)()> QWidget *help(const CommandContext &)
{
    open();
    return nullptr;
}

} // namespace

CommandTable defaultCommandTable()
{
    CommandTable table;
    table.set(Command::PrintSetup, printSetup);
    table.set(Command::DataPath, [](const CommandContext &) { return new DataPathWindow; });
    table.set(Command::Preferences, [](const CommandContext &) { return new PreferencesWindow; });
    table.set(Command::Transmitter, [](const CommandContext &) { return createTransmitterWindow(); });

    // The Help menu: "Contents" opens the index page, "How to Use
    // Help" the table of contents.
    table.set(Command::HelpContents, help<openHelpIndex>);
    table.set(Command::HelpSearch, help<openHelpSearch>);
    table.set(Command::HelpHowToUse, help<openHelpContents>);
    table.set(Command::FrameHelp, [](const CommandContext &) {
        openHelpTopic(u"Overview.htm");
        return static_cast<QWidget *>(nullptr);
    });
    table.set(Command::GovernmentGuides,
              [](const CommandContext &) { return createGovernmentGuidesWindow(); });
    table.set(Command::InternetGateway, [](const CommandContext &) { return createInternetGatewayWindow(); });
    table.set(Command::About, [](const CommandContext &) { return createAboutWindow(); });
    table.set(Command::MakeFilingFile, [](const CommandContext &context) -> QWidget * {
        return runFilingJobOnDesktop(context.frame);
    });
    table.set(Command::CheckFiling,
              [](const CommandContext &context) { return openFilingCheck(context.frame); });
    table.set(Command::BrowseOperators,
              [](const CommandContext &) -> QWidget * { return OperatorListWindow::open(); });
    table.set(Command::BrowsePayers, [](const CommandContext &) { return createPayerList(); });
    table.set(Command::BrowseSlips, [](const CommandContext &) { return createSlipList(); });
    // The slip job by payers (mode 2) or by recipients of the current payer (mode 1).
    for (Command slips : {Command::SlipsSelectPayers, Command::SlipsSelectIndividuals}) {
        table.set(slips, [](const CommandContext &context) -> QWidget * {
            runSlipJob(context.mode, context.frame);
            return nullptr;
        });
    }
    // The label jobs: payer labels, recipient labels by payers (mode 2) or by recipients (mode 1).
    table.set(Command::PayerLabels, [](const CommandContext &context) -> QWidget * {
        runLabelJob(LabelCode::PayerLabels, 0, context.frame);
        return nullptr;
    });
    for (Command labels : {Command::RecipientLabelsSelectPayers, Command::RecipientLabelsSelectIndividuals}) {
        table.set(labels, [](const CommandContext &context) -> QWidget * {
            runLabelJob(LabelCode::RecipientLabels, context.mode, context.frame);
            return nullptr;
        });
    }
    // The control reports: by name (mode 1) or by identifier (mode 2).
    for (Command recon : {Command::ReconciliationByName, Command::ReconciliationByIdentifier}) {
        table.set(recon, [](const CommandContext &context) -> QWidget * {
            runReconciliationJob(context.mode, context.frame);
            return nullptr;
        });
    }
    table.set(Command::AuditReport, [](const CommandContext &) -> QWidget * {
        runAuditJob();
        return nullptr;
    });
    for (Command status : {Command::PayerStatusByName, Command::PayerStatusByIdentifier}) {
        table.set(status, [](const CommandContext &context) -> QWidget * {
            runPayerStatusJob(context.mode);
            return nullptr;
        });
    }
    for (Command list : {Command::RecipientListByName, Command::RecipientListByIdentifier}) {
        table.set(list, [](const CommandContext &context) -> QWidget * {
            runRecipientListJob(context.mode);
            return nullptr;
        });
    }
    table.set(Command::ImportPriorYear, [](const CommandContext &context) -> QWidget * {
        runPriorYearImportOnDesktop(context.frame);
        return nullptr;
    });
    table.set(Command::CopyPayerData, [](const CommandContext &context) -> QWidget * {
        runPayerCopyOnDesktop(context.frame);
        return nullptr;
    });
    table.set(Command::ImportSpecialData, [](const CommandContext &context) -> QWidget * {
        runSpecialImportOnDesktop(context.frame);
        return nullptr;
    });
    table.set(Command::ExportCsv, [](const CommandContext &context) -> QWidget * {
        runCsvExportOnDesktop(context.frame);
        return nullptr;
    });
    table.set(Command::ImportCsv, [](const CommandContext &context) -> QWidget * {
        runCsvImportOnDesktop(context.frame);
        return nullptr;
    });
    return table;
}

} // namespace t4e
