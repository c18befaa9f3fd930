#pragma once

#include "cli/pagecommands.h"

#include <QStringList>

namespace t4e {
struct StartupResult;
}

namespace t4e::cli {

// Exit statuses of t4e-cli.
enum ExitCode : int {
    Done = 0,
    Refused = 1, // a check failed, nothing selected, operator or payer missing
    UsageError = 2,
    StoreError = 3, // a file or store error
};

// Runs one command with its arguments after the common options and the
// start of the program have been dealt with; `started` is what the start
// left (its messages already shown), `pages` the commands that draw pages
// where this program has them.
int runCommand(const QString &command, const QStringList &arguments, const StartupResult &started,
               const PageCommands &pages);

// The commands t4e-cli knows, built or not.
const QStringList &knownCommands();

} // namespace t4e::cli
