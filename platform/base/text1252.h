// Windows-1252 text, the model's 8-bit encoding, converted to and from UTF-8 and UTF-16 at the
// edges. Characters that Windows-1252 cannot hold become '?'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ko {

// The Unicode code point of a Windows-1252 byte (undefined bytes map to themselves, as the
// platform's conversion does for 0x81, 0x8D, 0x8F, 0x90 and 0x9D).
char32_t Cp1252ToCodePoint(unsigned char byte);

// The Windows-1252 byte of a code point, or '?' when there is none.
char CodePointToCp1252(char32_t codePoint);

std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view utf8);     // malformed sequences become '?'
std::string Utf16ToCp1252(std::u16string_view text);  // unpaired surrogates become '?'
std::u16string Cp1252ToUtf16(std::string_view text);

}  // namespace ko
