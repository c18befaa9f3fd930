/*
 * Prints report pages through a QPrinter and a QPainter, both created when the first page begins
 * the job. Later pages only change the layout and ask for a new sheet, and finish() ends the
 * painter, which submits the job. Each refused step records its reason in both languages through
 * fail() and returns false. A target destroyed while its painter is still active drops the job.
 */
#include "printing/printertarget.h"

#include "printing/paperbins.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cups/cups.h>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

QPageLayout pageLayoutOf(const ReportPage &page)
{
    // Page sizes are in thousandths of an inch: 8500 by 11000 becomes 8.5 by 11. ExactMatch keeps
    // an odd size from snapping to a similar standard one.
    return QPageLayout(
        QPageSize(QSizeF(page.size) / 1000.0, QPageSize::Inch, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF());
}

} // namespace

PrinterTarget::PrinterTarget(PrintOrder order) : m_order(std::move(order)) {}

PrinterTarget::~PrinterTarget()
{
    // A run that stopped half way: the job is dropped, not sent with a part of the pages.
    if (m_painter && m_painter->isActive()) {
        // The abort has to come before end(), since end() on its own would submit the pages drawn
        // so far.
        m_printer->abort();
        m_painter->end();
    }
}

bool PrinterTarget::begin(const ReportPage &first)
{
    const QString name = m_order.printerName.isEmpty() ? defaultPrinterName() : m_order.printerName;
    if (name.isEmpty()) {
        fail(u"No printer is installed, so nothing was printed."_s,
             u"Aucune imprimante n'est installée : rien n'a été imprimé."_s);
        return false;
    }
    // An empty order name has become the default queue's name by now, so both cases pass the same
    // check.
    if (!installedPrinters().contains(name)) {
        fail(u"The printer \"%1\" does not exist, so nothing was printed."_s.arg(name),
             u"L'imprimante « %1 » n'existe pas : rien n'a été imprimé."_s.arg(name));
        return false;
    }
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setPrinterName(name);
    // Qt turns a printer it cannot use into a PDF file of no name: never print there.
    if (m_printer->outputFormat() != QPrinter::NativeFormat || m_printer->printerName() != name) {
        fail(u"The printer \"%1\" cannot be used, so nothing was printed."_s.arg(name),
             u"L'imprimante « %1 » ne peut pas être utilisée : rien n'a été imprimé."_s.arg(name));
        return false;
    }
    // Puts the origin at the corner of the paper rather than of the printable area. This and the
    // settings below are made before the painter begins, because that starts the job.
    m_printer->setFullPage(true);
    m_printer->setPageLayout(pageLayoutOf(first));
    m_printer->setPaperSource(paperSourceOf(m_order.paperBin));
    // An order for 0 or fewer copies still prints one.
    m_printer->setCopyCount(std::max(1, m_order.copies));
    m_printer->setDocName(m_order.documentName);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer.get())) {
        fail(u"The printer \"%1\" could not start printing."_s.arg(name),
             u"L'imprimante « %1 » n'a pas pu commencer l'impression."_s.arg(name));
        return false;
    }
    return true;
}

bool PrinterTarget::nextPage(const ReportPage &page)
{
    // Qt applies a new layout from the next newPage(), so it is set first; pages of one job may
    // then differ in size.
    m_printer->setPageLayout(pageLayoutOf(page));
    if (!m_printer->newPage()) {
        fail(u"The printer \"%1\" could not take another page."_s.arg(m_printer->printerName()),
             u"L'imprimante « %1 » n'a pas pu recevoir une autre page."_s.arg(m_printer->printerName()));
        return false;
    }
    return true;
}

const QPaintDevice &PrinterTarget::device() const
{
    // Valid only once begin() has created the printer.
    return *m_printer;
}

bool PrinterTarget::finish()
{
    if (!readyToFinish(u"No page was made, so nothing was printed."_s,
                       u"Aucune page n'a été faite : rien n'a été imprimé."_s))
        return false;
    const bool ended = m_painter->end();
    // Qt hands the job to CUPS inside end() and keeps nothing of the answer,
    // so a job the server never took would pass for printed; CUPS keeps the
    // status of its last request on this thread.
    if (!ended || m_printer->printerState() == QPrinter::Error ||
        cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        fail(u"The printer \"%1\" did not take the job."_s.arg(m_printer->printerName()),
             u"L'imprimante « %1 » n'a pas accepté le travail."_s.arg(m_printer->printerName()));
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
    // The target lives only for this call: if sending stops half way, its destructor drops the
    // unfinished job on return. `failure` is left untouched on success.
    PrinterTarget target(order);
    const bool printed = sendPages(pages, target);
    if (!printed && failure)
        *failure = target.failure();
    return printed;
}

} // namespace t4e
