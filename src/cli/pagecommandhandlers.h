#pragma once

#include <QStringList>

namespace t4e::cli {

// The commands that draw pages, in the page program (pagecommands.h); each
// returns the exit status.
int reportCommand(const QStringList &arguments);
int slipsCommand(const QStringList &arguments);
int labelsCommand(const QStringList &arguments);

} // namespace t4e::cli
