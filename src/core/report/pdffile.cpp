#include "core/report/pdffile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// 1200 dots an inch: the PDF's coordinates are in these, fine enough that
// a position in mils never moves by rounding.
constexpr int kPdfResolution = 1200;

QPageSize pageSizeOf(const ReportPage &page)
{
    return QPageSize(QSizeF(page.size) / 1000.0, QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

} // namespace

PdfFile::PdfFile(QString path, QString title)
    : m_path(std::move(path)), m_title(std::move(title)), m_file(m_path)
{
}

PdfFile::~PdfFile()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_file.cancelWriting();
}

bool PdfFile::begin(const ReportPage &first)
{
    if (!m_file.open(QIODevice::WriteOnly)) {
        fail(u"The PDF file \"%1\" could not be written: %2"_s.arg(m_path, m_file.errorString()),
             u"Le fichier PDF « %1 » n'a pas pu être écrit : %2"_s.arg(m_path, m_file.errorString()));
        return false;
    }
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setResolution(kPdfResolution);
    m_writer->setCreator(u"T4E 2008"_s);
    m_writer->setTitle(m_title);
    m_writer->setPageLayout(QPageLayout(pageSizeOf(first), QPageLayout::Portrait, QMarginsF()));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get())) {
        fail(u"The PDF file \"%1\" could not be started."_s.arg(m_path),
             u"Le fichier PDF « %1 » n'a pas pu être commencé."_s.arg(m_path));
        return false;
    }
    return true;
}

bool PdfFile::nextPage(const ReportPage &page)
{
    m_writer->setPageLayout(QPageLayout(pageSizeOf(page), QPageLayout::Portrait, QMarginsF()));
    if (!m_writer->newPage()) {
        fail(u"The PDF file \"%1\" could not take another page."_s.arg(m_path),
             u"Le fichier PDF « %1 » n'a pas pu recevoir une autre page."_s.arg(m_path));
        return false;
    }
    return true;
}

const QPaintDevice &PdfFile::device() const
{
    return *m_writer;
}

bool PdfFile::finish()
{
    if (!readyToFinish(u"No page was made, so the PDF file \"%1\" was not written."_s.arg(m_path),
                       u"Aucune page n'a été faite : le fichier PDF « %1 » n'a pas été écrit."_s.arg(m_path)))
        return false;
    m_painter->end();
    if (!m_file.commit()) {
        fail(u"The PDF file \"%1\" could not be written: %2"_s.arg(m_path, m_file.errorString()),
             u"Le fichier PDF « %1 » n'a pas pu être écrit : %2"_s.arg(m_path, m_file.errorString()));
        return false;
    }
    return true;
}

} // namespace t4e
