/*
 * Converts between UTF-16 text and one-byte Windows-1252, and trims or pads text to a width. Both
 * directions use the one table of 32 entries: byteFor() searches it, decode() and appendUtf8()
 * index it by byte minus 0x80. encode() and decode() give no partial result, while appendUtf8()
 * passes on a byte without a character unchanged.
 */
#include "core/base/cp1252.h"

#include <array>

namespace t4e::cp1252 {

namespace {

// Bytes 0x80-0x9F. Everything else maps to the same code point (Latin-1).
// Zero marks the five bytes that have no character.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000, // 88-8F
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178, // 98-9F
};

} // namespace

// Returns the byte, or -1 if there is none. The euro sign U+20AC is entry 0 and gives 0x80; U+0081
// is in neither range nor table and gives -1.
int byteFor(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == ch)
            return int(0x80 + i);
    }
    return -1;
}

bool canEncode(char16_t ch)
{
    return byteFor(ch) >= 0;
}

// The index counts UTF-16 units; -1 means that encode() will succeed.
qsizetype firstUnencodable(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!canEncode(text[i].unicode()))
            return i;
    }
    return -1;
}

std::optional<QByteArray> encode(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        const int byte = byteFor(ch.unicode());
        if (byte < 0)
            return std::nullopt;
        bytes.append(char(byte));
    }
    return bytes;
}

Decoded decode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80 && byte <= 0x9F) {
            // 0x80 selects entry 0 and 0x9F entry 31. For 0x81 the entry is zero, so decoding
            // stops and reports that position.
            const char16_t ch = kHighControls[byte - 0x80];
            if (ch == 0)
                return {std::nullopt, i};
            text += QChar(ch);
        } else {
            text += QChar(char16_t(byte));
        }
    }
    return {text, -1};
}

void appendUtf8(QByteArray &out, QByteArrayView bytes)
{
    // The UTF-8 bytes of each byte from 0x80 up, made once.
    static const std::array<QByteArray, 128> kHighBytes = [] {
        std::array<QByteArray, 128> table;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char16_t ch = byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t(byte);
            table[std::size_t(byte - 0x80)] =
                ch == 0 ? QByteArray(1, char(byte)) : QString(QChar(ch)).toUtf8();
        }
        return table;
    }();
    // For "A", 0xE9, "B" the loop appends "A" and then C3 A9, leaving plain at 2, and the append
    // after the loop adds "B".
    qsizetype plain = 0; // the start of the run of ASCII bytes not yet appended
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80)
            continue;
        out.append(bytes.sliced(plain, i - plain));
        out.append(kHighBytes[byte - 0x80]);
        plain = i + 1;
    }
    out.append(bytes.sliced(plain));
}

// Longer text is cut on the right, shorter text padded: "AB" at width 4 becomes "AB" and two
// spaces.
QString fixedWidth(QStringView text, qsizetype width)
{
    if (text.size() >= width)
        return text.left(width).toString();
    return text.toString().leftJustified(width, u' ');
}

// The result is a view into the caller's text, which must outlive it. Text of spaces alone gives
// an empty view.
QStringView clipped(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

} // namespace t4e::cp1252
