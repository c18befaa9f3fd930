#include "core/report/fontglyphs.h"

#include "core/base/cp1252.h"
#include "core/report/reportfonts.h"

#include <QRawFont>
#include <memory>
#include <vector>

namespace t4e {

namespace {

// Characters the table leaves to the text layout: the controls, and the
// two the layout treats apart from their glyph (the soft hyphen is drawn
// only where a line breaks, the no-break space is a space of its own width).
constexpr bool leftToLayout(char16_t c)
{
    return cp1252::isControlCharacter(c) || c == 0xa0 || c == 0xad;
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

} // namespace

std::optional<qreal> FontGlyphs::width(QStringView text) const
{
    qreal total = 0;
    for (const QChar c : text) {
        if (c.unicode() > 0xff || glyphs[c.unicode()] == 0)
            return std::nullopt;
        total += advances[c.unicode()];
    }
    return total;
}

const FontGlyphs &fontGlyphs(const ReportFont &font)
{
    thread_local std::vector<std::unique_ptr<FontGlyphs>> tables;
    for (const auto &table : tables) {
        if (table->font == font)
            return *table;
    }
    tables.push_back(readGlyphs(font));
    return *tables.back();
}

qreal alignedTextStart(const PageItem &item, qreal width)
{
    qreal x = item.rect.left();
    if (item.alignment & Qt::AlignRight)
        x += item.rect.width() - width;
    else if (item.alignment & Qt::AlignHCenter)
        x += (item.rect.width() - width) / 2;
    return x;
}

} // namespace t4e
