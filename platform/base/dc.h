// The drawing context: what the model and the views draw on, with the platform's pens, brushes,
// fonts, mapping modes and primitives. Everything is given in logical units (field units once a
// view has set its mapping); the context maps them to device pixels itself. A fresh context has
// the platform's defaults: a black solid pen 1 unit wide, a white solid brush, no font (the
// device's own), black text on an opaque white background, MM_TEXT mapping.
//
// The Qt implementation (platform/qt/qpainter_dc.h) paints on widgets, images and printers; tests
// use RecordingDC (platform/base/recording_dc.h), which writes every primitive down.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/geometry.h"

namespace ko {

// Pen styles, with the platform's values. Dashed and dotted styles draw solid when the pen is
// wider than 1 unit.
constexpr uint32_t PS_SOLID = 0;
constexpr uint32_t PS_DASH = 1;
constexpr uint32_t PS_DOT = 2;
constexpr uint32_t PS_DASHDOT = 3;
constexpr uint32_t PS_DASHDOTDOT = 4;
constexpr uint32_t PS_NULL = 5;
constexpr uint32_t PS_INSIDEFRAME = 6;  // rectangles and ellipses keep the pen inside their box

// Brush styles: filled with the colour, not filled, hatched.
constexpr uint32_t BS_SOLID = 0;
constexpr uint32_t BS_HOLLOW = 1;
constexpr uint32_t BS_HATCHED = 2;

// Hatch patterns of BS_HATCHED.
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Background modes of text.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// Text layout flags of DrawText.
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;

// Raster operation of the inverting PatBlt.
constexpr uint32_t DSTINVERT = 0x00550009;

// Font weights.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

struct PenSpec {
    uint32_t style = PS_SOLID;
    int width = 1;  // logical units; 0 and 1 draw one device pixel
    COLORREF color = 0;
    bool operator==(const PenSpec&) const = default;
};

struct BrushSpec {
    uint32_t style = BS_SOLID;
    COLORREF color = 0xFFFFFF;
    int hatch = 0;
    bool operator==(const BrushSpec&) const = default;
};

// A font in logical units: the cell height, the average character width (0: the face's own) and
// the weight.
struct FontSpec {
    int height = 0;
    int width = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    std::string face = "Arial";
    bool operator==(const FontSpec&) const = default;
};

// A picture as pixels, row by row from the top, each a COLORREF (0x00BBGGRR).
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    // What a drawing backend keeps for this image (a converted copy); owned by the backend.
    mutable std::shared_ptr<void> backendCache;

    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Pens and brushes the platform would refuse to make: a style it does not know, or a hatch
// pattern outside its range.
bool IsValidPen(const PenSpec& pen);
bool IsValidBrush(const BrushSpec& brush);

class DrawContext {
public:
    DrawContext() = default;
    virtual ~DrawContext() = default;
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    // ---- Selected objects. Each Select returns what was selected before.

    PenSpec SelectPen(const PenSpec& pen) {
        PenSpec old = m_pen;
        m_pen = pen;
        return old;
    }
    BrushSpec SelectBrush(const BrushSpec& brush) {
        BrushSpec old = m_brush;
        m_brush = brush;
        return old;
    }
    // Null selects the device's own font.
    const FontSpec* SelectFont(const FontSpec* font) {
        const FontSpec* old = m_font;
        m_font = font;
        return old;
    }
    const PenSpec& GetPen() const { return m_pen; }
    const BrushSpec& GetBrush() const { return m_brush; }
    const FontSpec* GetFont() const { return m_font; }
    // The font text is drawn and measured with: the selected one, else the device's own.
    const FontSpec& EffectiveFont() const { return m_font ? *m_font : DefaultFont(); }
    static const FontSpec& DefaultFont();

    COLORREF SetTextColor(COLORREF color) {
        COLORREF old = m_textColor;
        m_textColor = color;
        return old;
    }
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF SetBkColor(COLORREF color) {
        COLORREF old = m_bkColor;
        m_bkColor = color;
        return old;
    }
    COLORREF GetBkColor() const { return m_bkColor; }
    int SetBkMode(int mode) {
        int old = m_bkMode;
        m_bkMode = mode;
        return old;
    }
    int GetBkMode() const { return m_bkMode; }

