/*
 * The backend-independent half of DrawContext: pen and brush checks, the logical-to-device mapping
 * and its isotropic adjustment, the clip kept in device pixels, and thin wrappers that drop
 * degenerate input before calling the backend's Do hooks. The mapping setters only store extents
 * and origins; LPtoDP, DPtoLP and the clip functions read them on each call, so a clip already set
 * stays fixed in device pixels when the mapping changes later. DrawCellFrame draws the card border
 * with MoveTo, LineTo and two pens.
 */
#include "platform/base/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/base/numbers.h"

namespace ko {

// The style is unsigned, so only values above PS_INSIDEFRAME fail; width and colour are not
// checked.
bool IsValidPen(const PenSpec& pen) { return pen.style <= PS_INSIDEFRAME; }

bool IsValidBrush(const BrushSpec& brush) {
    if (brush.style == BS_SOLID || brush.style == BS_HOLLOW) return true;
    // A hatch is checked only for BS_HATCHED, and any other style value, e.g. 3, is refused.
    return brush.style == BS_HATCHED && brush.hatch >= HS_HORIZONTAL && brush.hatch <= HS_DIAGCROSS;
}

const FontSpec& DrawContext::DefaultFont() {
    // The device's own font: 16 units high, as a screen's system font is in pixels.
    static const FontSpec font{16, 0, FW_NORMAL, false, "Arial"};
    return font;
}

uint32_t DrawContext::EffectiveStyle(const PenSpec& pen) {
    // E.g. a PS_DOT pen of width 2 draws PS_SOLID; PS_NULL and PS_INSIDEFRAME keep their style at
    // any width.
    if (pen.width > 1 && pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT) return PS_SOLID;
    return pen.style;
}

// ---- Mapping

int DrawContext::SetMapMode(int mode) {
    const int old = m_mapMode;
    m_mapMode = mode;
    // MM_TEXT resets both extents to 1:1, so mapping becomes a pure shift by the origins; other
    // modes keep the current extents.
    if (mode == MM_TEXT) {
        m_windowExt = {1, 1};
        m_viewportExt = {1, 1};
    }
    AdjustIsotropic();
    return old;
}

CSize DrawContext::SetWindowExt(int cx, int cy) {
    const CSize old = m_windowExt;
    // A zero extent would divide by zero in MapAxis and AdjustIsotropic, so it is ignored, as is
    // any change under MM_TEXT; the old extent is returned either way.
    if (m_mapMode == MM_TEXT || cx == 0 || cy == 0) return old;
    m_windowExt = {cx, cy};
    AdjustIsotropic();
    return old;
}

CSize DrawContext::SetViewportExt(int cx, int cy) {
    const CSize old = m_viewportExt;
    if (m_mapMode == MM_TEXT || cx == 0 || cy == 0) return old;
    m_viewportExt = {cx, cy};
    AdjustIsotropic();
    return old;
}

CPoint DrawContext::SetWindowOrg(int x, int y) {
    const CPoint old = m_windowOrg;
    m_windowOrg = {x, y};
    return old;
}

CPoint DrawContext::SetViewportOrg(int x, int y) {
    const CPoint old = m_viewportOrg;
    m_viewportOrg = {x, y};
    return old;
}

CPoint DrawContext::OffsetViewportOrg(int dx, int dy) {
    const CPoint old = m_viewportOrg;
    m_viewportOrg += CPoint(dx, dy);
    return old;
}

// Square device pixels: the axis whose scale is larger in magnitude is brought down to the other.
void DrawContext::AdjustIsotropic() {
    if (m_mapMode != MM_ISOTROPIC) return;
    const double sx = std::fabs(double(m_viewportExt.cx) / m_windowExt.cx);
    const double sy = std::fabs(double(m_viewportExt.cy) / m_windowExt.cy);
    // E.g. window 100x100 and viewport 400x200 give sx 4 and sy 2, so cx becomes 400 * 0.5 = 200.
    if (sx > sy) {
        const int sign = m_viewportExt.cx >= 0 ? 1 : -1;
        int v = RoundToInt(m_viewportExt.cx * (sy / sx));
        // A result of 0 (or INT32_MIN) becomes 1 with the extent's original sign, so the extent
        // never turns zero.
        m_viewportExt.cx = v == 0 || v == INT32_MIN ? sign : v;
    } else if (sy > sx) {
        const int sign = m_viewportExt.cy >= 0 ? 1 : -1;
        int v = RoundToInt(m_viewportExt.cy * (sx / sy));
        m_viewportExt.cy = v == 0 || v == INT32_MIN ? sign : v;
    }
}

namespace {
int MapAxis(int v, int fromOrg, int fromExt, int toExt, int toOrg) {
    // Done in 64 bits so the difference times the extent cannot overflow for any int inputs.
    const long long d = (long long)(v - (long long)fromOrg) * toExt;
    // Rounded to nearest, halves away from zero.
    long long q = d / fromExt;
    long long r = d % fromExt;
    // Division truncates toward zero; when the remainder is at least half the divisor, the
    // quotient steps one further away from zero. E.g. d = -7, fromExt = 2: q = -3, r = -1, 2 >= 2,
    // so q becomes -4.
    if (std::llabs(r) * 2 >= std::llabs((long long)fromExt)) q += ((d < 0) != (fromExt < 0)) ? -1 : 1;
    const long long out = q + toOrg;
    // Out-of-range results saturate at half the int range, not the full one.
    return static_cast<int>(std::clamp<long long>(out, INT32_MIN / 2, INT32_MAX / 2));
}
}  // namespace

CPoint DrawContext::LPtoDP(CPoint p) const {
    return {MapAxis(p.x, m_windowOrg.x, m_windowExt.cx, m_viewportExt.cx, m_viewportOrg.x),
            MapAxis(p.y, m_windowOrg.y, m_windowExt.cy, m_viewportExt.cy, m_viewportOrg.y)};
}

CPoint DrawContext::DPtoLP(CPoint p) const {
    return {MapAxis(p.x, m_viewportOrg.x, m_viewportExt.cx, m_windowExt.cx, m_windowOrg.x),
            MapAxis(p.y, m_viewportOrg.y, m_viewportExt.cy, m_windowExt.cy, m_windowOrg.y)};
}

void DrawContext::LPtoDP(CRect& r) const {
    // Only the two corners are mapped; a negative extent can leave right < left, which callers fix
    // with NormalizeRect, as GetClipBox does.
    const CPoint a = LPtoDP(r.TopLeft()), b = LPtoDP(r.BottomRight());
    r = CRect(a, b);
}

void DrawContext::DPtoLP(CRect& r) const {
    const CPoint a = DPtoLP(r.TopLeft()), b = DPtoLP(r.BottomRight());
    r = CRect(a, b);
}

double DrawContext::DeviceScale() const {
    // Only the x axis is used; under MM_ANISOTROPIC the y scale may differ.
    return std::fabs(double(m_viewportExt.cx) / m_windowExt.cx);
}

int DrawContext::LengthToDevice(int logical) const {
    // Rounded half up on the magnitude: logical -3 at scale 2.5 gives 7.5 + 0.5, truncated to 8.
    const int v = TruncToInt(std::fabs(double(logical)) * DeviceScale() + 0.5);
    return v < 0 ? 0 : v;
}

CRect DrawContext::GetDeviceClip() const {
    // With no clip set, the whole device from GetDeviceSize is the clip.
    if (m_bHasClip) return m_deviceClip;
    const CSize s = GetDeviceSize();
    return CRect(0, 0, s.cx, s.cy);
}

CRect DrawContext::GetClipBox() const {
    CRect r = GetDeviceClip();
    // Normalised after mapping because a negative extent flips the rectangle.
    DPtoLP(r);
    r.NormalizeRect();
    return r;
}

void DrawContext::IntersectClipRect(const CRect& logical) {
    CRect d = logical;
    LPtoDP(d);
    d.NormalizeRect();
    CRect out;
    // Intersected with the current clip, so this call can only narrow it.
    out.IntersectRect(GetDeviceClip(), d);
    SetDeviceClip(out);
}

// ---- Primitives

void DrawContext::Polyline(const CPoint* points, int count) {
    // A null array or a single point draws nothing; the backend never sees fewer than two points.
    if (!points || count < 2) return;
    DoPolyline(points, count);
}

void DrawContext::Polygon(const CPoint* points, int count) {
    if (!points || count < 2) return;
    DoPolygon(points, count);
}

void DrawContext::Ellipse(int left, int top, int right, int bottom) {
    // Corners in either order are normalised before the backend sees them.
    DoEllipse(CRect(left, top, right, bottom).Normalized());
}

void DrawContext::Rectangle(int left, int top, int right, int bottom) {
    DoRectangle(CRect(left, top, right, bottom).Normalized());
}

void DrawContext::FillSolidRect(const CRect& rect, COLORREF color) {
    FillRect(rect, BrushSpec{BS_SOLID, color, 0});
}

void DrawContext::FillRect(const CRect& rect, const BrushSpec& brush) {
    // Hollow and invalid brushes return before the backend is called, as does a rectangle that is
    // empty after normalising.
    if (brush.style == BS_HOLLOW || !IsValidBrush(brush)) return;
    const CRect r = rect.Normalized();
    if (r.IsRectEmpty()) return;
    DoFillRect(r, brush);
}

void DrawContext::SetPixel(int x, int y, COLORREF color) { DoSetPixel({x, y}, color); }

void DrawContext::TextOut(int x, int y, const std::string& text) {
    if (text.empty()) return;
    DoTextOut({x, y}, text);
}

void DrawContext::DrawText(const std::string& text, const CRect& rect, unsigned format) {
    if (text.empty()) return;
    DoDrawText(text, rect, format);
}

CSize DrawContext::GetTextExtent(const std::string& text) const {
    const FontSpec& font = EffectiveFont();
    // Empty text still reports the font's line height, made positive since a height may be
    // negative, with zero width.
    if (text.empty()) return {0, std::abs(font.height)};
    return DoTextExtent(text, font);
}

void DrawContext::InvertRect(const CRect& rect) {
    const CRect r = rect.Normalized();
    if (r.IsRectEmpty()) return;
    DoInvertRect(r);
}

void DrawContext::DrawTransparentImage(const RasterImage& image, const CRect& dest, COLORREF key) {
    // Images whose pixel array is shorter than width * height are refused, so the backend can
    // index every pixel; the product is taken in size_t.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height)
        return;
    const CRect r = dest.Normalized();
    if (r.IsRectEmpty()) return;
    DoTransparentImage(image, r, key);
}

// ---- Card border

void DrawCellFrame(DrawContext* dc, int left, int top, int right, int bottom) {
    if (!dc) return;
    // Saved because frame selects two pens of its own.
    const PenSpec old = dc->GetPen();
    auto frame = [&](int l, int t, int r, int b, COLORREF topLeft, COLORREF bottomRight) {
        dc->SelectPen({PS_SOLID, 1, topLeft});
        // Each ring starts at the top-right corner and runs counter-clockwise: top and left in the
        // first colour, bottom and right in the second, ending back at the start.
        dc->MoveTo(r, t);
        dc->LineTo(l, t);
        dc->LineTo(l, b);
        dc->SelectPen({PS_SOLID, 1, bottomRight});
        dc->LineTo(r, b);
        dc->LineTo(r, t);
    };
    frame(left, top, right, bottom, RGB(0, 0, 0), RGB(192, 192, 192));
    // The outer ring is one unit larger on every side.
    frame(left - 1, top - 1, right + 1, bottom + 1, RGB(127, 127, 127), RGB(255, 255, 255));
    dc->SelectPen(old);
}

}  // namespace ko
