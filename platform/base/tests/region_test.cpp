#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/base/region.h"

namespace ko {
namespace {

// Reference pixel rule written the long way: an edge crossing scan line y lies left of (or on)
// pixel x when its exact crossing is <= x, that is (y - yTop) * dx <= (x - xTop) * dy.
bool ReferenceInside(const std::vector<POINT>& pts, int mode, int x, int y) {
    if (pts.size() < 3) return false;
    int count = 0, winding = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const POINT a = pts[i], b = pts[(i + 1) % pts.size()];
        if (a.y == b.y) continue;
        const POINT top = a.y < b.y ? a : b, bottom = a.y < b.y ? b : a;
        if (y < top.y || y >= bottom.y) continue;
        const __int128 dx = static_cast<long long>(bottom.x) - top.x;
        const __int128 dy = static_cast<long long>(bottom.y) - top.y;
        if ((static_cast<long long>(y) - top.y) * dx <= (static_cast<long long>(x) - top.x) * dy) {
            ++count;
            winding += a.y < b.y ? 1 : -1;
        }
    }
    return mode == ALTERNATE ? (count & 1) != 0 : winding != 0;
}

const std::vector<POINT> kPentagram = {{50, 0}, {79, 90}, {2, 34}, {98, 34}, {21, 90}};

TEST(CRgn, FillRectangleHoldsLeftAndTopEdgesOnly) {
    // A Fill rectangle (0, 0, 360, 180) at interval 90: rows 0 and 90, columns 0 to 270.
    for (int mode : {ALTERNATE, WINDING}) {
        const CRgn rgn({{0, 0}, {360, 0}, {360, 180}, {0, 180}}, mode);
        int inside = 0;
        for (int y = 0; y <= 180; y += 90)
            for (int x = 0; x <= 360; x += 90) inside += rgn.PtInRegion(x, y);
        EXPECT_EQ(inside, 8);
        EXPECT_TRUE(rgn.PtInRegion(359, 179));
        EXPECT_FALSE(rgn.PtInRegion(360, 0));
        EXPECT_FALSE(rgn.PtInRegion(0, 180));
        EXPECT_FALSE(rgn.PtInRegion(-1, 0));
        RECT box;
        EXPECT_EQ(rgn.GetRgnBox(&box), SIMPLEREGION);
        EXPECT_EQ(box, CRect(0, 0, 360, 180));
    }
    // Drawn the other way round the same pixels are inside.
    const CRgn ccw({{0, 180}, {360, 180}, {360, 0}, {0, 0}}, WINDING);
    EXPECT_TRUE(ccw.PtInRegion(0, 0));
    EXPECT_FALSE(ccw.PtInRegion(360, 90));
}

TEST(CRgn, SlantedEdgesRoundTheirCrossingUp) {
    struct Case {
        std::vector<POINT> pts;
        int y;
        std::vector<CRgn::Span> spans;
    };
    const Case cases[] = {
        // Right edge from (7, 0) to (0, 2): crossing 3.5 on row 1, so pixel 3 is in and 4 out.
        {{{0, 0}, {7, 0}, {0, 2}}, 0, {{0, 7}}},
        {{{0, 0}, {7, 0}, {0, 2}}, 1, {{0, 4}}},
        {{{0, 0}, {7, 0}, {0, 2}}, 2, {}},  // bottom row excluded
        // Left edge from (0, 0) to (7, 2): pixel 3 out, 4 in.
        {{{0, 0}, {7, 0}, {7, 2}}, 1, {{4, 7}}},
        // Negative x: crossing -6.5 rounds up to -6, not down to -7.
        {{{-10, 0}, {-3, 0}, {-10, 2}}, 1, {{-10, -6}}},
        // Integer crossings fall on the edge itself: left edge in, right edge out.
        {{{0, 0}, {10, 0}, {0, 10}}, 5, {{0, 5}}},
        {{{0, 0}, {10, 0}, {10, 10}}, 5, {{5, 10}}},
    };
    for (const Case& c : cases) {
        for (int mode : {ALTERNATE, WINDING}) {
            const CRgn rgn(c.pts, mode);
            std::vector<CRgn::Span> spans;
            rgn.GetSpans(c.y, spans);
            EXPECT_EQ(spans, c.spans) << "row " << c.y << " first x " << c.pts[0].x;
        }
    }
}

TEST(CRgn, StarCentreDependsOnTheFillRule) {
    const CRgn winding(kPentagram, WINDING), alternate(kPentagram, ALTERNATE);
    struct Case {
        POINT p;
        bool inWinding, inAlternate;
    };
    const Case cases[] = {
        {{50, 50}, true, false},   // the pentagon in the middle is wound twice
        {{50, 10}, true, true},    // top point
        {{10, 35}, true, true},    // left point
        {{50, 95}, false, false},  // between the two lower points
        {{2, 34}, true, true},     // a vertex on a top edge
        {{98, 34}, false, false},  // the right end of that edge
    };
    for (const Case& c : cases) {
        EXPECT_EQ(winding.PtInRegion(c.p), c.inWinding) << c.p.x << "," << c.p.y;
        EXPECT_EQ(alternate.PtInRegion(c.p), c.inAlternate) << c.p.x << "," << c.p.y;
    }
    // A rectangle in the hole meets only the winding region.
    EXPECT_TRUE(winding.RectInRegion(CRect(45, 45, 55, 55)));
    EXPECT_FALSE(alternate.RectInRegion(CRect(45, 45, 55, 55)));
    EXPECT_EQ(winding.GetRgnBox(nullptr), COMPLEXREGION);
}

TEST(CRgn, AxisAlignedEdgesForBothRules) {
    // An L: the inner corner at (50, 50) belongs to the lower arm's top edge.
    const std::vector<POINT> ell = {{0, 0}, {50, 0}, {50, 50}, {100, 50}, {100, 100}, {0, 100}};
    // A square walked round twice: wound twice, crossed an even number of times.
    const std::vector<POINT> twice = {{0, 0}, {100, 0}, {100, 100}, {0, 100},
                                      {0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Two squares overlapping in (50..100, 50..100), drawn as one outline the same way round.
    const std::vector<POINT> overlap = {{0, 0},     {100, 0},   {100, 50}, {150, 50},
                                        {150, 150}, {50, 150},  {50, 50},  {100, 50},
                                        {100, 100}, {0, 100}};
    struct Case {
        const std::vector<POINT>* pts;
        POINT p;
        bool inWinding, inAlternate;
    };
    const Case cases[] = {
        {&ell, {49, 0}, true, true},     {&ell, {50, 0}, false, false},
        {&ell, {50, 49}, false, false},  {&ell, {50, 50}, true, true},
        {&ell, {99, 99}, true, true},    {&ell, {100, 75}, false, false},
        {&ell, {0, 100}, false, false},  {&ell, {0, 99}, true, true},
        {&twice, {50, 50}, true, false}, {&twice, {0, 0}, true, false},
        {&twice, {100, 50}, false, false},
        {&overlap, {10, 10}, true, true}, {&overlap, {120, 120}, true, true},
        {&overlap, {75, 75}, true, false}, {&overlap, {120, 20}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CRgn(*c.pts, WINDING).PtInRegion(c.p), c.inWinding) << c.p.x << "," << c.p.y;
        EXPECT_EQ(CRgn(*c.pts, ALTERNATE).PtInRegion(c.p), c.inAlternate) << c.p.x << "," << c.p.y;
    }
    EXPECT_TRUE(CRgn(twice, ALTERNATE).IsEmpty());
    EXPECT_EQ(CRgn(twice, WINDING).GetRgnBox(nullptr), SIMPLEREGION);
    EXPECT_EQ(CRgn(ell, WINDING).GetRgnBox(), CRect(0, 0, 100, 100));
    EXPECT_EQ(CRgn(ell, WINDING).GetRgnBox(nullptr), COMPLEXREGION);
}

TEST(CRgn, AgreesWithTheReferenceRuleOnRandomPolygons) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> coord(-30, 30), count(3, 9);
    std::vector<CRgn::Span> spans;
    for (int round = 0; round < 120; ++round) {
        std::vector<POINT> pts(count(rng));
        for (POINT& p : pts) p = {coord(rng), coord(rng)};
        for (int mode : {ALTERNATE, WINDING}) {
            const CRgn rgn(pts, mode);
            CRect expectBox;
            bool any = false;
            for (int y = -32; y <= 32; ++y)
                for (int x = -32; x <= 32; ++x) {
                    const bool in = ReferenceInside(pts, mode, x, y);
                    ASSERT_EQ(rgn.PtInRegion(x, y), in) << "round " << round << " at " << x << "," << y;
                    if (in) {
                        CRect px(x, y, x + 1, y + 1);
                        if (any) expectBox.UnionRect(expectBox, px); else expectBox = px;
                        any = true;
                        EXPECT_TRUE(rgn.RectInRegion(px));
                    }
                }
            EXPECT_EQ(rgn.GetRgnBox(), expectBox) << "round " << round;
            EXPECT_EQ(rgn.IsEmpty(), !any);
        }
    }
}

TEST(CRgn, RectangleTestsAreHalfOpenAndNormalised) {
    const CRgn rgn({{0, 0}, {360, 0}, {360, 180}, {0, 180}}, WINDING);
    EXPECT_FALSE(rgn.RectInRegion(CRect(360, 0, 400, 10)));  // touches the right edge from outside
    EXPECT_TRUE(rgn.RectInRegion(CRect(359, 0, 400, 10)));
    EXPECT_TRUE(rgn.RectInRegion(CRect(400, 10, 359, 0)));   // inverted: normalised first
    EXPECT_FALSE(rgn.RectInRegion(CRect(10, 10, 10, 20)));   // no area
    EXPECT_FALSE(rgn.RectInRegion(CRect(-10, 180, 400, 200)));
    EXPECT_TRUE(rgn.RectInRegion(CRect(-10, -10, 400, 400)));  // holds the whole region
}

TEST(CRgn, DegenerateInputGivesAnEmptyRegion) {
    const std::vector<POINT> two = {{0, 0}, {10, 10}};
    const std::vector<POINT> line = {{0, 0}, {10, 10}, {20, 20}};
    const std::vector<POINT> flat = {{0, 5}, {10, 5}, {20, 5}};
    for (const auto* pts : {&two, &line, &flat}) {
        const CRgn rgn(*pts, WINDING);
        RECT box(1, 2, 3, 4);
        EXPECT_EQ(rgn.GetRgnBox(&box), NULLREGION);
        EXPECT_EQ(box, CRect());
        EXPECT_FALSE(rgn.PtInRegion(5, 5));
        EXPECT_FALSE(rgn.RectInRegion(CRect(-100, -100, 100, 100)));
    }
    CRgn rgn;
    EXPECT_TRUE(rgn.IsEmpty());
    EXPECT_TRUE(rgn.CreatePolygonRgn(nullptr, 5, WINDING));
    EXPECT_TRUE(rgn.IsEmpty());
    const POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
    EXPECT_FALSE(rgn.CreatePolygonRgn(tri, 3, 7));  // unknown fill mode
    EXPECT_TRUE(rgn.IsEmpty());
    EXPECT_TRUE(rgn.CreatePolygonRgn(tri, -3, ALTERNATE));
    EXPECT_TRUE(rgn.IsEmpty());
}

TEST(CRgn, HugeCoordinatesStayBoundedAndExact) {
    const std::vector<POINT> big = {{-2000000000, -2000000000}, {2000000000, -2000000000},
                                    {0, 2000000000}};
    const CRgn rgn(big, WINDING);
    EXPECT_TRUE(rgn.PtInRegion(0, 0));
    EXPECT_TRUE(rgn.PtInRegion(-1999999999, -2000000000));
    EXPECT_FALSE(rgn.PtInRegion(-1999999999, 1999999990));
    for (int y : {-2000000000, -5, 0, 1999999999})
        for (int x : {-1999999999, -1000000000, 0, 999999999, 1999999999})
            EXPECT_EQ(rgn.PtInRegion(x, y), ReferenceInside(big, WINDING, x, y)) << x << "," << y;
    EXPECT_TRUE(rgn.RectInRegion(CRect(-5, -5, 5, 5)));
    EXPECT_TRUE(rgn.RectInRegion(CRect(-2100000000, -2100000000, 2100000000, 2100000000)));
    EXPECT_EQ(rgn.GetRgnBox(), CRect(-2000000000, -2000000000, 2000000000, 2000000000));
}

TEST(CRgn, ManyLongEdgesFallBackToTheWholeEdgeList) {
    // 4000 vertices whose edges each cross about half of the vertex rows: too many band entries.
    std::vector<POINT> pts;
    for (int i = 0; i < 2000; ++i) {
        pts.push_back({i * 2, i});
        pts.push_back({i * 2 + 1, 10000 - i});
    }
    for (int mode : {ALTERNATE, WINDING}) {
        const CRgn rgn(pts, mode);
        for (int y = 0; y < 10000; y += 997)
            for (int x = 0; x < 4000; x += 131)
                ASSERT_EQ(rgn.PtInRegion(x, y), ReferenceInside(pts, mode, x, y)) << x << "," << y;
    }
}

TEST(CRgn, AReusedRegionMatchesAFreshOne) {
    // One region made over and over keeps its tables' room from the last polygon: each must
    // answer as a region made only for it, whatever came before (more edges, fewer, the whole
    // edge list, none).
    std::vector<POINT> longEdges;
    for (int i = 0; i < 2000; ++i) {
        longEdges.push_back({i * 2 - 40, i - 25});
        longEdges.push_back({i * 2 - 39, 9975 - i});
    }
    const std::vector<POINT> square = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
    const std::vector<POINT> sliver = {{-30, 0}, {30, 1}, {0, 2}};
    const std::vector<POINT> flat = {{0, 5}, {10, 5}, {20, 5}};
    const std::vector<std::vector<POINT>> polygons = {kPentagram, longEdges, square, flat,
                                                      sliver, kPentagram, square};
    CRgn reused;
    std::vector<CRgn::Span> got, want;
    for (size_t k = 0; k < polygons.size(); ++k) {
        for (int mode : {ALTERNATE, WINDING}) {
            reused.CreatePolygonRgn(polygons[k], mode);
            const CRgn fresh(polygons[k], mode);
            EXPECT_EQ(reused.GetPointsBox(), fresh.GetPointsBox()) << "polygon " << k;
            if (polygons[k].size() < 100) {  // the long edges' rows are too many to walk here
                EXPECT_EQ(reused.GetRgnBox(), fresh.GetRgnBox()) << "polygon " << k;
            }
            for (int y = -30; y <= 100; ++y) {
                reused.GetSpans(y, got);
                fresh.GetSpans(y, want);
                ASSERT_EQ(got, want) << "polygon " << k << " row " << y;
                for (int x = -45 + y % 7; x <= 100 && y % 5 == 0; x += 7)
                    ASSERT_EQ(reused.PtInRegion(x, y), fresh.PtInRegion(x, y))
                        << "polygon " << k << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace ko
