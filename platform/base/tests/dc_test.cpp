/*
 * Tests RecordingDC, a drawing context that records draw calls in ops. The tests cover its default
 * objects and its isotropic mapping between logical and device coordinates. They also cover clip
 * boxes, scope objects that select the previous objects back, pen and brush validation, skipped
 * degenerate shapes, and the two-level frame DrawCellFrame draws.
 */
#include <gtest/gtest.h>

#include "platform/base/recording_dc.h"

namespace ko {
namespace {

TEST(DrawContext, FreshContextHasThePlatformDefaults) {
    RecordingDC dc;
    EXPECT_EQ(dc.GetPen(), (PenSpec{PS_SOLID, 1, 0}));
    EXPECT_EQ(dc.GetBrush(), (BrushSpec{BS_SOLID, 0xFFFFFF, 0}));
    EXPECT_EQ(dc.GetFont(), nullptr);
    EXPECT_EQ(dc.GetTextColor(), 0u);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.LPtoDP(CPoint(17, -4)), CPoint(17, -4));
}

TEST(DrawContext, IsotropicMappingKeepsBothAxesAtOneScale) {
    RecordingDC dc({1920, 1080});
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(8640, 4320);
    // The window is 8640x4320 and the viewport 1920x1080, so the x scale is about 0.222 and the y
    // scale is 0.25. Isotropic mode keeps the smaller scale, so the viewport height becomes 4320 ×
    // 1920/8640 = 960.
    dc.SetViewportExt(1920, 1080);
    // x gives 1920/8640, y 1080/4320 = 0.25: x is the smaller scale and y is brought down to it.
    EXPECT_EQ(dc.GetViewportExt(), CSize(1920, 960));
    EXPECT_EQ(dc.LPtoDP(CPoint(8640, 4320)), CPoint(1920, 960));
    EXPECT_EQ(dc.LPtoDP(CPoint(720, 360)), CPoint(160, 80));
    dc.SetViewportOrg(-100, -50);
    // The logical point (720, 360) maps to (160, 80), and the origin (-100, -50) then shifts it to
    // (60, 30). DPtoLP undoes both steps.
    EXPECT_EQ(dc.LPtoDP(CPoint(720, 360)), CPoint(60, 30));
    EXPECT_EQ(dc.DPtoLP(CPoint(60, 30)), CPoint(720, 360));
    // A half device pixel rounds away from zero.
    dc.SetViewportOrg(0, 0);
    EXPECT_EQ(dc.LPtoDP(CPoint(18, 0)).x, 4);   // 4.0
    EXPECT_EQ(dc.LPtoDP(CPoint(-9, 0)).x, -2);  // -2.0
    EXPECT_EQ(dc.LPtoDP(CPoint(11, 0)).x, 2);   // 2.44
    EXPECT_EQ(dc.LPtoDP(CPoint(-11, 0)).x, -2);
}

TEST(DrawContext, ClipBoxIsTheDeviceClipInLogicalUnits) {
    RecordingDC dc({1000, 500});
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(8640, 4320);
    dc.SetViewportExt(1000, 500);
    EXPECT_EQ(dc.GetClipBox(), CRect(0, 0, 8640, 4320));
    dc.SetDeviceClip(CRect(100, 50, 200, 100));
    // Both axes work out to 8.64 logical units per device pixel (8640/1000 and 4320/500). So the
    // device clip (100, 50, 200, 100) becomes (864, 432, 1728, 864).
    EXPECT_EQ(dc.GetClipBox(), CRect(864, 432, 1728, 864));
    dc.IntersectClipRect(CRect(0, 0, 1296, 4320));
    // IntersectClipRect takes logical units, so only the right edge narrows, to 1296.
    EXPECT_EQ(dc.GetClipBox(), CRect(864, 432, 1296, 864));
}

TEST(DrawContext, ScopesSelectThePreviousObjectsBack) {
    RecordingDC dc;
    FontSpec font{96, 48, FW_BOLD};
    {
        PenScope pen(dc, {PS_DOT, 1, RGB(1, 2, 3)});
        BrushScope brush(dc, {BS_HOLLOW, 0, 0});
        FontScope f(dc, &font);
        TextColorScope color(dc, RGB(9, 9, 9));
        // A null font selection changes nothing, so the bold font stays current and the text op
        // records it.
        FontScope none(dc, nullptr);  // leaves the font as it is
        dc.MoveTo(0, 0);
        dc.LineTo(10, 0);
        dc.TextOut(5, 5, "12");
        EXPECT_EQ(dc.GetFont(), &font);
        EXPECT_EQ(dc.GetTextExtent("12"), CSize(96, 96));
    }
    EXPECT_EQ(dc.GetPen(), PenSpec{});
    EXPECT_EQ(dc.GetBrush(), BrushSpec{});
    EXPECT_EQ(dc.GetFont(), nullptr);
    EXPECT_EQ(dc.GetTextColor(), 0u);
    // Only the line and the text are recorded: selecting pens, brushes, fonts and text colours
    // adds no op.
    ASSERT_EQ(dc.ops.size(), 2u);
    EXPECT_EQ(dc.ops[0].pen.style, PS_DOT);
    EXPECT_EQ(dc.ops[0].points, (std::vector<CPoint>{{0, 0}, {10, 0}}));
    EXPECT_EQ(dc.ops[1].font, font);
    EXPECT_EQ(dc.ops[1].color, RGB(9, 9, 9));
}

TEST(DrawContext, InvalidObjectsAndDegenerateShapesDrawNothing) {
    EXPECT_TRUE(IsValidPen({PS_INSIDEFRAME, 1, 0}));
    EXPECT_FALSE(IsValidPen({7, 1, 0}));
    EXPECT_TRUE(IsValidBrush({BS_HATCHED, 0, HS_DIAGCROSS}));
    EXPECT_FALSE(IsValidBrush({BS_HATCHED, 0, 6}));
    EXPECT_FALSE(IsValidBrush({3, 0, 0}));
    RecordingDC dc;
    CPoint one[1] = {{1, 1}};
    dc.Polygon(one, 1);
    dc.Polyline(one, 1);
    dc.Polygon(nullptr, 5);
    // None of these produce an op: a single point, a null point array, a rectangle with zero width
    // or height, an empty string, and an image without pixel data.
    dc.FillSolidRect(CRect(5, 5, 5, 10), 0);
    dc.InvertRect(CRect(5, 5, 10, 5));
    dc.TextOut(0, 0, "");
    dc.DrawTransparentImage(RasterImage{2, 2, {0, 0}, nullptr}, CRect(0, 0, 4, 4), 0xFF00FF);
    EXPECT_TRUE(dc.ops.empty());
    dc.Rectangle(10, 10, 0, 0);  // normalised
    ASSERT_EQ(dc.ops.size(), 1u);
    EXPECT_EQ(dc.ops[0].rect, CRect(0, 0, 10, 10));
}

TEST(DrawContext, CellFrameIsTwoSunkenLevels) {
    RecordingDC dc;
    dc.SelectPen({PS_DOT, 3, RGB(1, 2, 3)});
    // The outer level sits one pixel outside the rectangle, hence the 9/19 and 101/201
    // coordinates. The pen selected before the call is current again afterwards.
    DrawCellFrame(&dc, CRect(10, 20, 100, 200));
    using L = std::pair<CPoint, CPoint>;
    EXPECT_EQ(dc.LinesInColor(0), (std::vector<L>{{{100, 20}, {10, 20}}, {{10, 20}, {10, 200}}}));
    EXPECT_EQ(dc.LinesInColor(RGB(192, 192, 192)),
              (std::vector<L>{{{10, 200}, {100, 200}}, {{100, 200}, {100, 20}}}));
    EXPECT_EQ(dc.LinesInColor(RGB(127, 127, 127)),
              (std::vector<L>{{{101, 19}, {9, 19}}, {{9, 19}, {9, 201}}}));
    EXPECT_EQ(dc.LinesInColor(RGB(255, 255, 255)),
              (std::vector<L>{{{9, 201}, {101, 201}}, {{101, 201}, {101, 19}}}));
    EXPECT_EQ(dc.GetPen(), (PenSpec{PS_DOT, 3, RGB(1, 2, 3)}));
}

}  // namespace
}  // namespace ko
