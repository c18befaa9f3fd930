/*
 * Builds a reduced TrueType program from the raw tables of a QRawFont, and reads a few metrics
 * from the same tables. The subset is made in steps that depend on each other: the wanted glyphs
 * are widened by the parts of composites, glyf and loca are rewritten together, head is changed to
 * match them, and the table directory is laid out last. Glyph numbers stay as they were, which is
 * why maxp and hmtx can be copied unchanged. Numbers are read through helpers that give 0 past a
 * table's end.
 */
#include "core/report/truetypesubset.h"

#include <QtEndian>
#include <array>
#include <map>
#include <vector>

namespace t4e {

namespace {

// Big-endian numbers of a font table; 0 past its end.
quint32 bigEndian(const QByteArray &data, qsizetype at, int bytes)
{
    if (at < 0 || at + bytes > data.size())
        return 0;
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | quint8(data.at(at + i));
    return value;
}

quint16 u16(const QByteArray &data, qsizetype at)
{
    return quint16(bigEndian(data, at, 2));
}

qint16 s16(const QByteArray &data, qsizetype at)
{
    return qint16(u16(data, at));
}

quint32 u32(const QByteArray &data, qsizetype at)
{
    return bigEndian(data, at, 4);
}

void put16(QByteArray &data, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    data.append(bytes, 2);
}

void put32(QByteArray &data, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    data.append(bytes, 4);
}

quint32 tableChecksum(const QByteArray &padded)
{
    // The sum wraps at 32 bits, as the format defines it. The data must already be padded to a
    // multiple of 4, because u32 gives 0 for an incomplete last word and its bytes would not
    // count.
    quint32 sum = 0;
    for (qsizetype at = 0; at < padded.size(); at += 4)
        sum += u32(padded, at);
    return sum;
}

// The glyphs a composite glyph is built from.
std::vector<quint32> components(const QByteArray &glyph)
{
    constexpr quint16 kArgsAreWords = 0x0001, kScale = 0x0008, kMoreComponents = 0x0020, kXAndYScale = 0x0040,
                      kTwoByTwo = 0x0080;
    std::vector<quint32> parts;
    // A negative contour count marks a composite glyph. Empty data reads as 0 and so has no parts.
    if (s16(glyph, 0) >= 0)
        return parts;
    qsizetype at = 10;
    quint16 flags = 0;
    do {
        if (at + 4 > glyph.size())
            break;
        flags = u16(glyph, at);
        parts.push_back(u16(glyph, at + 2));
        // The record's length depends on its flags: 0x0021 takes 4 + 4 = 8 bytes and another
        // record follows, while 0x0008 alone takes 4 + 2 + 2 = 8 and ends the list.
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
        if (flags & kScale)
            at += 2;
        else if (flags & kXAndYScale)
            at += 4;
        else if (flags & kTwoByTwo)
            at += 8;
    } while (flags & kMoreComponents);
    return parts;
}

} // namespace

QByteArray trueTypeSubset(const QRawFont &font, const std::set<quint32> &glyphs)
{
    QByteArray head = font.fontTable("head");
    const QByteArray maxp = font.fontTable("maxp");
    const QByteArray loca = font.fontTable("loca");
    const QByteArray glyf = font.fontTable("glyf");
    // These sizes cover the glyph count read at 4 in maxp and the fields written at 8 and 50 in
    // head below.
    if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty())
        return {};
    const int glyphCount = u16(maxp, 4);
    const bool longOffsets = s16(head, 50) == 1;
    auto glyphData = [&](quint32 glyph) -> QByteArray {
        if (glyph >= quint32(glyphCount))
            return {};
        // A glyph ends where the next one begins, so loca holds one entry more than there are
        // glyphs. Short offsets are stored halved and doubled here.
        const qsizetype from = longOffsets ? u32(loca, glyph * 4) : qsizetype(u16(loca, glyph * 2)) * 2;
        const qsizetype to =
            longOffsets ? u32(loca, (glyph + 1) * 4) : qsizetype(u16(loca, (glyph + 1) * 2)) * 2;
        if (from > to || to > glyf.size())
            return {};
        return glyf.mid(from, to - from);
    };

