/*
 * Turns the items of a page into PDF drawing operators and collects what the pages share.
 * pdfPageContent() feeds the items to a PageContent, which asks PdfResources for the names of
 * fonts, images and opacity states. Images are written to the file on first use, while fonts and
 * the resource dictionary wait for PdfResources::write() after the last page. PageContent mirrors
 * the graphics state and emits only changes; each page needs a fresh one, because a PDF page
 * starts again from the default state.
 */
#include "core/report/pdfpage.h"

#include "core/base/cp1252.h"
#include "core/report/pdfobjects.h"
#include "core/report/reportfonts.h"

#include <QFontMetricsF>
#include <cmath>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The bytes of an image: its colours, and its opacity where it has any.
struct ImageBytes
{
    QByteArray colours;
    QByteArray alpha; // empty when every pixel is opaque
};

ImageBytes imageBytes(const QImage &image)
{
    ImageBytes bytes;
    // The colours must not be premultiplied: a reader applies the opacity mask itself, and
    // premultiplied colours would be darkened twice. The format also guarantees the 32-bit pixels
    // that the cast below reads.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width();
    bytes.colours.reserve(qsizetype(width) * argb.height() * 3);
    QByteArray alpha;
    alpha.reserve(qsizetype(width) * argb.height());
    bool seeThrough = false;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            bytes.colours += char(qRed(pixel));
            bytes.colours += char(qGreen(pixel));
            bytes.colours += char(qBlue(pixel));
            alpha += char(qAlpha(pixel));
            seeThrough = seeThrough || qAlpha(pixel) != 255;
        }
    }
    if (seeThrough)
        bytes.alpha = alpha;
    return bytes;
}

// Turns a page's items into PDF operators, keeping the graphics state it
// has set so that runs of texts in one font and colour repeat nothing.
class PageContent
{
public:
    // The factor is 72 points over 1000 mils. On a page 11000 mils high the offset is 792, so y =
    // 0 lands at 792 points, the top edge, and y = 11000 at 0.
    PageContent(const ReportPage &page, PdfResources &resources) : m_resources(resources)
    {
        m_out.reserve(64 * 1024);
        // Mils from the top left: y grows down the page.
        m_out += "0.072 0 0 -0.072 0 " + pdf::number(page.size.height() * 0.072) + " cm\n";
    }

    // Paths and images may not be drawn inside a text object, so those kinds close it first. Texts
    // in a row share one.
    void add(const PageItem &item)
    {
        switch (item.kind) {
        case PageItem::Kind::Text:
            text(item);
            return;
        case PageItem::Kind::Line:
            endText();
            line(item);
            return;
        case PageItem::Kind::Box:
            endText();
            box(item);
            return;
        case PageItem::Kind::Image:
            endText();
            image(item);
            return;
        }
    }

    QByteArray finish()
    {
        endText();
        return std::move(m_out);
    }

private:
    void text(const PageItem &item)
    {
        if (item.text.isEmpty())
            return;
        PdfFont &font = m_resources.font(item.font);
        const FontGlyphs &table = font.table();
        const std::optional<qreal> width = table.width(item.text);
        // The baseline for text at the top. In a box at 100 with height 200, a font of ascent 140
        // and descent 40 gives 240 here, 260 at the bottom and 250 when centred.
        qreal baseline = item.rect.top() + table.ascent;
        const Qt::Alignment vertical = item.alignment & Qt::AlignVertical_Mask;
        if (vertical == Qt::AlignBottom || vertical == Qt::AlignVCenter) {
            const QFontMetricsF metrics(reportQFont(item.font));
            baseline = vertical == Qt::AlignBottom
                           ? item.rect.top() + item.rect.height() - metrics.descent()
                           : item.rect.top() + (item.rect.height() - metrics.height()) / 2 + metrics.ascent();
        }
        // Has to come before place(), whose operator is valid only inside a text object.
        beginText(font, item.colour);
        // A width means the table covers the whole text. The loop depends on that, since
        // tableGlyphHex() indexes 256 entries with the character code.
        if (width) {
            place(alignedTextStart(item, *width), baseline);
            m_out += '<';
            for (const QChar c : item.text)
                m_out.append(font.tableGlyphHex(c.unicode()), 4);
            m_out += ">Tj\n";
            return;
        }
        laidOut(item, font, baseline);
    }

