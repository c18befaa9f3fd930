#pragma once

#include "cli/pagecommands.h"

class QCoreApplication;

namespace t4e::cli {

// The command line's run once the application exists: the common options,
// the start of the program, the operator, then the command with `pages`
// for the commands that draw pages (none in t4e-cli itself). The exit status.
int runCli(QCoreApplication &app, const PageCommands &pages);

} // namespace t4e::cli
