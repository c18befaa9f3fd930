#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

namespace t4e::cp1252 {

// Windows-1252 is the character set of every file the program exchanges
// (filing files, the special import file). One character is one byte, so
// field widths counted in characters equal widths in bytes.

// True when Windows-1252 has a byte for this UTF-16 code unit. Surrogates
// (characters outside the BMP) never qualify.
bool canEncode(char16_t ch);
// The byte of that character, or -1 when Windows-1252 has none.
int byteFor(char16_t ch);

// The C0 and C1 control characters and DEL: Windows-1252 has bytes for
// most of them, but no field of a record or of a filing file is meant to
// hold one (a tab or a line break would split a list or a filing line).
constexpr bool isControlCharacter(char32_t ch)
{
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

// Index of the first character Windows-1252 cannot hold, or -1.
qsizetype firstUnencodable(QStringView text);

// The bytes of `text`, or nothing when a character cannot be held:
// such text must be refused, never written as something else.
std::optional<QByteArray> encode(QStringView text);

struct Decoded
{
    std::optional<QString> text;
    qsizetype badOffset = -1; // offset of the first byte without a character
};

// The text of Windows-1252 bytes. The five bytes that have no character in
// Windows-1252 (0x81, 0x8D, 0x8F, 0x90, 0x9D) make the whole decode fail
// with their offset, so that the caller can tell the user where.
Decoded decode(QByteArrayView bytes);

// Appends the UTF-8 form of Windows-1252 `bytes` to `out`, for a reader that
// reads UTF-8 faster. A byte without a character is appended as it is, which
// is not UTF-8, so that the reader refuses it as it would have refused it.
void appendUtf8(QByteArray &out, QByteArrayView bytes);

// A fixed-width field: `text` cut to `width` characters, or padded on the
// right with blanks to `width`.
QString fixedWidth(QStringView text, qsizetype width);

// `text` without its trailing blanks (the stored form of a padded field).
QStringView clipped(QStringView text);

} // namespace t4e::cp1252