    // A text the table cannot draw alone: its glyphs asked of the font;
    // what a single line does not draw (a soft hyphen, a control) is left
    // out.
    void laidOut(const PageItem &item, PdfFont &font, qreal baseline)
    {
        // The glyphs are gathered before anything is written, because a centred or right-aligned
        // start needs the full width.
        std::vector<quint32> glyphs;
        qreal width = 0;
        const QString &text = item.text;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair is taken as one character of two units, and i then skips its second
            // half; handled singly, neither half would find a glyph.
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            // A single line without tab stops draws a tab as a blank.
            const QString character = text[i] == u'\t' ? u" "_s : text.mid(i, length);
            i += length - 1;
            const char32_t code = character.toUcs4().value(0);
            if (cp1252::isControlCharacter(code) || code == 0xad)
                continue;
            // A character the font does not have ends up as glyph 0, the font's missing-glyph
            // shape.
            quint32 glyph = 0;
            int count = 1;
            font.raw().glyphIndexesForChars(character.constData(), int(length), &glyph, &count);
            QPointF advance;
            font.raw().advancesForGlyphIndexes(&glyph, &advance, 1, QRawFont::SeparateAdvances);
            // The advance noted here goes into the font's width list, so a reader spaces the
            // glyphs as measured for the alignment.
            font.useGlyph(glyph, advance.x(), character);
            glyphs.push_back(glyph);
            width += advance.x();
        }
        place(alignedTextStart(item, width), baseline);
        m_out += '<';
        for (const quint32 glyph : glyphs)
            m_out += pdf::hex16(glyph);
        m_out += ">Tj\n";
    }

    void place(qreal x, qreal baseline)
    {
        // The page's matrix flips y, which would turn letters upside down; the -1 flips them back.
        // Tm replaces the text matrix, so each position is independent of the text before it.
        m_out += "1 0 0 -1 " + pdf::number(x) + ' ' + pdf::number(baseline) + " Tm";
    }

    void beginText(PdfFont &font, const QColor &colour)
    {
        if (!m_inText) {
            m_out += "BT\n";
            m_inText = true;
            m_font = nullptr; // a text object starts without a font
        }
        fillColour(colour);
        if (m_font != &font) {
            m_out += '/' + font.resourceName() + ' ' + pdf::number(font.size()) + " Tf\n";
            m_font = &font;
        }
    }

    void endText()
    {
        if (m_inText) {
            m_out += "ET\n";
            m_inText = false;
        }
    }

    void line(const PageItem &item)
    {
        strokeColour(item.colour);
        lineWidth(item.penWidth);
        const QPoint from = item.rect.topLeft();
        // The end is reckoned from width() and height() because QRect::right() and bottom() fall
        // one short. A rectangle at 100, 50 of 300 by 0 gives a line to 400, 50.
        m_out += "0 J " + pdf::number(from.x()) + ' ' + pdf::number(from.y()) + " m " +
                 pdf::number(from.x() + item.rect.width()) + ' ' +
                 pdf::number(from.y() + item.rect.height()) + " l S\n";
    }

    void box(const PageItem &item)
    {
        const bool filled = item.fill.isValid();
        // Returns before touching the colour state, so an invisible box leaves no operators
        // behind.
        if (!filled && !item.border)
            return;
        if (filled)
            fillColour(item.fill);
        if (item.border) {
            strokeColour(item.colour);
            lineWidth(item.penWidth);
            m_out += "2 j ";
        }
        const QRect &r = item.rect;
        m_out += pdf::number(r.x()) + ' ' + pdf::number(r.y()) + ' ' + pdf::number(r.width()) + ' ' +
                 pdf::number(r.height()) + " re " +
                 (filled && item.border ? "B"
                  : filled              ? "f"
                                        : "S") +
                 '\n';
    }

    void image(const PageItem &item)
    {
        if (item.image.isNull())
            return;
        const QByteArray name = m_resources.image(item.image);
        // An empty name means the write failed. PdfObjects remembers that, so the file still fails
        // at its end.
        if (name.isEmpty())
            return;
        const QRect &r = item.rect;
        // An earlier see-through colour would otherwise carry over to the image.
        opacity(255);
        // An image fills the unit square with its top at y = 1. For a box at y 100 of height 200,
        // that top maps to -200 + 300 = 100 and the bottom to 300. The q and Q pair confines the
        // matrix to this image, so the mirrored state stays true.
        m_out += "q " + pdf::number(r.width()) + " 0 0 " + pdf::number(-r.height()) + ' ' +
                 pdf::number(r.x()) + ' ' + pdf::number(r.y() + r.height()) + " cm/" + name + " Do Q\n";
    }

    void fillColour(const QColor &colour)
    {
        // Opacity is handled apart because QColor::rgb() drops the alpha: two colours differing
        // only in alpha need a new state but no new rg.
        opacity(colour.alpha());
        if (colour.rgb() == m_fill)
            return;
        m_fill = colour.rgb();
        m_out += rgb(colour) + " rg\n";
    }

    void strokeColour(const QColor &colour)
    {
        opacity(colour.alpha());
        if (colour.rgb() == m_stroke)
            return;
        m_stroke = colour.rgb();
        m_out += rgb(colour) + " RG\n";
    }

    // One value serves fills and strokes, since each state sets both. A page that stays opaque
    // names no state; going back to opaque after a see-through item uses a state for 255.
    void opacity(int alpha)
    {
        if (alpha == m_alpha)
            return;
        m_alpha = alpha;
        m_out += '/' + m_resources.opacity(alpha) + " gs\n";
    }

    void lineWidth(int width)
    {
        if (width == m_lineWidth)
            return;
        m_lineWidth = width;
        m_out += pdf::number(width) + " w\n";
    }

    static QByteArray rgb(const QColor &colour)
    {
        return pdf::number(colour.redF()) + ' ' + pdf::number(colour.greenF()) + ' ' +
               pdf::number(colour.blueF());
    }

    PdfResources &m_resources;
    QByteArray m_out;
    bool m_inText = false;
    // Not owned; it points into the PdfFonts of the resources.
    const PdfFont *m_font = nullptr;
    // The state a page starts with: black, opaque, lines one unit wide.
    QRgb m_fill = qRgb(0, 0, 0);
    QRgb m_stroke = qRgb(0, 0, 0);
    int m_alpha = 255;
    int m_lineWidth = 1;
};

} // namespace

