// Finding what a click is on: formations by outline (the smallest wins), handles, pivots and
// people.
#include <cmath>
#include <cstdlib>

#include "model/document.h"
#include "model/draw_support.h"
#include "model/geometry.h"
#include "platform/base/region.h"

namespace ko {

namespace {

// Whether a path segment meets the rectangle: untransformed in shape coordinates, or
// transformed on the field with the rectangle grown by 2 and tested exactly.
bool SegmentHits(const CFormation& f, CPoint a, CPoint b, const CRect& rect, BOOL transformed) {
    // Untransformed, the segment is tested loosely against the normalised rectangle in shape
    // coordinates; transformed, both ends are first taken to the field and the rectangle grown by
    // 2 is tested exactly.
    if (!transformed) return SegmentTouchesRect(rect.Normalized(), a.x, a.y, b.x, b.y, false);
    CRect grown = rect.Normalized();
    grown.InflateRect(2, 2);
    const CPoint ta = f.TransformPoint(a), tb = f.TransformPoint(b);
    return SegmentTouchesRect(grown, ta.x, ta.y, tb.x, tb.y, true);
}

// Caps a stored count at the vector's size, so a count larger than what is held never reads past
// the end; a negative count makes the callers' loops run zero times.
int Count(int n, size_t size) { return std::min<int>(n, static_cast<int>(size)); }

}  // namespace

// A plain formation has no outline to hit.
BOOL CFormation::Intersects(int*, const CRect*, BOOL) { return FALSE; }

BOOL CDrawRect::Intersects(int*, const CRect* rect, BOOL transformed) {
    if (!rect) return FALSE;
    const int n = Count(m_nSamples, m_samples.size());
    for (int i = 1; i < n; ++i)
        if (SegmentHits(*this, m_samples[i - 1], m_samples[i], *rect, transformed)) return TRUE;
    // Only rectangles and ellipses close their outline with a segment from the last sample back to
    // the first.
    if ((m_nKind == kindRectangle || m_nKind == kindEllipse) && n > 1 &&
        SegmentHits(*this, m_samples[0], m_samples[n - 1], *rect, transformed))
        return TRUE;
    return FALSE;
}

// Curves are tested by their samples and polygons by their vertices; any other kind never hits.
BOOL CDrawPoly::Intersects(int* segment, const CRect* rect, BOOL transformed) {
    if (!rect) return FALSE;
    const CPoint* pts;
    int n;
    if (m_nKind == kindCurve) {
        pts = m_samples.data();
        n = Count(m_nSamples, m_samples.size());
    } else if (m_nKind == kindPolygon || m_nKind == kindClosedPolygon) {
        pts = m_points.data();
        n = Count(m_nPoints, m_points.size());
    } else {
        return FALSE;
    }
    auto hit = [&](int index, CPoint a, CPoint b) {
        if (!SegmentHits(*this, a, b, *rect, transformed)) return false;
        // The segment index is the vertex the hit segment ends at (0 for a closed polygon's
        // closing segment). It is reported only in shape coordinates, where indices match the
        // vertices.
        if (!transformed && segment) *segment = index;
        return true;
    };
    for (int i = 1; i < n; ++i)
        if (hit(i, pts[i - 1], pts[i])) return TRUE;
    if (m_nKind == kindClosedPolygon && n > 1 && hit(0, pts[0], pts[n - 1])) return TRUE;
    return FALSE;
}

double CFormation::GetArea() const {
    const CRect& r = m_rcPosition;
    // The position rectangle is grown by 2 on each side in double, so a flat shape still has area.
    // For example, a line from (0,0) to (100,0) gives 104 * 4 = 416.
    const double w = std::fabs(double(r.right + 2) - double(r.left - 2));
    const double h = std::fabs(double(r.bottom + 2) - double(r.top - 2));
    return w * h;
}

double CDrawPoly::GetArea() const {
    // Area of the bounding box of the region the vertices enclose, used only to rank hits.
    const CRgn region(m_points.data(), Count(m_nPoints, m_points.size()), ALTERNATE);
    const CRect box = region.GetRgnBox();
    return std::fabs(double(box.Width())) * std::fabs(double(box.Height()));
}

int CFormation::HitTest(CPoint point, IFieldView*, BOOL) {
    if (m_bPoint) return 0;
    const CKoDocShow& s = DrawSettings(m_pDocument);
    const int count = GetHandleCount();
    // Chebyshev distance in 64 bits, so a far point cannot overflow the difference.
    auto near = [&](int handle, int half) {
        const CPoint h = GetHandle(handle);
        return std::llabs((long long)point.x - h.x) <= half &&
               std::llabs((long long)point.y - h.y) <= half;
    };
    // Shape handles (9 and up) are checked before the eight control handles, so where the two
    // overlap a shape handle wins; 0 means no handle.
    if (count > 8)
        for (int h = 9; h <= count; ++h)
            if (near(h, s.m_nShapeHandleSize)) return h;
    for (int h = 1; h <= count && h <= 8; ++h)
        if (near(h, s.m_nControlHandleSize)) return h;
    return 0;
}

int CFormation::FindSegmentNear(CPoint point) const {
    const CPoint p = UntransformPoint(point);
    const int n = Count(m_nPoints, m_points.size());
    // The probe keeps its top-left at p - 10 and grows toward +x and +y by 10 per round, from 30
    // to 160 wide. The first segment met in the smallest probe that meets any is returned.
    for (int t = 10; t <= 140; t += 10) {
        const CRect probe(p.x - 10, p.y - 10, p.x + t + 10, p.y + t + 10);
        for (int i = 1; i < n; ++i)
            if (SegmentTouchesRect(probe, m_points[i - 1].x, m_points[i - 1].y, m_points[i].x,
                                   m_points[i].y, false))
                return i;
    }
    return -1;
}

CFormation* CKoDoc::HitTestFormation(int x, int y, int* segment) {
    CFormation* best = nullptr;
    double bestArea = 1.7e308;
    int bestSegment = -1;
    for (const auto& f : m_formations) {
        if (f->m_nStep != m_nCurrentStep) continue;
        const CPoint p = f->UntransformPoint(CPoint(x, y));
        // A 2 x 2 probe at the click, in each formation's own untransformed coordinates.
        const CRect probe(p.x, p.y, p.x + 2, p.y + 2);
        int hitSegment = -1;
        if (!f->Intersects(&hitSegment, &probe, FALSE)) continue;
        const double area = f->GetArea();
        // Strict less keeps the earlier formation on equal areas. The smallest wins, so a small
        // shape inside a larger one stays clickable.
        if (area < bestArea) {
            best = f.get();
            bestArea = area;
            bestSegment = hitSegment;
        }
    }
    // The caller's segment is left untouched when the winner reports none, as rectangles and
    // ellipses never do.
    if (best && segment && bestSegment >= 0) *segment = bestSegment;
    return best;
}

CFormation* CKoDoc::HitTestHandle(CPoint point, int* handle, IFieldView* view) {
    if (!view) return nullptr;
    for (const auto& f : m_formations) {
        if (f->m_nStep != m_nCurrentStep || !view->IsSelectedFormation(f.get())) continue;
        // HitTest returns a 1-based handle number, so nonzero means a hit; the first selected
        // formation in list order wins.
        if (const int h = f->HitTest(point, view, TRUE)) {
            if (handle) *handle = h;
            return f.get();
        }
    }
    return nullptr;
}

CFormation* CKoDoc::FindFormationNear(int x, int y, IFieldView* view) {
    if (!view) return nullptr;
    // Searched from the last formation to the first, matching a pivot within 72 on both axes.
    for (auto it = m_formations.rbegin(); it != m_formations.rend(); ++it) {
        CFormation* f = it->get();
        if (f->m_nStep != m_nCurrentStep || !view->IsSelectedFormation(f)) continue;
        if (std::llabs((long long)f->m_ptPivot.x - x) <= 72 &&
            std::llabs((long long)f->m_ptPivot.y - y) <= 72)
            return f;
    }
    return nullptr;
}

CPerson* CKoDoc::FindPersonAt(CPoint point) const { return FindSelectablePersonAt(point, nullptr); }

CPerson* CKoDoc::FindSelectablePersonAt(CPoint point, IFieldView* view) const {
    const CRect probe(point.x, point.y, point.x + 1, point.y + 1);
    for (auto it = m_people.rbegin(); it != m_people.rend(); ++it) {
        CPerson* p = it->get();
        // People the view has selected are passed over, so a click can reach someone beneath them;
        // later entries are found first.
        if (view && view->IsSelectedPerson(p)) continue;
        if (p->IntersectsRect(probe)) return p;
    }
    return nullptr;
}

}  // namespace ko
