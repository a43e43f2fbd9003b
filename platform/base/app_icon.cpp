/*
 * Keeps the icon as one fixed table of shapes on a 16 by 16 grid. AppIconShapes hands that table
 * to painters, and AppIconSvg writes the same shapes as SVG text, so both come from one source.
 * Each shape becomes one element carrying the same paint attributes. Colours are written as
 * #rrggbb and numbers with two decimals.
 */
#include "platform/base/app_icon.h"

#include "platform/base/numbers.h"

namespace ko {

namespace {

constexpr uint32_t kTurf = 0x289632;
constexpr uint32_t kTurfEdge = 0x005000;
constexpr uint32_t kLines = 0xFFFFFF;
constexpr uint32_t kMember = 0xFFDC3C;
constexpr uint32_t kInk = 0x000000;

// Fields follow IconShape's order. Lines use w and h as the end point, and circles use w as the
// radius. The turf comes first, so the lines and members paint over it.
constexpr IconShape kShapes[] = {
    {IconShape::kRoundedRect, 0.5, 2.5, 15, 11, 1.5, kTurf, kTurfEdge, 0.8},
    {IconShape::kLine, 3, 3, 3, 13, 0, kNoFill, kLines, 0.6},
    {IconShape::kLine, 5.5, 3, 5.5, 13, 0, kNoFill, kLines, 0.6},
    {IconShape::kLine, 8, 3, 8, 13, 0, kNoFill, kLines, 0.6},
    {IconShape::kLine, 10.5, 3, 10.5, 13, 0, kNoFill, kLines, 0.6},
    {IconShape::kLine, 13, 3, 13, 13, 0, kNoFill, kLines, 0.6},
    {IconShape::kCircle, 4.2, 6, 1.2, 0, 0, kMember, kInk, 0.5},
    {IconShape::kCircle, 6.8, 8, 1.2, 0, 0, kMember, kInk, 0.5},
    {IconShape::kCircle, 9.2, 10, 1.2, 0, 0, kMember, kInk, 0.5},
    {IconShape::kCircle, 11.8, 8, 1.2, 0, 0, kMember, kInk, 0.5},
};

std::string Colour(uint32_t rgb) {
    // kNoFill lies above any 24-bit colour, so it is never mistaken for white (kLines, 0xFFFFFF).
    if (rgb == kNoFill) return "none";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "#";
    // Six hex digits from bit 20 down keep leading zeros, so 0x005000 gives "#005000".
    for (int shift = 20; shift >= 0; shift -= 4) out += kHex[(rgb >> shift) & 0xF];
    return out;
}

std::string N(double value) { return FormatFixed(value, 2); }

}  // namespace

std::span<const IconShape> AppIconShapes() { return kShapes; }

std::string AppIconSvg() {
    // The picture is 256 pixels wide, but the viewBox keeps the shapes' 16-unit grid, so each unit
    // is scaled by 16.
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 16 16\">\n";
    for (const IconShape& s : kShapes) {
        const std::string paint = " fill=\"" + Colour(s.fill) + "\" stroke=\"" + Colour(s.stroke) +
                                  "\" stroke-width=\"" + N(s.strokeWidth) +
                                  "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        // The switch has no default, so only the three kinds add an element.
        switch (s.kind) {
            case IconShape::kRoundedRect:
                svg += "  <rect x=\"" + N(s.x) + "\" y=\"" + N(s.y) + "\" width=\"" + N(s.w) +
                       "\" height=\"" + N(s.h) + "\" rx=\"" + N(s.radius) + "\"" + paint + "/>\n";
                break;
            case IconShape::kLine:
                svg += "  <line x1=\"" + N(s.x) + "\" y1=\"" + N(s.y) + "\" x2=\"" + N(s.w) +
                       "\" y2=\"" + N(s.h) + "\"" + paint + "/>\n";
                break;
            case IconShape::kCircle:
                svg += "  <circle cx=\"" + N(s.x) + "\" cy=\"" + N(s.y) + "\" r=\"" + N(s.w) + "\"" +
                       paint + "/>\n";
                break;
        }
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace ko
