#pragma once

#include "core/report/pagesink.h"
#include "printing/printerjob.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace t4e {

// Pages to a print queue. The pages are kept until the run ends and only a
// complete run becomes a job: Qt's print engine for CUPS cannot take back a
// job it has begun, so a run that stops half way would otherwise print its
// first pages. A page is a compact record whose artwork is shared, so
// keeping them costs little. The printer is checked at the first page, so
// that a printer that does not exist stops the run at once.
class PrinterTarget : public PageSink
{
public:
    explicit PrinterTarget(PrintOrder order) : m_order(std::move(order)) {}

    bool addPage(ReportPage page) override;
    bool finish() override;
    QString failure() const override { return m_failure; }

    int pageCount() const { return int(m_pages.size()); }

private:
    PrintOrder m_order;
    std::vector<ReportPage> m_pages;
    QString m_failure;
};

// The print queues the system knows, and its default one ("" when none).
QStringList installedPrinters();
QString defaultPrinterName();
bool anyPrinterInstalled();

// Prints pages already made (the previewer's Print). False with the reason
// in `failure` (when given) when nothing or not everything was printed.
bool printPages(const std::vector<ReportPage> &pages, const PrintOrder &order, QString *failure);

} // namespace t4e