    // Glyph 0 (the missing glyph) always, and what composites are made of.
    std::set<quint32> kept{0};
    std::vector<quint32> pending(glyphs.begin(), glyphs.end());
    while (!pending.empty()) {
        const quint32 glyph = pending.back();
        pending.pop_back();
        // Inserting into kept also marks the glyph as visited, so composites that name each other
        // cannot keep the loop running.
        if (glyph >= quint32(glyphCount) || !kept.insert(glyph).second)
            continue;
        for (const quint32 part : components(glyphData(glyph)))
            pending.push_back(part);
    }
    for (const quint32 part : components(glyphData(0)))
        kept.insert(part);

    QByteArray newGlyf;
    QByteArray newLoca;
    for (int glyph = 0; glyph < glyphCount; ++glyph) {
        // A dropped glyph gets an offset too, equal to the next one, which makes it empty. If
        // glyph 0 has 50 bytes, glyph 1 is dropped and glyph 2 is kept, their offsets are 0, 52
        // and 52.
        put32(newLoca, quint32(newGlyf.size()));
        if (kept.count(quint32(glyph))) {
            newGlyf += glyphData(quint32(glyph));
            while (newGlyf.size() % 4)
                newGlyf += '\0';
        }
    }
    put32(newLoca, quint32(newGlyf.size()));
    qToBigEndian<qint16>(1, head.data() + 50); // long offsets in loca
    qToBigEndian<quint32>(0, head.data() + 8); // checksum adjustment, left out

    // The tables a PDF reader draws TrueType outlines with, in tag order.
    std::map<QByteArray, QByteArray> tables{
        {"glyf", newGlyf}, {"head", head}, {"hhea", font.fontTable("hhea")}, {"hmtx", font.fontTable("hmtx")},
        {"loca", newLoca}, {"maxp", maxp},
    };
    for (const char *optional : {"cvt ", "fpgm", "prep"}) {
        const QByteArray table = font.fontTable(optional);
        if (!table.isEmpty())
            tables.emplace(optional, table);
    }
    if (tables["hhea"].isEmpty() || tables["hmtx"].isEmpty())
        return {};

    const auto count = quint16(tables.size());
    // The directory's search fields rest on the largest power of two not above the table count.
    // Nine tables give 8 and 3, so 128, 3 and 16 are written.
    quint16 power = 1, exponent = 0;
    while (power * 2 <= count)
        power *= 2, ++exponent;
    QByteArray program;
    put32(program, 0x00010000);
    put16(program, count);
    put16(program, quint16(power * 16));
    put16(program, exponent);
    put16(program, quint16(count * 16 - power * 16));
    quint32 offset = 12 + 16 * quint32(count);
    QByteArray body;
    for (const auto &[tag, table] : tables) {
        QByteArray padded = table;
        while (padded.size() % 4)
            padded += '\0';
        program += tag;
        put32(program, tableChecksum(padded));
        put32(program, offset);
        // The directory holds the unpadded length, while offsets advance by the padded one.
        put32(program, quint32(table.size()));
        body += padded;
        offset += quint32(padded.size());
    }
    return program + body;
}

TrueTypeMetrics trueTypeMetrics(const QRawFont &font)
{
    TrueTypeMetrics metrics;
    const QByteArray head = font.fontTable("head");
    const QByteArray hhea = font.fontTable("hhea");
    const QByteArray os2 = font.fontTable("OS/2");
    const QByteArray post = font.fontTable("post");
    if (head.size() >= 54) {
        metrics.unitsPerEm = u16(head, 18) ? u16(head, 18) : 1000;
        metrics.xMin = s16(head, 36);
        metrics.yMin = s16(head, 38);
        metrics.xMax = s16(head, 40);
        metrics.yMax = s16(head, 42);
    }
    metrics.ascent = s16(hhea, 4);
    metrics.descent = s16(hhea, 6);
    // The capital height exists from version 2 of OS/2 on, at bytes 88 and 89; without it the
    // ascent stands in.
    metrics.capHeight = os2.size() >= 90 && u16(os2, 0) >= 2 ? s16(os2, 88) : metrics.ascent;
    metrics.fixedPitch = u32(post, 12) != 0;
    return metrics;
}

} // namespace t4e
