// Drawing formations: outlines by kind and state, arrowheads, pivot markers and handles.
#include <vector>

#include "model/document.h"
#include "model/draw_support.h"
#include "model/formation.h"
#include "model/geometry.h"
#include "model/tool_kind.h"
#include "platform/base/numbers.h"

namespace ko {

// Returns the document's display settings, or a default-constructed set kept for the program's
// life when there is no document, so drawing code can read colours and flags without checking for
// null.
const CKoDocShow& DrawSettings(const CKoDoc* doc) {
    static const CKoDocShow defaults;
    return doc ? static_cast<const CKoDocShow&>(*doc) : defaults;
}

// A formation is current at its own step, and also at every step from m_nStep through m_nEndStep
// when the end is set (not -1) and differs from the start. Example: m_nStep 3, m_nEndStep 5 gives
// steps 3, 4 and 5; m_nEndStep -1 gives only step 3.
bool CFormation::IsCurrentAt(int step) const {
    if (m_nStep == step) return true;
    return m_nEndStep != m_nStep && m_nEndStep != -1 && m_nStep <= step && step <= m_nEndStep;
}

namespace {

// The pen a formation draws with in a state (-1 past, 0 current, +1 future). `blackWhenPrinting`:
// a black hairline when the context prints in black and white.
PenSpec StatePen(const CFormation& f, DrawContext* dc, int state, IFieldView* view,
                 bool blackWhenPrinting) {
    // The black-and-white printing check comes first, so it overrides the past, future and
    // selected colours.
    const CKoDocShow& s = DrawSettings(f.m_pDocument);
    if (blackWhenPrinting && dc->IsPrinting() && !s.m_bPrintColor) return SolidPen(0);
    if (state == -1) return SolidPen(s.m_crPast);
    if (state == 1) return SolidPen(s.m_crFuture);
    PenSpec pen = PenOf(f.m_logpen);
    // Only the current state can take the selected colour, and only in a 2-D view.
    if (view && !view->Is3DMode() && view->IsSelectedFormation(&f)) pen.color = s.m_crSelected;
    return pen;
}

// The points through the transform (and the perspective in 3-D).
void MapPoints(const CFormation& f, const CPoint* pts, int n, IFieldView* view,
               std::vector<CPoint>& out) {
    // A negative count sizes the output to zero, so nothing is mapped.
    out.resize(n > 0 ? n : 0);
    // The per-point transform is skipped when rotation and skew are both zero.
    const bool transform = f.m_dRotation != 0.0 || f.m_dSkew != 0.0;
    const bool threeD = Is3D(view);
    for (int i = 0; i < n; ++i) {
        CPoint p = transform ? f.TransformPoint(pts[i]) : pts[i];
        out[i] = threeD ? view->ProjectPoint(p) : p;
    }
}

// The smaller of the stored count and the array's length, so reads never run past the array; it
// may still be zero or negative, which callers check before drawing.
int SampleCount(const CFormation& f) {
    return std::min<int>(f.m_nSamples, static_cast<int>(f.m_samples.size()));
}
int VertexCount(const CFormation& f) {
    return std::min<int>(f.m_nPoints, static_cast<int>(f.m_points.size()));
}

// The outline through the points as a polyline, closed back to the first when asked.
void DrawPolyline(DrawContext* dc, const CFormation& f, const CPoint* pts, int n, bool close,
                  IFieldView* view) {
    // Each drawing helper keeps its own thread-local buffer, reused on every call on that thread.
    static thread_local std::vector<CPoint> mapped;
    MapPoints(f, pts, n, view, mapped);
    // Closing repeats the first mapped point at the end; an empty outline stays empty.
    if (close && n > 0) mapped.push_back(mapped.front());
    dc->Polyline(mapped.data(), static_cast<int>(mapped.size()));
}

// Moves the ends of a segment toward each other by half the pen width: the end with the smaller
// coordinate (the first on a tie) by (w + 1) / 2, the other by w / 2. Worked in 64 bits, the ends
// kept within the coordinates' limit, whatever width a formation was given.
void ShortenAxis(int& a, int& b, int w) {
    const long long first = (static_cast<long long>(w) + 1) / 2;
    const long long second = static_cast<long long>(w) / 2;
    // On a tie a is taken as the low end and b as the high end, so the two references never name
    // the same int.
    int& low = a <= b ? a : b;
    int& high = a <= b ? b : a;
    // Example: w 5, a 10, b 0: b becomes 0 + 3 = 3 and a becomes 10 - 2 = 8.
    low = LimitCoordinate(low + first);
    high = LimitCoordinate(high - second);
}

// The arrowhead or direction indicator after the outline.
void DrawDirection(CFormation& f, DrawContext* dc, int state, IFieldView* view, bool useVertices) {
    // Nothing is drawn without a view or in 3-D mode, since the arrowhead is drawn unprojected.
    if (!view || view->Is3DMode()) return;
    if (f.m_bArrow) {
        // An explicit arrow is drawn at full size whatever the state, the indicator setting or
        // printing.
        f.DrawArrowHead(dc, useVertices, 100);
        return;
    }
    const CKoDocShow& s = DrawSettings(f.m_pDocument);
    // The half-size indicator appears only on screen, for a formation that lasts one step and is
    // current.
    if (s.m_bDirectionalIndicators && !dc->IsPrinting() && !f.LastsSeveralSteps() && state == 0)
        f.DrawArrowHead(dc, useVertices, 50);
}

}  // namespace

void CFormation::DrawSamplesPolygon(DrawContext* dc, IFieldView* view) {
    static thread_local std::vector<CPoint> mapped;
    MapPoints(*this, m_samples.data(), SampleCount(*this), view, mapped);
    dc->Polygon(mapped.data(), static_cast<int>(mapped.size()));
}

void CFormation::DrawVerticesPolygon(DrawContext* dc, IFieldView* view) {
    static thread_local std::vector<CPoint> mapped;
    MapPoints(*this, m_points.data(), VertexCount(*this), view, mapped);
    dc->Polygon(mapped.data(), static_cast<int>(mapped.size()));
}

void CFormation::DrawArrowHead(DrawContext* dc, BOOL useVertices, int size) {
    const CPoint* pts = useVertices ? m_points.data() : m_samples.data();
    const int n = useVertices ? VertexCount(*this) : SampleCount(*this);
    if (n <= 0) return;
    // The head points from the next-to-last point to the last one; with a single point both ends
    // are that point.
    const CPoint tip = pts[n - 1];
    const CPoint from = n > 1 ? pts[n - 2] : pts[0];
    CPoint wing1, wing2;
    CalcArrowHead(tip, from, wing1, wing2, size);
    // The tip is repeated so the four points close the triangle; they pass through the formation's
    // transform but are not projected.
    const CPoint head[4] = {TransformPoint(tip), TransformPoint(wing1), TransformPoint(wing2),
                            TransformPoint(tip)};
    BrushScope brush(*dc, SolidBrush(m_logbrush.lbColor));
    dc->Polygon(head, 4);
}

void CFormation::DrawPivotMarker(BOOL selected, DrawContext* dc, BOOL outlineMode) {
    const CKoDocShow& s = DrawSettings(m_pDocument);
    const BrushSpec brush = BrushOf(m_logbrush);
    // Outline mode uses the future colour; otherwise the selected colour or the formation's own
    // pen.
    PenSpec pen = outlineMode ? SolidPen(s.m_crFuture)
                              : (selected ? SolidPen(s.m_crSelected) : PenOf(m_logpen));
    if (!IsValidPen(pen) || !IsValidBrush(brush)) return;
    PenScope penScope(*dc, pen);
    BrushScope brushScope(*dc, brush);
    const CPoint c = m_ptPivotMarker;
    auto circle = [&](int r) { dc->Ellipse(c.x - r, c.y - r, c.x + r, c.y + r); };
    // One circle in outline mode, two concentric circles while the rotate tool is active, and
    // otherwise four diagonal arms from the pivot.
    if (outlineMode) {
        circle(36);
    } else if (g_currentTool == toolRotate) {
        circle(72);
        circle(36);
    } else {
        for (const CPoint d : {CPoint(-40, -40), CPoint(40, -40), CPoint(40, 40), CPoint(-40, 40)}) {
            dc->MoveTo(c);
            dc->LineTo(c + d);
        }
    }
}

// The base class draws nothing; the shape classes below do the drawing.
void CFormation::Draw(DrawContext*, int, IFieldView*) {}

void CFormation::DrawTracker(DrawContext* dc, int state) {
    const CKoDocShow& s = DrawSettings(m_pDocument);
    // Handles appear only in states 1 and 2, and never in lasso mode.
    if (s.m_bLassoMode || (state != 1 && state != 2)) return;
    const int count = GetHandleCount();
    const int half = s.m_nControlHandleSize;
    // The first eight handles are inverted squares with sides of twice the control-handle size; a
    // second inversion of the same square restores what was under it.
    for (int h = 1; h <= count && h <= 8; ++h) {
        const CPoint p = GetHandle(h);
        dc->InvertRect(CRect(p.x - half, p.y - half, p.x + half, p.y + half));
    }
    // Handles past the eighth, such as polygon vertices, are drawn as circles in the selected
    // colour.
    if (count <= 8) return;
    PenSpec pen = PenOf(m_logpen);
    pen.color = s.m_crSelected;
    if (!IsValidPen(pen)) return;
    PenScope penScope(*dc, pen);
    BrushScope brushScope(*dc, SolidBrush(0x0000FF));
    const int r = s.m_nShapeHandleSize;
    for (int h = 9; h <= count; ++h) {
        const CPoint p = GetHandle(h);
        dc->Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
    }
}

void CDrawRect::Draw(DrawContext* dc, int state, IFieldView* view) {
    if (!dc) return;
    // Rectangles, ellipses, lines and arcs go black when printing in black and white; CDrawPoly's
    // shapes keep their colours.
    const PenSpec pen = StatePen(*this, dc, state, view, true);
    const BrushSpec brush = BrushOf(m_logbrush);
    if (!IsValidPen(pen) || !IsValidBrush(brush)) return;
    PenScope penScope(*dc, pen);
    BrushScope brushScope(*dc, brush);
    const bool threeD = Is3D(view);
    const bool hollow = m_logbrush.lbStyle == BS_HOLLOW;
    const CRect& r = m_rcPosition;
    // Each corner is taken through the formation's transform and then, in 3-D, projected.
    auto point = [&](int x, int y) { return Project(TransformPoint(CPoint(x, y)), view); };
    const int n = SampleCount(*this);
    if (n <= 0) return;  // no outline computed: nothing to draw

    switch (m_nKind) {
        case kindRectangle:
            if (threeD) {
                const CPoint quad[4] = {point(r.left, r.top), point(r.right, r.top),
                                        point(r.right, r.bottom), point(r.left, r.bottom)};
                dc->Polygon(quad, 4);
            } else if (m_bBlock) {
                // Rows are horizontal lines spread from top to bottom. Example: rows 3, top 0,
                // bottom 100 gives lines at y 0, 50 and 100. With one row, the check for the last
                // row comes first, so the single line lies at the bottom.
                const int rows = std::max(1, m_nRows);
                for (int i = 0; i < rows; ++i) {
                    int y = r.top + MulDiv(r.bottom - r.top, i, rows - 1);
                    if (i == rows - 1)
                        y = r.bottom;
                    else if (i == 0)
                        y = r.top;
                    dc->MoveTo(point(r.left, y));
                    dc->LineTo(point(r.right, y));
                }
            } else if (hollow) {
                dc->MoveTo(point(r.left, r.top));
                dc->LineTo(point(r.right, r.top));
                dc->LineTo(point(r.right, r.bottom));
                dc->LineTo(point(r.left, r.bottom));
                dc->LineTo(point(r.left, r.top));
            } else {
                DrawSamplesPolygon(dc, view);
            }
            break;
        case kindEllipse:
            // In 3-D a hollow ellipse still goes through Polygon, which fills with the brush in
            // use.
            if (hollow && !threeD)
                DrawPolyline(dc, *this, m_samples.data(), n, true, view);
            else
                DrawSamplesPolygon(dc, view);
            break;
        case kindLine: {
            // The line runs between the rectangle's top-left and bottom-right fields, in whatever
            // direction they lie.
            int x1 = r.left, y1 = r.top, x2 = r.right, y2 = r.bottom;
            // Each axis is pulled in by its own component of the pen width.
            ShortenAxis(x1, x2, m_logpen.lopnWidth.x);
            ShortenAxis(y1, y2, m_logpen.lopnWidth.y);
            dc->MoveTo(point(x1, y1));
            dc->LineTo(point(x2, y2));
            break;
        }
        case kindArc:
            // An arc is an open path through its samples.
            DrawPolyline(dc, *this, m_samples.data(), n, false, view);
            break;
        default:
            return;  // people and kinds this class does not draw
    }
    DrawDirection(*this, dc, state, view, false);
}

void CDrawPoly::Draw(DrawContext* dc, int state, IFieldView* view) {
    if (!dc) return;
    const PenSpec pen = StatePen(*this, dc, state, view, false);
    const BrushSpec brush = BrushOf(m_logbrush);
    if (!IsValidPen(pen) || !IsValidBrush(brush)) return;
    PenScope penScope(*dc, pen);
    BrushScope brushScope(*dc, brush);
    switch (m_nKind) {
        // An open polygon is drawn through its vertices, not its samples, and its arrowhead
        // follows the vertices too.
        case kindPolygon: {
            const int n = VertexCount(*this);
            if (n <= 0) return;
            DrawPolyline(dc, *this, m_points.data(), n, false, view);
            DrawDirection(*this, dc, state, view, true);
            break;
        }
        case kindCurve: {
            const int n = SampleCount(*this);
            if (n <= 0) return;
            DrawPolyline(dc, *this, m_samples.data(), n, false, view);
            DrawDirection(*this, dc, state, view, false);
            break;
        }
        // A closed polygon is filled by the current brush; kinds not listed here draw nothing and
        // get no arrowhead.
        case kindClosedPolygon:
            if (VertexCount(*this) <= 0) return;
            DrawVerticesPolygon(dc, view);
            DrawDirection(*this, dc, state, view, true);
            break;
        default:
            break;
    }
}

}  // namespace ko
