/*
 * Tests how formations build a sampled outline, map points through skew and rotation, report
 * extents and field containment, and edit their vertex arrays. Each test builds a CDrawRect or
 * CDrawPoly and sets its kind, rectangle or vertices directly through public members. It then
 * calls RecalcOutline before reading samples, lengths or extents, because those reads use the
 * state that RecalcOutline fills in. A recording view captures each rectangle handed over for
 * repaint, so AddPoint and RecalcBounds can be checked for what they invalidate and in which
 * order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "model/docview.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/geometry.h"

namespace ko {
namespace {

// Records what a field view is asked to repaint.
class RecordingFieldView : public IFieldView {
public:
    void RemoveFormation(CFormation*) override {}
    void RemovePerson(CPerson*) override {}
    bool IsSelectedPerson(const CPerson*) const override { return false; }
    // Copies the rectangle as it is at the moment of the call, so a before-and-after pair shows
    // that both the old and the new bounds were repainted.
    void InvalObj(CFormation* object) override { areas.push_back(object->m_rcPosition); }
    bool Is3DMode() const override { return false; }
    bool IsActive() const override { return false; }
    void Animate() override {}
    void RescaleFormation(CFormation*) override {}
    std::vector<CRect> areas;  // the object's rectangle at each repaint
};

// Copies only the first m_nSamples entries, the part of the sample array in use.
std::vector<CPoint> Samples(const CFormation& f) {
    return {f.m_samples.begin(), f.m_samples.begin() + f.m_nSamples};
}

// Sets the count and the allocated size both to the vector's length, so the formation sees an
// exactly full vertex array.
void SetVertices(CFormation& f, const std::vector<CPoint>& pts) {
    f.m_points = pts;
    f.m_nPoints = f.m_nAllocPoints = static_cast<int>(pts.size());
}

TEST(FormationOutline, RectangleCornersLengthsAndReverse) {
    CDrawRect f(CRect(0, 0, 100, 60));
    // The closed perimeter is 100 + 60 + 100 + 60 = 320, and the returned length matches the
    // stored m_dPathLength.
    EXPECT_DOUBLE_EQ(f.RecalcOutline(), 320.0);
    EXPECT_DOUBLE_EQ(f.m_dPathLength, 320.0);
    EXPECT_EQ(Samples(f), (std::vector<CPoint>{{0, 0}, {100, 0}, {100, 60}, {0, 60}}));
    EXPECT_EQ(f.m_nAllocLengths, 6);  // n + 2
    // Each entry sums the segments up to its index; the fourth adds the closing edge from (0, 60)
    // back to (0, 0).
    EXPECT_EQ(std::vector<double>(f.m_cumLengths.begin(), f.m_cumLengths.begin() + 4),
              (std::vector<double>{100, 160, 260, 320}));
    // Reversed, the rectangle starts at its bottom-left corner, with the corner order mirrored top
    // for bottom.
    f.m_bReversed = 1;
    f.RecalcOutline();
    EXPECT_EQ(Samples(f), (std::vector<CPoint>{{0, 60}, {100, 60}, {100, 0}, {0, 0}}));
}

TEST(FormationOutline, LineEllipseAndPolygons) {
    CDrawRect line(CRect(0, 0, 30, 40));
    line.m_nKind = kindLine;
    // A 30-40 line is 50 long: the distance between its two corners, with no closing segment.
    EXPECT_DOUBLE_EQ(line.RecalcOutline(), 50.0);
    EXPECT_EQ(Samples(line), (std::vector<CPoint>{{0, 0}, {30, 40}}));

    CDrawRect ellipse(CRect(0, 0, 200, 100));
    ellipse.m_nKind = kindEllipse;
    const double length = ellipse.RecalcOutline();
    // The ellipse is resampled to a fixed 140 points, whatever its size.
    ASSERT_EQ(ellipse.m_nSamples, 140);
    EXPECT_EQ(ellipse.m_samples[0], CPoint(200, 50));
    // Sample 35, a quarter of the way round, is the bottom of the ellipse at (100, 100).
    EXPECT_EQ(ellipse.m_samples[35], CPoint(100, 100));
    EXPECT_DOUBLE_EQ(ellipse.m_cumLengths[139], length);  // closed: the last segment is index 139
    EXPECT_NEAR(length, 484.4, 2.0);                        // about the true perimeter

    CDrawPoly poly(CRect(0, 0, 100, 100));
    SetVertices(poly, {{0, 0}, {30, 40}, {30, 100}});
    // Open polygon: 50 from (0, 0) to (30, 40) plus 60 down to (30, 100) gives 110; no samples are
    // made.
    EXPECT_DOUBLE_EQ(poly.RecalcOutline(), 110.0);
    EXPECT_EQ(poly.m_nSamples, 0);  // a polygon's path is its vertices
    poly.m_nKind = kindClosedPolygon;
    // Closing adds the segment from (30, 100) back to (0, 0).
    EXPECT_NEAR(poly.RecalcOutline(), 110.0 + std::sqrt(30.0 * 30 + 100 * 100), 1e-9);
}

TEST(FormationOutline, ArcPlacesHandlesThenHoldsItsEndsToThem) {
    CDrawRect arc(CRect(0, 0, 200, 100));
    arc.m_nKind = kindArc;
    arc.RecalcOutline();
    ASSERT_EQ(arc.m_nSamples, 63);
    // The first computation moves the unset handles onto the ellipse points at the arc's two ends.
    EXPECT_EQ(arc.m_ptArcStart, CPoint(200, 50));
    EXPECT_EQ(arc.m_ptArcEnd, CPoint(0, 50));
    EXPECT_DOUBLE_EQ(arc.m_dPathLength, arc.m_cumLengths[61]);  // open: 62 segments
    // Recomputed, the placed handles lie within 48 of the end samples and pull them on.
    arc.RecalcOutline();
    // On the second pass the end samples take the handles' positions.
    EXPECT_EQ(arc.m_samples[0], CPoint(200, 50));
    EXPECT_EQ(arc.m_samples[62], CPoint(0, 50));
}

TEST(FormationOutline, CurveThroughItsEndVertices) {
    CDrawPoly curve(CRect(0, 0, 600, 600));
    curve.m_nKind = kindCurve;
    SetVertices(curve, {{0, 0}, {300, 600}, {600, 0}});
    curve.RecalcOutline();
    // A curve always gives 61 samples here, running from the first vertex to the last.
    ASSERT_EQ(curve.m_nSamples, 61);
    EXPECT_EQ(curve.m_samples[0], CPoint(0, 0));
    EXPECT_EQ(curve.m_samples[60], CPoint(600, 0));
    // The middle vertex pulls the curve away from the 600-long chord, so the path is longer.
    EXPECT_GT(curve.m_dPathLength, 600.0);
}

TEST(FormationOutline, DamagedShapesStayInBounds) {
    // A closed polygon whose vertex array holds no vertex, or that has no array at all.
    CDrawPoly closed(CRect(0, 0, 10, 10));
    closed.m_nKind = kindClosedPolygon;
    // With no vertex array the length is 0.
    EXPECT_EQ(closed.RecalcOutline(), 0.0);
    closed.m_points.resize(10);
    closed.m_nAllocPoints = 10;
    // Ten allocated vertices but a count of 0 still give no outline.
    EXPECT_EQ(closed.RecalcOutline(), 0.0);
    // A vertex count past the array is cut to it.
    SetVertices(closed, {{0, 0}, {10, 0}, {10, 10}});
    closed.m_nPoints = 500;
    // Only the 3 real vertices count, closing segment included: 10 + 10 + sqrt(200).
    EXPECT_DOUBLE_EQ(closed.RecalcOutline(), 10.0 + 10.0 + std::sqrt(200.0));
    // A curve of no vertex, and one with a count past its array.
    CDrawPoly curve(CRect(0, 0, 10, 10));
    curve.m_nKind = kindCurve;
    EXPECT_EQ(curve.RecalcOutline(), 0.0);
    SetVertices(curve, {{0, 0}, {100, 0}});
    curve.m_nPoints = 70000;
    curve.RecalcOutline();
    // Even with a count of 70000 over 2 vertices, the curve still ends on the last real vertex.
    EXPECT_EQ(curve.m_samples[60], CPoint(100, 0));
    // Huge and NaN values.
    CDrawRect ellipse(CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    ellipse.m_nKind = kindEllipse;
    // A rectangle spanning the whole int range must still give a finite length.
    EXPECT_TRUE(std::isfinite(ellipse.RecalcOutline()));
    CDrawRect arc(CRect(INT_MAX, INT_MIN, INT_MIN, INT_MAX));
    arc.m_nKind = kindArc;
    arc.m_dArcStart = std::nan("");
    arc.RecalcOutline();
    // An inverted extreme rectangle with a NaN start angle must not write past the arc's sample
    // array.
    EXPECT_LE(arc.m_nSamples, kArcMaxSampleCount);
    arc.m_dRotation = std::nan("");
    arc.GetMinX();
    // With a NaN rotation, the extent call returns, and the containment test answers false.
    EXPECT_FALSE(arc.IsInsideField(0, 0, 10, 10));
    // Markers and unknown kinds have no outline.
    CDrawRect marker(CRect(0, 0, 10, 10));
    // Square and flag markers, and kinds outside the known set, all give zero length and no
    // samples.
    for (int kind : {int{kindSquare}, int{kindFlag}, 11, -1, 65535}) {
        marker.m_nKind = kind;
        EXPECT_EQ(marker.RecalcOutline(), 0.0);
        EXPECT_EQ(marker.m_nSamples, 0);
    }
}

TEST(FormationTransform, IdentityWithoutRotationAndSkew) {
    CDrawRect f(CRect(50, 0, 150, 100));
    EXPECT_EQ(f.TransformPoint({60, 10}), CPoint(60, 10));
    EXPECT_EQ(f.UntransformPoint({60, 10}), CPoint(60, 10));
    f.m_dSkew = 0.5;
    // With a skew of 0.5, a point 10 right of the left edge at 50 moves down by 5, and
    // UntransformPoint undoes it.
    EXPECT_EQ(f.TransformPoint({60, 10}), CPoint(60, 15));
    EXPECT_EQ(f.UntransformPoint({60, 15}), CPoint(60, 10));
    f.m_dSkew = 0.0;
    f.m_dRotation = kPi;
    f.m_ptPivot = {100, 50};
    // A rotation by pi about (100, 50) mirrors (110, 50) to (90, 50).
    EXPECT_EQ(f.TransformPoint({110, 50}), CPoint(90, 50));
    EXPECT_EQ(f.UntransformPoint({90, 50}), CPoint(110, 50));
}

TEST(FormationExtents, SeedsAndTransformedOutline) {
    CFormation empty;
    // An empty formation reports its seed values: 9999 for the minimums and -999 for the maximums.
    EXPECT_EQ(empty.GetMinX(), 9999);
    EXPECT_EQ(empty.GetMinY(), 9999);
    EXPECT_EQ(empty.GetMaxX(), -999);
    EXPECT_EQ(empty.GetMaxY(), -999);

    CDrawRect rect(CRect(100, 200, 300, 260));
    rect.RecalcOutline();
    EXPECT_EQ(rect.GetMinX(), 100);
    EXPECT_EQ(rect.GetMaxX(), 300);
    EXPECT_EQ(rect.GetMinY(), 200);
    EXPECT_EQ(rect.GetMaxY(), 260);
    rect.m_dSkew = 0.5;  // the right edge drops by 100
    // The base bottom of 260 plus the 100 drop gives 360.
    EXPECT_EQ(rect.GetMaxY(), 360);

    // Without samples the vertices count.
    CDrawPoly poly(CRect(0, 0, 10, 10));
    // No RecalcOutline is called, so there are no samples and the extents come from the vertices.
    SetVertices(poly, {{5, 7}, {-3, 20}});
    EXPECT_EQ(poly.GetMinX(), -3);
    EXPECT_EQ(poly.GetMaxY(), 20);
}

TEST(FormationExtents, InsideFieldTestsSamplesVerticesOrTheGivenRectangle) {
    CDrawRect rect(CRect(8500, 100, 8640, 200));
    rect.RecalcOutline();
    // With samples present, the arguments are ignored: a right edge of 8640 is inside the field,
    // and 8641 is outside.
    EXPECT_TRUE(rect.IsInsideField(0, 0, 0, 0));
    rect.m_rcPosition = {8500, 100, 8641, 200};
    rect.RecalcOutline();
    EXPECT_FALSE(rect.IsInsideField(0, 0, 0, 0));

    CFormation bare;  // no samples and no vertices: the given rectangle's corners
    // The corners (0, 0) and (8640, 8640) are inside, and -1 is not.
    EXPECT_TRUE(bare.IsInsideField(0, 0, 8640, 8640));
    EXPECT_FALSE(bare.IsInsideField(-1, 0, 100, 100));
    bare.m_dRotation = kPi;  // turned about (0, 0): off the field
    EXPECT_FALSE(bare.IsInsideField(10, 10, 100, 100));

    CDrawPoly poly(CRect(0, 0, 10, 10));
    SetVertices(poly, {{5, 5}, {8640, 8640}});
    // The vertices decide even though the given rectangle lies off the field.
    EXPECT_TRUE(poly.IsInsideField(-100, -100, -50, -50));
    poly.m_points[1] = {8640, 8641};
    EXPECT_FALSE(poly.IsInsideField(0, 0, 10, 10));
}

TEST(FormationVertices, ScaleToANewRectangle) {
    CDrawPoly poly(CRect(0, 0, 100, 100));
    SetVertices(poly, {{0, 0}, {50, 30}, {99, 100}, {25, 98}});
    // The vertex at the old extreme (99, 100) lands on the new corner (200, 50).
    poly.ScaleVerticesToRect(CRect(0, 0, 200, 50));
    EXPECT_EQ(poly.m_points, (std::vector<CPoint>{{0, 0}, {100, 15}, {200, 50}, {50, 49}}));
    EXPECT_EQ(poly.m_rcPosition, CRect(0, 0, 100, 100));  // the caller sets it

    // Same width: x untouched. Old height 0: every d is at least 0 - 1, so all go to the bottom.
    CDrawPoly flat(CRect(10, 10, 110, 10));
    SetVertices(flat, {{10, 10}, {60, 11}});
    flat.ScaleVerticesToRect(CRect(10, 10, 110, 20));
    EXPECT_EQ(flat.m_points, (std::vector<CPoint>{{10, 20}, {60, 20}}));
}

TEST(FormationVertices, LengthArraysGrowKeepingTheirValues) {
    CFormation f;
    f.EnsureLengthArrays(3);
    f.m_segLengths[2] = 7.0;
    f.EnsureLengthArrays(10);
    EXPECT_EQ(f.m_nAllocLengths, 10);
    EXPECT_EQ(f.m_segLengths[2], 7.0);
    EXPECT_EQ(f.m_cumLengths.size(), 10u);
    // A smaller request still resets the allocated count to it.
    f.EnsureLengthArrays(4);
    EXPECT_EQ(f.m_nAllocLengths, 4);
}

TEST(FormationVertices, AddPointGrowsByTenAndInvalidatesOldAndNewBounds) {
    CKoDoc doc;
    RecordingFieldView view;
    CDrawPoly poly(CRect(0, 0, 0, 0));
    poly.m_pDocument = &doc;
    // The first point grows the array to ten and makes the bounds that point alone; the document
    // is marked modified.
    poly.AddPoint({10, 20}, &view);
    EXPECT_EQ(poly.m_nPoints, 1);
    EXPECT_EQ(poly.m_nAllocPoints, 10);
    EXPECT_EQ(poly.m_rcPosition, CRect(10, 20, 10, 20));
    EXPECT_EQ(view.areas, (std::vector<CRect>{{0, 0, 0, 0}, {10, 20, 10, 20}}));  // old, then new
    EXPECT_TRUE(doc.IsModified());

    view.areas.clear();
    poly.AddPoint({10, 20}, &view);  // the last vertex again: nothing
    EXPECT_EQ(poly.m_nPoints, 1);
    EXPECT_TRUE(view.areas.empty());

    poly.AddPoint({50, 60}, &view);
    poly.AddPoint({30, 40}, &view);  // inside the bounds: the object alone is repainted
    EXPECT_EQ(view.areas.back(), CRect(10, 20, 50, 60));
    // Three repaints: the old and new bounds for (50, 60), then the object alone for (30, 40).
    EXPECT_EQ(view.areas.size(), 3u);
    for (int i = 0; i < 8; ++i) poly.AddPoint({i, 0}, &view);
    // Passing ten vertices grows the array by another ten, to 20.
    EXPECT_EQ(poly.m_nPoints, 11);
    EXPECT_EQ(poly.m_nAllocPoints, 20);
    EXPECT_EQ(poly.m_points.size(), 20u);

    // No view and no document: nothing to tell.
    CDrawPoly loose(CRect(0, 0, 0, 0));
    loose.AddPoint({1, 1}, nullptr);
    // With no view and no document, the bounds still follow the point.
    EXPECT_EQ(loose.m_rcPosition, CRect(1, 1, 1, 1));
}

TEST(FormationVertices, RecalcBoundsOnlyForVertices) {
    RecordingFieldView view;
    CDrawRect rect(CRect(0, 0, 10, 10));
    // A rectangle has no vertices, so there are no bounds to recompute.
    EXPECT_FALSE(rect.RecalcBounds(&view));
    CDrawPoly poly(CRect(0, 0, 10, 10));
    SetVertices(poly, {{0, 0}, {10, 10}});
    // The bounds already match the vertices: false, and nothing is repainted.
    EXPECT_FALSE(poly.RecalcBounds(&view));
    EXPECT_TRUE(view.areas.empty());
    poly.m_points[1] = {20, 5};
    // A moved vertex changes the bounds: true, with the old and new rectangles both invalidated.
    EXPECT_TRUE(poly.RecalcBounds(&view));
    EXPECT_EQ(poly.m_rcPosition, CRect(0, 0, 20, 5));
    EXPECT_EQ(view.areas.size(), 2u);
}

}  // namespace
}  // namespace ko
