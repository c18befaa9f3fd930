#pragma once

#include <QByteArray>
#include <QRawFont>
#include <set>

namespace t4e {

// A TrueType font program of `font` that keeps the outlines of `glyphs`
// (and of the glyphs they are built from) and leaves every other glyph
// empty, numbered as in the font, for embedding in a PDF file: a report
// draws a few dozen of a font's thousands of glyphs. Empty when the font
// is not TrueType or its tables cannot be read.
QByteArray trueTypeSubset(const QRawFont &font, const std::set<quint32> &glyphs);

// The font's tables a PDF's font description names, in font units.
struct TrueTypeMetrics
{
    int unitsPerEm = 1000;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int ascent = 0, descent = 0, capHeight = 0;
    bool fixedPitch = false;
};
TrueTypeMetrics trueTypeMetrics(const QRawFont &font);

} // namespace t4e
