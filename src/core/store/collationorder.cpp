#include "core/store/collationorder.h"

#include <array>

namespace t4e::collation {

namespace {

// Windows-1252 byte of a code point, or a weight after every byte for the
// few characters the code page has no byte for (they never reach a file).
constexpr std::uint32_t weightOf(std::uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return cp;
    switch (cp) {
    case 0x20AC:
        return 0x80;
    case 0x201A:
        return 0x82;
    case 0x0192:
        return 0x83;
    case 0x201E:
        return 0x84;
    case 0x2026:
        return 0x85;
    case 0x2020:
        return 0x86;
    case 0x2021:
        return 0x87;
    case 0x02C6:
        return 0x88;
    case 0x2030:
        return 0x89;
    case 0x0160:
        return 0x8A;
    case 0x2039:
        return 0x8B;
    case 0x0152:
        return 0x8C;
    case 0x017D:
        return 0x8E;
    case 0x2018:
        return 0x91;
    case 0x2019:
        return 0x92;
    case 0x201C:
        return 0x93;
    case 0x201D:
        return 0x94;
    case 0x2022:
        return 0x95;
    case 0x2013:
        return 0x96;
    case 0x2014:
        return 0x97;
    case 0x02DC:
        return 0x98;
    case 0x2122:
        return 0x99;
    case 0x0161:
        return 0x9A;
    case 0x203A:
        return 0x9B;
    case 0x0153:
        return 0x9C;
    case 0x017E:
        return 0x9E;
    case 0x0178:
        return 0x9F;
    default:
        return 0x100 + cp;
    }
}

// Lower-case bytes of the code page to their capitals.
constexpr std::array<std::uint8_t, 256> makeFold()
{
    std::array<std::uint8_t, 256> fold{};
    for (int b = 0; b < 256; ++b)
        fold[std::size_t(b)] = std::uint8_t(b);
    for (int b = 'a'; b <= 'z'; ++b)
        fold[std::size_t(b)] = std::uint8_t(b - 0x20);
    for (int b = 0xE0; b <= 0xFE; ++b) {
        if (b != 0xF7) // the division sign has no capital
            fold[std::size_t(b)] = std::uint8_t(b - 0x20);
    }
    fold[0x9A] = 0x8A; // š Š
    fold[0x9C] = 0x8C; // œ Œ
    fold[0x9E] = 0x8E; // ž Ž
    fold[0xFF] = 0x9F; // ÿ Ÿ
    return fold;
}

constexpr std::array<std::uint8_t, 256> kFold = makeFold();

std::uint32_t foldedWeight(std::uint32_t cp, bool nocase)
{
    const std::uint32_t weight = weightOf(cp);
    return nocase && weight < 0x100 ? kFold[weight] : weight;
}

// Reads one code point of UTF-8 text; malformed bytes count as themselves.
std::uint32_t nextUtf8(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char lead = *p++;
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    std::uint32_t cp = lead & (0x3F >> extra);
    while (extra-- > 0 && p < end && (*p & 0xC0) == 0x80)
        cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

} // namespace

std::uint32_t weight(std::uint32_t codePoint, bool nocase)
{
    return foldedWeight(codePoint, nocase);
}

int compareUtf8(const void *a, int aLength, const void *b, int bLength, bool nocase)
{
    auto pa = static_cast<const unsigned char *>(a);
    auto pb = static_cast<const unsigned char *>(b);
    const unsigned char *ea = pa + aLength;
    const unsigned char *eb = pb + bLength;
    while (pa < ea && pb < eb) {
        // ASCII letters and digits are the common case in names.
        if (*pa < 0x80 && *pb < 0x80) {
            const unsigned wa = nocase ? kFold[*pa] : *pa;
            const unsigned wb = nocase ? kFold[*pb] : *pb;
            ++pa;
            ++pb;
            if (wa != wb)
                return wa < wb ? -1 : 1;
            continue;
        }
        const std::uint32_t wa = foldedWeight(nextUtf8(pa, ea), nocase);
        const std::uint32_t wb = foldedWeight(nextUtf8(pb, eb), nocase);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return 0;
}

int sqliteExact(void *, int aLength, const void *a, int bLength, const void *b)
{
    return compareUtf8(a, aLength, b, bLength, false);
}

int sqliteNoCase(void *, int aLength, const void *a, int bLength, const void *b)
{
    return compareUtf8(a, aLength, b, bLength, true);
}

} // namespace t4e::collation
