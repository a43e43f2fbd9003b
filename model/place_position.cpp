// Slot positions: where the member in slot i of a formation stands, by the formation's kind —
// spaced along its outline by arc length, on the grid points inside its area (Fill), or in the
// rows of a block rectangle — and the path helpers the march modes share.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "model/geometry.h"
#include "model/position_engine.h"
#include "platform/base/numbers.h"
#include "platform/base/region.h"

namespace ko {

double TurnBetween(double r0, double r1, bool clockwise, bool fullTurn) {
    double d;
    if (r1 > r0)
        d = clockwise ? r1 - r0 : (r1 - r0) - kTwoPi;
    else
        d = clockwise ? (r1 - r0) + kTwoPi : r1 - r0;
    if (fullTurn && kFullTurnThreshold > std::fabs(d)) d = clockwise ? kTwoPi : -kTwoPi;
    return d;
}

namespace {

int Sat(long long v) { return SaturateToInt(v); }

CPoint Transformed(CPoint p, double rotation, CPoint pivot, double skew, const CRect& rect) {
    if (rotation == 0.0 && skew == 0.0) return p;
    return TransformPoint(p.x, p.y, pivot, rotation, skew, rect, false);
}

// How far into segment j (from 1) the distance `target` reaches, as a fraction of the segment
// (1 on a segment shorter than a unit).
double SegmentFraction(int j, double target, const double* seg, const double* cum) {
    return seg[j - 1] >= 1.0 ? (seg[j - 1] - (cum[j - 1] - target)) / seg[j - 1] : 1.0;
}

// The coordinate the fraction f of the way from `from` to `to`, truncated.
int Along(int from, int to, double f) {
    return Sat(from + static_cast<long long>(TruncToInt((double(to) - from) * f)));
}

// The point at distance `target` on segment j (from 1) of a path of segs segments.
CPoint PointOnSegment(const CPoint* pts, int segs, bool closed, int j, double target,
                      const double* seg, const double* cum) {
    const CPoint prev = pts[j - 1];
    const CPoint next = closed && j == segs ? pts[0] : pts[j];
    const double f = SegmentFraction(j, target, seg, cum);
    return {Along(prev.x, next.x, f), Along(prev.y, next.y, f)};
}

// The point at distance `target` along a path of npoints points (closed: the last segment runs
// back to the first point): on the first segment whose running total reaches the target (the
// last segment when none does).
CPoint PointAtDistance(const CPoint* pts, int npoints, bool closed, double target,
                       const double* seg, const double* cum) {
    const int segs = closed ? npoints : npoints - 1;
    if (segs <= 0) return pts[0];
    // Running totals never fall: the first that reaches the target is found by bisection.
    const double* hit = std::lower_bound(cum, cum + segs, target);
    const int j = hit == cum + segs ? segs : static_cast<int>(hit - cum) + 1;
    return PointOnSegment(pts, segs, closed, j, target, seg, cum);
}

// The segment (from 1) of each of a run of targets along a path of segs segments, as the
// bisection of PointAtDistance finds it: the first running total that reaches the target. While
// the targets do not fall, that total lies at or after the last one found (running totals never
// fall); it is looked for first where the last stride between two answers leads, then further on
// in growing strides, and the bisection runs only over what that leaves.
class SegmentWalk {
public:
    int Find(const double* cum, int segs, double target) {
        int at;
        if (m_at < 0 || !(target >= m_last)) {
            at = static_cast<int>(std::lower_bound(cum, cum + segs, target) - cum);
            m_stride = 0;
        } else {
            at = FirstReaching(cum, m_at, segs, std::min(m_at + m_stride, segs - 1), target);
            m_stride = at - m_at;
        }
        m_at = at;
        m_last = target;
        return at == segs ? segs : at + 1;
    }

private:
    // The first of cum[lo .. hi) that reaches the target (hi when none does), all before lo
    // falling short of it; guess in [lo, hi) is tried first.
    static int FirstReaching(const double* cum, int lo, int hi, int guess, double target) {
        if (lo >= hi) return hi;
        if (!(cum[guess] < target)) {
            if (guess == lo || cum[guess - 1] < target) return guess;
            return static_cast<int>(std::lower_bound(cum + lo, cum + guess - 1, target) - cum);
        }
        lo = guess + 1;
        long long probe = lo, stride = 1;
        while (probe < hi && cum[probe] < target) {
            lo = static_cast<int>(probe) + 1;
            probe = lo + stride;
            stride *= 2;
        }
        return static_cast<int>(std::lower_bound(cum + lo, cum + std::min<long long>(probe, hi), target) - cum);
    }

