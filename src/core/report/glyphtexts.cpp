#include "core/report/glyphtexts.h"

#include "core/report/reportfonts.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <memory>

namespace t4e {

// The glyph and the advance of every Latin-1 character of one font, in
// mils; glyph 0 where the font has none or the text layout must draw it.
// Plain numbers, so a table outlives the font engines it was read from.
struct FontGlyphs
{
    ReportFont font;
    qreal ascent = 0;
    std::array<quint32, 256> glyphs{};
    std::array<qreal, 256> advances{};
};

namespace {

// Characters the table leaves to the text layout: the controls, and the
// two the layout treats apart from their glyph (the soft hyphen is drawn
// only where a line breaks, the no-break space is a space of its own width).
constexpr bool leftToLayout(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0xa0 || c == 0xad;
}

std::unique_ptr<FontGlyphs> readGlyphs(const ReportFont &font)
{
    auto table = std::make_unique<FontGlyphs>();
    table->font = font;
    const QRawFont raw = QRawFont::fromFont(reportQFont(font));
    if (!raw.isValid())
        return table;
    table->ascent = raw.ascent();
    QString chars(256, u' ');
    for (int c = 0; c < 256; ++c) {
        if (!leftToLayout(char16_t(c)))
            chars[c] = QChar(c);
    }
    int count = 256;
    if (!raw.glyphIndexesForChars(chars.constData(), 256, table->glyphs.data(), &count) || count != 256) {
        table->glyphs.fill(0);
        return table;
    }
    std::array<QPointF, 256> advances;
    raw.advancesForGlyphIndexes(table->glyphs.data(), advances.data(), 256, QRawFont::SeparateAdvances);
    for (int c = 0; c < 256; ++c) {
        table->advances[std::size_t(c)] = advances[std::size_t(c)].x();
        if (leftToLayout(char16_t(c)))
            table->glyphs[std::size_t(c)] = 0;
    }
    return table;
}

// The tables made in this thread (drawing jobs run in worker threads);
// a report uses three or four fonts.
const FontGlyphs &glyphsOf(const ReportFont &font)
{
    thread_local std::vector<std::unique_ptr<FontGlyphs>> tables;
    for (const auto &table : tables) {
        if (table->font == font)
            return *table;
    }
    tables.push_back(readGlyphs(font));
    return *tables.back();
}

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
    const FontGlyphs &table = glyphsOf(item.font);
    // The whole advance, blanks at either end included, is what the
    // alignment places, as the layout of a single line does.
    qreal width = 0;
    for (const QChar c : item.text) {
        if (c.unicode() > 0xff || table.glyphs[c.unicode()] == 0)
            return false;
        width += table.advances[c.unicode()];
    }
    qreal x = item.rect.left();
    if (item.alignment & Qt::AlignRight)
        x += item.rect.width() - width;
    else if (item.alignment & Qt::AlignHCenter)
        x += (item.rect.width() - width) / 2;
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