    // ---- Mapping: device = (logical - window origin) * viewport extent / window extent +
    // viewport origin, per axis. MM_TEXT maps one to one; MM_ISOTROPIC keeps both axes at the
    // same scale by shrinking the viewport extent of the axis that would be larger.

    int SetMapMode(int mode);
    int GetMapMode() const { return m_mapMode; }
    CSize SetWindowExt(int cx, int cy);
    CSize SetViewportExt(int cx, int cy);
    CPoint SetWindowOrg(int x, int y);
    CPoint SetViewportOrg(int x, int y);
    CPoint OffsetViewportOrg(int dx, int dy);
    CSize GetWindowExt() const { return m_windowExt; }
    CSize GetViewportExt() const { return m_viewportExt; }
    CPoint GetWindowOrg() const { return m_windowOrg; }
    CPoint GetViewportOrg() const { return m_viewportOrg; }

    CPoint LPtoDP(CPoint p) const;
    CPoint DPtoLP(CPoint p) const;
    void LPtoDP(CRect& r) const;
    void DPtoLP(CRect& r) const;
    // A logical length along x as device pixels (at least 0), and back.
    int LengthToDevice(int logical) const;
    double DeviceScale() const;  // device pixels per logical unit along x

    // ---- The device

    // The device's size in pixels (HORZRES, VERTRES).
    virtual CSize GetDeviceSize() const = 0;
    // The context draws on a printer or a print preview.
    bool IsPrinting() const { return m_bPrinting; }
    void SetPrinting(bool printing) { m_bPrinting = printing; }

    // The area that drawing may change, in device pixels (the whole device unless set), and the
    // same in logical units, normalised (GetClipBox).
    void SetDeviceClip(const CRect& rect) {
        m_deviceClip = rect;
        m_bHasClip = true;
        DoSetClip(rect);
    }
    CRect GetDeviceClip() const;
    CRect GetClipBox() const;
    // Narrows the clip to the logical rectangle.
    void IntersectClipRect(const CRect& logical);

    // ---- Primitives (logical units)

    CPoint MoveTo(int x, int y) {
        CPoint old = m_pos;
        m_pos = {x, y};
        return old;
    }
    CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_pos; }
    // A line from the current position to (x, y), which becomes the current position.
    void LineTo(int x, int y) {
        DoLine(m_pos, {x, y});
        m_pos = {x, y};
    }
    void LineTo(CPoint p) { LineTo(p.x, p.y); }
    void Polyline(const CPoint* points, int count);
    // Filled with the brush (alternate fill), outlined with the pen.
    void Polygon(const CPoint* points, int count);
    void Ellipse(int left, int top, int right, int bottom);
    void Ellipse(const CRect& r) { Ellipse(r.left, r.top, r.right, r.bottom); }
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const CRect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
    // Fills the rectangle (right and bottom outside) with a solid colour; no pen.
    void FillSolidRect(const CRect& rect, COLORREF color);
    void FillRect(const CRect& rect, const BrushSpec& brush);
    void SetPixel(int x, int y, COLORREF color);
    // Text with its cell's top-left at (x, y), in the text colour, over the background colour
    // when the background mode is OPAQUE.
    void TextOut(int x, int y, const std::string& text);
    // Text laid out in the rectangle (DT_WORDBREAK: wrapped at blanks; "\r\n" breaks lines).
    void DrawText(const std::string& text, const CRect& rect, unsigned format);
    // The size of the text's cell with the current font, in logical units.
    CSize GetTextExtent(const std::string& text) const;
    // Inverts every pixel of the rectangle (PatBlt with DSTINVERT).
    void InvertRect(const CRect& rect);
    // The picture stretched onto the rectangle; pixels of the key colour are left out.
    void DrawTransparentImage(const RasterImage& image, const CRect& dest, COLORREF key);

protected:
    // Backend hooks; rectangles and points are logical, already checked for null pens etc.
    virtual void DoLine(CPoint from, CPoint to) = 0;
    virtual void DoPolyline(const CPoint* points, int count) = 0;
    virtual void DoPolygon(const CPoint* points, int count) = 0;
    virtual void DoEllipse(const CRect& box) = 0;
    virtual void DoRectangle(const CRect& box) = 0;
    virtual void DoFillRect(const CRect& rect, const BrushSpec& brush) = 0;
    virtual void DoSetPixel(CPoint p, COLORREF color) = 0;
    virtual void DoTextOut(CPoint p, const std::string& text) = 0;
    virtual void DoDrawText(const std::string& text, const CRect& rect, unsigned format) = 0;
    virtual CSize DoTextExtent(const std::string& text, const FontSpec& font) const = 0;
    virtual void DoInvertRect(const CRect& rect) = 0;
    virtual void DoTransparentImage(const RasterImage& image, const CRect& dest,
                                    COLORREF key) = 0;
    // The device clip changed (device pixels).
    virtual void DoSetClip(const CRect& deviceRect) {}

