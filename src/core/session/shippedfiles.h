#pragma once

#include "core/base/language.h"

#include <QList>
#include <QString>

namespace t4e {

// The folder of the data files shipped with the program (the two lookup
// files): $T4E_SHIPPED_DIR, else share/t4e beside the program's bin/
// folder (where an installed program has them), else the build's own
// folder. The first that holds "English.TPS"; ends with "/".
QString shippedDataFolder();

// Copies the shipped lookup files into the working folder where they are
// missing; files that are there are left alone. Returns, for each file that
// could not be installed, a message naming it and saying why.
QList<BilingualText> installShippedFiles(const QString &workingFolder);

} // namespace t4e
