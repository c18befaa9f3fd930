#pragma once

#include <QStringList>

namespace t4e::cli {

// The commands built so far; each returns the exit status.
int initialize(const QStringList &arguments);
int showStatus(const QStringList &arguments);
int operatorCommand(const QStringList &arguments);
int transmitterCommand(const QStringList &arguments);
int payerCommand(const QStringList &arguments);
int recipientCommand(const QStringList &arguments);
int totalsCommand(const QStringList &arguments);
int demoCommand(const QStringList &arguments);
int fileCommand(const QStringList &arguments);
int storeCommand(const QStringList &arguments);
int reportCommand(const QStringList &arguments);
int slipsCommand(const QStringList &arguments);
int labelsCommand(const QStringList &arguments);
int checkCommand(const QStringList &arguments);
int importCommand(const QStringList &arguments);
int copyCommand(const QStringList &arguments);
int exportCommand(const QStringList &arguments);
int importCsvCommand(const QStringList &arguments);

} // namespace t4e::cli
