#pragma once

#include "core/base/language.h"
#include "core/report/drawingsink.h"

#include <QString>
#include <memory>
#include <optional>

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

// One job to a print queue over a QPrinter, each page drawn as it comes;
// the job goes to the queue when finish() ends it. A printer that is not
// installed is refused: Qt would otherwise print to a PDF file in its place.
class PrinterJob : public DrawingSink
{
public:
    explicit PrinterJob(PrintOrder order);
    ~PrinterJob() override;

    bool finish() override;

    // Why `printerName` ("" = the default printer) cannot be printed to;
    // nothing when it can.
    static std::optional<BilingualText> unusablePrinter(const QString &printerName);

private:
    bool begin(const ReportPage &first) override;
    bool nextPage(const ReportPage &page) override;
    QPainter &painter() override { return *m_painter; }
    const QPaintDevice &device() const override;

    PrintOrder m_order;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace t4e
