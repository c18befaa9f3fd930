#include "widgets/services/printersetup.h"

#include <QMutex>
#include <QPrintDialog>
#include <QPrinter>
#include <utility>

namespace t4e {

namespace {

QMutex scriptMutex;
PrinterScript &script()
{
    static PrinterScript current;
    return current;
}

} // namespace

void setPrinterScript(PrinterScript answer)
{
    QMutexLocker lock(&scriptMutex);
    script() = std::move(answer);
}

std::optional<PrinterChoice> setUpPrinter(QWidget *parent, const PrinterChoice &current)
{
    PrinterScript answer;
    {
        QMutexLocker lock(&scriptMutex);
        answer = script();
    }
    if (answer)
        return answer(current);

    QPrinter printer;
    if (!current.printerName.isEmpty())
        printer.setPrinterName(current.printerName);
    printer.setPaperSource(paperSourceOf(current.paperBin));
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PrinterChoice{printer.printerName(), paperBinCode(printer.paperSource())};
}

} // namespace t4e
