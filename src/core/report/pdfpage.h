#pragma once

#include "core/report/pdffonts.h"
#include "core/report/reportpage.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <map>

namespace t4e {

class PdfObjects;

// What the pages of one PDF file share, in one resource dictionary: the
// fonts, the images (each stored once however many pages draw it) and
// the states that draw a colour see-through.
class PdfResources
{
public:
    explicit PdfResources(PdfObjects &objects) : m_objects(objects), m_fonts(objects) {}

    PdfFont &font(const ReportFont &font) { return m_fonts.font(font); }
    // The image's name on the pages, written the first time it is drawn;
    // empty when it could not be written.
    QByteArray image(const QImage &image);
    // The name of the state drawing with this opacity (1 to 254).
    QByteArray opacity(int alpha);

    // After the last page: the dictionary as object `number`, and the fonts.
    bool write(int number);

private:
    PdfObjects &m_objects;
    PdfFonts m_fonts;
    QHash<qint64, std::pair<QByteArray, int>> m_images; // by QImage::cacheKey()
    std::map<int, QByteArray> m_opacities;
};

// The page description of `page`, in mils from the top left of the page
// (the page's object sets the scale), drawing what paintReportPage draws.
QByteArray pdfPageContent(const ReportPage &page, PdfResources &resources);

} // namespace t4e
