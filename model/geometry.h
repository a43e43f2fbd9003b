// Plane helpers of the show model and the outline generators of the formation kinds.
// Coordinates are field half-inches (ints), angles radians. Every double-to-int conversion
// truncates toward zero (TruncToInt), except the rotation step of TransformPoint, which rounds as
// described there. Integer sums that damaged data could push past int are done in 64 bits and
// saturated, which leaves every in-range result unchanged.
#pragma once

#include <climits>

#include <vector>

#include "platform/base/geometry.h"

namespace ko {

// The system's constants. Its degree is slightly larger than 1/360 of a turn: DegToRad(360.0) is
// 6.314417041909994, while a full turn is 6.283185307178.
constexpr double kTwoPi = 6.283185307178;
// Exact pi, for the angles the program sets itself (a quarter or half turn), unlike kTwoPi above.
constexpr double kPi = 3.141592653589793;
constexpr double kRadToDegFactor = 57.012388888888886;
constexpr double kDegToRadFactor = 0.017540047338638873;

// Valid field positions, inclusive on both axes.
constexpr int kFieldMin = 0;
constexpr int kFieldMax = 8640;

// Sample counts of the outlines.
constexpr int kRectSampleCount = 4;
constexpr int kLineSampleCount = 2;
constexpr int kEllipsePointCount = 127;  // points of EllipsePoints, at k * pi / 64
constexpr int kEllipseSampleCount = 140;
constexpr int kArcMaxSampleCount = kEllipsePointCount;
constexpr int kCurveSampleCount = 61;

// An arc handle whose x is this has not been placed yet.
constexpr int kUnsetHandle = -999;

// Every coordinate the program works with lies within +-kMaxCoordinate (the field is 0..8640):
// what a show file holds beyond is brought to it on loading, and a skew, rotation or projection
// that would take a point beyond stops there, so that sums, differences, margins and scalings of
// coordinates stay well within int.
constexpr int kMaxCoordinate = 1 << 26;
// Truncated toward zero and brought within +-kMaxCoordinate (NaN to -kMaxCoordinate).
inline int ClampCoordinate(double v) {
    if (!(v > -kMaxCoordinate)) return -kMaxCoordinate;
    if (v >= kMaxCoordinate) return kMaxCoordinate;
    return static_cast<int>(v);
}
// A coordinate that an edit works out in 64 bits, kept within +-kMaxCoordinate as loading keeps
// it: a shape moved, mirrored or sized past the limit stops there.
inline int LimitCoordinate(long long v) {
    return static_cast<int>(v < -kMaxCoordinate ? -kMaxCoordinate
                                                : v > kMaxCoordinate ? kMaxCoordinate : v);
}
inline CPoint ClampCoordinates(CPoint p) {
    return {ClampCoordinate(static_cast<double>(p.x)), ClampCoordinate(static_cast<double>(p.y))};
}
inline CRect ClampCoordinates(const CRect& r) {
    return {ClampCoordinates(r.TopLeft()), ClampCoordinates(r.BottomRight())};
}

// A handle closer than this to the arc's end sample pulls the sample onto itself.
constexpr double kArcHandleSnap = 48.0;

inline double DegToRad(double degrees) { return degrees * kDegToRadFactor; }
inline double RadToDeg(double radians) { return radians * kRadToDegFactor; }

double PointDistance(double x1, double y1, double x2, double y2);
inline double PointDistance(POINT a, POINT b) { return PointDistance(a.x, a.y, b.x, b.y); }

// Into [0, 2*pi) with one step of +-2*pi only: NormalizeAngle(-7.0) is -0.716814692822.
double NormalizeAngle(double angle);

// An int sum or difference done in 64 bits and saturated to int.
inline int SaturateToInt(long long value) {
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

// The i-th of n evenly spaced points from a to b, both ends included: a when n <= 1, b when
// i == n - 1, else a + MulDiv(b - a, i, n - 1) on each axis.
POINT PointAlongLine(POINT a, POINT b, int n, int i);

// Whether a segment comes near a rectangle: a segment at least 50 long is tested at one point per
// 45 (a 90 x 90 box about each); a shorter one by its normalised box, grown by 144 unless exact.
bool SegmentTouchesRect(const RECT& rect, int x1, int y1, int x2, int y2, bool exact);

// Moves b onto the circle of radius minDist about a when it lies closer; moved := the shift.
void KeepMinimumDistance(POINT a, POINT& b, int minDist, POINT& moved);

// Pushes a chain of points apart so that neighbours keep minDist; point `anchor` stays fixed and
// the points beyond each moved one travel with it.
void SpreadPoints(POINT* pts, int n, int anchor, int minDist);

// The two wings of an arrowhead at `tip` pointing away from `from`, 20 system degrees either side.
void CalcArrowHead(POINT tip, POINT from, POINT& wing1, POINT& wing2, int length);

// Shape to field coordinates: skew (y moves by |x - rect.left| * skew), then rotation about the
// pivot with its rounding (a value whose fraction is at least .5 is raised by 1, then truncated:
// positive halves round up, negative values truncate). With inverse (called with -rotation and
// -skew) the rotation comes first and the skew after.
POINT TransformPoint(int x, int y, POINT pivot, double rotation, double skew, const RECT& rect,
                     bool inverse);
void TransformPointInPlace(POINT& point, POINT pivot, double rotation, double skew,
                           const RECT& rect);
// A rotation with its cosine and sine, for turning many points by it as TransformPoint does.
struct Turn {
    double rotation = 0.0, c = 1.0, s = 0.0;
};
Turn TurnOf(double rotation);
// TransformPoint(x, y, pivot, turn.rotation, 0.0, any rectangle, false).
POINT TurnPoint(int x, int y, POINT pivot, const Turn& turn);
// TransformPoint (not inverse) of each of n points in place, with the same results.
void TransformPoints(POINT* points, int n, POINT pivot, double rotation, double skew,
                     const RECT& rect);

void ReversePointArray(POINT* pts, int n);

// 127 points of the ellipse about (cx, cy) with semi-axes a and b (either may be negative, which
// runs the ellipse the other way), at the angles k * pi / 64 from +x toward +y. Returns 127.
int EllipsePoints(int cx, int cy, int a, int b, POINT* out);

// The ellipse points of the last ellipse asked for are kept (one entry for the program), so
// re-drawing or re-placing people on the same ellipse does not recompute them.
const POINT* CachedEllipsePoints(int cx, int cy, int a, int b);

// A regular polygon of `sides` points, or with starFactor > 0 a star of 2 * sides points whose odd
// points lie on the inner radius trunc(rx * starFactor). Point 0 is (cx + rx, cy).
std::vector<POINT> RegularPolygonPoints(int cx, int cy, int rx, int ry, int sides,
                                        double starFactor);

// Shifts a rectangle onto the field (0..8640) axis by axis, keeping its size where it fits and
// cutting it at the field's edges where it does not.
RECT ClampRectToField(int left, int top, int right, int bottom);

// Outline generators. Each writes the samples of one kind from the position rectangle as stored.

// The corners (left, top), (right, top), (right, bottom), (left, bottom).
void RectCornerSamples(const RECT& rc, bool reversed, POINT out[kRectSampleCount]);
// (left, top) and (right, bottom).
void LineSamples(const RECT& rc, bool reversed, POINT out[kLineSampleCount]);
// The centre and semi-axes of the ellipse in a rectangle: halves truncated toward zero, the
// semi-axes keeping their sign.
void EllipseFrame(const RECT& rc, int& cx, int& cy, int& a, int& b);
// 140 samples: sample i is ellipse point MulDiv(127, i, 140).
void EllipseSamples(const RECT& rc, bool reversed, POINT out[kEllipseSampleCount]);

// The arc's samples: the ellipse points whose angle lies strictly between start and end (or, when
// start > end, from start through 0 to end, both included). Unset handles (x == -999) go to the
// ellipse points nearest the two angles; set ones pull the end samples onto themselves when
// closer than 48, else move to those points. Returns the sample count (at most 127).
int ArcSamples(const RECT& rc, double start, double end, POINT& startHandle, POINT& endHandle,
               bool reversed, POINT out[kArcMaxSampleCount]);
// ArcSamples until the handles stay where they are: a pass that places or moves a handle may
// pull an end sample onto it on the next. Computing the arc again then gives the same outline
// and handles (the second pass at the latest keeps them).
int SettledArcSamples(const RECT& rc, double start, double end, POINT& startHandle,
                      POINT& endHandle, bool reversed, POINT out[kArcMaxSampleCount]);

// The Bezier curve of the vertices, each repeated `weight` times (1 when there are more than 25
// vertices); only the first 151 control points take part. 61 samples.
void CurveSamples(const POINT* vertices, int count, int weight, POINT out[kCurveSampleCount]);

// Segment and running lengths of a path of n points (closed: the closing segment comes last);
// seg and cum need n entries (none when n == 0). Returns the total.
double PathLengths(const POINT* pts, int n, bool closed, double* seg, double* cum);

}  // namespace ko
