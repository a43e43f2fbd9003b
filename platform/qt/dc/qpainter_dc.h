// The drawing context over a QPainter: widgets, images and printers. The context maps logical
// units to device pixels itself (DrawContext's mapping) and paints in device pixels without
// antialiasing, so lines and fills land on the pixels the mapping gives.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <memory>
#include <unordered_map>

#include "platform/base/dc.h"

namespace ko {

class QPainterDC : public DrawContext {
public:
    // Paints with `painter` on a device of the given size in pixels.
    QPainterDC(QPainter* painter, CSize deviceSize);
    ~QPainterDC() override;

    CSize GetDeviceSize() const override { return m_deviceSize; }
    QPainter* Painter() const { return m_painter; }

    static QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

    // The Qt font of `font` at `scale` device pixels to a logical unit. A positive height is the
    // font's character cell (its ascent plus its descent), a negative one its em, so a text of
    // height h stands h high with its accents and descenders whatever face the name resolves to.
    static QFont QtFont(const FontSpec& font, double scale = 1.0);

protected:
    void DoLine(CPoint from, CPoint to) override;
    void DoPolyline(const CPoint* points, int count) override;
    void DoPolygon(const CPoint* points, int count) override;
    void DoEllipse(const CRect& box) override;
    void DoRectangle(const CRect& box) override;
    void DoFillRect(const CRect& rect, const BrushSpec& brush) override;
    void DoSetPixel(CPoint p, COLORREF color) override;
    void DoTextOut(CPoint p, const std::string& text) override;
    void DoDrawText(const std::string& text, const CRect& rect, unsigned format) override;
    CSize DoTextExtent(const std::string& text, const FontSpec& font) const override;
    void DoInvertRect(const CRect& rect) override;
    void DoTransparentImage(const RasterImage& image, const CRect& dest, COLORREF key) override;
    void DoSetClip(const CRect& deviceRect) override;

private:
    struct FontEntry {
        std::string key;  // what tells this font from the others, for the shared text caches
        QFont logical;   // at the logical size, for measuring
        QFont device;    // at the device size, for drawing
        double scale = 0.0;
        double emPerHeight = 1.0;  // the em's pixels to each unit of the font's height
        int ascent = 0;  // of the device font
        std::unique_ptr<QFontMetrics> metrics;  // of the logical font
        void* extents = nullptr;  // the shared extents of this font's texts
    };

    void ApplyPen();
    // The pen's width in device pixels; 0 for one pixel.
    int DevicePenWidth(const PenSpec& pen) const;
    void ApplyBrush(const BrushSpec& brush);
    void ApplyNoBrush();
    QRect DeviceRect(const CRect& logical) const;
    // Selects the pen and brush for a rectangle or ellipse on the box; false when nothing shows.
    bool PrepareShape(const CRect& box, QRect& out);
    FontEntry& Font(const FontSpec& want) const;
    void ApplyTextFont();
    // True on a raster engine (a window's backing store, an image), false on a printer, a PDF
    // file, a picture or a print preview's recording.
    bool PaintsPixels() const;

    QPainter* m_painter;
    CSize m_deviceSize;
    // What is set on the painter now, so unchanged objects are not set again.
    bool m_penSet = false;
    PenSpec m_appliedPen;
    double m_appliedPenScale = 0.0;
    bool m_brushSet = false;
    BrushSpec m_appliedBrush;
    mutable std::unordered_map<std::string, FontEntry> m_fonts;
    // The font asked for last: the texts of one paint are nearly always in one font.
    mutable FontSpec m_lastFontSpec;
    mutable FontEntry* m_pLastFont = nullptr;
    std::vector<QPoint> m_scratch;
};

}  // namespace ko
