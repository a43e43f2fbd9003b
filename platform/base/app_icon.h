// The program's icon, drawn for it: a football field seen from above, its yard lines, and four
// band members in yellow on a curve. The shapes lie on a 16 by 16 grid; platform/qt paints them
// at any size, and the same shapes make the scalable picture the desktop's icon theme holds.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ko {

// The name of the icon in the desktop's icon theme (the entries' Icon key).
inline constexpr const char* kAppIconName = "korvell";
// The sizes of the theme's pictures, in pixels (besides the scalable one).
inline constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

struct IconShape {
    enum Kind { kRoundedRect, kLine, kCircle };
    Kind kind;
    double x, y;    // the corner, a line's start, a circle's centre
    double w, h;    // the size, a line's end point, a circle's radius in w
    double radius;  // a rounded rectangle's corners
    uint32_t fill;  // 0xRRGGBB, or kNoFill
    uint32_t stroke;
    double strokeWidth;
};
inline constexpr uint32_t kNoFill = 0xFFFFFFFFu;

// The shapes in painting order.
std::span<const IconShape> AppIconShapes();
// The shapes as an SVG picture (viewBox 0 0 16 16).
std::string AppIconSvg();

}  // namespace ko
