#include "model/geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/base/numbers.h"

namespace ko {

double PointDistance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

double NormalizeAngle(double angle) {
    if (angle >= kTwoPi) return angle - kTwoPi;
    if (angle < 0.0) return angle + kTwoPi;
    return angle;
}

namespace {

// MulDiv(d, i, n) for a difference d that may not fit in an int (damaged points); the same value
// as MulDiv wherever MulDiv can take d.
long long ScaleDelta(long long d, int i, int n) {
    if (d >= INT_MIN && d <= INT_MAX) return MulDiv(static_cast<int>(d), i, n);
    const __int128 num = static_cast<__int128>(d) * i;
    __int128 q = num / n, r = num % n;
    if (r < 0) r = -r;
    if (2 * r >= n) q += (num < 0) ? -1 : 1;
    return static_cast<long long>(q);
}

}  // namespace

POINT PointAlongLine(POINT a, POINT b, int n, int i) {
    if (n <= 1) return a;
    if (i == n - 1) return b;
    const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
    return {SaturateToInt(a.x + ScaleDelta(dx, i, n - 1)),
            SaturateToInt(a.y + ScaleDelta(dy, i, n - 1))};
}

namespace {

// The range of test indices [lo, hi] whose coordinate a + d * i / (n - 1) can lie within 46 of
// [low, high) on one axis; a little wide, never narrow.
void IndexWindow(int a, long long d, int n, int low, int high, long long& lo, long long& hi) {
    if (d == 0) {
        if (a <= low - 46 || a >= high + 46) hi = lo - 1;
        return;
    }
    const double scale = static_cast<double>(n - 1) / static_cast<double>(d);
    double t1 = (static_cast<double>(low) - 46.0 - a) * scale;
    double t2 = (static_cast<double>(high) + 46.0 - a) * scale;
    if (t1 > t2) std::swap(t1, t2);
    const double limit = static_cast<double>(n) + 1.0;
    lo = std::max(lo, static_cast<long long>(std::floor(std::clamp(t1, -1.0, limit))) - 1);
    hi = std::min(hi, static_cast<long long>(std::ceil(std::clamp(t2, -1.0, limit))) + 1);
}

}  // namespace

bool SegmentTouchesRect(const RECT& rect, int x1, int y1, int x2, int y2, bool exact) {
    const double length = PointDistance(x1, y1, x2, y2);
    if (length >= 50.0) {
        const int n = TruncToInt(length * 0.022222222222222223);
        if (n < 1) return false;
        // Only the test points that can come near the rectangle are looked at; the others
        // cannot hit, so the answer is the same as testing every one.
        long long lo = 0, hi = n - 1;
        IndexWindow(x1, static_cast<long long>(x2) - x1, n, rect.left, rect.right, lo, hi);
        IndexWindow(y1, static_cast<long long>(y2) - y1, n, rect.top, rect.bottom, lo, hi);
        lo = std::max(lo, 0LL);
        hi = std::min(hi, static_cast<long long>(n - 1));
        for (long long i = lo; i <= hi; ++i) {
            const POINT p = PointAlongLine({x1, y1}, {x2, y2}, n, static_cast<int>(i));
            const CRect box(SaturateToInt(p.x - 45LL), SaturateToInt(p.y - 45LL),
                            SaturateToInt(p.x + 45LL), SaturateToInt(p.y + 45LL));
            CRect common;
            if (common.IntersectRect(box, rect)) return true;
        }
        return false;
    }
    CRect box = CRect(x1, y1, x2, y2).Normalized();
    if (!exact)
        box.SetRect(SaturateToInt(box.left - 144LL), SaturateToInt(box.top - 144LL),
                    SaturateToInt(box.right + 144LL), SaturateToInt(box.bottom + 144LL));
    CRect common;
    return common.IntersectRect(box, rect);
}

void KeepMinimumDistance(POINT a, POINT& b, int minDist, POINT& moved) {
    const POINT old = b;
    if (PointDistance(a, b) < minDist) {
        if (b.x == a.x) {
            b.y = SaturateToInt(b.y >= a.y ? a.y + static_cast<long long>(minDist)
                                           : a.y - static_cast<long long>(minDist));
        } else if (b.y == a.y) {
            b.x = SaturateToInt(b.x >= a.x ? a.x + static_cast<long long>(minDist)
                                           : a.x - static_cast<long long>(minDist));
        } else {
            const double theta = std::atan2(static_cast<double>(b.y) - a.y,
                                            static_cast<double>(b.x) - a.x);
            b.x = TruncToInt(std::cos(theta) * minDist + a.x);
            b.y = TruncToInt(std::sin(theta) * minDist + a.y);
        }
    }
    moved = {SaturateToInt(static_cast<long long>(b.x) - old.x),
             SaturateToInt(static_cast<long long>(b.y) - old.y)};
}

namespace {

void ShiftPoints(POINT* pts, int first, int last, POINT by) {
    for (int k = first; k <= last; ++k)
        pts[k] = {SaturateToInt(static_cast<long long>(pts[k].x) + by.x),
                  SaturateToInt(static_cast<long long>(pts[k].y) + by.y)};
}

long long Magnitude(POINT p) { return std::llabs(p.x) + std::llabs(p.y); }

}  // namespace

void SpreadPoints(POINT* pts, int n, int anchor, int minDist) {
    if (pts == nullptr || n <= 1) return;
    // Each point is held away from its neighbour on the anchor's side as that neighbour stands
    // before it moves itself, and every point beyond a moved one shifts with it. So the moves
    // are known first, and the points beyond take their sums: the same as shifting them move by
    // move unless a coordinate would saturate on the way, when they are shifted one by one.
    thread_local std::vector<POINT> moves;
    moves.assign(static_cast<size_t>(n), POINT{0, 0});
    // Toward the start: points 0 .. towardStart - 1, each held away from its successor. An
    // anchor outside the chain fixes the end it lies beyond.
    const int towardStart = std::max(std::min(anchor, n - 1), 0);
    // Toward the end: points lastFixed + 1 .. n - 1, each held away from its predecessor.
    const int towardEnd = std::max(anchor + 1, 1);
    long long travel = 0, reach = 0;
    for (int i = 0; i < towardStart; ++i) {
        KeepMinimumDistance(pts[i + 1], pts[i], minDist, moves[i]);
        travel += Magnitude(moves[i]);
    }
    for (int i = n - 1; i >= towardEnd; --i) {
        KeepMinimumDistance(pts[i - 1], pts[i], minDist, moves[i]);
        travel += Magnitude(moves[i]);
    }
    for (int i = 0; i < n; ++i) reach = std::max({reach, std::llabs(pts[i].x), std::llabs(pts[i].y)});
    if (reach + travel > INT_MAX) {
        for (int i = 1; i < towardStart; ++i) ShiftPoints(pts, 0, i - 1, moves[i]);
        for (int i = n - 2; i >= towardEnd; --i) ShiftPoints(pts, i + 1, n - 1, moves[i]);
        return;
    }
    long long sx = 0, sy = 0;
    for (int j = towardStart - 1; j >= 0; --j) {
        pts[j] = {static_cast<int>(pts[j].x + sx), static_cast<int>(pts[j].y + sy)};
        sx += moves[j].x;
        sy += moves[j].y;
    }
    sx = sy = 0;
    for (int j = towardEnd; j < n; ++j) {
        pts[j] = {static_cast<int>(pts[j].x + sx), static_cast<int>(pts[j].y + sy)};
        sx += moves[j].x;
        sy += moves[j].y;
    }
}

void CalcArrowHead(POINT tip, POINT from, POINT& wing1, POINT& wing2, int length) {
    const double theta = NormalizeAngle(
        std::atan2(static_cast<double>(from.y) - tip.y, static_cast<double>(from.x) - tip.x));
    const double a1 = DegToRad(RadToDeg(theta) + 20.0);
    const double a2 = DegToRad(RadToDeg(theta) - 20.0);
    wing1 = {TruncToInt(std::cos(a1) * length + tip.x), TruncToInt(std::sin(a1) * length + tip.y)};
    wing2 = {TruncToInt(std::cos(a2) * length + tip.x), TruncToInt(std::sin(a2) * length + tip.y)};
}

namespace {

// The rotation step's rounding: a fraction of at least .5 raises the value by 1, then it is
// truncated; negative values (whose fraction is negative) just truncate.
double RoundRotated(double value) {
    // value - trunc(value) is the exact fraction, as fmod(value, 1.0) gives it (NaN for NaN
    // and infinities, 0 for integers), without the library call.
    if (value - std::trunc(value) >= 0.5) value += 1.0;
    return std::trunc(value);
}

// cos and sin of the angles last asked for, by the angle's bits: a turn asks for the same angles
// for every member, and a member's march asks for one angle a step. Two angles a set, the one
// asked for last first: a member asked for step after step goes through the angles of every
// turn of the show before the next member asks for them again.
struct Rotation {
    double angle = 0.0, c = 1.0, s = 0.0;
};

Rotation RotationOf(double angle) {
    constexpr int kSetBits = 8;
    thread_local Rotation kept[1 << kSetBits][2];
    uint64_t bits;
    static_assert(sizeof bits == sizeof angle);
    std::memcpy(&bits, &angle, sizeof bits);
    Rotation* set = kept[(bits * 0x9e3779b97f4a7c15ULL) >> (64 - kSetBits)];
    if (set[0].angle == angle) return set[0];  // NaN never matches
    if (set[1].angle == angle) {
        std::swap(set[0], set[1]);
        return set[0];
    }
    set[1] = set[0];
    set[0] = {angle, std::cos(angle), std::sin(angle)};
    return set[0];
}

int Skewed(int x, int y, int left, double skew) {
    return ClampCoordinate(std::fabs(static_cast<double>(x) - left) * skew + y);
}

}  // namespace

namespace {

// The rotation step about the pivot with the turn's cosine and sine.
POINT Rotated(int x, int y, POINT pivot, const Rotation& r) {
    const double dx = static_cast<double>(x) - pivot.x;
    const double dy = static_cast<double>(y) - pivot.y;
    const double c = r.c, s = r.s;
    const double u = RoundRotated(c * dx - s * dy);
    const double v = RoundRotated(s * dx + c * dy);
    return {ClampCoordinate(pivot.x + u), ClampCoordinate(pivot.y + v)};
}

}  // namespace

POINT TransformPoint(int x, int y, POINT pivot, double rotation, double skew, const RECT& rect,
                     bool inverse) {
    if (skew != 0.0 && !inverse) y = Skewed(x, y, rect.left, skew);
    if (rotation != 0.0) {
        const POINT p = Rotated(x, y, pivot, RotationOf(rotation));
        x = p.x;
        y = p.y;
    }
    if (skew != 0.0 && inverse) y = Skewed(x, y, rect.left, skew);
    return {x, y};
}

Turn TurnOf(double rotation) {
    if (rotation == 0.0) return {rotation, 1.0, 0.0};
    const Rotation r = RotationOf(rotation);
    return {rotation, r.c, r.s};
}

POINT TurnPoint(int x, int y, POINT pivot, const Turn& turn) {
    if (turn.rotation == 0.0) return {x, y};
    return Rotated(x, y, pivot, Rotation{turn.rotation, turn.c, turn.s});
}

void TransformPoints(POINT* points, int n, POINT pivot, double rotation, double skew,
                     const RECT& rect) {
    if (n <= 0 || (rotation == 0.0 && skew == 0.0)) return;
    const Rotation turn = rotation != 0.0 ? RotationOf(rotation) : Rotation{};
    for (int i = 0; i < n; ++i) {
        POINT& p = points[i];
        if (skew != 0.0) p.y = Skewed(p.x, p.y, rect.left, skew);
        if (rotation != 0.0) p = Rotated(p.x, p.y, pivot, turn);
    }
}

void TransformPointInPlace(POINT& point, POINT pivot, double rotation, double skew,
                           const RECT& rect) {
    point = TransformPoint(point.x, point.y, pivot, rotation, skew, rect, false);
}

void ReversePointArray(POINT* pts, int n) {
    if (pts != nullptr && n > 1) std::reverse(pts, pts + n);
}

namespace {

// cos and sin of k * pi / 64 for k = 1..31 (index k - 1), built on first use.
struct QuarterTable {
    double cosines[31];
    double sines[31];
    QuarterTable() {
        for (int k = 1; k <= 31; ++k) {
            const double angle = k * (std::numbers::pi / 2.0) * 0.03125;
            cosines[k - 1] = std::cos(angle);
            sines[k - 1] = std::sin(angle);
        }
    }
};

const QuarterTable& Quarter() {
    static const QuarterTable table;
    return table;
}

int Mirror(int centre, int value) { return SaturateToInt(2LL * centre - value); }

}  // namespace

int EllipsePoints(int cx, int cy, int a, int b, POINT* out) {
    const QuarterTable& q = Quarter();
    out[0] = {SaturateToInt(static_cast<long long>(cx) + a), cy};
    for (int k = 1; k <= 31; ++k)
        out[k] = {TruncToInt(a * q.cosines[k - 1] + cx), TruncToInt(b * q.sines[k - 1] + cy)};
    out[32] = {cx, SaturateToInt(static_cast<long long>(cy) + b)};
    for (int k = 33; k <= 64; ++k) out[k] = {Mirror(cx, out[64 - k].x), out[64 - k].y};
    for (int k = 65; k <= 126; ++k) out[k] = {out[128 - k].x, Mirror(cy, out[128 - k].y)};
    return kEllipsePointCount;
}

namespace {

struct EllipseCache {
    bool valid = false;
    int cx = 0, cy = 0, a = 0, b = 0;
    POINT points[kEllipsePointCount];
};

}  // namespace

const POINT* CachedEllipsePoints(int cx, int cy, int a, int b) {
    // One entry per thread: the model runs on the user-interface thread, tests may use others.
    thread_local EllipseCache cache;
    if (!cache.valid || cache.cx != cx || cache.cy != cy || cache.a != a || cache.b != b) {
        EllipsePoints(cx, cy, a, b, cache.points);
        cache.valid = true;
        cache.cx = cx;
        cache.cy = cy;
        cache.a = a;
        cache.b = b;
    }
    return cache.points;
}

std::vector<POINT> RegularPolygonPoints(int cx, int cy, int rx, int ry, int sides,
                                        double starFactor) {
    std::vector<POINT> pts;
    if (sides <= 0) return pts;
    const bool star = starFactor > 0.0;
    const int count = star ? 2 * std::min(sides, INT_MAX / 2) : sides;
    pts.resize(static_cast<size_t>(count));
    pts[0] = {SaturateToInt(static_cast<long long>(cx) + rx), cy};
    const int inner = star ? TruncToInt(rx * starFactor) : 0;
    for (int i = 1; i < count; ++i) {
        const double angle = i * kTwoPi / count;
        const double c = std::cos(angle), s = std::sin(angle);
        if (star && (i & 1) != 0)
            pts[static_cast<size_t>(i)] = {TruncToInt(c * inner + cx), TruncToInt(s * inner + cy)};
        else
            pts[static_cast<size_t>(i)] = {TruncToInt(c * rx + cx), TruncToInt(s * ry + cy)};
    }
    return pts;
}

namespace {

void ClampAxis(int& a, int& b) {
    // The same rule whichever edge is the larger: first the larger is brought down to the far
    // edge, then the smaller up to 0, each shift cut short at the other edge of the field.
    long long lo = a, hi = b;
    long long& big = lo >= hi ? lo : hi;
    long long& small = lo >= hi ? hi : lo;
    if (big > kFieldMax) {
        small = std::max(small - (big - kFieldMax), static_cast<long long>(kFieldMin));
        big = kFieldMax;
    }
    if (small < kFieldMin) {
        big = std::min(big + (kFieldMin - small), static_cast<long long>(kFieldMax));
        small = kFieldMin;
    }
    a = static_cast<int>(lo);
    b = static_cast<int>(hi);
}

}  // namespace

RECT ClampRectToField(int left, int top, int right, int bottom) {
    ClampAxis(left, right);
    ClampAxis(top, bottom);
    return {left, top, right, bottom};
}

void RectCornerSamples(const RECT& rc, bool reversed, POINT out[kRectSampleCount]) {
    out[0] = {rc.left, rc.top};
    out[1] = {rc.right, rc.top};
    out[2] = {rc.right, rc.bottom};
    out[3] = {rc.left, rc.bottom};
    if (reversed) ReversePointArray(out, kRectSampleCount);
}

void LineSamples(const RECT& rc, bool reversed, POINT out[kLineSampleCount]) {
    out[0] = {rc.left, rc.top};
    out[1] = {rc.right, rc.bottom};
    if (reversed) ReversePointArray(out, kLineSampleCount);
}

void EllipseFrame(const RECT& rc, int& cx, int& cy, int& a, int& b) {
    // Half of an int difference fits an int, and so does the centre, which lies between the edges.
    const long long ha = (static_cast<long long>(rc.right) - rc.left) / 2;
    const long long hb = (static_cast<long long>(rc.bottom) - rc.top) / 2;
    a = static_cast<int>(ha);
    b = static_cast<int>(hb);
    cx = static_cast<int>(rc.left + ha);
    cy = static_cast<int>(rc.top + hb);
}

void EllipseSamples(const RECT& rc, bool reversed, POINT out[kEllipseSampleCount]) {
    int cx, cy, a, b;
    EllipseFrame(rc, cx, cy, a, b);
    const POINT* pts = CachedEllipsePoints(cx, cy, a, b);
    for (int i = 0; i < kEllipseSampleCount; ++i)
        out[i] = pts[MulDiv(kEllipsePointCount, i, kEllipseSampleCount)];
    if (reversed) ReversePointArray(out, kEllipseSampleCount);
}

int ArcSamples(const RECT& rc, double start, double end, POINT& startHandle, POINT& endHandle,
               bool reversed, POINT out[kArcMaxSampleCount]) {
    int cx, cy, a, b;
    EllipseFrame(rc, cx, cy, a, b);
    a = SaturateToInt(std::llabs(a));
    b = SaturateToInt(std::llabs(b));
    const POINT* pts = CachedEllipsePoints(cx, cy, a, b);
    const bool placeHandles = startHandle.x == kUnsetHandle || endHandle.x == kUnsetHandle;

    double angles[kEllipsePointCount];
    double bestStart = 9999.0, bestEnd = 9999.0;
    int startCandidate = 0, endCandidate = 0;
    for (int k = 0; k < kEllipsePointCount; ++k) {
        double angle = std::atan2(static_cast<double>(pts[k].y) - cy,
                                  static_cast<double>(pts[k].x) - cx);
        if (angle >= kTwoPi) angle -= kTwoPi;
        else if (angle < 0.0) angle += kTwoPi;
        angles[k] = angle;
        if (std::fabs(angle - start) < bestStart) {
            bestStart = std::fabs(angle - start);
            startCandidate = k;
        }
        if (std::fabs(angle - end) < bestEnd) {
            bestEnd = std::fabs(angle - end);
            endCandidate = k;
        }
    }
    int n = 0;
    if (start <= end) {
        for (int k = 0; k < kEllipsePointCount; ++k)
            if (angles[k] > start && angles[k] < end) out[n++] = pts[k];
    } else {
        // Through angle 0; with start > end no point passes both tests.
        for (int k = 0; k < kEllipsePointCount; ++k)
            if (angles[k] >= start) out[n++] = pts[k];
        for (int k = 0; k < kEllipsePointCount; ++k)
            if (angles[k] <= end) out[n++] = pts[k];
    }

    if (placeHandles) {
        startHandle = pts[startCandidate];
        endHandle = pts[endCandidate];
    } else if (n > 0) {
        if (PointDistance(startHandle, out[0]) < kArcHandleSnap) out[0] = startHandle;
        else startHandle = pts[startCandidate];
        if (PointDistance(endHandle, out[n - 1]) < kArcHandleSnap) out[n - 1] = endHandle;
        else endHandle = pts[endCandidate];
    }
    if (reversed) ReversePointArray(out, n);
    return n;
}

int SettledArcSamples(const RECT& rc, double start, double end, POINT& startHandle,
                      POINT& endHandle, bool reversed, POINT out[kArcMaxSampleCount]) {
    int n = 0;
    for (int pass = 0; pass < 3; ++pass) {
        const POINT s = startHandle, e = endHandle;
        n = ArcSamples(rc, start, end, startHandle, endHandle, reversed, out);
        if (startHandle.x == s.x && startHandle.y == s.y && endHandle.x == e.x &&
            endHandle.y == e.y)
            break;
    }
    return n;
}

namespace {

constexpr int kMaxCurveControls = 151;  // degree 150 at most

}  // namespace

void CurveSamples(const POINT* vertices, int count, int weight, POINT out[kCurveSampleCount]) {
    if (vertices == nullptr || count < 0) count = 0;
    int w = count > 25 ? 1 : weight;
    if (w < 1) w = 1;  // a damaged weight of 0 would leave the curve without control points
    // Only the first 151 control points take part, so only those are built.
    POINT controls[kMaxCurveControls];
    int n = 0;
    for (int v = 0; v < count && n < kMaxCurveControls; ++v)
        for (int r = 0; r < w && n < kMaxCurveControls; ++r) controls[n++] = vertices[v];
    const int degree = n - 1;

    double coeffs[kMaxCurveControls];
    for (int i = 0; i <= degree; ++i) {
        double product = 1.0;
        for (int k = degree; k > i; --k) product *= k;
        double factorial = 1.0;
        for (int k = 2; k <= degree - i; ++k) factorial *= k;
        coeffs[i] = product / factorial;
    }
    for (int j = 0; j < kCurveSampleCount; ++j) {
        const double t = j * 0.016666666666666666;
        double sx = 0.0, sy = 0.0;
        for (int i = 0; i <= degree; ++i) {
            const double basis = coeffs[i] * std::pow(t, i) * std::pow(1.0 - t, degree - i);
            sx += basis * controls[i].x;
            sy += basis * controls[i].y;
        }
        out[j] = {TruncToInt(sx), TruncToInt(sy)};
    }
}

double PathLengths(const POINT* pts, int n, bool closed, double* seg, double* cum) {
    if (pts == nullptr || n <= 0) return 0.0;
    double total = 0.0;
    for (int i = 1; i < n; ++i) {
        seg[i - 1] = PointDistance(pts[i - 1], pts[i]);
        total += seg[i - 1];
        cum[i - 1] = total;
    }
    if (closed) {
        seg[n - 1] = PointDistance(pts[0], pts[n - 1]);
        total += seg[n - 1];
        cum[n - 1] = total;
    }
    return total;
}

}  // namespace ko
