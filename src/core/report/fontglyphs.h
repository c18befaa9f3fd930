#pragma once

#include "core/report/reportpage.h"

#include <QStringView>
#include <array>
#include <optional>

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

    // The whole advance of `text`, blanks at either end included; nothing
    // when a character is not in the table.
    std::optional<qreal> width(QStringView text) const;
};

// The table of `font`, made once a thread (drawing jobs run in worker
// threads; a report uses three or four fonts).
const FontGlyphs &fontGlyphs(const ReportFont &font);

// Where a single line of `width` mils starts in the rect of `item`, as
// QPainter::drawText places it: left, right or centred on its whole advance.
qreal alignedTextStart(const PageItem &item, qreal width);

} // namespace t4e
