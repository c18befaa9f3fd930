/*
 * Turns the fonts the pages ask for into PDF font objects. While pages are made, PdfFonts::font()
 * hands out one PdfFont for each distinct ReportFont, and that PdfFont notes the glyphs drawn
 * through it. PdfFonts::write() has to wait for the last page: it joins the glyphs of all sizes of
 * a face, writes the face's program and descriptor, then lets each font write its own objects.
 * Object numbers are reserved at first use, so pages can refer to fonts whose bytes come much
 * later.
 */
#include "core/report/pdffonts.h"

#include "core/report/pdfobjects.h"
#include "core/report/reportfonts.h"
#include "core/report/truetypesubset.h"

#include <algorithm>
#include <set>

namespace t4e {

namespace {

QByteArray utf16Hex(const QString &text)
{
    QByteArray hex;
    for (const QChar c : text)
        hex += pdf::hex16(c.unicode());
    return hex;
}

// The face's PostScript-style name, with the subset tag PDF asks of a font
// that holds part of its glyphs: six capitals, one set a face.
QByteArray subsetFontName(const QRawFont &raw, int face)
{
    // Face 0 gives TFEAAA, face 1 TFEAAB, and face 26 TFEAAA again. The font dictionaries and the
    // face's descriptor both build their name here, and the two must agree, so both pass the same
    // face index.
    QByteArray tag = "TFEAA";
    tag += char('A' + face % 26);
    QString name = raw.familyName() + u'-' + raw.styleName();
    name.remove(u' ');
    return tag + '+' + name.toLatin1();
}

// The character map a reader copies text with: glyph -> characters.
QByteArray toUnicodeCMap(const std::map<quint32, QString> &characters)
{
    QByteArray map = "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                     "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    auto entry = characters.begin();
    // The operator before a block states how many entries follow, so a block is collected before
    // its count is written. With 250 glyphs this gives blocks of 100, 100 and 50; with none it
    // gives no block.
    while (entry != characters.end()) {
        QByteArray block;
        int count = 0;
        for (; entry != characters.end() && count < 100; ++entry, ++count) // at most 100 a block
            block += '<' + pdf::hex16(entry->first) + "><" + utf16Hex(entry->second) + ">\n";
        map += QByteArray::number(count) + " beginbfchar\n" + block + "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    return map;
}

} // namespace

PdfFont::PdfFont(const ReportFont &font, QByteArray resourceName, int object, int face)
    : m_resourceName(std::move(resourceName)), m_object(object), m_face(face), m_table(fontGlyphs(font)),
      m_raw(QRawFont::fromFont(reportQFont(font)))
{
    // The digits are made once here because tableGlyphHex() is asked for every character drawn.
    // Glyph numbers have to fit in 16 bits: four digits fill the first four bytes of an entry, and
    // the fifth keeps its zero.
    for (std::size_t c = 0; c < 256; ++c) {
        const QByteArray hex = pdf::hex16(m_table.glyphs[c]);
        std::copy(hex.begin(), hex.end(), m_tableHex[c].begin());
    }
}

void PdfFont::useGlyph(quint32 glyph, qreal advance, const QString &characters)
{
    // The first use of a glyph decides its advance and characters. A later character drawn with
    // the same glyph changes nothing.
    m_otherGlyphs.try_emplace(glyph, Glyph{advance, characters});
}

// Starts from the glyphs outside the table and lays the table's used ones over them. Where two
// drawn table characters share a glyph, the higher code replaces the lower, so copied text gives
// that character.
std::map<quint32, PdfFont::Glyph> PdfFont::glyphsDrawn() const
{
    std::map<quint32, Glyph> glyphs = m_otherGlyphs;
    for (std::size_t c = 0; c < 256; ++c) {
        if (m_usedTable.test(c))
            glyphs.insert_or_assign(m_table.glyphs[c],
                                    Glyph{m_table.advances[c], QString(QChar(char16_t(c)))});
    }
    return glyphs;
}

std::vector<quint32> PdfFont::usedGlyphs() const
{
    std::vector<quint32> glyphs;
    for (const auto &entry : glyphsDrawn())
        glyphs.push_back(entry.first);
    return glyphs;
}

bool PdfFont::write(PdfObjects &objects, int faceDescriptor) const
{
    const int descendant = objects.reserve();
    const int characterMap = objects.reserve();
    const QByteArray baseFont = pdf::name(subsetFontName(m_raw, m_face));
    const std::map<quint32, Glyph> glyphs = glyphsDrawn();

    QByteArray widths;
    std::map<quint32, QString> characters;
    for (const auto &[glyph, drawn] : glyphs) {
        // Widths are in thousandths of the font size: an advance of 83.5 at size 167 is written as
        // 500. The default width is 0, so a glyph missing from this list would not move the pen at
        // all.
        widths += QByteArray::number(glyph) + '[' + pdf::number(drawn.advance / size() * 1000) + ']';
        characters.emplace(glyph, drawn.characters);
    }
    return objects.write(m_object, "<</Type/Font/Subtype/Type0/BaseFont" + baseFont +
                                       "/Encoding/Identity-H/DescendantFonts[" + pdf::reference(descendant) +
                                       "]/ToUnicode " + pdf::reference(characterMap) + ">>") &&
           objects.write(descendant, "<</Type/Font/Subtype/CIDFontType2/BaseFont" + baseFont +
                                         "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>"
                                         "/FontDescriptor " +
                                         pdf::reference(faceDescriptor) + "/CIDToGIDMap/Identity/DW 0/W[" +
                                         widths + "]>>") &&
           objects.writeStream(characterMap, {}, toUnicodeCMap(characters));
}

PdfFont &PdfFonts::font(const ReportFont &font)
{
    for (const auto &known : m_fonts) {
        if (known->table().font == font)
            return *known;
    }
    const QRawFont raw = QRawFont::fromFont(reportQFont(font));
    // Size plays no part in the match, so 10 and 12 points of one family and style become two
    // fonts over a single face.
    const auto sameFace = std::find_if(m_faces.begin(), m_faces.end(), [&raw](const Face &known) {
        return known.raw.familyName() == raw.familyName() && known.raw.styleName() == raw.styleName();
    });
    // For a new face the distance to the end is the index it is about to get. It is taken before
    // push_back(), which may invalidate the iterator.
    const int face = int(sameFace - m_faces.begin());
    if (sameFace == m_faces.end())
        m_faces.push_back({raw, m_objects.reserve()});
    // Each font is held by pointer, so the reference returned stays valid when the vector grows.
    // Pages rely on this, as they compare fonts by address.
    m_fonts.push_back(std::make_unique<PdfFont>(font, "F" + QByteArray::number(qsizetype(m_fonts.size() + 1)),
                                                m_objects.reserve(), face));
    return *m_fonts.back();
}

bool PdfFonts::write()
{
    for (std::size_t face = 0; face < m_faces.size(); ++face) {
        const QRawFont &raw = m_faces[face].raw;
        std::set<quint32> glyphs;
        for (const auto &font : m_fonts) {
            if (font->face() == int(face)) {
                const std::vector<quint32> used = font->usedGlyphs();
                glyphs.insert(used.begin(), used.end());
            }
        }
        const TrueTypeMetrics metrics = trueTypeMetrics(raw);
        // A descriptor counts in thousandths of the em: with 2048 units an em, an ascent of 1854
        // becomes 905.273.
        const qreal scale = 1000.0 / metrics.unitsPerEm;
        auto units = [scale](int value) { return pdf::number(value * scale); };
        // Symbolic: the glyphs are reached by their numbers, not by a
        // standard encoding; fixed pitch for the typewriter face.
        const int flags = 4 | (metrics.fixedPitch ? 1 : 0);
        QByteArray descriptor =
            "<</Type/FontDescriptor/FontName" + pdf::name(subsetFontName(raw, int(face))) + "/Flags " +
            QByteArray::number(flags) + "/FontBBox[" + units(metrics.xMin) + ' ' + units(metrics.yMin) + ' ' +
            units(metrics.xMax) + ' ' + units(metrics.yMax) + "]/ItalicAngle 0/Ascent " +
            units(metrics.ascent) + "/Descent " + units(metrics.descent) + "/CapHeight " +
            units(metrics.capHeight) + "/StemV 80";
        // A face that is not TrueType is named, not embedded: a reader
        // draws it with a face of its own.
        const QByteArray program = trueTypeSubset(raw, glyphs);
        if (!program.isEmpty()) {
            const int file = m_objects.reserve();
            // /Length1 is the size of the program before compression; writeStream() adds the
            // stored size as /Length.
            if (!m_objects.writeStream(file, "/Length1 " + QByteArray::number(program.size()), program))
                return false;
            descriptor += "/FontFile2 " + pdf::reference(file);
        }
        if (!m_objects.write(m_faces[face].descriptor, descriptor + ">>"))
            return false;
    }
    for (const auto &font : m_fonts) {
        if (!font->write(m_objects, m_faces[std::size_t(font->face())].descriptor))
            return false;
    }
    return true;
}

QByteArray PdfFonts::resourceEntries() const
{
    QByteArray entries;
    // Only reserved numbers are needed here, so this works before write() has written the fonts.
    for (const auto &font : m_fonts)
        entries += '/' + font->resourceName() + ' ' + pdf::reference(font->object());
    return entries;
}

} // namespace t4e
