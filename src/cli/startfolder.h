#pragma once

#include <QString>

namespace t4e::cli {

// The folder the command was started in. The start makes the working folder
// current, so main() notes this folder first; a relative --pdf path is
// taken from it, as a user typing it expects.
void noteStartFolder();
QString startFolder();
// A file or folder named on the command line, a relative one taken from
// the folder the command was started in.
QString fromStartFolder(const QString &path);

} // namespace t4e::cli