    // The style a pen really draws with: dashes only at width 1 or less.
    static uint32_t EffectiveStyle(const PenSpec& pen);

private:
    void AdjustIsotropic();

    PenSpec m_pen{PS_SOLID, 1, 0};
    BrushSpec m_brush{BS_SOLID, 0xFFFFFF, 0};
    const FontSpec* m_font = nullptr;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0xFFFFFF;
    int m_bkMode = OPAQUE;
    CPoint m_pos;
    int m_mapMode = MM_TEXT;
    CSize m_windowExt{1, 1};
    CSize m_viewportExt{1, 1};
    CPoint m_windowOrg;
    CPoint m_viewportOrg;
    bool m_bPrinting = false;
    CRect m_deviceClip;
    bool m_bHasClip = false;
};

using CDC = DrawContext;

// The sunken two-level border of a list card, also drawn around the field and its title block:
// on the rectangle a black line along the top and left and a light grey one along the bottom and
// right; one unit outside it dark grey along the top and left and white along the bottom and
// right. The selected pen is restored.
void DrawCellFrame(DrawContext* dc, int left, int top, int right, int bottom);
inline void DrawCellFrame(DrawContext* dc, const CRect& r) {
    DrawCellFrame(dc, r.left, r.top, r.right, r.bottom);
}

// Selects a pen, brush, font or text colour for a scope and selects the previous one back at its
// end.
class PenScope {
public:
    PenScope(DrawContext& dc, const PenSpec& pen) : m_dc(dc), m_old(dc.SelectPen(pen)) {}
    ~PenScope() { m_dc.SelectPen(m_old); }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    DrawContext& m_dc;
    PenSpec m_old;
};

class BrushScope {
public:
    BrushScope(DrawContext& dc, const BrushSpec& brush) : m_dc(dc), m_old(dc.SelectBrush(brush)) {}
    ~BrushScope() { m_dc.SelectBrush(m_old); }
    BrushScope(const BrushScope&) = delete;
    BrushScope& operator=(const BrushScope&) = delete;

private:
    DrawContext& m_dc;
    BrushSpec m_old;
};

// A null font leaves the selection as it is.
class FontScope {
public:
    FontScope(DrawContext& dc, const FontSpec* font)
        : m_dc(dc), m_active(font != nullptr), m_old(font ? dc.SelectFont(font) : nullptr) {}
    ~FontScope() {
        if (m_active) m_dc.SelectFont(m_old);
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    DrawContext& m_dc;
    bool m_active;
    const FontSpec* m_old;
};

class TextColorScope {
public:
    TextColorScope(DrawContext& dc, COLORREF color) : m_dc(dc), m_old(dc.SetTextColor(color)) {}
    ~TextColorScope() { m_dc.SetTextColor(m_old); }
    TextColorScope(const TextColorScope&) = delete;
    TextColorScope& operator=(const TextColorScope&) = delete;

private:
    DrawContext& m_dc;
    COLORREF m_old;
};

}  // namespace ko
