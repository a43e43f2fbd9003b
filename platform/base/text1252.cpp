/*
 * Converts between Windows-1252 bytes and Unicode. Only 0x80..0x9F need the table; every other
 * byte has the same value as its code point. Going to UTF-8, each byte becomes a code point that
 * AppendUtf8 encodes. Coming back, a hand-written decoder builds code points and CodePointToCp1252
 * maps each to one byte or '?'. The UTF-16 paths handle only the basic plane, since that is all
 * the code page reaches.
 */
#include "platform/base/text1252.h"

namespace ko {

namespace {

// 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Picks the byte count from the code point's range. For example, 0xE9 is below 0x800, so it gives
// 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
    // Only this range differs from Latin-1. Any other byte is its own code point.
    if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
    return byte;
}

char CodePointToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    // A linear scan over the 32 entries inverts the table. The first entry equal to cp gives the
    // byte 0x80 plus its index.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
    }
    return '?';
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    // This is only a lower bound: every byte from 0x80 up grows to two or three bytes, and the
    // string grows past it.
    out.reserve(text.size());
    for (unsigned char c : text) AppendUtf8(out, Cp1252ToCodePoint(c));
    return out;
}

std::string Utf8ToCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of continuation bytes: 110xxxxx needs one,
        // 1110xxxx two, 11110xxx three. A stray continuation byte or 0xF8..0xFF becomes one '?',
        // and the loop moves on by one byte, so "\xFFz" gives "?z".
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // If fewer bytes remain than the lead asks for, one '?' stands for the whole remaining
        // tail and decoding stops. For "a\xC3", i is 1 and extra is 1, and 2 >= 2.
        if (i + static_cast<size_t>(extra) >= s.size()) {
            out += '?';  // cut short at the end
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits. For E2 80 9C: 0x2, then (0x2<<6)|0x00 = 0x80,
            // then (0x80<<6)|0x1C = 0x201C.
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out += '?';
            // Only the lead byte is skipped, so the byte that broke the sequence is read again as
            // a new lead.
            ++i;
            continue;
        }
        out += CodePointToCp1252(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string Utf16ToCp1252(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            // A high surrogate takes a valid low surrogate after it, so the pair gives one '?'. An
            // unpaired high surrogate also gives '?' but leaves the next unit alone.
            if (i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) ++i;
            out += '?';  // nothing outside the basic plane is in the code page
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            out += '?';
        } else {
            // A non-surrogate UTF-16 unit is its own code point.
            out += CodePointToCp1252(u);
        }
    }
    return out;
}

std::u16string Cp1252ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // Gives one UTF-16 unit for each input byte.
    for (unsigned char c : text) out += static_cast<char16_t>(Cp1252ToCodePoint(c));
    return out;
}

}  // namespace ko
