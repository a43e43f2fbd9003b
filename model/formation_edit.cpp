// Editing a formation: handles, moving and resizing, fitting to the people, mirroring and
// flipping, vertex editing, the pivot, colours. Each operation leaves the outline, the screen
// and the document's modified flag as the operation describes.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "model/docview.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/geometry.h"
#include "model/person.h"
#include "model/show_limits.h"
#include "platform/base/numbers.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

// OffsetPaste moves by one yard.
constexpr int kPasteOffset = 72;
// ResizeByDelta leaves sides shorter than this alone.
constexpr int kMinResizeSide = 10;
// FitToPeople: the steps of its growth loop, and how near the target counts as done.
constexpr int kFitMaxSteps = 2000;
constexpr double kFitTolerance = 10.0;
// A Line this close to horizontal or vertical is fitted exactly; this close counts as straight.
constexpr int kNearlyStraight = 4;
constexpr int kStraight = 2;
// Vertices nearer than this (|dx| + |dy|) to the one before are near duplicates.
constexpr int kNearDuplicate = 10;
// DoublePoints works only below this many vertices.
constexpr int kMaxDoubledVertices = 150;
// The first vertex handle.
constexpr int kFirstVertexHandle = 9;

long long Abs64(long long v) { return v < 0 ? -v : v; }

// The width (or height) of a rectangle, whichever way it runs.
long long SideOf(const CRect& r, bool width) {
    return width ? Abs64(static_cast<long long>(r.right) - r.left)
                 : Abs64(static_cast<long long>(r.bottom) - r.top);
}

int Shift(int v, int d) { return LimitCoordinate(static_cast<long long>(v) + d); }
CPoint Shift(CPoint p, int dx, int dy) { return {Shift(p.x, dx), Shift(p.y, dy)}; }
// A rectangle offset whole (saturated to int only): a move through MoveTo then stops it at the
// coordinates' limit without changing its size.
void ShiftRect(CRect& r, int dx, int dy) {
    auto add = [](int v, int d) { return SaturateToInt(static_cast<long long>(v) + d); };
    r = CRect(add(r.left, dx), add(r.top, dy), add(r.right, dx), add(r.bottom, dy));
}

// a + (b - a) / 2, the division truncating toward zero.
int HalfWay(int a, int b) {
    return SaturateToInt(a + (static_cast<long long>(b) - a) / 2);
}

// 2c - v: v mirrored about c.
int MirrorAbout(int c, int v) { return LimitCoordinate(2LL * c - v); }

bool OnField(int v) { return v >= kFieldMin && v <= kFieldMax; }
bool RectOnField(const CRect& r) {
    return OnField(r.left) && OnField(r.top) && OnField(r.right) && OnField(r.bottom);
}

bool IsSet(CPoint handle) { return handle.x != kUnsetHandle; }

bool IsClosedKind(int kind) {
    return kind == kindRectangle || kind == kindEllipse || kind == kindClosedPolygon;
}

// The vertices in use (a count that runs past the array is cut to it).
int VertexCount(const CFormation& f) {
    return std::clamp<int>(f.m_nPoints, 0, static_cast<int>(f.m_points.size()));
}
int SampleCount(const CFormation& f) {
    return std::clamp<int>(f.m_nSamples, 0, static_cast<int>(f.m_samples.size()));
}

void ShiftVertices(CFormation& f, int dx, int dy) {
    for (int i = 0; i < VertexCount(f); ++i) f.m_points[i] = Shift(f.m_points[i], dx, dy);
}

// Removes vertex i, keeping the array's allocated size.
void EraseVertex(CFormation& f, int i) {
    f.m_points.erase(f.m_points.begin() + i);
    f.m_points.emplace_back();
    f.m_nPoints = VertexCount(f) - 1;
}

// An arc's angles mirrored about the vertical (mode 0) or horizontal (mode 1) axis: the
// ends swap, and each new angle is brought into [0, 2*pi) with one step.
void MirrorArcAngles(double& start, double& end, bool vertical) {
    auto mirror = [vertical](double a) {
        return vertical ? NormalizeAngle((kPi / 2 - a) + kPi / 2) : NormalizeAngle((kPi - a) + kPi);
    };
    const double newStart = mirror(end);
    const double newEnd = mirror(start);
    start = newStart;
    end = newEnd;
}

