/*
 * Writes a PDF as pages arrive, keeping only their object numbers for the end. The first page
 * opens the file and reserves numbers for the shared objects, each page then writes its content
 * and page object, and finish() writes the shared objects and commits. Reserving first lets pages
 * refer to objects that are written last.
 */
#include "core/report/pdffile.h"

#include "core/report/pdfobjects.h"
#include "core/report/pdfpage.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// "D:20090215143000Z", the form of a date in a PDF file.
QByteArray pdfDate(const QDateTime &when)
{
    // Converted to UTC first because the trailing Z says so: 14:30 at five hours behind UTC is
    // written as 193000Z.
    return "(D:" + when.toUTC().toString(u"yyyyMMddHHmmss"_s).toLatin1() + "Z)";
}

} // namespace

PdfFile::PdfFile(QString path, QString title)
    : m_path(std::move(path)), m_title(std::move(title)), m_file(m_path)
{
}

PdfFile::~PdfFile()
{
    // Drops output that was never committed, such as a cancelled run. After a successful commit()
    // the file is closed and this does nothing.
    m_file.cancelWriting();
}

void PdfFile::failWriting()
{
    // Both values go into one arg() call, so a "%2" inside the path is not taken for the second
    // place marker.
    fail(u"The PDF file \"%1\" could not be written: %2"_s.arg(m_path, m_file.errorString()),
         u"Le fichier PDF « %1 » n'a pas pu être écrit : %2"_s.arg(m_path, m_file.errorString()));
}

bool PdfFile::begin(const ReportPage &)
{
    if (!m_file.open(QIODevice::WriteOnly)) {
        failWriting();
        return false;
    }
    m_objects = std::make_unique<PdfObjects>(m_file);
    m_resources = std::make_unique<PdfResources>(*m_objects);
    // Reserved before any page is written, since every page names the page tree as its parent.
    m_catalog = m_objects->reserve();
    m_pageTree = m_objects->reserve();
    m_resourceDictionary = m_objects->reserve();
    m_info = m_objects->reserve();
    if (!m_objects->begin()) {
        failWriting();
        return false;
    }
    return true;
}

bool PdfFile::writePage(const ReportPage &page)
{
    const int content = m_objects->reserve();
    const int object = m_objects->reserve();
    // Turns mils into PDF points, 72 to the inch: 8500 becomes 612 and 11000 becomes 792.
    const QByteArray width = pdf::number(page.size.width() * 0.072);
    const QByteArray height = pdf::number(page.size.height() * 0.072);
    if (!m_objects->writeStream(content, {}, pdfPageContent(page, *m_resources)) ||
        !m_objects->write(object, "<</Type/Page/Parent " + pdf::reference(m_pageTree) + "/MediaBox[0 0 " +
                                      width + ' ' + height + "]/Contents " + pdf::reference(content) +
                                      ">>")) {
        failWriting();
        return false;
    }
    // Listed only once both objects are written; the order here becomes the page order in the
    // finished file.
    m_pages.push_back(object);
    return true;
}

bool PdfFile::finish()
{
    // Must come before the writes below: the object writer and resources do not exist until
    // begin() has run, which needs a first page.
    if (!readyToFinish(u"No page was made, so the PDF file \"%1\" was not written."_s.arg(m_path),
                       u"Aucune page n'a été faite : le fichier PDF « %1 » n'a pas été écrit."_s.arg(m_path)))
        return false;
    QByteArray kids;
    for (const int page : m_pages)
        kids += pdf::reference(page) + ' ';
    const QByteArray info = "<</Title" + pdf::textString(m_title) + "/Creator" +
                            pdf::textString(u"T4E 2008"_s) + "/Producer" + pdf::textString(u"T4E 2008"_s) +
                            "/CreationDate" + pdfDate(QDateTime::currentDateTimeUtc()) + ">>";
    // The chain stops at the first failed write. The resource dictionary hangs on the page tree,
    // from which the pages inherit it, as they name none themselves. end() comes last because it
    // takes the catalog and info numbers.
    const bool written =
        m_resources->write(m_resourceDictionary) &&
        m_objects->write(m_pageTree, "<</Type/Pages/Kids[" + kids + "]/Count " +
                                         QByteArray::number(qsizetype(m_pages.size())) + "/Resources " +
                                         pdf::reference(m_resourceDictionary) + ">>") &&
        m_objects->write(m_catalog, "<</Type/Catalog/Pages " + pdf::reference(m_pageTree) + ">>") &&
        m_objects->write(m_info, info) && m_objects->end(m_catalog, m_info);
    // The commit is tried only when every write succeeded, so a partly written file does not
    // replace one already at the path.
    if (!written || !m_file.commit()) {
        failWriting();
        return false;
    }
    return true;
}

} // namespace t4e