QByteArray PdfResources::image(const QImage &image)
{
    // Copies of a QImage share their key until one is changed, so an image handed out repeatedly
    // from a cache is found again here.
    const auto known = m_images.constFind(image.cacheKey());
    if (known != m_images.constEnd())
        return known->first;
    const ImageBytes bytes = imageBytes(image);
    const int object = m_objects.reserve();
    QByteArray dictionary = "/Type/XObject/Subtype/Image/Width " + QByteArray::number(image.width()) +
                            "/Height " + QByteArray::number(image.height()) + "/BitsPerComponent 8";
    if (!bytes.alpha.isEmpty()) {
        // The mask takes the dictionary before /SMask is added, so it has the same size as the
        // image but does not refer to itself.
        const int mask = m_objects.reserve();
        if (!m_objects.writeStream(mask, dictionary + "/ColorSpace/DeviceGray", bytes.alpha))
            return {};
        dictionary += "/SMask " + pdf::reference(mask);
    }
    if (!m_objects.writeStream(object, dictionary + "/ColorSpace/DeviceRGB", bytes.colours))
        return {};
    const QByteArray name = "Im" + QByteArray::number(m_images.size() + 1);
    // Entered only once both streams are written, so a failed image never gets a name in the
    // resource dictionary.
    m_images.insert(image.cacheKey(), {name, object});
    return name;
}

QByteArray PdfResources::opacity(int alpha)
{
    const auto known = m_opacities.find(alpha);
    if (known != m_opacities.end())
        return known->second;
    // Alpha 128 is named GS128, and write() gives it the value 128 / 255, written as 0.502.
    return m_opacities.emplace(alpha, "GS" + QByteArray::number(alpha)).first->second;
}

bool PdfResources::write(int number)
{
    QByteArray dictionary = "<</ProcSet[/PDF/Text/ImageC]/Font<<" + m_fonts.resourceEntries() + ">>";
    if (!m_images.isEmpty()) {
        dictionary += "/XObject<<";
        for (auto image = m_images.cbegin(); image != m_images.cend(); ++image)
            dictionary += '/' + image->first + ' ' + pdf::reference(image->second);
        dictionary += ">>";
    }
    if (!m_opacities.empty()) {
        dictionary += "/ExtGState<<";
        for (const auto &[alpha, name] : m_opacities) {
            const QByteArray value = pdf::number(alpha / 255.0);
            dictionary += '/' + name + "<</ca " + value + "/CA " + value + ">>";
        }
        dictionary += ">>";
    }
    // The fonts' entries above use reserved numbers; the fonts themselves are written here, when
    // their glyphs are complete.
    return m_fonts.write() && m_objects.write(number, dictionary + ">>");
}

QByteArray pdfPageContent(const ReportPage &page, PdfResources &resources)
{
    PageContent content(page, resources);
    // Items are drawn in list order, so a later one covers an earlier one.
    for (const PageItem &item : page.items)
        content.add(item);
    return content.finish();
}

} // namespace t4e
