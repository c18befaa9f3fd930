#include "printing/printertarget.h"

#include "core/session/globals.h"

#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace t4e {

bool PrinterTarget::addPage(ReportPage page)
{
    if (!m_failure.isEmpty())
        return false;
    if (m_pages.empty()) {
        if (const std::optional<BilingualText> why = PrinterJob::unusablePrinter(m_order.printerName)) {
            m_failure = why->in(globals().language());
            return false;
        }
    }
    m_pages.push_back(std::move(page));
    return true;
}

bool PrinterTarget::finish()
{
    if (!m_failure.isEmpty())
        return false;
    PrinterJob job(m_order);
    if (!sendPages(m_pages, job)) {
        m_failure = job.failure();
        return false;
    }
    return true;
}

QStringList installedPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

QString defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

bool anyPrinterInstalled()
{
    return !installedPrinters().isEmpty();
}

bool printPages(const std::vector<ReportPage> &pages, const PrintOrder &order, QString *failure)
{
    PrinterTarget target(order);
    const bool printed = sendPages(pages, target);
    if (!printed && failure)
        *failure = target.failure();
    return printed;
}

} // namespace t4e
