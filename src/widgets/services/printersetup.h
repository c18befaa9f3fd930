#pragma once

#include <QPrinter>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace t4e {

// A printer and the paper bin to print from, as the print settings keep
// them: the printer's name ("" for the default printer) and a paper-bin
// code.
struct PrinterChoice
{
    QString printerName;
    int paperBin = 265;

    friend bool operator==(const PrinterChoice &, const PrinterChoice &) = default;
};

// Paper-bin codes are the numbers of the settings' tray table; each Qt
// paper source has one:
//   Upper/OnlyOne 1, Lower 2, Middle 3, Manual 4, Envelope 5,
//   EnvelopeManual 6, Auto 7, Tractor 8, SmallFormat 9, LargeFormat 10,
//   LargeCapacity 11, Cassette 14, FormSource 15, CustomSource 265
//   ("Auto select", the default of the settings).
// Going back, a code without a source of its own prints from Auto.
int paperBinCode(QPrinter::PaperSource source);
QPrinter::PaperSource paperSourceOf(int paperBin);

// The platform's printer set-up dialog, opened on `current`. Nothing when
// the user cancelled.
std::optional<PrinterChoice> setUpPrinter(QWidget *parent, const PrinterChoice &current);

// Tests answer in the dialog's place (nothing: cancelled). An empty script
// brings the dialog back.
using PrinterScript = std::function<std::optional<PrinterChoice>(const PrinterChoice &current)>;
void setPrinterScript(PrinterScript script);

} // namespace t4e
