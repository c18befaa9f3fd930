#pragma once

#include <QPrinter>

namespace t4e {

// Paper-bin codes are the numbers of the settings' tray table; each Qt
// paper source has one:
//   Upper/OnlyOne 1, Lower 2, Middle 3, Manual 4, Envelope 5,
//   EnvelopeManual 6, Auto 7, Tractor 8, SmallFormat 9, LargeFormat 10,
//   LargeCapacity 11, Cassette 14, FormSource 15, CustomSource 265
//   ("Auto select", the default of the settings).
// Going back, a code without a source of its own prints from Auto.
int paperBinCode(QPrinter::PaperSource source);
QPrinter::PaperSource paperSourceOf(int paperBin);

} // namespace t4e
