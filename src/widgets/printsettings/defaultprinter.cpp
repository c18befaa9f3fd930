/*
 * Asks Qt for the system's default printer on each call.
 */
#include "widgets/printsettings/defaultprinter.h"

#include <QPrinterInfo>

namespace t4e {

QString defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

} // namespace t4e
