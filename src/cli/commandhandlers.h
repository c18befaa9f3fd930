#pragma once

#include "cli/pagecommands.h"

#include <QStringList>

namespace t4e::cli {

// The commands built so far; each returns the exit status. The commands
// that draw pages are in pagecommands.h.
int initialize(const QStringList &arguments);
int showStatus(const QStringList &arguments);
int operatorCommand(const QStringList &arguments);
int transmitterCommand(const QStringList &arguments);
int payerCommand(const QStringList &arguments);
int recipientCommand(const QStringList &arguments);
int totalsCommand(const QStringList &arguments);
int demoCommand(const QStringList &arguments);
// `printReports`: how this program prints the filing reports (file
// --reports), where it can.
int fileCommand(const QStringList &arguments, const decltype(PageCommands::filingReports) &printReports);
int storeCommand(const QStringList &arguments);
int checkCommand(const QStringList &arguments);
int importCommand(const QStringList &arguments);
int copyCommand(const QStringList &arguments);
int exportCommand(const QStringList &arguments);
int importCsvCommand(const QStringList &arguments);

} // namespace t4e::cli
