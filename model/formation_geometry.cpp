// The geometry members of CFormation: the transform, extents, the field test, vertex scaling and
// adding, bounds and the outline of every kind with its lengths. The plane helpers and sample
// generators they use are in model/geometry.h.
#include <algorithm>

#include "model/docview.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/geometry.h"
#include "model/show_limits.h"
#include "platform/base/numbers.h"

namespace ko {

namespace {

// The outline points the extents and the field test look at: the samples when there are any,
// else the vertices; counts that run past their arrays are cut to them.
struct PointRun {
    const CPoint* pts = nullptr;
    int n = 0;
};

PointRun UsedPoints(const std::vector<CPoint>& array, int count) {
    const int n = std::clamp<int>(count, 0, static_cast<int>(array.size()));
    return {n > 0 ? array.data() : nullptr, n};
}

PointRun OutlinePoints(const CFormation& f) {
    return f.m_nSamples != 0 ? UsedPoints(f.m_samples, f.m_nSamples)
                             : UsedPoints(f.m_points, f.m_nPoints);
}

void GrowTo(std::vector<CPoint>& array, int n) {
    if (array.size() < static_cast<size_t>(n)) array.resize(static_cast<size_t>(n));
}

}  // namespace

CPoint CFormation::TransformPoint(CPoint p) const {
    if (m_dRotation == 0.0 && m_dSkew == 0.0) return p;
    return ko::TransformPoint(p.x, p.y, m_ptPivot, m_dRotation, m_dSkew, m_rcPosition, false);
}

CPoint CFormation::UntransformPoint(CPoint p) const {
    if (m_dRotation == 0.0 && m_dSkew == 0.0) return p;
    return ko::TransformPoint(p.x, p.y, m_ptPivot, -m_dRotation, -m_dSkew, m_rcPosition, true);
}

namespace {

// Over the transformed outline points, from a seed that also stands when there are none.
template <class Pick>
int Extent(const CFormation& f, int seed, Pick pick) {
    const PointRun run = OutlinePoints(f);
    int v = seed;
    for (int i = 0; i < run.n; ++i) v = pick(v, f.TransformPoint(run.pts[i]));
    return v;
}

}  // namespace

int CFormation::GetMinX() const {
    return Extent(*this, 9999, [](int v, CPoint p) { return std::min(v, p.x); });
}
int CFormation::GetMinY() const {
    return Extent(*this, 9999, [](int v, CPoint p) { return std::min(v, p.y); });
}
int CFormation::GetMaxX() const {
    return Extent(*this, -999, [](int v, CPoint p) { return std::max(v, p.x); });
}
int CFormation::GetMaxY() const {
    return Extent(*this, -999, [](int v, CPoint p) { return std::max(v, p.y); });
}

BOOL CFormation::IsInsideField(int left, int top, int right, int bottom) const {
    auto onField = [this](CPoint p) {
        const CPoint t = TransformPoint(p);
        return t.x >= kFieldMin && t.x <= kFieldMax && t.y >= kFieldMin && t.y <= kFieldMax;
    };
    const PointRun run = OutlinePoints(*this);
    if (run.n > 0) {
        for (int i = 0; i < run.n; ++i)
            if (!onField(run.pts[i])) return FALSE;
        return TRUE;
    }
    const CPoint corners[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (const CPoint& c : corners)
        if (!onField(c)) return FALSE;
    return TRUE;
}

namespace {

// One axis of ScaleVerticesToRect: coordinates relative to the new near edge are stretched by
// new size / old size; those at or past the old far edge (less one) go to the new far edge.
void ScaleAxis(int& v, int newNear, int newFar, long long oldSize, double factor) {
    const long long d = static_cast<long long>(v) - newNear;
    if (d >= oldSize - 1) v = newFar;
    else if (d != 0) v = LimitCoordinate(newNear + static_cast<long long>(TruncToInt(d * factor)));
}

}  // namespace

void CFormation::ScaleVerticesToRect(const CRect& newRect) {
    const PointRun run = UsedPoints(m_points, m_nPoints);
    const long long oldW = static_cast<long long>(m_rcPosition.right) - m_rcPosition.left;
    const long long oldH = static_cast<long long>(m_rcPosition.bottom) - m_rcPosition.top;
    const long long newW = static_cast<long long>(newRect.right) - newRect.left;
    const long long newH = static_cast<long long>(newRect.bottom) - newRect.top;
    if (oldW != newW) {
        const double factor = oldW == 0 ? static_cast<double>(newW)
                                        : static_cast<double>(newW) / static_cast<double>(oldW);
        for (int i = 0; i < run.n; ++i)
            ScaleAxis(m_points[i].x, newRect.left, newRect.right, oldW, factor);
    }
    if (oldH != newH) {
        const double factor = oldH == 0 ? static_cast<double>(newH)
                                        : static_cast<double>(newH) / static_cast<double>(oldH);
        for (int i = 0; i < run.n; ++i)
            ScaleAxis(m_points[i].y, newRect.top, newRect.bottom, oldH, factor);
    }
}

void CFormation::EnsureLengthArrays(int n) {
    n = std::max(n, 0);
    // The arrays always hold exactly m_nAllocLengths entries; growing keeps the old values.
    m_segLengths.resize(static_cast<size_t>(n));
    m_cumLengths.resize(static_cast<size_t>(n));
    m_nAllocLengths = n;
}

void CFormation::InvalidateThrough(IFieldView* view) {
    if (view) view->InvalObj(this);
    else Invalidate();
}

void CFormation::AddPoint(CPoint p, IFieldView* view) {
    p = {LimitCoordinate(p.x), LimitCoordinate(p.y)};
    m_nPoints = std::clamp<int>(m_nPoints, 0, static_cast<int>(m_points.size()));
    // A shape drawn on past the vertices a show file holds keeps those it has.
    if (m_nPoints >= kMaxVertices) return;
    if (m_nPoints >= static_cast<int>(m_points.size())) {
        m_points.resize(std::min<size_t>(m_points.size() + 10, kMaxVertices));
        m_nAllocPoints = static_cast<int>(m_points.size());
    }
    if (m_nPoints > 0 && m_points[m_nPoints - 1] == p) return;
    m_points[m_nPoints++] = p;
    // Members may stand on a shape still being drawn: its outline is the one its file gives,
    // and they stand where that outline puts them.
    RecalcOutline();
    if (m_nPeople > 0) {
        if (m_pDocument)
            m_pDocument->InvalidateAllPositions();
        else
            ResetPeople();
        PlacePeople(FALSE);
    }
    if (!RecalcBounds(view)) InvalidateThrough(view);
    if (m_pDocument) m_pDocument->SetModifiedFlag();
}

BOOL CFormation::RecalcBounds(IFieldView* view) {
    const PointRun run = UsedPoints(m_points, m_nPoints);
    if (run.n == 0) return FALSE;
    CRect box(run.pts[0], run.pts[0]);
    for (int i = 1; i < run.n; ++i) {
        box.left = std::min(box.left, run.pts[i].x);
        box.top = std::min(box.top, run.pts[i].y);
        box.right = std::max(box.right, run.pts[i].x);
        box.bottom = std::max(box.bottom, run.pts[i].y);
    }
    if (box == m_rcPosition) return FALSE;
    InvalidateThrough(view);  // the old area
    m_rcPosition = box;
    InvalidateThrough(view);  // the new one
    return TRUE;
}

int CFormation::ComputeRectCorners() {
    GrowTo(m_samples, kRectSampleCount);
    m_nSamples = kRectSampleCount;
    RectCornerSamples(m_rcPosition, m_bReversed != 0, m_samples.data());
    return kRectSampleCount;
}

int CFormation::ComputeEllipse() {
    GrowTo(m_samples, kEllipseSampleCount);
    m_nSamples = kEllipseSampleCount;
    EllipseSamples(m_rcPosition, m_bReversed != 0, m_samples.data());
    return kEllipsePointCount;
}

int CFormation::ComputeArc() {
    // Settled, so that computing it again (as reading its file does) gives the same outline.
    CPoint pts[kArcMaxSampleCount];
    const int n = SettledArcSamples(m_rcPosition, m_dArcStart, m_dArcEnd, m_ptArcStart,
                                    m_ptArcEnd, m_bReversed != 0, pts);
    GrowTo(m_samples, n);
    m_nSamples = n;
    std::copy(pts, pts + n, m_samples.begin());
    return n;
}

void CFormation::ComputeCurve() {
    GrowTo(m_samples, kCurveSampleCount);
    m_nSamples = kCurveSampleCount;
    const PointRun vertices = UsedPoints(m_points, m_nPoints);
    CurveSamples(vertices.pts, vertices.n, m_nCurveWeight, m_samples.data());
}

double CFormation::ComputeOutline(int n, const CPoint* pts, BOOL closed) {
    if (pts == nullptr) {
        m_dPathLength = 0.0;
        return 0.0;
    }
    // The generators may grow the sample array: the path is looked up again after them.
    const bool onSamples = pts == m_samples.data();
    switch (m_nKind) {
    case kindCurve: ComputeCurve(); break;
    case kindEllipse: ComputeEllipse(); break;
    case kindArc: n = ComputeArc(); break;
    case kindLine:
        GrowTo(m_samples, kLineSampleCount);
        m_nSamples = kLineSampleCount;
        LineSamples(m_rcPosition, m_bReversed != 0, m_samples.data());
        break;
    case kindRectangle: ComputeRectCorners(); break;
    default: break;  // polygons use their vertices as they are
    }
    if (onSamples) {
        pts = m_samples.data();
        n = std::min<int>(n, static_cast<int>(m_samples.size()));
    } else if (pts == m_points.data()) {
        n = std::min<int>(n, static_cast<int>(m_points.size()));
    }
    n = std::max(n, 0);
    EnsureLengthArrays(n + 2);
    m_dPathLength = PathLengths(pts, n, closed, m_segLengths.data(), m_cumLengths.data());
    return m_dPathLength;
}

double CFormation::RecalcOutline() {
    auto onSamples = [this](int count, BOOL closed) {
        GrowTo(m_samples, count);
        m_nSamples = count;
        return ComputeOutline(count, m_samples.data(), closed);
    };
    const PointRun vertices = UsedPoints(m_points, m_nPoints);
    const CPoint* vertexArray = m_points.empty() ? nullptr : m_points.data();
    switch (m_nKind) {
    case kindPolygon: return ComputeOutline(vertices.n, vertexArray, FALSE);
    case kindClosedPolygon: return ComputeOutline(vertices.n, vertexArray, TRUE);
    case kindCurve: return onSamples(kCurveSampleCount, FALSE);
    case kindEllipse: return onSamples(kEllipseSampleCount, TRUE);
    case kindArc: return onSamples(kEllipseSampleCount, FALSE);  // the arc then sets its count
    case kindLine: return onSamples(kLineSampleCount, FALSE);
    case kindRectangle: return onSamples(kRectSampleCount, TRUE);
    default: return 0.0;  // people's markers and unknown kinds have no outline
    }
}

}  // namespace ko
