#pragma once

#include "core/report/reportpage.h"

#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <utility>
#include <vector>

class QPainter;

namespace t4e {

struct FontGlyphs;

// Draws the texts of a page as runs of positioned glyphs: one glyph run for
// each font and colour holding every text added since the last flush,
// instead of a layout and shaping pass for every text. The glyphs and
// advances of the Latin-1 characters come from a table made once a font;
// each text is placed in its rect as QPainter::drawText would place it
// (top aligned; left, right or centred on its whole advance). A text the
// table cannot draw (a character outside it or left to the text layout,
// a vertical alignment) is refused and the caller lays it out itself.
class GlyphTexts
{
public:
    explicit GlyphTexts(QPainter &painter) : m_painter(painter) {}
    ~GlyphTexts() { flush(); }
    GlyphTexts(const GlyphTexts &) = delete;
    GlyphTexts &operator=(const GlyphTexts &) = delete;

    // Takes a text item; false when it must be drawn another way.
    bool add(const PageItem &item);
    // Draws what was added, in the order the fonts first came.
    void flush();

private:
    struct Run
    {
        const FontGlyphs *font;
        QColor colour;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };

    QPainter &m_painter;
    std::vector<Run> m_runs;
    std::vector<std::pair<const FontGlyphs *, QRawFont>> m_rawFonts; // for this page
};

} // namespace t4e
