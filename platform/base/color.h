// Colours as the show file stores them: 0x00BBGGRR.
#pragma once

#include <cstdint>

namespace ko {

using COLORREF = uint32_t;

// Packs red into the low byte, green into the next and blue into the third, leaving the top byte
// zero; RGB(1, 2, 3) is 0x00030201.
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
// Each getter shifts its byte down and masks it off, so GetBValue(0x00030201) is 3.
constexpr uint8_t GetRValue(COLORREF c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t GetGValue(COLORREF c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t GetBValue(COLORREF c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

}  // namespace ko
