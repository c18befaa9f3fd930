#pragma once

#include <QString>

namespace t4e {

// The name of the system's default printer; empty when there is none (no
// print server). The settings windows start from it where nothing is saved.
QString defaultPrinterName();

} // namespace t4e