    int m_at = -1;
    int m_stride = 0;
    double m_last = 0.0;
};

// How far along a path of length total the index-th of count slots lies.
double SlotDistance(int count, int index, bool closed, double total, bool spread, int interval) {
    double target;
    if (closed || count < 2)
        target = index * total / count;
    else if (index == count - 1)
        target = total;
    else
        target = index * total / (count - 1);
    if (!spread) target = std::min(target, static_cast<double>(index) * interval);
    return target;
}

// The points of a formation's slots along a path, before the transform, each as PointOnPath
// gives it: slots asked for in rising order are found walking the path once.
class SlotsAlong {
public:
    SlotsAlong(const CPoint* pts, int npoints, bool closed, const double* seg, const double* cum,
               double total, int count, bool spread, int interval)
        : m_pts(npoints > 0 ? pts : nullptr), m_segs(closed ? npoints : npoints - 1), m_closed(closed),
          m_seg(seg), m_cum(cum), m_total(total), m_count(count), m_spread(spread),
          m_interval(interval) {}

    // Whether the path has points: the transform applies only then.
    bool HasPoints() const { return m_pts != nullptr; }

    CPoint At(int index) {
        if (!m_pts) return {0, 0};
        if (m_total <= static_cast<double>(m_count) || m_segs <= 0) return m_pts[0];
        const double target = SlotDistance(m_count, index, m_closed, m_total, m_spread, m_interval);
        return PointOnSegment(m_pts, m_segs, m_closed, m_walk.Find(m_cum, m_segs, target), target,
                              m_seg, m_cum);
    }

private:
    const CPoint* m_pts;
    int m_segs;
    bool m_closed;
    const double* m_seg;
    const double* m_cum;
    double m_total;
    int m_count;
    bool m_spread;
    int m_interval;
    SegmentWalk m_walk;
};

// ---- Fill layouts

// Values computed from values alone, kept for the last `capacity` keys asked for (all of them
// forgotten at once when full): every member on a formation asks for the same ones, on every
// step and in any order of members.
template <class Key, class Value>
class KeptValues {
public:
    explicit KeptValues(size_t capacity) : m_capacity(capacity) {}
    // The value of the key, and whether it still has to be computed.
    std::pair<Value&, bool> Get(const Key& key) {
        const size_t h = key.Hash();
        auto it = m_values.find(h);
        if (it != m_values.end() && it->second.first == key) return {it->second.second, false};
        if (m_values.size() >= m_capacity) m_values.clear();
        auto& slot = m_values[h];  // a colliding key replaces the one kept
        slot.first = key;
        slot.second = Value{};
        return {slot.second, true};
    }

private:
    size_t m_capacity;
    std::unordered_map<size_t, std::pair<Key, Value>> m_values;
};

size_t HashMix(size_t h, long long v) {
    return h ^ (static_cast<size_t>(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}
size_t HashRect(size_t h, const CRect& r) {
    return HashMix(HashMix(HashMix(HashMix(h, r.left), r.top), r.right), r.bottom);
}
size_t HashDouble(size_t h, double d) {
    long long bits;
    static_assert(sizeof bits == sizeof d);
    std::memcpy(&bits, &d, sizeof d);
    return HashMix(h, bits);
}

// ---- Fill layouts

// The grid points inside a polygon's area, numbered row by row from the top and within a row
// from the left, at most `count` of them. Layouts depend only on the points, the rectangle, the
// grid step and the count.
struct FillKey {
    std::vector<CPoint> points;
    CRect rect;
    int step = 0;
    int count = 0;
    bool operator==(const FillKey&) const = default;
    size_t Hash() const {
        size_t h = HashMix(HashMix(HashRect(points.size(), rect), step), count);
        for (const CPoint& p : points) h = HashMix(HashMix(h, p.x), p.y);
        return h;
    }
};

// The grid points inside the region into out, as FillGrid numbers them.
void FillPoints(const CRgn& region, const CRect& rect, int step, int count, std::vector<CPoint>& out) {
    out.clear();
    const CRect box = region.GetPointsBox();
    if (count <= 0 || box.IsRectEmpty()) return;
    // Only the grid points within the box of the polygon's points can be inside: the scan starts
    // and ends there (in 64 bits), which numbers the same points as a scan of the whole
    // rectangle; the rows' spans then hold only inside points.
    const long long top = rect.top, left = rect.left;
    const long long rows = (static_cast<long long>(rect.bottom) - top) / step + 1;
    const long long cols = (static_cast<long long>(rect.right) - left) / step + 1;
    auto firstAtOrAfter = [step](long long from, long long origin) {
        const long long d = from - origin;
        return d <= 0 ? 0 : (d + step - 1) / step;
    };
    auto lastBefore = [step](long long end, long long origin) {
        const long long d = end - 1 - origin;
        return d < 0 ? -1 : d / step;
    };
    const long long r0 = firstAtOrAfter(box.top, top);
    const long long r1 = std::min(rows - 1, lastBefore(box.bottom, top));
    const long long c0 = firstAtOrAfter(box.left, left);
    const long long c1 = std::min(cols - 1, lastBefore(box.right, left));
    // Each row's inside spans give its grid points directly. Only damaged data makes a region
    // of more rows than this (the field is 8641 rows at the finest grid).
    constexpr long long kMaxRows = 1 << 20;
    thread_local std::vector<CRgn::Span> spans;
    for (long long r = r0; r <= r1 && r - r0 < kMaxRows; ++r) {
        const int y = static_cast<int>(top + r * step);
        region.GetSpans(y, spans);
        for (const CRgn::Span& span : spans) {
            const long long first = std::max(c0, firstAtOrAfter(span.left, left));
            const long long last = std::min(c1, lastBefore(span.right, left));
            for (long long c = first; c <= last; ++c) {
                out.emplace_back(static_cast<int>(left + c * step), y);
                if (static_cast<int>(out.size()) == count) return;
            }
        }
    }
}

const std::vector<CPoint>& FillGrid(const CPoint* points, int npoints, const CRect& rect, int step,
                                    int count) {
    thread_local KeptValues<FillKey, std::vector<CPoint>> kept(4096);
    thread_local FillKey key;
    key.points.assign(points, points + std::max(npoints, 0));
    key.rect = rect;
    key.step = step;
    key.count = count;
    auto [grid, compute] = kept.Get(key);
    if (!compute) return grid;
    // The region and the points found are scratch kept from one layout to the next; the layout
    // kept is copied out at its final size. Scratch grown by an unusually large layout (only
    // damaged data makes one) is let go.
    thread_local CRgn region;
    thread_local std::vector<CPoint> found;
    region.CreatePolygonRgn(points, npoints, WINDING);
    FillPoints(region, rect, step, count, found);
    grid.assign(found.begin(), found.end());
    constexpr size_t kKeptScratch = size_t{1} << 16;
    if (found.capacity() > kKeptScratch) std::vector<CPoint>().swap(found);
    if (key.points.size() > kKeptScratch / 16) {
        region = CRgn();
        std::vector<CPoint>().swap(key.points);
    }
    return grid;
}

CPoint FillPosition(int count, int index, const CPoint* points, int npoints, int interval,
                    double rotation, CPoint pivot, double skew, const CRect& rect,
                    CFormation* formation) {
    const int step = interval > 0 ? interval : 90;
    const CRect r = rect.Normalized();
    const std::vector<CPoint>& grid = FillGrid(points, npoints, r, step, count);
    if (formation) {
        // The slots past the grid's points stand on the corner, as computing each would give.
        const int slots = std::min<int>(formation->m_nPeople,
                                        static_cast<int>(formation->m_places.size()));
        thread_local std::vector<CPoint> placed;
        placed.assign(grid.begin(), grid.begin() + std::clamp<int>(slots, 0, static_cast<int>(grid.size())));
        TransformPoints(placed.data(), static_cast<int>(placed.size()), pivot, rotation, skew, rect);
        for (int i = 0; i < slots; ++i)
            if (CPlace* place = formation->m_places[i])
                place->m_ptPos = i < static_cast<int>(placed.size()) ? placed[i] : r.TopLeft();
    }
    if (index < 0 || index >= static_cast<int>(grid.size())) return r.TopLeft();
    return Transformed(grid[index], rotation, pivot, skew, rect);
}

// ---- Block rectangles

CPoint BlockPosition(const CFormation& f, int slot, double rotation, double skew) {
    const int n = f.m_nPeople;
    const int rows = f.m_nRows >= 1 ? f.m_nRows : 1;  // a damaged file's 0 rows act as 1
    const CRect& rc = f.m_rcPosition;
    const long long h = static_cast<long long>(rc.bottom) - rc.top;
    int per, rest, in;
    if (f.m_bSpreadPeople) {
        per = std::max(n / rows, 1);
        rest = n % rows;
    } else {
        const double w = std::fabs(static_cast<double>(rc.right) - rc.left);
        per = std::max(TruncToInt(w / f.m_dInterval), 1);
        rest = Sat(n - static_cast<long long>(rows - 1) * per);
    }
    const int row = std::min(slot / per, rows - 1);
    const bool lastRow = row == rows - 1;
    if (f.m_bSpreadPeople)
        in = lastRow && rest != 0 ? per + rest : per;
    else
        in = lastRow && rest != 0 ? rest : per;
    const int col = slot - row * per;
    int y;
    if (lastRow)
        y = rc.bottom;
    else if (row == 0)
        y = rc.top;
    else
        y = Sat(rc.top + static_cast<long long>(MulDiv(Sat(h), row, rows - 1)));
    int x1 = rc.left, x2;
    if (f.m_bSpreadPeople) {
        x2 = rc.right;
    } else {
        const double w = std::fabs(static_cast<double>(rc.right) - rc.left);
        const double len = in * f.m_dInterval;
        if (len > w)
            x2 = rc.right;
        else
            x2 = TruncToInt(rc.right <= rc.left ? rc.left - len : rc.left + len);
    }
    const CPoint a = TransformPoint(x1, y, f.m_ptPivot, rotation, skew, rc, false);
    const CPoint b = TransformPoint(x2, y, f.m_ptPivot, rotation, skew, rc, false);
    if (in <= 1) return a;
    if (col == in - 1) return b;
    return {Sat(a.x + static_cast<long long>(MulDiv(Sat(static_cast<long long>(b.x) - a.x), col, in - 1))),
            Sat(a.y + static_cast<long long>(MulDiv(Sat(static_cast<long long>(b.y) - a.y), col, in - 1)))};
}

// ---- Slot positions by kind

// What a slot computation may replace of the formation's own values.
struct SlotOverride {
    const double* arcStart = nullptr;  // with arcEnd: an Arc's angles
    const double* arcEnd = nullptr;
    const double* skew = nullptr;
    bool noRotation = false;
    bool storeFill = true;  // whether a Fill layout may store its slots in the places
};

// A path with its lengths: the formation's own arrays when they cover the path, else lengths
// computed here.
struct PathLengthsView {
    const double* seg = nullptr;
    const double* cum = nullptr;
    std::vector<double> ownSeg, ownCum;

    void Use(const CFormation& f, const CPoint* pts, int n, bool closed) {
        const size_t need = static_cast<size_t>(std::max(n, 1));
        if (f.m_segLengths.size() >= need && f.m_cumLengths.size() >= need) {
            seg = f.m_segLengths.data();
            cum = f.m_cumLengths.data();
            return;
        }
        ownSeg.assign(need, 0.0);
        ownCum.assign(need, 0.0);
        PathLengths(pts, n, closed, ownSeg.data(), ownCum.data());
        seg = ownSeg.data();
        cum = ownCum.data();
    }
};

// The samples of an arc with other angles: an Arc Expand asks for the same angles for every
// member of its formation on a step.
struct ArcKey {
    CRect rect;
    double start = 0.0, end = 0.0;
    CPoint startHandle, endHandle;
    bool reversed = false;
    bool operator==(const ArcKey&) const = default;
    size_t Hash() const {
        size_t h = HashDouble(HashDouble(HashRect(reversed, rect), start), end);
        return HashMix(HashMix(HashMix(HashMix(h, startHandle.x), startHandle.y), endHandle.x),
                       endHandle.y);
    }
};

struct ArcOutline {
    int n = 0;
    CPoint pts[kArcMaxSampleCount];
    double seg[kArcMaxSampleCount + 1];
    double cum[kArcMaxSampleCount + 1];
    double total = 0.0;
};

const ArcOutline& ArcWithAngles(const CFormation& f, double start, double end) {
    thread_local KeptValues<ArcKey, ArcOutline> kept(2048);
    const ArcKey key{f.m_rcPosition, start, end, f.m_ptArcStart, f.m_ptArcEnd, f.m_bReversed != 0};
    auto [a, compute] = kept.Get(key);
    if (!compute) return a;
    // The handles are copies: computing with other angles leaves the formation's own alone.
    CPoint hs = f.m_ptArcStart, he = f.m_ptArcEnd;
    a.n = SettledArcSamples(f.m_rcPosition, start, end, hs, he, key.reversed, a.pts);
    a.total = PathLengths(a.pts, a.n, false, a.seg, a.cum);
    return a;
}

// The outline that a formation's slots lie along, by its kind (a block rectangle's rows aside):
// its points, how many of them count, whether it closes, whether Fill applies to it.
struct SlotOutline {
    const std::vector<CPoint>* points = nullptr;
    int n = 0;
    bool closed = false;
    bool fill = true;
};

bool OutlineOf(const CFormation& f, SlotOutline& o) {
    switch (f.m_nKind) {
    case kindLine: o = {&f.m_samples, std::min(f.m_nSamples, kLineSampleCount), false, false}; return true;
    case kindEllipse: o = {&f.m_samples, f.m_nSamples, true}; return true;
    case kindArc: o = {&f.m_samples, f.m_nSamples, false}; return true;
    case kindPolygon: o = {&f.m_points, f.m_nPoints, false}; return true;
    case kindClosedPolygon: o = {&f.m_points, f.m_nPoints, true}; return true;
    case kindCurve: o = {&f.m_samples, f.m_nSamples, false}; return true;
    case kindRectangle: o = {&f.m_samples, std::min(f.m_nSamples, kRectSampleCount), true}; return true;
    default: return false;  // people's markers and unknown kinds hold no slots
    }
}

// The point at the index-th of count positions along a path, before the transform, and whether
// the transform applies to it (PositionOnPath without fill).
bool PointOnPath(int count, int index, bool closed, const CPoint* points, int npoints, double total,
                 bool spread, int interval, const double* segLengths, const double* cumLengths,
                 CPoint& p) {
    if (!points || npoints <= 0) {
        p = {0, 0};
        return false;
    }
    if (total <= static_cast<double>(count)) {
        p = points[0];
        return true;
    }
    const double target = SlotDistance(count, index, closed, total, spread, interval);
    p = PointAtDistance(points, npoints, closed, target, segLengths, cumLengths);
    return true;
}

CPoint SlotPosition(CFormation* f, int slot, const SlotOverride& o) {
    if (!f) return kNoPoint;
    const double skew = o.skew ? *o.skew : f->m_dSkew;
    const double rotation = o.noRotation ? 0.0 : f->m_dRotation;
    const bool arcAngles = f->m_nKind == kindArc && o.arcStart && o.arcEnd;
    // Fill layouts cache every slot's position in its place, but only positions computed with
    // the formation's own transform and outline.
    const bool ownShape = skew == f->m_dSkew && rotation == f->m_dRotation && !arcAngles;
    CFormation* store = ownShape && o.storeFill ? f : nullptr;
    const int count = f->m_nPeople;
    const int interval = TruncToInt(f->m_dInterval);
    const bool spread = f->m_bSpreadPeople != 0;
    const bool fill = f->m_bFillPeople;

    auto onPath = [&](const std::vector<CPoint>& array, int n, bool closed, bool withFill) {
        n = std::clamp<int>(n, 0, static_cast<int>(array.size()));
        const CPoint* pts = n > 0 ? array.data() : nullptr;
        PathLengthsView lengths;
        if (n > 0) lengths.Use(*f, pts, n, closed);
        return PositionOnPath(count, slot, closed, pts, n, f->m_dPathLength, spread, interval,
                              lengths.seg, lengths.cum, rotation, f->m_ptPivot, skew,
                              f->m_rcPosition, withFill, store);
    };

    if (arcAngles) {
        const ArcOutline& a = ArcWithAngles(*f, *o.arcStart, *o.arcEnd);
        return PositionOnPath(count, slot, false, a.n > 0 ? a.pts : nullptr, a.n, a.total, spread,
                              interval, a.seg, a.cum, rotation, f->m_ptPivot, skew, f->m_rcPosition,
                              false, nullptr);
    }
    if (f->m_nKind == kindRectangle && f->m_bBlock) return BlockPosition(*f, slot, rotation, skew);
    SlotOutline outline;
    if (!OutlineOf(*f, outline)) return kNoPoint;
    return onPath(*outline.points, outline.n, outline.closed, outline.fill && fill);
}

// ---- Arc Expand

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// An arc's slots on the moving steps of an Arc Expand, each step with its own angles: every
// member of the formation expanding with the same turns over the same steps asks for the same.
struct ArcExpandKey {
    CRect rect;
    CPoint startHandle, endHandle, pivot;
    double arcStart = 0.0, arcEnd = 0.0, ds = 0.0, de = 0.0, rotation = 0.0, skew = 0.0;
    int n = 0, count = 0, interval = 0;
    bool reversed = false, spread = false;

    // The doubles by their bits: the same bits give the same angles and transform.
    bool operator==(const ArcExpandKey& o) const {
        return rect == o.rect && startHandle == o.startHandle && endHandle == o.endHandle &&
               pivot == o.pivot && SameBits(arcStart, o.arcStart) && SameBits(arcEnd, o.arcEnd) &&
               SameBits(ds, o.ds) && SameBits(de, o.de) && SameBits(rotation, o.rotation) &&
               SameBits(skew, o.skew) && n == o.n && count == o.count && interval == o.interval &&
               reversed == o.reversed && spread == o.spread;
    }
    size_t Hash() const {
        size_t h = HashRect(HashMix(HashMix(n, count), interval) * 4 + reversed * 2 + spread, rect);
        for (const CPoint& p : {startHandle, endHandle, pivot}) h = HashMix(HashMix(h, p.x), p.y);
        for (double d : {arcStart, arcEnd, ds, de, rotation, skew}) h = HashDouble(h, d);
        return h;
    }
};

// Until a few members have asked, each step's slot is computed on its own (a lone member needs
// only its own); from then on a step's slots are found together, in one sweep along the step's
// outline, when the step is first asked for.
struct ArcExpandSlots {
    std::vector<bool> asked;           // by slot: which members have asked
    int askers = 0;
    std::vector<CPoint> points;        // (n - 1) steps of count slots, once swept
    std::vector<unsigned char> swept;  // by step
};

// Tables are forgotten all at once when there are too many or they hold too many points.
class ArcExpandTables {
public:
    static constexpr size_t kMaxTables = 4096;
    static constexpr size_t kMaxPoints = size_t{1} << 21;

    ArcExpandSlots& Get(const ArcExpandKey& key) {
        const size_t h = key.Hash();
        auto it = m_tables.find(h);
        if (it != m_tables.end() && it->second.first == key) return it->second.second;
        if (m_tables.size() >= kMaxTables || m_points > kMaxPoints) {
            m_tables.clear();
            m_points = 0;
        }
        auto& entry = m_tables[h];  // a colliding key replaces the one kept
        m_points -= entry.second.points.size();
        entry.first = key;
        entry.second = ArcExpandSlots{};
        entry.second.asked.assign(static_cast<size_t>(key.count), false);
        return entry.second;
    }
    // Room for a table's swept steps, if the budget allows.
    bool Reserve(ArcExpandSlots& t, size_t points) {
        if (points > kMaxPoints / 8 || m_points + points > kMaxPoints) return false;
        t.points.assign(points, CPoint());
        m_points += points;
        return true;
    }

private:
    size_t m_points = 0;
    std::unordered_map<size_t, std::pair<ArcExpandKey, ArcExpandSlots>> m_tables;
};

// The slot positions of every place in its own slot of a formation whose position is not yet
// known, each as CalcSlotPosition gives it, with what the slots share worked out once: along an
// outline the slots lie in ascending distance, so each one's segment is found from the last's.
void PlaceSlots(CFormation* f) {
    PrefetchSlots(f);
    const int slots = std::min<int>(f->m_nPeople, static_cast<int>(f->m_places.size()));
    auto unknown = [f](int i) {
        CPlace* place = f->m_places[i];
        return place && place->m_pFormation == f && place->m_nSlot == i &&
               place->m_ptPos.x == kNoPosition;
    };
    SlotOutline outline;
    const bool alongOutline = !(f->m_nKind == kindRectangle && f->m_bBlock) && OutlineOf(*f, outline) &&
                              !(outline.fill && f->m_bFillPeople);
    if (!alongOutline) {
        for (int i = 0; i < slots; ++i)
            if (unknown(i)) f->m_places[i]->m_ptPos = SlotPosition(f, i, SlotOverride{});
        return;
    }
    const int n = std::clamp<int>(outline.n, 0, static_cast<int>(outline.points->size()));
    const CPoint* pts = n > 0 ? outline.points->data() : nullptr;
    PathLengthsView lengths;
    if (n > 0) lengths.Use(*f, pts, n, outline.closed);
    SlotsAlong along(pts, n, outline.closed, lengths.seg, lengths.cum, f->m_dPathLength, f->m_nPeople,
                     f->m_bSpreadPeople != 0, TruncToInt(f->m_dInterval));
    thread_local std::vector<CPoint> placed;
    thread_local std::vector<int> which;
    placed.clear();
    which.clear();
    for (int i = 0; i < slots; ++i) {
        if (!unknown(i)) continue;
        which.push_back(i);
        placed.push_back(along.At(i));
    }
    if (along.HasPoints()) TransformPoints(placed.data(), static_cast<int>(placed.size()), f->m_ptPivot, f->m_dRotation, f->m_dSkew, f->m_rcPosition);
    for (size_t k = 0; k < which.size(); ++k) f->m_places[which[k]]->m_ptPos = placed[k];
}

}  // namespace

CPoint PositionOnPath(int count, int index, bool closed, const CPoint* points, int npoints,
                      double total, bool spread, int interval, const double* segLengths,
                      const double* cumLengths, double rotation, CPoint pivot, double skew,
                      const CRect& rect, bool fill, CFormation* formation) {
    if (fill)
        return FillPosition(count, index, points, npoints, interval, rotation, pivot, skew, rect,
                            formation);
    CPoint p;
    if (!PointOnPath(count, index, closed, points, npoints, total, spread, interval, segLengths,
                     cumLengths, p))
        return p;
    return Transformed(p, rotation, pivot, skew, rect);
}

CPoint PositionOnPolyline(int count, int index, const CPoint* points, int npoints, double total,
                          const double* segLengths, const double* cumLengths) {
    if (!points || npoints <= 0) return {0, 0};
    if (total <= static_cast<double>(count)) return points[0];
    const double target = SlotDistance(count, index, false, total, true, 0);
    return PointAtDistance(points, npoints, false, target, segLengths, cumLengths);
}

void PositionsOnPolyline(int count, int first, int n, const CPoint* points, int npoints,
                         double total, const double* segLengths, const double* cumLengths,
                         CPoint* out) {
    SlotsAlong along(points, npoints, false, segLengths, cumLengths, total, count, true, 0);
    for (int i = 0; i < n; ++i) out[i] = along.At(first + i);
}

void CornerPathPositions(const CPoint* path, const double* seg, const double* cum, double total,
                         int n, int k0, int steps, CPoint* out) {
    if (total <= static_cast<double>(n + 1)) {
        std::fill(out, out + steps, path[0]);
        return;
    }
    for (int i = 0; i < steps; ++i) {
        const double target = SlotDistance(n + 1, k0 + i, false, total, true, 0);
        const int j = cum[0] < target ? 2 : 1;  // the first segment whose running total reaches it
        const CPoint from = path[j - 1], to = path[j];
        const double f = SegmentFraction(j, target, seg, cum);
        // A leg along one axis leaves the other coordinate as it is: 0 * f is 0 for a finite f.
        if (std::isfinite(f))
            out[i] = {from.x == to.x ? from.x : Along(from.x, to.x, f),
                      from.y == to.y ? from.y : Along(from.y, to.y, f)};
        else
            out[i] = {Along(from.x, to.x, f), Along(from.y, to.y, f)};
    }
}

void CollectCommonPlaces(const CPlace* toPlace, const CPlace* fromPlace,
                         std::vector<CPlace*>& fromList, std::vector<CPlace*>& toList, bool kept) {
    fromList.clear();
    toList.clear();
    if (!toPlace || !fromPlace || !toPlace->m_pFormation || !fromPlace->m_pFormation) return;
    CFormation* from = fromPlace->m_pFormation;
    CFormation* to = toPlace->m_pFormation;
    const auto [toSummary, fromSummary] = SummarizeMarch(to, from, kept);
    // Each person's first place on `to` in slot order that marches in the same mode; only the
    // slots' summaries are read, never a person.
    thread_local PersonTable<int> onTo;  // the slot of each person's first such place
    const int toSlots = std::min<int>(to->m_nPeople, static_cast<int>(to->m_places.size()));
    onTo.Start(std::max(toSlots, 0));
    for (int j = 0; j < toSlots; ++j) {
        const SlotSummary& q = toSummary[j];
        if (q.person && q.mode == toPlace->m_nMode) {
            bool added;
            int& slot = onTo.At(q.person, added);
            if (added) slot = j;
        }
    }
    const int fromSlots = std::min<int>(from->m_nPeople, static_cast<int>(from->m_places.size()));
    for (int i = 0; i < fromSlots; ++i) {
        if (!fromSummary[i].person) continue;
        const int* at = onTo.Find(fromSummary[i].person);
        if (!at) continue;
        fromList.push_back(from->m_places[i]);
        toList.push_back(to->m_places[*at]);
    }
}

CPoint CPerson::CalcSlotPosition(CFormation* formation, int slot) {
    return SlotPosition(formation, slot, SlotOverride{});
}

CPoint CPerson::CalcSlotPosition(CFormation* formation, int slot, const double* arcStart,
                                 const double* arcEnd, const double* skew) {
    SlotOverride o;
    o.arcStart = arcStart;
    o.arcEnd = arcEnd;
    o.skew = skew;
    return SlotPosition(formation, slot, o);
}

void CPerson::CalcSlotPositions(CFormation* f, int slot, const double* skews, int count, CPoint* out) {
    // Along an outline without Fill the point is the same whatever the skew: it is found once,
    // and only its transform differs.
    SlotOutline outline;
    const bool alongOutline = f && !(f->m_nKind == kindRectangle && f->m_bBlock) &&
                              OutlineOf(*f, outline) && !(outline.fill && f->m_bFillPeople);
    if (!alongOutline) {
        for (int i = 0; i < count; ++i) out[i] = CalcSlotPosition(f, slot, nullptr, nullptr, &skews[i]);
        return;
    }
    const int n = std::clamp<int>(outline.n, 0, static_cast<int>(outline.points->size()));
    const CPoint* pts = n > 0 ? outline.points->data() : nullptr;
    PathLengthsView lengths;
    if (n > 0) lengths.Use(*f, pts, n, outline.closed);
    CPoint p;
    const bool transform = PointOnPath(f->m_nPeople, slot, outline.closed, pts, n, f->m_dPathLength,
                                       f->m_bSpreadPeople != 0, TruncToInt(f->m_dInterval),
                                       lengths.seg, lengths.cum, p);
    for (int i = 0; i < count; ++i)
        out[i] = transform ? Transformed(p, f->m_dRotation, f->m_ptPivot, skews[i], f->m_rcPosition) : p;
}

void ArcExpandPositions(CFormation* f, int slot, double ds, double de, int n, int k0, int steps,
                        CPoint* out) {
    if (f->m_nKind != kindArc) {
        // Only an arc's slots move with its angles: the others stand where they stand. Fill
        // layouts leave the places to be computed as they are asked for.
        SlotOverride own;
        own.storeFill = false;
        std::fill(out, out + steps, SlotPosition(f, slot, own));
        return;
    }
    auto angle = [n](double from, double turn, int k) { return NormalizeAngle(from + turn * k / n); };
    auto alone = [&](int k) {
        const double start = angle(f->m_dArcStart, ds, k);
        const double end = angle(f->m_dArcEnd, de, k);
        return CPerson::CalcSlotPosition(f, slot, &start, &end, &f->m_dSkew);
    };
    // Only damaged data gives a formation more slots than this.
    constexpr int kMaxSlots = 1 << 16;
    const int count = f->m_nPeople;
    if (slot < 0 || slot >= count || count > kMaxSlots || n < 2) {
        for (int i = 0; i < steps; ++i) out[i] = alone(k0 + i);
        return;
    }
    thread_local ArcExpandTables tables;
    ArcExpandKey key;
    key.rect = f->m_rcPosition;
    key.startHandle = f->m_ptArcStart;
    key.endHandle = f->m_ptArcEnd;
    key.pivot = f->m_ptPivot;
    key.arcStart = f->m_dArcStart;
    key.arcEnd = f->m_dArcEnd;
    key.ds = ds;
    key.de = de;
    key.rotation = f->m_dRotation;
    key.skew = f->m_dSkew;
    key.n = n;
    key.count = count;
    key.interval = TruncToInt(f->m_dInterval);
    key.reversed = f->m_bReversed != 0;
    key.spread = f->m_bSpreadPeople != 0;
    ArcExpandSlots& t = tables.Get(key);
    if (!t.asked[static_cast<size_t>(slot)]) {
        t.asked[static_cast<size_t>(slot)] = true;
        ++t.askers;
    }
    const size_t rows = static_cast<size_t>(n - 1);
    if (t.points.empty() && (t.askers < std::max(2, count / 8) ||
                             !tables.Reserve(t, rows * static_cast<size_t>(count)))) {
        for (int i = 0; i < steps; ++i) out[i] = alone(k0 + i);
        return;
    }
    if (t.swept.empty()) t.swept.assign(rows, 0);
    for (int i = 0; i < steps; ++i) {
        const int k = k0 + i;
        CPoint* row = t.points.data() + static_cast<size_t>(k - 1) * static_cast<size_t>(count);
        if (!t.swept[static_cast<size_t>(k - 1)]) {
            const ArcOutline& a = ArcWithAngles(*f, angle(f->m_dArcStart, ds, k), angle(f->m_dArcEnd, de, k));
            SlotsAlong along(a.pts, a.n, false, a.seg, a.cum, a.total, count, key.spread, key.interval);
            for (int j = 0; j < count; ++j) row[j] = along.At(j);
            if (along.HasPoints())
                TransformPoints(row, count, f->m_ptPivot, f->m_dRotation, f->m_dSkew, f->m_rcPosition);
            t.swept[static_cast<size_t>(k - 1)] = 1;
        }
        out[i] = row[slot];
    }
}

CPoint CPerson::ComputePlacePosition(CPlace* place) {
    if (!place || !place->m_pFormation) return kNoPoint;
    CFormation* f = place->m_pFormation;
    // Everyone on a formation is asked for at its step: a place in its own slot has the
    // formation's other unknown slots computed with it.
    const int slot = place->m_nSlot;
    if (place->m_ptPos.x == kNoPosition && slot >= 0 &&
        slot < std::min<int>(f->m_nPeople, static_cast<int>(f->m_places.size())) &&
        f->m_places[slot] == place)
        PlaceSlots(f);
    if (place->m_ptPos.x == kNoPosition) place->m_ptPos = CalcSlotPosition(f, slot);
    return place->m_ptPos;
}

void CPerson::GetRelativeOffset(CFormation* from, CFormation* to, int fromSlot, int toSlot,
                                CPoint& offset, CPoint& base) {
    SlotOverride unrotated;
    unrotated.noRotation = true;
    const CPoint p0 = SlotPosition(from, fromSlot, unrotated);
    const CPoint p1 = SlotPosition(to, toSlot, unrotated);
    base = p0;
    offset = {Sat(static_cast<long long>(p1.x) - to->m_ptPivot.x - (static_cast<long long>(p0.x) - from->m_ptPivot.x)),
              Sat(static_cast<long long>(p1.y) - to->m_ptPivot.y - (static_cast<long long>(p0.y) - from->m_ptPivot.y))};
}

BOOL CFormation::IsSameShape(const CFormation* other) const {
    if (!other) return FALSE;
    return m_bReversed == other->m_bReversed && m_dArcStart == other->m_dArcStart &&
           m_dArcEnd == other->m_dArcEnd && m_dRotation == other->m_dRotation &&
           m_dSkew == other->m_dSkew && m_nKind == other->m_nKind &&
           m_rcPosition == other->m_rcPosition && m_dPathLength == other->m_dPathLength &&
           m_nPoints == other->m_nPoints && m_nSamples == other->m_nSamples;
}

void CFormation::ClearPlaceCaches() {
    const int slots = std::min<int>(m_nPeople, static_cast<int>(m_places.size()));
    for (int i = 0; i < slots; ++i)
        if (m_places[i]) m_places[i]->m_ptPos = kNoPoint;
}

}  // namespace ko