bool Sticky(const CFormation& f) { return f.m_pDocument && f.m_pDocument->m_bSticky; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Handles

int CFormation::GetHandleCount() const { return 8; }

CPoint CFormation::GetHandle(int handle) const {
    const CRect& r = m_rcPosition;
    const bool arc = m_nKind == kindArc;
    const int cx = HalfWay(r.left, r.right);
    const int cy = HalfWay(r.top, r.bottom);
    CPoint p(0, 0);
    switch (handle) {
    case 1: p = {r.left, r.top}; break;
    case 2: p = arc ? CPoint(0, 0) : CPoint(cx, r.top); break;
    case 3: p = {r.right, r.top}; break;
    case 4: p = arc ? m_ptArcStart : CPoint(r.right, cy); break;
    case 5: p = {r.right, r.bottom}; break;
    case 6: p = arc ? CPoint(0, 0) : CPoint(cx, r.bottom); break;
    case 7: p = {r.left, r.bottom}; break;
    case 8: p = arc ? m_ptArcEnd : CPoint(r.left, cy); break;
    default: break;
    }
    return TransformPoint(p);
}

CursorId CFormation::GetHandleCursor(int) const { return kHandleCursorId; }

int CDrawRect::GetHandleCount() const { return m_nKind == kindLine ? 2 : 8; }

CPoint CDrawRect::GetHandle(int handle) const {
    if (m_nKind == kindLine && handle == 2) handle = 5;
    return CFormation::GetHandle(handle);
}

int CDrawPoly::GetHandleCount() const { return VertexCount(*this) + 8; }

CPoint CDrawPoly::GetHandle(int handle) const {
    const int i = handle - kFirstVertexHandle;
    if (i >= 0 && i < VertexCount(*this)) return TransformPoint(m_points[i]);
    return CFormation::GetHandle(handle);
}

// ---------------------------------------------------------------------------------------------
// Repainting and the modified flag

void CFormation::Invalidate() {
    if (m_pDocument) m_pDocument->InvalidateObject(this);
}

void CFormation::MarkModified() {
    if (m_pDocument) m_pDocument->SetModifiedFlag();
}

void CFormation::SetLineColor(COLORREF color) {
    m_logpen.lopnColor = color;
    Invalidate();
    MarkModified();
}

void CFormation::SetFillColor(COLORREF color) {
    m_logbrush.lbColor = color;
    Invalidate();
    MarkModified();
}

// ---------------------------------------------------------------------------------------------
// Moving

void CFormation::MoveTo(BOOL clamp, const CRect& newRect, BOOL movePivot, IFieldView* view,
                        BOOL force) {
    MoveShape(clamp, newRect, movePivot, view, force, false);
}

void CDrawPoly::MoveTo(BOOL clamp, const CRect& newRect, BOOL movePivot, IFieldView* view,
                       BOOL force) {
    MoveShape(clamp, newRect, movePivot, view, force, true);
}

void CFormation::CarryPeople(int dx, int dy) {
    for (CPlace* place : CopyPlaces()) {
        if (!place) continue;
        // A slot position not yet computed stays unknown; it is not a point to move.
        if (place->m_ptPos.x != kNoPosition) place->m_ptPos = Shift(place->m_ptPos, dx, dy);
        if (CPerson* person = place->m_pPerson) ShiftRect(person->m_rcPosition, dx, dy);
    }
}

bool CFormation::CarriedOutlineOnField(const CRect& newRect, BOOL movePivot,
                                       bool withVertices) const {
    std::unique_ptr<CFormation> probe(Clone(nullptr));
    if (!probe) return false;  // cannot tell: the move is refused
    const int dx = SaturateToInt(static_cast<long long>(newRect.left) - m_rcPosition.left);
    const int dy = SaturateToInt(static_cast<long long>(newRect.top) - m_rcPosition.top);
    probe->m_ptArcStart = IsSet(m_ptArcStart) ? Shift(m_ptArcStart, dx, dy) : m_ptArcStart;
    probe->m_ptArcEnd = IsSet(m_ptArcEnd) ? Shift(m_ptArcEnd, dx, dy) : m_ptArcEnd;
    if (movePivot) probe->m_ptPivot = Shift(m_ptPivot, dx, dy);
    if (withVertices) {
        ShiftVertices(*probe, dx, dy);
        probe->ScaleVerticesToRect(newRect);
    }
    const bool sameSize = newRect.Width() == m_rcPosition.Width() &&
                          newRect.Height() == m_rcPosition.Height();
    probe->m_rcPosition = newRect;
    if (sameSize) {
        for (int i = 0; i < SampleCount(*probe); ++i)
            probe->m_samples[i] = Shift(probe->m_samples[i], dx, dy);
    } else {
        probe->RecalcOutline();
    }
    return probe->IsInsideField(newRect.left, newRect.top, newRect.right, newRect.bottom) != 0;
}

CRect CFormation::MoveWithinLimit(CRect newRect, BOOL movePivot, bool withVertices) const {
    const CRect& r = m_rcPosition;
    const long long dx = static_cast<long long>(newRect.left) - r.left;
    const long long dy = static_cast<long long>(newRect.top) - r.top;
    const bool moveOnly = static_cast<long long>(newRect.right) - r.right == dx &&
                          static_cast<long long>(newRect.bottom) - r.bottom == dy;
    // A new size is cut at the limit.
    if (!moveOnly) return ClampCoordinates(newRect);
    // A move stops where the first of what moves with the shape reaches the limit.
    long long xlo = LLONG_MIN, xhi = LLONG_MAX, ylo = LLONG_MIN, yhi = LLONG_MAX;
    auto bound = [&](CPoint p) {
        xlo = std::max<long long>(xlo, -static_cast<long long>(kMaxCoordinate) - p.x);
        xhi = std::min<long long>(xhi, static_cast<long long>(kMaxCoordinate) - p.x);
        ylo = std::max<long long>(ylo, -static_cast<long long>(kMaxCoordinate) - p.y);
        yhi = std::min<long long>(yhi, static_cast<long long>(kMaxCoordinate) - p.y);
    };
    bound(r.TopLeft());
    bound(r.BottomRight());
    if (movePivot) bound(m_ptPivot);
    if (withVertices) {
        for (int i = 0; i < VertexCount(*this); ++i) bound(m_points[i]);
    } else {
        if (IsSet(m_ptArcStart)) bound(m_ptArcStart);
        if (IsSet(m_ptArcEnd)) bound(m_ptArcEnd);
    }
    const long long mx = xlo <= xhi ? std::clamp(dx, xlo, xhi) : 0;
    const long long my = ylo <= yhi ? std::clamp(dy, ylo, yhi) : 0;
    return {LimitCoordinate(r.left + mx), LimitCoordinate(r.top + my),
            LimitCoordinate(r.right + mx), LimitCoordinate(r.bottom + my)};
}

void CFormation::MoveShape(BOOL clamp, CRect newRect, BOOL movePivot, IFieldView* view,
                           BOOL force, bool withVertices) {
    newRect = MoveWithinLimit(newRect, movePivot, withVertices);
    if (clamp) {
        if (m_dRotation == 0.0 && m_dSkew == 0.0) {
            if (!RectOnField(newRect))
                newRect = ClampRectToField(newRect.left, newRect.top, newRect.right,
                                           newRect.bottom);
        } else if (IsInsideField(m_rcPosition.left, m_rcPosition.top, m_rcPosition.right,
                                 m_rcPosition.bottom) &&
                   !CarriedOutlineOnField(newRect, movePivot, withVertices)) {
            return;  // a transformed shape on the field may not be taken off it
        }
    }
    if (newRect == m_rcPosition && !force) return;

    InvalidateThrough(view);
    const int dx = SaturateToInt(static_cast<long long>(newRect.left) - m_rcPosition.left);
    const int dy = SaturateToInt(static_cast<long long>(newRect.top) - m_rcPosition.top);
    if (withVertices) ShiftVertices(*this, dx, dy);
    if (Sticky(*this)) CarryPeople(dx, dy);
    for (int i = 0; i < SampleCount(*this); ++i) m_samples[i] = Shift(m_samples[i], dx, dy);
    if (movePivot) {
        m_ptPivot = Shift(m_ptPivot, dx, dy);
        if (m_dRotation == 0.0)
            m_ptPivot = {std::clamp(m_ptPivot.x, kFieldMin, kFieldMax),
                         std::clamp(m_ptPivot.y, kFieldMin, kFieldMax)};
        m_ptPivotMarker = m_ptPivot;
    }
    if (withVertices) {
        m_ptPivotMarker = m_ptPivot;
        ScaleVerticesToRect(newRect);
    } else {
        if (IsSet(m_ptArcStart)) m_ptArcStart = Shift(m_ptArcStart, dx, dy);
        if (IsSet(m_ptArcEnd)) m_ptArcEnd = Shift(m_ptArcEnd, dx, dy);
    }
    m_rcPosition = newRect;
    // The shifted outline is the one computed on the new rectangle, except where truncation
    // rounds a shifted point otherwise (left of or above the field): computed again, it is the
    // outline that reading the show's file gives.
    RecalcOutline();
    InvalidateThrough(view);
    MarkModified();
}

void CFormation::OffsetPaste(BOOL clamp, BOOL movePivot, IFieldView* view, BOOL force) {
    CRect r = m_rcPosition;
    ShiftRect(r, kPasteOffset, kPasteOffset);
    MoveTo(clamp, r, movePivot, view, force);
}

CRect CFormation::ResizeByDelta(int dx, int dy, BOOL bothSides) const {
    CRect r = m_rcPosition;
    // One axis: near and far edge, and the delta to apply.
    auto resize = [bothSides](int& a, int& b, int d) {
        const long long size = Abs64(static_cast<long long>(b) - a);
        if (size < kMinResizeSide) return;
        if (d < 0) {
            const long long limit = bothSides ? size / 2 : size;
            if (-static_cast<long long>(d) > limit) d = static_cast<int>(-limit);
        }
        int& larger = a < b ? b : a;
        int& smaller = a < b ? a : b;
        larger = Shift(larger, d);
        if (bothSides) smaller = Shift(smaller, -d);
    };
    resize(r.left, r.right, dx);
    resize(r.top, r.bottom, dy);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Fitting to the people

void CFormation::SetPositionKeepingVertices(const CRect& newRect) {
    if (VertexCount(*this) > 0) {
        ShiftVertices(*this, SaturateToInt(static_cast<long long>(newRect.left) - m_rcPosition.left),
                      SaturateToInt(static_cast<long long>(newRect.top) - m_rcPosition.top));
        ScaleVerticesToRect(newRect);
    }
    m_rcPosition = newRect;
}

double CFormation::ShrinkToSmallestFit(const CRect& from, const std::vector<CPoint>& vertices,
                                       int count, double target) {
    // The sides that resizing can change scale alike, each kept at the least size that can
    // still grow; a side already below it stays.
    const long long width = Abs64(static_cast<long long>(from.right) - from.left);
    const long long height = Abs64(static_cast<long long>(from.bottom) - from.top);
    const bool scaleX = width >= kMinResizeSide, scaleY = height >= kMinResizeSide;
    const long long larger = std::max(scaleX ? width : 0, scaleY ? height : 0);
    auto sized = [](int& a, int& b, long long size) {
        int& far = a < b ? b : a;
        const int near = a < b ? a : b;
        far = LimitCoordinate(static_cast<long long>(near) + size);
    };
    auto rectFor = [&](long long side) {
        CRect r = from;
        auto scaled = [&](long long own) {
            return std::max<long long>(kMinResizeSide, (own * side + larger / 2) / larger);
        };
        if (scaleX) sized(r.left, r.right, scaled(width));
        if (scaleY) sized(r.top, r.bottom, scaled(height));
        return r;
    };
    auto tryRect = [&](const CRect& r) {
        m_rcPosition = from;
        m_points = vertices;
        m_nPoints = count;
        SetPositionKeepingVertices(r);
        return RecalcOutline();
    };
    if (larger < kMinResizeSide) return tryRect(from);
    // The path grows with the size: the least larger side whose path reaches the target.
    long long lo = kMinResizeSide, hi = larger;
    if (tryRect(rectFor(lo)) >= target) hi = lo;
    while (lo < hi) {
        const long long mid = lo + (hi - lo) / 2;
        if (tryRect(rectFor(mid)) >= target)
            hi = mid;
        else
            lo = mid + 1;
    }
    return tryRect(rectFor(hi));
}

BOOL CFormation::FitToPeople(IFieldView* view, int step, BOOL toInterval) {
    const double interval = m_dInterval;
    // A damaged interval (negative or not a number) sizes nothing.
    if (!std::isfinite(interval) || interval < 0.0) return TRUE;
    const int people = std::max(m_nPeople, 0);
    auto finish = [&](const CRect& r) {
        InvalidateThrough(view);
        SetPositionKeepingVertices(r);
        RecalcOutline();
        InvalidateThrough(view);
        MarkModified();
        PlacePeople(TRUE);
    };

    if (m_bBlock) {
        // Rows across, people / rows (whole) intervals along; Scale To Interval snaps the width
        // down to whole intervals. Fewer people than rows (or a width under one interval) keep
        // one interval: the block never collapses to a line.
        const long long width = Abs64(static_cast<long long>(m_rcPosition.right) - m_rcPosition.left);
        const int rows = std::max(m_nRows, 1);
        long long w = toInterval
                          ? TruncToInt(TruncToInt(static_cast<double>(width) / interval) * interval)
                          : TruncToInt(static_cast<double>(people / rows) * interval);
        w = std::max<long long>({w, static_cast<long long>(TruncToInt(interval)), 0});
        CRect r = m_rcPosition;
        if (r.left <= r.right) r.right = LimitCoordinate(r.left + w);
        else r.left = LimitCoordinate(r.right + w);
        finish(r);
        return TRUE;
    }

    const bool closed = IsClosedKind(m_nKind);
    long long n = people;
    if (toInterval && interval > 0.0) {
        const double len = RecalcOutline();
        const int along = TruncToInt(len / interval);  // INT_MIN when out of range
        if (along > 0) n = std::max<long long>(n, static_cast<long long>(along) + (closed ? 0 : 1));
    }
    if (n < 2) return TRUE;

    const long long width = Abs64(static_cast<long long>(m_rcPosition.right) - m_rcPosition.left);
    const long long height = Abs64(static_cast<long long>(m_rcPosition.bottom) - m_rcPosition.top);
    if (m_nKind == kindLine && (width < kNearlyStraight || height < kNearlyStraight)) {
        // A straight line gets exactly the length its people need.
        const long long length = TruncToInt(static_cast<double>(n - 1) * interval);
        CRect r = m_rcPosition;
        if (height < kStraight)
            r.left = LimitCoordinate(r.left > r.right ? r.right + length : r.right - length);
        else if (width < kStraight)
            r.top = LimitCoordinate(r.top > r.bottom ? r.bottom + length : r.bottom - length);
        finish(r);
        return TRUE;
    }

    const double target = static_cast<double>(closed ? n : n - 1) * interval;
    double length = RecalcOutline();
    // Growth keeps the proportions: the larger side moves by `step`, the other by its share.
    const bool heightLarger = height > width;
    const double ratio = (width == 0 && height == 0) ? 1.0
                         : heightLarger ? static_cast<double>(width) / static_cast<double>(height)
                                        : static_cast<double>(height) / static_cast<double>(width);
    const int share = TruncToInt(ratio * 2000.0);
    bool changed = false;
    bool stopped = false;  // at the smallest shape that still fits
    const bool nothingToDo = target <= 0.0 || (length == 0.0 && target <= 1.0);
    if (!nothingToDo) {
        const bool shrink = length > target;
        for (int k = 1; k <= kFitMaxSteps; ++k) {
            if (shrink ? !(length > target) : !(length < target)) break;
            const int other = MulDiv(k * step, share, 2000) - MulDiv((k - 1) * step, share, 2000);
            int dx = heightLarger ? other : step;
            int dy = heightLarger ? step : other;
            if (shrink) {
                dx = -dx;
                dy = -dy;
            }
            const CRect next = ResizeByDelta(dx, dy, FALSE);
            if (next == m_rcPosition) {
                length = RecalcOutline();
                continue;
            }
            if (!changed) InvalidateThrough(view);
            changed = true;
            // A side that this step takes below the size that can grow again (two people on a
            // rectangle or an ellipse would reach 0 x 0) stops the fit at the smallest shape
            // of the same proportions whose path still reaches the target.
            const CRect before = m_rcPosition;
            const bool collapses = (SideOf(before, true) >= kMinResizeSide &&
                                    SideOf(next, true) < kMinResizeSide) ||
                                   (SideOf(before, false) >= kMinResizeSide &&
                                    SideOf(next, false) < kMinResizeSide);
            std::vector<CPoint> vertices;
            if (collapses) vertices = m_points;
            const int count = m_nPoints;
            SetPositionKeepingVertices(next);
            length = RecalcOutline();
            if (collapses && length < target) {
                length = ShrinkToSmallestFit(before, vertices, count, target);
                stopped = true;
                break;
            }
        }
    }
    if (changed) {
        MarkModified();
        InvalidateThrough(view);
        PlacePeople(TRUE);
    }
    return stopped || std::fabs(length - target) < kFitTolerance;
}

void CFormation::ScaleToFitPeople(IFieldView* view, BOOL toInterval) {
    CWaitCursor wait;
    for (int step = 100; step >= 1; step /= 2)
        if (FitToPeople(view, step, toInterval)) break;
    if (!IsInsideField(m_rcPosition.left, m_rcPosition.top, m_rcPosition.right,
                       m_rcPosition.bottom)) {
        const CRect before = m_rcPosition;
        const CRect onField =
            ClampRectToField(before.left, before.top, before.right, before.bottom);
        MoveTo(FALSE, onField, FALSE, view, TRUE);
        // A shape larger than the field was cut to it: its outline follows the new size.
        if (onField.Width() != before.Width() || onField.Height() != before.Height())
            RecalcOutline();
    }
}

// ---------------------------------------------------------------------------------------------
// Mirroring and flipping

void CFormation::MirrorFrame(int mode, int x, int y, bool arcHandles) {
    auto turn = [this] {
        if (m_dRotation != 0.0) m_dRotation = NormalizeAngle(DegToRad(360.0) - m_dRotation);
    };
    if (mode == mirrorHorizontal || mode == mirrorBoth) {
        m_rcPosition.left = MirrorAbout(x, m_rcPosition.left);
        m_rcPosition.right = MirrorAbout(x, m_rcPosition.right);
        m_ptPivot.x = MirrorAbout(x, m_ptPivot.x);
        // An arc handle not yet placed stays unplaced.
        if (arcHandles && IsSet(m_ptArcStart)) m_ptArcStart.x = MirrorAbout(x, m_ptArcStart.x);
        if (arcHandles && IsSet(m_ptArcEnd)) m_ptArcEnd.x = MirrorAbout(x, m_ptArcEnd.x);
        turn();
    }
    if (mode == mirrorVertical || mode == mirrorBoth) {
        m_rcPosition.top = MirrorAbout(y, m_rcPosition.top);
        m_rcPosition.bottom = MirrorAbout(y, m_rcPosition.bottom);
        m_ptPivot.y = MirrorAbout(y, m_ptPivot.y);
        if (arcHandles && IsSet(m_ptArcStart)) m_ptArcStart.y = MirrorAbout(y, m_ptArcStart.y);
        if (arcHandles && IsSet(m_ptArcEnd)) m_ptArcEnd.y = MirrorAbout(y, m_ptArcEnd.y);
        turn();
        if (m_dSkew != 0.0) m_dSkew = -m_dSkew;
    }
    m_ptPivotMarker = m_ptPivot;
}

void CFormation::Mirror(IFieldView* view, int mode, int x, int y) {
    InvalidateThrough(view);
    MirrorFrame(mode, x, y, true);
    if (m_nKind == kindArc) {
        if (mode == mirrorHorizontal || mode == mirrorBoth) {
            m_bReversed = !m_bReversed;
            MirrorArcAngles(m_dArcStart, m_dArcEnd, true);
        }
        if (mode == mirrorVertical || mode == mirrorBoth) {
            m_bReversed = !m_bReversed;
            MirrorArcAngles(m_dArcStart, m_dArcEnd, false);
        }
    }
    RecalcOutline();
    InvalidateThrough(view);
    MarkModified();
}

void CDrawPoly::Mirror(IFieldView* view, int mode, int x, int y) {
    InvalidateThrough(view);
    for (int i = 0; i < VertexCount(*this); ++i) {
        CPoint& p = m_points[i];
        if (mode == mirrorHorizontal || mode == mirrorBoth) p.x = MirrorAbout(x, p.x);
        if (mode == mirrorVertical || mode == mirrorBoth) p.y = MirrorAbout(y, p.y);
    }
    MirrorFrame(mode, x, y, false);
    RecalcOutline();
    RecalcBounds(view);
    InvalidateThrough(view);
    MarkModified();
}

void CFormation::FlipHorizontal(IFieldView* view) {
    CRect r = m_rcPosition;
    std::swap(r.left, r.right);
    MoveTo(TRUE, r, FALSE, view, FALSE);
    RecalcBounds(view);
    RecalcOutline();
    PlacePeople(TRUE);
}

void CFormation::FlipVertical(IFieldView* view) {
    CRect r = m_rcPosition;
    std::swap(r.top, r.bottom);
    MoveTo(TRUE, r, FALSE, view, FALSE);
    RecalcBounds(view);
    RecalcOutline();
    PlacePeople(TRUE);
}

// ---------------------------------------------------------------------------------------------
// Moving a handle

void CFormation::MoveHandleTo(BOOL keepSquare, int handle, int x, int y, IFieldView* view) {
    if (handle < 1 || handle > 8) return;
    // A handle stops at the coordinates' limit.
    x = LimitCoordinate(x);
    y = LimitCoordinate(y);
    const bool arc = m_nKind == kindArc;
    CRect r = m_rcPosition;
    auto side = [](int a, int b) { return SaturateToInt(Abs64(static_cast<long long>(a) - b)); };
    auto along = [](int from, int d) { return Shift(from, d); };
    switch (handle) {
    case 1:
        r.left = x;
        r.top = y;
        if (keepSquare) {
            const int s = side(r.right, x);
            r.top = y < r.bottom ? along(r.bottom, -s) : along(r.bottom, s);
        }
        break;
    case 3:
        r.right = x;
        r.top = y;
        if (keepSquare) {
            const int s = side(x, r.left);
            r.top = r.bottom <= y ? along(r.bottom, s) : along(r.bottom, -s);
        }
        break;
    case 5:
        r.right = x;
        r.bottom = y;
        if (keepSquare) {
            const int s = side(x, r.left);
            r.bottom = y < r.top ? along(r.top, -s) : along(r.top, s);
        }
        break;
    case 7:
        r.left = x;
        r.bottom = y;
        if (keepSquare) {
            const int s = side(r.right, x);
            r.bottom = y < r.top ? along(r.top, -s) : along(r.top, s);
        }
        break;
    default: break;
    }
    if (handle % 2 == 1) {
        // A new frame: the arc's handles are placed again by the outline.
        m_ptArcStart.x = kUnsetHandle;
        m_ptArcEnd.x = kUnsetHandle;
    } else if (!arc) {
        if (handle == 2) r.top = y;
        else if (handle == 4) r.right = x;
        else if (handle == 6) r.bottom = y;
        else r.left = x;
    } else if (handle == 4 || handle == 8) {
        const int cx = HalfWay(m_rcPosition.left, m_rcPosition.right);
        const int cy = HalfWay(m_rcPosition.top, m_rcPosition.bottom);
        const double angle = NormalizeAngle(std::atan2(static_cast<double>(y) - cy,
                                                       static_cast<double>(x) - cx));
        if (handle == 4) {
            m_dArcStart = angle;
            m_ptArcStart = {x, y};
        } else {
            m_dArcEnd = angle;
            m_ptArcEnd = {x, y};
        }
    } else {
        return;  // an arc has no handles 2 and 6
    }
    MoveTo(FALSE, r, FALSE, view, arc);
    RecalcOutline();
    if (m_pDocument) m_pDocument->InvalidateAllPositions();
    else ResetPeople();
    if (Sticky(*this)) PlacePeople(TRUE);
}

void CDrawRect::MoveHandleTo(BOOL keepSquare, int handle, int x, int y, IFieldView* view) {
    if (m_nKind == kindLine && handle == 2) handle = 5;
    CFormation::MoveHandleTo(keepSquare, handle, x, y, view);
}

void CDrawPoly::MoveHandleTo(BOOL keepSquare, int handle, int x, int y, IFieldView* view) {
    if (handle < 1) return;
    x = LimitCoordinate(x);
    y = LimitCoordinate(y);
    if (handle >= kFirstVertexHandle) {
        const int i = handle - kFirstVertexHandle;
        if (i >= VertexCount(*this) || m_points[i] == CPoint(x, y)) return;
        m_points[i] = {x, y};
        RecalcOutline();
        if (m_pDocument) m_pDocument->InvalidateAllPositions();
        else ResetPeople();
        if (Sticky(*this)) PlacePeople(TRUE);
    } else {
        CFormation::MoveHandleTo(keepSquare, handle, x, y, view);
    }
    RecalcBounds(view);
    InvalidateThrough(view);
    MarkModified();
}

// ---------------------------------------------------------------------------------------------
// Vertices

void CFormation::ReverseVertices() {
    m_bReversed = !m_bReversed;
    std::reverse(m_points.begin(), m_points.begin() + VertexCount(*this));
    RecalcOutline();
}

void CFormation::DeleteVertex(int handle, IFieldView*) {
    const int n = VertexCount(*this);
    const int i = handle - kFirstVertexHandle;
    if (n <= 2 || i < 0 || i >= n) return;
    EraseVertex(*this, i);
    MarkModified();
}

void CFormation::ThinPoints() {
    const int n = VertexCount(*this);
    if (n < 3) return;
    int kept = 0;
    for (int i = 0; i < n; i += 2) m_points[kept++] = m_points[i];
    std::fill(m_points.begin() + kept, m_points.begin() + n, CPoint());
    m_nPoints = kept;
    MarkModified();
}

void CFormation::RemoveNearDuplicateVertices() {
    if (VertexCount(*this) < 3) return;
    bool removed = false;
    // After a removal the walk still moves on, so of a run of near duplicates every second one
    // is left.
    for (int i = 1; i < VertexCount(*this); ++i) {
        const CPoint a = m_points[i - 1], b = m_points[i];
        if (Abs64(static_cast<long long>(b.x) - a.x) + Abs64(static_cast<long long>(b.y) - a.y) <
            kNearDuplicate) {
            EraseVertex(*this, i);
            removed = true;
        }
    }
    if (!removed) return;
    RecalcOutline();
    PlacePeople(TRUE);
    MarkModified();
}

void CFormation::InsertVertex(int handle, IFieldView*, int x, int y) {
    x = LimitCoordinate(x);
    y = LimitCoordinate(y);
    const int n = VertexCount(*this);
    m_nPoints = n;
    if (n >= kMaxVertices) return;  // as many as a show file holds
    const int index = std::min(std::max(handle - kFirstVertexHandle, 1), n);
    CPoint p(x, y);
    if (x == 0 && y == 0 && index > 0) {
        const CPoint left = m_points[index - 1];
        const CPoint right = index < n ? m_points[index] : left;
        p = {HalfWay(left.x, right.x), HalfWay(left.y, right.y)};
    }
    if (n >= static_cast<int>(m_points.size()))
        m_points.resize(std::min<size_t>(m_points.size() + 10, kMaxVertices));
    m_nAllocPoints = static_cast<int>(m_points.size());
    std::copy_backward(m_points.begin() + index, m_points.begin() + n, m_points.begin() + n + 1);
    m_points[index] = p;
    ++m_nPoints;
}

void CFormation::DoublePoints() {
    if (VertexCount(*this) >= kMaxDoubledVertices) return;
    bool inserted = false;
    for (int i = 1; i <= VertexCount(*this) - 1; i += 2) {
        InsertVertex(i + kFirstVertexHandle, nullptr, 0, 0);
        inserted = true;
    }
    if (inserted) MarkModified();
}

// ---------------------------------------------------------------------------------------------
// The pivot

CPoint CFormation::GetCenter() const {
    return {HalfWay(m_rcPosition.left, m_rcPosition.right),
            HalfWay(m_rcPosition.top, m_rcPosition.bottom)};
}

void CFormation::SetPivot(IFieldView* view, int x, int y) {
    InvalidateThrough(view);
    x = LimitCoordinate(x);
    y = LimitCoordinate(y);
    if (m_dRotation == 0.0 && m_dSkew == 0.0) {
        m_ptPivot = {x, y};
        m_ptPivotMarker = m_ptPivot;
        InvalidateThrough(view);
        return;
    }
    // The right/bottom corner stays where it is drawn: taken back through the transform about
    // the new pivot, it says where the rectangle goes. The rotation is undone first, which shows
    // how far the rectangle moves across; the skew is then undone from the moved left edge, as
    // it will be drawn from there.
    const CPoint drawn = TransformPoint(m_rcPosition.BottomRight());
    m_ptPivot = {x, y};
    const CPoint unrotated =
        ko::TransformPoint(drawn.x, drawn.y, m_ptPivot, -m_dRotation, 0.0, m_rcPosition, true);
    CRect moved = m_rcPosition;
    ShiftRect(moved, SaturateToInt(static_cast<long long>(unrotated.x) - m_rcPosition.right), 0);
    const CPoint corner =
        ko::TransformPoint(drawn.x, drawn.y, m_ptPivot, -m_dRotation, -m_dSkew, moved, true);
    CRect target = m_rcPosition;
    ShiftRect(target, SaturateToInt(static_cast<long long>(corner.x) - m_rcPosition.right),
              SaturateToInt(static_cast<long long>(corner.y) - m_rcPosition.bottom));
    MoveTo(FALSE, target, FALSE, view, FALSE);
    PlacePeople(TRUE);
    m_ptPivotMarker = m_ptPivot;
    InvalidateThrough(view);
}

void CFormation::CenterPivot(IFieldView* view) {
    const CPoint c = TransformPoint(GetCenter());
    SetPivot(view, c.x, c.y);
    PlacePeople(TRUE);
}

void CFormation::CornerPivot(IFieldView* view) {
    const CPoint c = TransformPoint(m_rcPosition.TopLeft());
    SetPivot(view, c.x, c.y);
    PlacePeople(TRUE);
}

void CFormation::Unrotate(IFieldView* view) {
    CenterPivot(view);
    m_dRotation = 0.0;
    InvalidateThrough(view);
}

void CFormation::SetPivotMarker(int x, int y) {
    Invalidate();
    m_ptPivotMarker = {x, y};
    Invalidate();
}

}  // namespace ko
