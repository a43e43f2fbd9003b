/*
 * Tests CRect's half-open point test, its intersection and union with touching or empty operands,
 * normalising and centre point, and the blue-green-red byte layout of RGB colours.
 */
#include <gtest/gtest.h>

#include "platform/base/color.h"
#include "platform/base/geometry.h"

namespace ko {
namespace {

TEST(CRect, PointTestIsHalfOpen) {
    const CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.PtInRect({0, 0}));
    EXPECT_TRUE(r.PtInRect({9, 9}));
    EXPECT_FALSE(r.PtInRect({10, 5}));
    EXPECT_FALSE(r.PtInRect({5, 10}));
    EXPECT_FALSE(CRect(10, 10, 0, 0).PtInRect({5, 5}));  // not normalised: nothing is inside
}

TEST(CRect, IntersectionOfTouchingOrEmptyRectanglesIsZero) {
    CRect out(1, 2, 3, 4);
    // These two rectangles share only the edge x=10, so they have no common area. The output is
    // cleared to CRect() rather than left as (1, 2, 3, 4).
    EXPECT_FALSE(out.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));  // touching
    EXPECT_EQ(out, CRect());
    EXPECT_FALSE(out.IntersectRect(CRect(0, 0, 0, 10), CRect(-5, -5, 5, 5)));    // empty operand
    EXPECT_EQ(out, CRect());
    EXPECT_TRUE(out.IntersectRect(CRect(0, 0, 10, 10), CRect(5, -5, 15, 5)));
    EXPECT_EQ(out, CRect(5, 0, 10, 5));
}

TEST(CRect, UnionIgnoresEmptyOperands) {
    CRect out;
    EXPECT_TRUE(out.UnionRect(CRect(0, 0, 0, 0), CRect(1, 1, 2, 2)));
    EXPECT_EQ(out, CRect(1, 1, 2, 2));
    EXPECT_TRUE(out.UnionRect(CRect(0, 0, 5, 5), CRect(3, 3, 8, 9)));
    EXPECT_EQ(out, CRect(0, 0, 8, 9));
    // When both operands are empty, the result is reset to an empty rectangle and UnionRect
    // returns false.
    EXPECT_FALSE(out.UnionRect(CRect(), CRect(4, 4, 4, 9)));
    EXPECT_EQ(out, CRect());
}

TEST(CRect, NormaliseAndCentre) {
    CRect r(10, 20, -10, -20);
    EXPECT_TRUE(r.IsRectEmpty());
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(-10, -20, 10, 20));
    EXPECT_EQ(CRect(0, 0, 5, 7).CenterPoint(), CPoint(2, 3));
    // The centre halves are -2.5 and -3.5, which truncate to -2 and -3.
    EXPECT_EQ(CRect(-5, -7, 0, 0).CenterPoint(), CPoint(-2, -3));  // truncation toward zero
}

TEST(Colour, IsStoredAsBlueGreenRed) {
    // Red takes the lowest byte, so red 0x12, green 0x34 and blue 0x56 pack as 0x00563412.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(GetRValue(0x00563412u), 0x12);
    EXPECT_EQ(GetGValue(0x00563412u), 0x34);
    EXPECT_EQ(GetBValue(0x00563412u), 0x56);
}

}  // namespace
}  // namespace ko
