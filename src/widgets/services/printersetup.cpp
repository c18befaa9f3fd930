/*
 * Asks for a printer and paper bin with Qt's print dialog, or takes the answer of a script when
 * one is set. The bin's code is turned into a QPrinter paper source before the dialog and back
 * into a code after it.
 */
#include "widgets/services/printersetup.h"

#include "widgets/services/dialogscript.h"

#include <QPrintDialog>
#include <QPrinter>
#include <utility>

namespace t4e {

namespace {

DialogScript<PrinterScript> script;

} // namespace

void setPrinterScript(PrinterScript answer)
{
    script.set(std::move(answer));
}

std::optional<PrinterChoice> setUpPrinter(QWidget *parent, const PrinterChoice &current)
{
    if (const PrinterScript answer = script.get())
        return answer(current);

    QPrinter printer;
    // With no name, the QPrinter stays on the default printer.
    if (!current.printerName.isEmpty())
        printer.setPrinterName(current.printerName);
    printer.setPaperSource(paperSourceOf(current.paperBin));
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PrinterChoice{printer.printerName(), paperBinCode(printer.paperSource())};
}

} // namespace t4e
