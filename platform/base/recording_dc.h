// A drawing context that writes down every primitive with the pen, brush, font and text colour
// in force, for tests. Text is measured with fixed metrics: each character is the font's width
// wide (half its height when the width is 0) and the font's height high.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/dc.h"

namespace ko {

class RecordingDC : public DrawContext {
public:
    enum Kind { kLine, kPolyline, kPolygon, kEllipse, kRectangle, kFill, kPixel, kText, kDrawText,
                kInvert, kImage };

    struct Op {
        Kind kind;
        std::vector<CPoint> points;  // line: from, to; polyline, polygon: the points; pixel, text: 1
        CRect rect;                  // ellipse, rectangle, fill, draw text, invert, image
        std::string text;
        PenSpec pen;
        BrushSpec brush;    // the fill brush of a fill, else the selected brush
        FontSpec font;      // the font text was drawn with
        COLORREF color = 0;  // text colour, pixel colour, image key
        int bkMode = OPAQUE;
        unsigned format = 0;
        const RasterImage* image = nullptr;
    };

    explicit RecordingDC(CSize device = {10000, 10000}) : m_device(device) {}

    CSize GetDeviceSize() const override { return m_device; }

    std::vector<Op> ops;

    // The operations of one kind.
    std::vector<const Op*> OfKind(Kind kind) const {
        std::vector<const Op*> out;
        for (const Op& op : ops)
            if (op.kind == kind) out.push_back(&op);
        return out;
    }
    // The lines (as from/to pairs) drawn with a pen of that colour.
    std::vector<std::pair<CPoint, CPoint>> LinesInColor(COLORREF color) const {
        std::vector<std::pair<CPoint, CPoint>> out;
        for (const Op& op : ops)
            if (op.kind == kLine && op.pen.color == color) out.emplace_back(op.points[0], op.points[1]);
        return out;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Op& op : ops)
            if (op.kind == kText || op.kind == kDrawText) out.push_back(op.text);
        return out;
    }
    const Op* FindText(const std::string& text) const {
        for (const Op& op : ops)
            if ((op.kind == kText || op.kind == kDrawText) && op.text == text) return &op;
        return nullptr;
    }
    void Clear() { ops.clear(); }

    static CSize MeasureText(const std::string& text, const FontSpec& font) {
        const int h = std::abs(font.height);
        const int w = font.width > 0 ? font.width : (h + 1) / 2;
        return {static_cast<int>(text.size()) * w, h};
    }

protected:
    void DoLine(CPoint from, CPoint to) override { Add(kLine).points = {from, to}; }
    void DoPolyline(const CPoint* p, int n) override { Add(kPolyline).points.assign(p, p + n); }
    void DoPolygon(const CPoint* p, int n) override { Add(kPolygon).points.assign(p, p + n); }
    void DoEllipse(const CRect& box) override { Add(kEllipse).rect = box; }
    void DoRectangle(const CRect& box) override { Add(kRectangle).rect = box; }
    void DoFillRect(const CRect& rect, const BrushSpec& brush) override {
        Op& op = Add(kFill);
        op.rect = rect;
        op.brush = brush;
        op.color = brush.color;
    }
    void DoSetPixel(CPoint p, COLORREF color) override {
        Op& op = Add(kPixel);
        op.points = {p};
        op.color = color;
    }
    void DoTextOut(CPoint p, const std::string& text) override {
        Op& op = Add(kText);
        op.points = {p};
        op.text = text;
    }
    void DoDrawText(const std::string& text, const CRect& rect, unsigned format) override {
        Op& op = Add(kDrawText);
        op.rect = rect;
        op.text = text;
        op.format = format;
    }
    CSize DoTextExtent(const std::string& text, const FontSpec& font) const override {
        return MeasureText(text, font);
    }
    void DoInvertRect(const CRect& rect) override { Add(kInvert).rect = rect; }
    void DoTransparentImage(const RasterImage& image, const CRect& dest, COLORREF key) override {
        Op& op = Add(kImage);
        op.rect = dest;
        op.color = key;
        op.image = &image;
    }

private:
    Op& Add(Kind kind) {
        Op op{kind, {}, {}, {}, GetPen(), GetBrush(), EffectiveFont(), GetTextColor(), GetBkMode()};
        ops.push_back(std::move(op));
        return ops.back();
    }

    CSize m_device;
};

}  // namespace ko
