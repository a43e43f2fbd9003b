#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cmath>
#include <vector>

#include "model/geometry.h"

namespace ko {
namespace {

TEST(Angles, SystemDegreeAndOneStepNormalisation) {
    EXPECT_DOUBLE_EQ(DegToRad(360.0), 6.314417041909994);
    EXPECT_DOUBLE_EQ(DegToRad(4.0), 0.0701601893545555);
    EXPECT_DOUBLE_EQ(RadToDeg(DegToRad(20.0)), 20.0);
    struct Case {
        double in, out;
    };
    const Case cases[] = {
        {-7.0, -7.0 + 6.283185307178},  // one step only: still negative
        {-1.0, 5.283185307178},
        {0.0, 0.0},
        {6.283185307178, 0.0},
        {6.2831853071795, 6.2831853071795 - 6.283185307178},  // true 2*pi is above the system's
        {13.0, 13.0 - 6.283185307178},
        {3.0, 3.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(NormalizeAngle(c.in), c.out) << c.in;
    EXPECT_NEAR(NormalizeAngle(-7.0), -0.716814692822, 1e-12);
}

TEST(TransformPoint, SkewMovesYByTheDistanceFromTheLeftEdge) {
    const CRect rect(50, 0, 150, 100);
    const POINT pivot(50, 0);
    struct Case {
        POINT in;
        double skew;
        POINT out;
    };
    const Case cases[] = {
        {{60, 10}, 0.0, {60, 10}},
        {{60, 10}, 0.5, {60, 15}},   // 10 right of the left edge: y grows by 5
        {{40, 10}, 0.5, {40, 15}},   // 10 left of it: the same way
        {{60, 10}, -0.5, {60, 5}},
        {{53, 10}, 0.5, {53, 11}},   // 11.5 truncates
        {{53, -10}, 0.5, {53, -8}},  // -8.5 truncates toward zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TransformPoint(c.in.x, c.in.y, pivot, 0.0, c.skew, rect, false), c.out)
            << c.in.x << "," << c.in.y << " skew " << c.skew;
        // The inverse call (negated skew) undoes a skew that did not truncate.
        if (c.skew != 0.0 && c.in.x != 53) {
            EXPECT_EQ(TransformPoint(c.out.x, c.out.y, pivot, 0.0, -c.skew, rect, true), c.in);
        }
    }
}

TEST(TransformPoint, SkewCountsFromTheLeftEdgeNotThePivot) {
    const CRect rect(50, 0, 150, 100);
    const POINT pivot(100, 0);  // points on both sides of the pivot
    EXPECT_EQ(TransformPoint(60, 10, pivot, 0.0, 0.5, rect, false), POINT(60, 15));
    EXPECT_EQ(TransformPoint(140, 10, pivot, 0.0, 0.5, rect, false), POINT(140, 55));
    EXPECT_EQ(TransformPoint(140, 10, pivot, 0.0, -0.5, rect, false), POINT(140, -35));
    EXPECT_EQ(TransformPoint(140, 55, pivot, 0.0, -0.5, rect, true), POINT(140, 10));
}

TEST(TransformPoint, RotationRoundsPositiveHalvesUpAndTruncatesNegatives) {
    const CRect rect(0, 0, 200, 200);
    const POINT pivot(100, 100);
    const double third = kPi / 3.0;  // cos is 0.5000000000000001, sin 0.8660254037844386
    struct Case {
        POINT in, out;
    };
    const Case cases[] = {
        {{101, 100}, {101, 101}},  // u = +0.5 rounds to 1, v = +0.87 to 1
        {{99, 100}, {100, 100}},   // u = -0.5 and v = -0.87 truncate to 0
        {{103, 100}, {102, 103}},  // u = +1.5 -> 2, v = +2.6 -> 3
        {{97, 100}, {99, 98}},     // u = -1.5 -> -1, v = -2.6 -> -2
        {{100, 100}, {100, 100}},  // the pivot stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransformPoint(c.in.x, c.in.y, pivot, third, 0.0, rect, false), c.out)
            << c.in.x << "," << c.in.y;
}

TEST(TransformPoint, ForwardSkewsFirstAndInverseRotatesFirst) {
    const CRect rect(0, 0, 100, 100);
    // Skew (10, 0) to (10, 5), then turn by pi: v = -4.999999999999999 truncates to -4.
    EXPECT_EQ(TransformPoint(10, 0, {0, 0}, kPi, 0.5, rect, false), POINT(-10, -4));
    // The inverse turns first, (10, 0) to (-10, 0), then skews by |-10 - 0| * 0.5.
    EXPECT_EQ(TransformPoint(10, 0, {0, 0}, kPi, 0.5, rect, true), POINT(-10, 5));
    POINT p(10, 0);
    TransformPointInPlace(p, {0, 0}, kPi, 0.5, rect);
    EXPECT_EQ(p, POINT(-10, -4));
    // Damaged numbers stop at the coordinate limit (NaN at its low end) rather than reaching
    // undefined behaviour, there or in the arithmetic of what draws the point.
    EXPECT_EQ(TransformPoint(10, 0, {0, 0}, std::nan(""), 0.0, rect, false).x, -kMaxCoordinate);
    EXPECT_EQ(TransformPoint(INT_MAX, 0, {0, 0}, 0.0, 1e300, rect, false).y, kMaxCoordinate);
    EXPECT_EQ(TransformPoint(INT_MAX, 0, {0, 0}, 0.0, -1e300, rect, false).y, -kMaxCoordinate);
}

TEST(EllipsePoints, QuarterIsMirroredTwice) {
    POINT pts[kEllipsePointCount];
    ASSERT_EQ(EllipsePoints(100, 50, 100, 50, pts), 127);
    EXPECT_EQ(pts[0], POINT(200, 50));
    EXPECT_EQ(pts[1], POINT(199, 52));
    EXPECT_EQ(pts[32], POINT(100, 100));
    EXPECT_EQ(pts[64], POINT(0, 50));
    EXPECT_EQ(pts[96], POINT(100, 0));
    for (int k = 33; k <= 64; ++k) EXPECT_EQ(pts[k], POINT(200 - pts[64 - k].x, pts[64 - k].y));
    for (int k = 65; k <= 126; ++k) EXPECT_EQ(pts[k], POINT(pts[128 - k].x, 100 - pts[128 - k].y));
    // The cache hands out the same points and follows a change of ellipse.
    const POINT* cached = CachedEllipsePoints(100, 50, 100, 50);
    for (int k = 0; k < kEllipsePointCount; ++k) EXPECT_EQ(cached[k], pts[k]);
    EXPECT_EQ(CachedEllipsePoints(0, 0, 10, 10)[0], POINT(10, 0));
    EXPECT_EQ(CachedEllipsePoints(100, 50, 100, 50)[32], POINT(100, 100));
}

TEST(OutlineSamples, RectangleCornersAndClosedPathLength) {
    POINT s[kRectSampleCount];
    RectCornerSamples(CRect(0, 0, 100, 60), false, s);
    EXPECT_EQ(std::vector<POINT>(s, s + 4),
              (std::vector<POINT>{{0, 0}, {100, 0}, {100, 60}, {0, 60}}));
    double seg[4], cum[4];
    EXPECT_DOUBLE_EQ(PathLengths(s, 4, true, seg, cum), 320.0);
    EXPECT_EQ(std::vector<double>(seg, seg + 4), (std::vector<double>{100, 60, 100, 60}));
    EXPECT_EQ(std::vector<double>(cum, cum + 4), (std::vector<double>{100, 160, 260, 320}));
    EXPECT_DOUBLE_EQ(PathLengths(s, 4, false, seg, cum), 260.0);
    RectCornerSamples(CRect(0, 0, 100, 60), true, s);
    EXPECT_EQ(std::vector<POINT>(s, s + 4),
              (std::vector<POINT>{{0, 60}, {100, 60}, {100, 0}, {0, 0}}));
    // An empty closed path has no closing segment to write.
    EXPECT_EQ(PathLengths(s, 0, true, nullptr, nullptr), 0.0);
    POINT line[kLineSampleCount];
    LineSamples(CRect(10, 20, 30, 40), true, line);
    EXPECT_EQ(line[0], POINT(30, 40));
    EXPECT_EQ(line[1], POINT(10, 20));
}

TEST(OutlineSamples, EllipseResamplesTo140) {
    POINT s[kEllipseSampleCount];
    EllipseSamples(CRect(0, 0, 200, 100), false, s);
    EXPECT_EQ(s[0], POINT(200, 50));
    EXPECT_EQ(s[35], POINT(100, 100));  // ellipse point MulDiv(127, 35, 140) = 32
    EXPECT_EQ(s[139], CachedEllipsePoints(100, 50, 100, 50)[126]);
    POINT rev[kEllipseSampleCount];
    EllipseSamples(CRect(0, 0, 200, 100), true, rev);
    EXPECT_EQ(rev[0], s[139]);
    EXPECT_EQ(rev[139], s[0]);
    // Left and right swapped: the ellipse starts at the left end and runs the other way.
    EllipseSamples(CRect(200, 0, 0, 100), false, s);
    EXPECT_EQ(s[0], POINT(0, 50));
    EXPECT_LT(s[1].x, 100);
    EXPECT_GT(s[1].y, 50);
    EXPECT_EQ(s[35], POINT(100, 100));
}

TEST(OutlineSamples, ArcSelectsAnglesStrictlyBetweenAndPlacesHandles) {
    const CRect rc(0, 0, 200, 100);
    const POINT* ell = CachedEllipsePoints(100, 50, 100, 50);
    POINT s[kArcMaxSampleCount];
    POINT hs(kUnsetHandle, kUnsetHandle), he(kUnsetHandle, kUnsetHandle);
    ASSERT_EQ(ArcSamples(rc, 0.0, kPi, hs, he, false, s), 63);
    EXPECT_EQ(s[0], ell[1]);
    EXPECT_EQ(s[62], ell[63]);
    EXPECT_EQ(hs, POINT(200, 50));
    EXPECT_EQ(he, POINT(0, 50));

    // Through angle 0: from 3*pi/2 (point 96 lies just below it: the system's 2*pi is short)
    // on to pi/2, which point 32 meets exactly.
    hs = he = {kUnsetHandle, kUnsetHandle};
    ASSERT_EQ(ArcSamples(rc, 3 * kPi / 2, kPi / 2, hs, he, false, s), 63);
    EXPECT_EQ(s[0], ell[97]);
    EXPECT_EQ(s[30], ell[0]);
    EXPECT_EQ(s[62], ell[32]);
    EXPECT_EQ(hs, ell[96]);
    EXPECT_EQ(he, ell[32]);

    // A negative rectangle uses the absolute semi-axes.
    hs = he = {kUnsetHandle, kUnsetHandle};
    ASSERT_EQ(ArcSamples(CRect(200, 100, 0, 0), 0.0, kPi, hs, he, false, s), 63);
    EXPECT_EQ(s[0], ell[1]);

    // Reversed: the same samples from the other end, the same handles.
    hs = he = {kUnsetHandle, kUnsetHandle};
    ASSERT_EQ(ArcSamples(rc, 0.0, kPi, hs, he, true, s), 63);
    EXPECT_EQ(s[0], ell[63]);
    EXPECT_EQ(hs, POINT(200, 50));
}

TEST(OutlineSamples, ArcHandleSnapsWithin47) {
    const CRect rc(0, 0, 200, 100);
    const POINT* ell = CachedEllipsePoints(100, 50, 100, 50);
    struct Case {
        int startOffset, endOffset;
        bool startSnaps, endSnaps;
    };
    const Case cases[] = {{47, -47, true, true}, {48, -48, false, false}, {0, -60, true, false}};
    for (const Case& c : cases) {
        POINT s[kArcMaxSampleCount];
        const POINT hs0(ell[1].x, ell[1].y + c.startOffset), he0(ell[63].x, ell[63].y + c.endOffset);
        POINT hs = hs0, he = he0;
        ASSERT_EQ(ArcSamples(rc, 0.0, kPi, hs, he, false, s), 63);
        if (c.startSnaps) {
            EXPECT_EQ(s[0], hs0);
            EXPECT_EQ(hs, hs0);
        } else {
            EXPECT_EQ(s[0], ell[1]);
            EXPECT_EQ(hs, POINT(200, 50));  // moved onto the start candidate
        }
        if (c.endSnaps) {
            EXPECT_EQ(s[62], he0);
        } else {
            EXPECT_EQ(s[62], ell[63]);
            EXPECT_EQ(he, POINT(0, 50));
        }
    }
    // No sample: set handles stay where they are.
    POINT s[kArcMaxSampleCount];
    POINT hs(5, 5), he(6, 6);
    EXPECT_EQ(ArcSamples(rc, 1.0, 1.0, hs, he, false, s), 0);
    EXPECT_EQ(hs, POINT(5, 5));
    EXPECT_EQ(he, POINT(6, 6));
    EXPECT_LE(ArcSamples(rc, std::nan(""), 1.0, hs, he, false, s), kArcMaxSampleCount);
}

TEST(OutlineSamples, ASettledArcIsTheArcComputedAgain) {
    // Unset handles placed, a far handle moved, a near one kept: each settled outline and its
    // handles come back unchanged from another computation.
    const CRect rc(600, 900, 5400, 3300);
    const POINT* ell = CachedEllipsePoints(3000, 2100, 2400, 1200);
    struct Case {
        double start, end;
        POINT hs, he;
    };
    const Case cases[] = {
        {0.3, 2.5, {kUnsetHandle, kUnsetHandle}, {kUnsetHandle, kUnsetHandle}},
        {4.0, 1.2, {kUnsetHandle, kUnsetHandle}, {kUnsetHandle, kUnsetHandle}},
        {0.3, 2.5, {100, 100}, {8000, 4000}},
        {0.3, 2.5, {ell[6].x, ell[6].y + 10}, {ell[50].x + 5, ell[50].y}},
    };
    for (const Case& c : cases) {
        POINT first[kArcMaxSampleCount], again[kArcMaxSampleCount];
        POINT hs = c.hs, he = c.he;
        const int n = SettledArcSamples(rc, c.start, c.end, hs, he, false, first);
        POINT hs2 = hs, he2 = he;
        ASSERT_EQ(ArcSamples(rc, c.start, c.end, hs2, he2, false, again), n) << c.start;
        EXPECT_EQ(hs2, hs) << c.start;
        EXPECT_EQ(he2, he) << c.start;
        for (int i = 0; i < n; ++i) EXPECT_EQ(again[i], first[i]) << c.start << " sample " << i;
    }
}

TEST(OutlineSamples, CurveWeightsAndControlPointLimit) {
    const std::vector<POINT> tri = {{0, 0}, {300, 600}, {600, 0}};
    POINT w6[kCurveSampleCount], w1[kCurveSampleCount];
    CurveSamples(tri.data(), 3, 6, w6);  // degree 17
    CurveSamples(tri.data(), 3, 1, w1);
    EXPECT_EQ(w6[0], tri[0]);
    EXPECT_EQ(w6[60], tri[2]);
    EXPECT_EQ(w1[0], tri[0]);
    EXPECT_EQ(w1[60], tri[2]);
    EXPECT_EQ(w1[30], POINT(300, 300));  // the quadratic's middle: half-way to the control point
    // Repeating the vertices pulls the curve toward the middle one.
    EXPECT_GT(w6[30].y, w1[30].y);

    // More than 25 vertices: weight 1 whatever is stored.
    std::vector<POINT> many;
    for (int i = 0; i < 26; ++i) many.push_back({i * 10, (i % 2) * 50});
    POINT a[kCurveSampleCount], b[kCurveSampleCount];
    CurveSamples(many.data(), 26, 6, a);
    CurveSamples(many.data(), 26, 1, b);
    EXPECT_EQ(std::vector<POINT>(a, a + 61), std::vector<POINT>(b, b + 61));
    CurveSamples(many.data(), 25, 6, a);  // 150 control points: weight 6 still counts
    CurveSamples(many.data(), 25, 1, b);
    EXPECT_NE(std::vector<POINT>(a, a + 61), std::vector<POINT>(b, b + 61));

    // 20 vertices of weight 10 make 200 control points; only the first 151 take part, so the
    // curve ends on control point 150, vertex 15.
    std::vector<POINT> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back({i * 100, (i * 37) % 200});
    CurveSamples(twenty.data(), 20, 10, a);
    EXPECT_EQ(a[0], twenty[0]);
    EXPECT_NEAR(a[60].x, twenty[15].x, 1);
    EXPECT_NEAR(a[60].y, twenty[15].y, 1);

    // Damaged: a weight of 0 acts as 1; no vertices give (0, 0) samples.
    CurveSamples(tri.data(), 3, 0, a);
    EXPECT_EQ(std::vector<POINT>(a, a + 61), std::vector<POINT>(w1, w1 + 61));
    CurveSamples(nullptr, 5, 6, a);
    EXPECT_EQ(a[60], POINT(0, 0));
}

TEST(RegularPolygonPoints, PolygonsAndStars) {
    EXPECT_EQ(RegularPolygonPoints(0, 0, 100, 100, 4, 0.0),
              (std::vector<POINT>{{100, 0}, {0, 100}, {-100, 0}, {0, -100}}));
    const std::vector<POINT> star = RegularPolygonPoints(0, 0, 100, 100, 5, 0.5);
    ASSERT_EQ(star.size(), 10u);
    EXPECT_EQ(star[0], POINT(100, 0));
    EXPECT_EQ(star[1], POINT(40, 29));  // inner radius 50
    EXPECT_EQ(star[2], POINT(30, 95));
    EXPECT_EQ(star[5], POINT(-50, 0));
    EXPECT_EQ(star[9], POINT(40, -29));
    // The y radius is used on the outer points only.
    EXPECT_EQ(RegularPolygonPoints(10, 20, 100, 50, 4, 0.0)[1], POINT(10, 70));
    EXPECT_TRUE(RegularPolygonPoints(0, 0, 100, 100, 0, 0.0).empty());
}

TEST(ClampRectToField, KeepsSizeAndCutsOversize) {
    struct Case {
        CRect in, out;
    };
    const Case cases[] = {
        {{8600, 100, 8700, 200}, {8540, 100, 8640, 200}},
        {{-50, 0, 9000, 10}, {0, 0, 8640, 10}},
        {{100, 100, 200, 200}, {100, 100, 200, 200}},
        {{-100, 0, -50, 10}, {0, 0, 50, 10}},
        {{8700, 100, 8600, 200}, {8640, 100, 8540, 200}},  // inverted: shifted the same way
        {{-50, 0, -100, 10}, {50, 0, 0, 10}},
        {{9000, 0, -50, 10}, {8640, 0, 0, 10}},
        {{100, 8700, 200, 8800}, {100, 8540, 200, 8640}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 8640, 8640}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampRectToField(c.in.left, c.in.top, c.in.right, c.in.bottom), c.out)
            << c.in.left << "," << c.in.top << "," << c.in.right << "," << c.in.bottom;
}

TEST(SegmentTouchesRect, ShortSegmentsUseTheirGrownBox) {
    // 49 long: the box (0, 0, 49, 0) grown by 144.
    EXPECT_TRUE(SegmentTouchesRect(CRect(192, 0, 300, 10), 0, 0, 49, 0, false));
    EXPECT_FALSE(SegmentTouchesRect(CRect(193, 0, 300, 10), 0, 0, 49, 0, false));
    EXPECT_TRUE(SegmentTouchesRect(CRect(0, -143, 10, -100), 0, 0, 49, 0, false));
    EXPECT_FALSE(SegmentTouchesRect(CRect(0, -300, 10, -144), 0, 0, 49, 0, false));
    EXPECT_TRUE(SegmentTouchesRect(CRect(0, 0, 10, 10), 49, 0, 0, 0, false));  // normalised
    // Exact: a horizontal segment's box has no height and meets nothing.
    EXPECT_FALSE(SegmentTouchesRect(CRect(0, -10, 50, 10), 0, 0, 49, 0, true));
    EXPECT_TRUE(SegmentTouchesRect(CRect(0, 0, 50, 50), 0, 0, 30, 30, true));
}

TEST(SegmentTouchesRect, LongSegmentsAreTestedEvery45) {
    // 450 long: 10 test points 50 apart, each with a 90 x 90 box.
    EXPECT_TRUE(SegmentTouchesRect(CRect(494, -10, 600, 10), 0, 0, 450, 0, false));
    EXPECT_FALSE(SegmentTouchesRect(CRect(495, -10, 600, 10), 0, 0, 450, 0, false));
    EXPECT_TRUE(SegmentTouchesRect(CRect(200, 44, 210, 60), 0, 0, 450, 0, true));
    EXPECT_FALSE(SegmentTouchesRect(CRect(200, 45, 210, 60), 0, 0, 450, 0, true));
    // 100 long: only 2 test points, at 0 and 100; the middle of the segment is not seen.
    EXPECT_FALSE(SegmentTouchesRect(CRect(46, -5, 54, 5), 0, 0, 100, 0, false));
    EXPECT_TRUE(SegmentTouchesRect(CRect(44, -5, 54, 5), 0, 0, 100, 0, false));
    // Diagonal and reversed segments.
    EXPECT_TRUE(SegmentTouchesRect(CRect(300, 300, 310, 310), 0, 0, 600, 600, false));
    EXPECT_TRUE(SegmentTouchesRect(CRect(300, 300, 310, 310), 600, 600, 0, 0, false));
    EXPECT_FALSE(SegmentTouchesRect(CRect(400, 100, 410, 110), 0, 0, 600, 600, false));
    // Damaged: a segment across the whole int range is answered at once, with no overflow.
    EXPECT_TRUE(SegmentTouchesRect(CRect(0, 0, 10, 10), INT_MIN, 0, INT_MAX, 0, false));
    EXPECT_FALSE(SegmentTouchesRect(CRect(0, 100, 10, 110), INT_MIN, 0, INT_MAX, 0, false));
}

TEST(PointAlongLine, EvenlySpacedWithBothEnds) {
    EXPECT_EQ(PointAlongLine({1, 2}, {10, 5}, 1, 0), POINT(1, 2));
    EXPECT_EQ(PointAlongLine({1, 2}, {10, 5}, 0, 3), POINT(1, 2));
    EXPECT_EQ(PointAlongLine({1, 2}, {10, 5}, 4, 3), POINT(10, 5));
    EXPECT_EQ(PointAlongLine({0, 0}, {10, 5}, 3, 1), POINT(5, 3));      // 2.5 rounds away from 0
    EXPECT_EQ(PointAlongLine({0, 0}, {-10, -5}, 3, 1), POINT(-5, -3));
    EXPECT_EQ(PointAlongLine({INT_MIN, 0}, {INT_MAX, 0}, 3, 1), POINT(0, 0));
}

TEST(KeepMinimumDistance, MovesOntoTheCircle) {
    struct Case {
        POINT b, out;
    };
    const Case cases[] = {
        {{0, 10}, {0, 45}},   {{0, -10}, {0, -45}}, {{10, 0}, {45, 0}},
        {{-10, 0}, {-45, 0}}, {{0, 0}, {0, 45}},    {{3, 4}, {27, 36}},
        {{30, 40}, {30, 40}},  // 50 away: far enough
        {{0, 45}, {0, 45}},
    };
    for (const Case& c : cases) {
        POINT b = c.b, moved(99, 99);
        KeepMinimumDistance({0, 0}, b, 45, moved);
        EXPECT_EQ(b, c.out) << c.b.x << "," << c.b.y;
        EXPECT_EQ(moved, c.out - c.b);
    }
}

TEST(SpreadPoints, AnchorStaysAndChainsMoveOutward) {
    std::vector<POINT> pts = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    SpreadPoints(pts.data(), 4, 0, 45);
    EXPECT_EQ(pts, (std::vector<POINT>{{0, 0}, {45, 0}, {90, 0}, {135, 0}}));
    pts = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    SpreadPoints(pts.data(), 4, 3, 45);
    EXPECT_EQ(pts, (std::vector<POINT>{{-105, 0}, {-60, 0}, {-15, 0}, {30, 0}}));
    pts = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    SpreadPoints(pts.data(), 4, 10, 45);  // an anchor past the end fixes the last point
    EXPECT_EQ(pts, (std::vector<POINT>{{-105, 0}, {-60, 0}, {-15, 0}, {30, 0}}));
    pts = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    SpreadPoints(pts.data(), 4, -1, 45);  // before the start: the first point
    EXPECT_EQ(pts, (std::vector<POINT>{{0, 0}, {45, 0}, {90, 0}, {135, 0}}));
    pts = {{5, 5}};
    SpreadPoints(pts.data(), 1, 0, 45);
    EXPECT_EQ(pts[0], POINT(5, 5));
}

// The chain pushed apart one point at a time, each move shifting every point already passed.
void SpreadPointsOneByOne(POINT* pts, int n, int anchor, int minDist) {
    if (n <= 1) return;
    auto shift = [&](int first, int last, POINT by) {
        for (int k = first; k <= last; ++k)
            pts[k] = {SaturateToInt(static_cast<long long>(pts[k].x) + by.x),
                      SaturateToInt(static_cast<long long>(pts[k].y) + by.y)};
    };
    POINT moved;
    for (int i = 0; i < anchor && i < n - 1; ++i) {
        KeepMinimumDistance(pts[i + 1], pts[i], minDist, moved);
        shift(0, i - 1, moved);
    }
    for (int i = n - 1; i > anchor && i >= 1; --i) {
        KeepMinimumDistance(pts[i - 1], pts[i], minDist, moved);
        shift(i + 1, n - 1, moved);
    }
}

TEST(SpreadPoints, SameAsMovingOnePointAtATime) {
    // Crowded chains of every anchor, and chains near the ends of int where shifts saturate.
    struct Case {
        int n, spread, origin, minDist;
    };
    const Case cases[] = {
        {40, 30, 4000, 45}, {40, 200, 4000, 45}, {300, 10, 4000, 90}, {7, 0, 0, 100000},
        {12, 5, INT_MAX - 300, 100000}, {12, 5, INT_MIN + 300, 100000}, {3, 1, INT_MAX, 45},
    };
    uint32_t seed = 7;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return range > 0 ? static_cast<int>((seed >> 8) % static_cast<uint32_t>(range + 1)) : 0;
    };
    for (const Case& c : cases)
        for (int anchor : {-1, 0, 1, c.n / 2, c.n - 2, c.n - 1, c.n + 3}) {
            std::vector<POINT> pts(static_cast<size_t>(c.n));
            for (POINT& p : pts)
                p = {SaturateToInt(static_cast<long long>(c.origin) + next(c.spread) - c.spread / 2),
                     SaturateToInt(static_cast<long long>(c.origin) - next(c.spread))};
            std::vector<POINT> expected = pts;
            SpreadPointsOneByOne(expected.data(), c.n, anchor, c.minDist);
            SpreadPoints(pts.data(), c.n, anchor, c.minDist);
            EXPECT_EQ(pts, expected) << c.n << " points from " << c.origin << ", anchor " << anchor;
        }
}

TEST(CalcArrowHead, WingsTwentySystemDegreesEitherSide) {
    struct Case {
        POINT from, wing1, wing2;
    };
    const Case cases[] = {
        {{100, 0}, {28, 10}, {28, -10}},
        {{-100, 0}, {-28, -10}, {-28, 10}},
        {{0, 100}, {-10, 28}, {10, 28}},
    };
    for (const Case& c : cases) {
        POINT w1, w2;
        CalcArrowHead({0, 0}, c.from, w1, w2, 30);
        EXPECT_EQ(w1, c.wing1) << c.from.x << "," << c.from.y;
        EXPECT_EQ(w2, c.wing2) << c.from.x << "," << c.from.y;
    }
}

}  // namespace
}  // namespace ko
