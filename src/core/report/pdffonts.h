#pragma once

#include "core/report/fontglyphs.h"
#include "core/report/reportlayout.h"

#include <QByteArray>
#include <QRawFont>
#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <vector>

namespace t4e {

class PdfObjects;

// One report font in a PDF file: a composite font whose glyphs are the
// font program's own numbers, with the advances of the font's size in
// mils, so that the glyphs of a text follow one another exactly as the
// page placed them. The characters each glyph stands for go with it, so
// that a reader can copy and search the text.
class PdfFont
{
public:
    PdfFont(const ReportFont &font, QByteArray resourceName, int object, int face);

    const QByteArray &resourceName() const { return m_resourceName; }
    int object() const { return m_object; }
    int face() const { return m_face; }
    const FontGlyphs &table() const { return m_table; }
    const QRawFont &raw() const { return m_raw; }
    // The size the page sets the font at: the advances are in its units.
    qreal size() const { return m_raw.pixelSize(); }

    // Latin-1 character `c` of the table, as four hex digits of its glyph.
    const char *tableGlyphHex(char16_t c)
    {
        m_usedTable.set(c);
        return m_tableHex[c].data();
    }
    // A glyph from outside the table, drawn for `characters`.
    void useGlyph(quint32 glyph, qreal advance, const QString &characters);

    // Every glyph the pages drew.
    std::vector<quint32> usedGlyphs() const;
    // The descendant font, its widths and the character map (the face's
    // description and program are written once a face).
    bool write(PdfObjects &objects, int faceDescriptor) const;

private:
    struct Glyph
    {
        qreal advance;
        QString characters;
    };
    std::map<quint32, Glyph> glyphsDrawn() const;

    QByteArray m_resourceName;
    int m_object;
    int m_face;
    FontGlyphs m_table; // a copy: the thread that made the table may end before the file
    QRawFont m_raw;
    std::bitset<256> m_usedTable;
    std::array<std::array<char, 5>, 256> m_tableHex{};
    std::map<quint32, Glyph> m_otherGlyphs;
};

// The fonts of one PDF file: a font for each report font the pages set,
// and one embedded program for each face, shared by its sizes and holding
// the glyphs any of them drew.
class PdfFonts
{
public:
    explicit PdfFonts(PdfObjects &objects) : m_objects(objects) {}

    PdfFont &font(const ReportFont &font);
    // After the last page: the fonts, their faces' descriptions and programs.
    bool write();
    // The fonts' entries of a resource dictionary: "/F1 5 0 R/F2 9 0 R".
    QByteArray resourceEntries() const;

private:
    struct Face
    {
        QRawFont raw;
        int descriptor;
    };

    PdfObjects &m_objects;
    std::vector<std::unique_ptr<PdfFont>> m_fonts;
    std::vector<Face> m_faces;
};

} // namespace t4e
