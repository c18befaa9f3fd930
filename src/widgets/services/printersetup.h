#pragma once

#include "printing/paperbins.h"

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

// The platform's printer set-up dialog, opened on `current`. Nothing when
// the user cancelled.
std::optional<PrinterChoice> setUpPrinter(QWidget *parent, const PrinterChoice &current);

// Tests answer in the dialog's place (nothing: cancelled). An empty script
// brings the dialog back.
using PrinterScript = std::function<std::optional<PrinterChoice>(const PrinterChoice &current)>;
void setPrinterScript(PrinterScript script);

} // namespace t4e
