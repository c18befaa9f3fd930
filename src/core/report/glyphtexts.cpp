#include "core/report/glyphtexts.h"

#include "core/report/fontglyphs.h"
#include "core/report/reportfonts.h"

#include <QPainter>
#include <algorithm>

namespace t4e {

namespace {

// The font engine for a table, made once for each page drawn.
QRawFont rawFontOf(const FontGlyphs &table)
{
    return QRawFont::fromFont(reportQFont(table.font));
}

} // namespace

bool GlyphTexts::add(const PageItem &item)
{
    const Qt::Alignment vertical = item.alignment & Qt::AlignVertical_Mask;
    if ((vertical != 0 && vertical != Qt::AlignTop) || item.text.isEmpty())
        return false;
    const FontGlyphs &table = fontGlyphs(item.font);
    const std::optional<qreal> width = table.width(item.text);
    if (!width)
        return false;
    qreal x = alignedTextStart(item, *width);
    const qreal baseline = item.rect.top() + table.ascent;

    auto run = std::find_if(m_runs.begin(), m_runs.end(),
                            [&](const Run &r) { return r.font == &table && r.colour == item.colour; });
    if (run == m_runs.end()) {
        m_runs.push_back({&table, item.colour, {}, {}});
        run = std::prev(m_runs.end());
    }
    for (const QChar c : item.text) {
        run->glyphs.push_back(table.glyphs[c.unicode()]);
        run->positions.push_back({x, baseline});
        x += table.advances[c.unicode()];
    }
    return true;
}

void GlyphTexts::flush()
{
    for (Run &run : m_runs) {
        auto raw = std::find_if(m_rawFonts.begin(), m_rawFonts.end(),
                                [&run](const auto &known) { return known.first == run.font; });
        if (raw == m_rawFonts.end()) {
            m_rawFonts.emplace_back(run.font, rawFontOf(*run.font));
            raw = std::prev(m_rawFonts.end());
        }
        QGlyphRun glyphs;
        glyphs.setRawFont(raw->second);
        glyphs.setGlyphIndexes(run.glyphs);
        glyphs.setPositions(run.positions);
        m_painter.setPen(run.colour);
        m_painter.drawGlyphRun(QPointF(), glyphs);
    }
    m_runs.clear();
}

} // namespace t4e
