#pragma once

#include "core/report/drawingsink.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace t4e {

// How a run is printed: the queue, the paper bin (a code of the settings'
// tray table), the number of copies and the job's name in the queue.
struct PrintOrder
{
    QString printerName; // "" = the default printer
    int paperBin = 265;
    int copies = 1;
    QString documentName;
};

// Pages to a print queue, drawn as they come. The job starts with the first
// page and goes to the queue when finish() ends it. A printer that is not
// installed is refused: Qt would otherwise print to a PDF file in its place.
class PrinterTarget : public DrawingSink
{
public:
    explicit PrinterTarget(PrintOrder order);
    ~PrinterTarget() override;

    bool finish() override;

private:
    bool begin(const ReportPage &first) override;
    bool nextPage(const ReportPage &page) override;
    QPainter &painter() override { return *m_painter; }
    const QPaintDevice &device() const override;

    PrintOrder m_order;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
};

// The print queues the system knows, and its default one ("" when none).
QStringList installedPrinters();
QString defaultPrinterName();
bool anyPrinterInstalled();

// Prints pages already made (the previewer's Print). False with the reason
// in `failure` (when given) when nothing or not everything was printed.
bool printPages(const std::vector<ReportPage> &pages, const PrintOrder &order, QString *failure);

} // namespace t4e
