/*
 * Tests the formation editing operations (handle tables, moving and clamping to the field, fitting
 * an outline to its people, mirroring and flipping, handle and vertex edits, pivot changes,
 * colours and the properties dialog) on a show with one recording view. EditTest owns a CKoDoc and
 * registers an EditView with it for the fixture's lifetime. The view records every invalidated
 * area, formation hint, rescale, window repaint and step-status update, so a test can see which
 * notifications an edit produced. Formations are added to the document at a step and have their
 * outline recomputed, and members get a place on each given formation. Most tests end by checking
 * SlotArraysConsistent, so formation edits must leave the members' place slots in step.
 * ScriptedProps answers the properties dialog from a queue of edits while it is alive.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <deque>
#include <functional>
#include <vector>

#include "model/docview.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/doc_dialogs.h"
#include "model/formation_props.h"
#include "model/geometry.h"
#include "model/person.h"
#include "model/testing/invariants.h"
#include "model/testing/small_shows.h"
#include "platform/base/numbers.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

using test::AddMember;
using test::SlotArraysConsistent;

// A field view that records what the editing operations ask of it.
class EditView : public IDocView, public IFieldView {
public:
    // Only hintFormation updates are kept. Edits made without a view, and the colour setters,
    // reach the view this way, so `hinted` counts the repaints the document asked for.
    void OnUpdate(IDocView*, int hint, const HintObject& object) override {
        if (hint == hintFormation) hinted.push_back(object.Formation());
    }
    // Returning itself lets the document reach the field-view side of this object through its
    // doc-view interface.
    IFieldView* AsFieldView() override { return this; }
    void OnShowReplaced() override {}
    void RemoveFormation(CFormation*) override {}
    void RemovePerson(CPerson*) override {}
    bool IsSelectedPerson(const CPerson*) const override { return false; }
    // Records the formation's rectangle at the moment of each call, so a test can count
    // invalidations and see the area each one covered.
    void InvalObj(CFormation* object) override { areas.push_back(object->m_rcPosition); }
    bool Is3DMode() const override { return false; }
    bool IsActive() const override { return true; }
    void Animate() override {}
    void RescaleFormation(CFormation* f) override { rescaled.push_back(f); }
    void InvalidateWindow() override { ++windowRepaints; }
    void UpdateStepStatus() override { ++stepStatus; }

    // Empty after a refused or unforced no-op move, which is how the tests tell that nothing was
    // repainted.
    std::vector<CRect> areas;          // the object's rectangle at each InvalObj
    std::vector<CFormation*> hinted;   // hintFormation objects
    // Formations the view was asked to rescale. The properties dialog names the formation that
    // survives the edit, which is the replacement when the shape changes.
    std::vector<CFormation*> rescaled;
    // Counts InvalidateWindow calls. An accepted properties edit makes one.
    int windowRepaints = 0;
    // Counts UpdateStepStatus calls. Opening the properties dialog makes one even when it is
    // cancelled.
    int stepStatus = 0;
};

// A show with one view; formations and members are added by the tests.
class EditTest : public ::testing::Test {
protected:
    // The destructor body runs before either member is destroyed, so the view is removed while
    // both it and the document are still alive.
    EditTest() { doc.AddView(&view); }
    ~EditTest() override { doc.RemoveView(&view); }

    // T lets a test choose the formation class, with CDrawRect as the default. The new object is
    // handed to the document, which keeps its formations in m_formations as owning pointers, so
    // tests only hold raw pointers.
    template <class T = CDrawRect>
    CFormation* Add(int kind, CRect rect, int step = 0) {
        auto* f = new T(rect);
        f->m_nKind = kind;
        doc.AddFormationAtStep(f, step);
        // The outline is recomputed right away so samples, path length and arc handles exist
        // before any test reads them.
        f->RecalcOutline();
        return f;
    }
    // Polygons go through the shared helper, which adds the vertices as well as the formation.
    CFormation* AddPoly(int kind, const std::vector<CPoint>& pts, int step = 0) {
        return test::AddPoly(doc, kind, pts, step);
    }
    // n members, each with a place on f.
    std::vector<CPerson*> People(CFormation* f, int n) {
        // nextId is never reset within a test, so calling People more than once, or for several
        // formations, still gives each member a distinct ID.
        std::vector<CPerson*> out;
        for (int i = 0; i < n; ++i) out.push_back(AddMember(doc, nextId++, {f}));
        return out;
    }

    CKoDoc doc;
    EditView view;
    int nextId = 1;
};

// Only the first m_nPoints entries are vertices, because m_points is sized to m_nAllocPoints.
std::vector<CPoint> Vertices(const CFormation& f) {
    return {f.m_points.begin(), f.m_points.begin() + f.m_nPoints};
}

// Samples are stored untransformed. Passing them through TransformPoint gives where they are
// drawn, so rotated or skewed shapes can be compared by their appearance.
std::vector<CPoint> DrawnSamples(const CFormation& f) {
    std::vector<CPoint> out;
    for (int i = 0; i < f.m_nSamples; ++i) out.push_back(f.TransformPoint(f.m_samples[i]));
    return out;
}

// ---------------------------------------------------------------------------------------------
// Handles

TEST_F(EditTest, HandleTableByKind) {
    // Width 201 and height 201 make the middle handles land on truncated halves: (100 + 301) / 2
    // gives 200.
    CFormation* rect = Add(kindRectangle, CRect(100, 200, 301, 401));
    // Handles run clockwise from the top-left corner: 1 top-left, 2 top middle, 3 top-right, 4
    // right middle, 5 bottom-right, 6 bottom middle, 7 bottom-left, 8 left middle.
    const std::vector<CPoint> expected = {{100, 200}, {200, 200}, {301, 200}, {301, 300},
                                          {301, 401}, {200, 401}, {100, 401}, {100, 300}};
    ASSERT_EQ(rect->GetHandleCount(), 8);
    for (int h = 1; h <= 8; ++h) EXPECT_EQ(rect->GetHandle(h), expected[h - 1]) << h;
    EXPECT_EQ(rect->GetHandleCursor(3), kCursorHandle);
    // The handle cursor's numeric ID is fixed as 126.
    EXPECT_EQ(static_cast<int>(kCursorHandle), 126);

    // Swapped edges: halves truncate toward zero.
    CFormation* swapped = Add(kindRectangle, CRect(301, 401, 100, 200));
    // Here the middle is left plus half the signed width: 301 + (-201) / 2 = 301 - 100 = 201, so a
    // swapped rectangle's handle sits one unit right of the normal one.
    EXPECT_EQ(swapped->GetHandle(2), CPoint(201, 401));

    CFormation* line = Add(kindLine, CRect(10, 20, 110, 220));
    EXPECT_EQ(line->GetHandleCount(), 2);
    EXPECT_EQ(line->GetHandle(2), CPoint(110, 220));  // handle 2 stands for 5

    CFormation* arc = Add(kindArc, CRect(0, 0, 200, 100));
    // The arc's edge handles 2 and 6 report (0, 0), while 4 and 8 stand for its start and end
    // points. The start at (200, 50) is the right end of the 200 by 100 ellipse's horizontal axis.
    EXPECT_EQ(arc->GetHandle(2), CPoint(0, 0));
    EXPECT_EQ(arc->GetHandle(6), CPoint(0, 0));
    EXPECT_EQ(arc->GetHandle(4), arc->m_ptArcStart);
    EXPECT_EQ(arc->GetHandle(8), arc->m_ptArcEnd);
    EXPECT_EQ(arc->m_ptArcStart, CPoint(200, 50));

    CFormation* poly = AddPoly(kindPolygon, {{10, 10}, {50, 90}, {90, 20}});
    // Three vertices give the 8 box handles plus one handle per vertex. Vertex handles are
    // numbered from 9, so 9 is the first vertex and 11 the last.
    EXPECT_EQ(poly->GetHandleCount(), 11);
    EXPECT_EQ(poly->GetHandle(9), CPoint(10, 10));
    EXPECT_EQ(poly->GetHandle(11), CPoint(90, 20));

    // Handles are drawn where the transform puts them.
    rect->m_dRotation = 1.0;
    // Handles are reported in drawn coordinates, so rotating the shape moves them with the
    // transform.
    EXPECT_EQ(rect->GetHandle(5), rect->TransformPoint(CPoint(301, 401)));
}

// ---------------------------------------------------------------------------------------------
// Moving

TEST_F(EditTest, MoveClampsAnUnrotatedShapeToTheField) {
    // In each case the shape keeps its 500 by 100 size and is shifted just enough to fit. A right
    // edge of 8800 is 160 past 8640, so the whole rectangle moves left by 160. A top-left of (-40,
    // -10) moves right by 40 and down by 10.
    struct Case {
        CRect to;
        CRect expected;
    } cases[] = {
        {{8300, 100, 8800, 200}, {8140, 100, 8640, 200}},  // right edge stops at 8640
        {{-40, -10, 460, 90}, {0, 0, 500, 100}},
        {{1000, 8600, 1500, 8700}, {1000, 8540, 1500, 8640}},
        {{4000, 4000, 4500, 4100}, {4000, 4000, 4500, 4100}},  // on the field: as asked
    };
    for (const Case& c : cases) {
        CFormation* f = Add(kindRectangle, CRect(1000, 100, 1500, 200));
        f->MoveTo(TRUE, c.to, FALSE, &view, FALSE);
        EXPECT_EQ(f->m_rcPosition, c.expected);
        // The first outline sample sits on the top-left corner, so it shows the outline was
        // shifted along with the rectangle.
        EXPECT_EQ(f->m_samples[0], c.expected.TopLeft());  // the samples moved along
    }
    // Without clamping the shape goes where it is told.
    CFormation* f = Add(kindRectangle, CRect(1000, 100, 1500, 200));
    // A FALSE first argument turns clamping off.
    f->MoveTo(FALSE, CRect(8300, 100, 8800, 200), FALSE, &view, FALSE);
    EXPECT_EQ(f->m_rcPosition, CRect(8300, 100, 8800, 200));
}

TEST_F(EditTest, MoveRefusesToTakeATransformedShapeOffTheField) {
    // A rotated shape cannot simply be shifted back, so a move that would take any of it off the
    // field is refused outright. Nothing is invalidated, the modified flag stays clear, and the
    // pivot stays put.
    CFormation* f = Add(kindRectangle, CRect(8000, 1000, 8400, 1200));
    f->m_ptPivot = {8200, 1100};
    f->m_dRotation = 0.5;
    ASSERT_TRUE(f->IsInsideField(8000, 1000, 8400, 1200));
    doc.SetModifiedFlag(false);
    view.areas.clear();

    f->MoveTo(TRUE, CRect(8250, 1000, 8650, 1200), TRUE, &view, FALSE);  // would leave the field
    EXPECT_EQ(f->m_rcPosition, CRect(8000, 1000, 8400, 1200));
    EXPECT_TRUE(view.areas.empty());
    EXPECT_FALSE(doc.IsModified());

    // With the third argument TRUE the pivot moves with the shape: a shift of -100 in x takes
    // (8200, 1100) to (8100, 1100).
    f->MoveTo(TRUE, CRect(7900, 1000, 8300, 1200), TRUE, &view, FALSE);  // stays on it
    EXPECT_EQ(f->m_rcPosition, CRect(7900, 1000, 8300, 1200));
    EXPECT_EQ(f->m_ptPivot, CPoint(8100, 1100));
    EXPECT_TRUE(doc.IsModified());

    // A skewed shape that grows off the field is refused as well.
    CFormation* s = Add(kindEllipse, CRect(100, 8000, 500, 8400));
    s->m_dSkew = 0.5;
    s->m_ptPivot = {100, 8000};
    ASSERT_TRUE(s->IsInsideField(100, 8000, 500, 8400));
    s->MoveTo(TRUE, CRect(100, 8000, 1500, 8400), FALSE, &view, FALSE);
    EXPECT_EQ(s->m_rcPosition, CRect(100, 8000, 500, 8400));

    // One already partly off the field may be moved.
    CFormation* off = Add(kindRectangle, CRect(8500, 100, 8900, 300));
    off->m_dRotation = 0.3;
    off->MoveTo(TRUE, CRect(8600, 100, 9000, 300), FALSE, &view, FALSE);
    EXPECT_EQ(off->m_rcPosition, CRect(8600, 100, 9000, 300));
}

TEST_F(EditTest, MoveWithStickyCarriesPeopleAndLeavesUnknownPositions) {
    // With Sticky on, the members' markers and their known place positions move by the shape's
    // offset of (100, 50). A place whose position is kNoPoint stays unknown rather than being
    // offset. With Sticky off, members keep their positions.
    for (int sticky : {1, 0}) {
        doc.m_bSticky = sticky;
        CFormation* f = Add(kindRectangle, CRect(1000, 1000, 1400, 1200));
        std::vector<CPerson*> people = People(f, 2);
        people[0]->m_rcPosition = CRect(990, 990, 1010, 1010);
        people[0]->m_places[0]->m_ptPos = {1000, 1000};
        people[1]->m_rcPosition = CRect(1090, 990, 1110, 1010);
        people[1]->m_places[0]->m_ptPos = kNoPoint;

        f->MoveTo(TRUE, CRect(1100, 1050, 1500, 1250), FALSE, &view, FALSE);
        if (sticky) {
            EXPECT_EQ(people[0]->m_rcPosition, CRect(1090, 1040, 1110, 1060));
            EXPECT_EQ(people[0]->m_places[0]->m_ptPos, CPoint(1100, 1050));
            EXPECT_EQ(people[1]->m_rcPosition, CRect(1190, 1040, 1210, 1060));
            EXPECT_EQ(people[1]->m_places[0]->m_ptPos, kNoPoint);  // still unknown
        } else {
            EXPECT_EQ(people[0]->m_rcPosition, CRect(990, 990, 1010, 1010));
            EXPECT_EQ(people[0]->m_places[0]->m_ptPos, CPoint(1000, 1000));
        }
        EXPECT_TRUE(SlotArraysConsistent(doc));
    }
}

// One yard is 72 units, matching the field's 2880 units across the 40 yards between the 10 and 50
// yard lines. The shape, its pivot and the pivot marker all shift by 72 in x and 72 in y.
TEST_F(EditTest, OffsetPasteMovesOneYardRightAndDown) {
    CFormation* f = Add(kindEllipse, CRect(1000, 1000, 1400, 1200));
    f->m_ptPivot = {1000, 1000};
    f->OffsetPaste(TRUE, TRUE, &view, FALSE);
    EXPECT_EQ(f->m_rcPosition, CRect(1072, 1072, 1472, 1272));
    EXPECT_EQ(f->m_ptPivot, CPoint(1072, 1072));
    EXPECT_EQ(f->m_ptPivotMarker, CPoint(1072, 1072));
}

// A move to the rectangle the shape already has does nothing unless the last argument forces it. A
// forced move invalidates twice and marks the document modified.
TEST_F(EditTest, MoveToTheSamePlaceOnlyWhenForced) {
    CFormation* f = Add(kindRectangle, CRect(100, 100, 200, 200));
    doc.SetModifiedFlag(false);
    f->MoveTo(TRUE, CRect(100, 100, 200, 200), FALSE, &view, FALSE);
    EXPECT_TRUE(view.areas.empty());
    EXPECT_FALSE(doc.IsModified());
    f->MoveTo(TRUE, CRect(100, 100, 200, 200), FALSE, &view, TRUE);
    EXPECT_EQ(view.areas.size(), 2u);
    EXPECT_TRUE(doc.IsModified());
    // Without a view the document repaints it.
    f->MoveTo(TRUE, CRect(120, 100, 220, 200), FALSE, nullptr, FALSE);
    EXPECT_EQ(view.hinted, (std::vector<CFormation*>{f, f}));
}

// Moving by (+100, -50) would take the pivot from (8600, 100) to (8700, 50). For an unrotated
// shape the pivot is clamped to the field, so x stops at 8640.
TEST_F(EditTest, MovePivotKeepsAnUnrotatedPivotOnTheField) {
    CFormation* f = Add(kindRectangle, CRect(100, 100, 300, 300));
    f->m_ptPivot = {8600, 100};
    f->MoveTo(FALSE, CRect(200, 50, 400, 250), TRUE, &view, FALSE);
    EXPECT_EQ(f->m_ptPivot, CPoint(8640, 50));
    EXPECT_EQ(f->m_ptPivotMarker, f->m_ptPivot);
    // Without movePivot the pivot stays.
    f->MoveTo(FALSE, CRect(300, 50, 500, 250), FALSE, &view, FALSE);
    EXPECT_EQ(f->m_ptPivot, CPoint(8640, 50));
}

// The bounding box grows from 200 to 400 wide, so each x is stretched from the old left edge: x' =
// 200 + (x - 100) * 2, which sends 100, 200 and 300 to 200, 400 and 600. The height is unchanged,
// so y stays the same.
TEST_F(EditTest, PolygonMoveShiftsAndStretchesItsVertices) {
    CFormation* f = AddPoly(kindPolygon, {{100, 100}, {200, 150}, {300, 300}});
    f->m_ptPivot = {100, 100};
    f->m_ptPivotMarker = {5, 5};
    f->MoveTo(FALSE, CRect(200, 100, 600, 300), FALSE, &view, FALSE);
    EXPECT_EQ(Vertices(*f), (std::vector<CPoint>{{200, 100}, {400, 150}, {600, 300}}));
    // The marker is reset to the pivot. The pivot itself does not move because movePivot is FALSE.
    EXPECT_EQ(f->m_ptPivotMarker, CPoint(100, 100));  // the marker goes to the pivot
    EXPECT_EQ(f->m_rcPosition, CRect(200, 100, 600, 300));
}

// ResizeByDelta only computes the resized rectangle: m_rcPosition is unchanged afterwards. A side
// never crosses the opposite side, a shape under 10 units wide is left alone, and with bothSides
// each side moves by the whole delta, or meets at the middle when shrinking past zero.
TEST(ResizeByDelta, Table) {
    struct Case {
        CRect rect;
        int dx, dy;
        BOOL bothSides;
        CRect expected;
    } cases[] = {
        {{0, 0, 30, 40}, -50, 0, FALSE, {0, 0, 0, 40}},     // never narrower than nothing
        {{0, 0, 8, 40}, -50, 0, FALSE, {0, 0, 8, 40}},      // under 10: unchanged
        {{0, 0, 8, 40}, 50, 0, FALSE, {0, 0, 8, 40}},
        {{0, 0, 30, 40}, -50, 0, TRUE, {15, 0, 15, 40}},    // half the width a side
        {{0, 0, 30, 40}, 20, 10, TRUE, {-20, -10, 50, 50}},
        {{100, 0, 0, 40}, 20, 0, FALSE, {120, 0, 0, 40}},   // the larger coordinate moves
        {{0, 40, 30, 0}, 0, -5, FALSE, {0, 35, 30, 0}},
    };
    // Each case builds a fresh CDrawRect, so no document or view takes part.
    for (const Case& c : cases) {
        CDrawRect f(c.rect);
        EXPECT_EQ(f.ResizeByDelta(c.dx, c.dy, c.bothSides), c.expected);
        EXPECT_EQ(f.m_rcPosition, c.rect);
    }
}

// ---------------------------------------------------------------------------------------------
// Fitting to the people

TEST_F(EditTest, BlockWidthFromPeopleAndRows) {
    // In a block the width follows the columns the people need. For example, 14 people in 4 rows
    // need 4 columns, which is 3 gaps of 90, so the right edge becomes 1000 + 270. With toInterval
    // the 500-unit width is instead cut to the 5 whole intervals it holds, which is 450.
    struct Case {
        int people, rows;
        BOOL toInterval;
        CRect rect;
        CRect expected;
    } cases[] = {
        {14, 4, FALSE, {1000, 1000, 1500, 1300}, {1000, 1000, 1270, 1300}},  // 3 x 90
        {14, 4, TRUE, {1000, 1000, 1500, 1300}, {1000, 1000, 1450, 1300}},   // whole intervals
        {14, 4, FALSE, {1500, 1000, 1000, 1300}, {1270, 1000, 1000, 1300}},  // left is larger
        {3, 0, FALSE, {1000, 1000, 1500, 1300}, {1000, 1000, 1270, 1300}},   // no rows: one
    };
    for (const Case& c : cases) {
        CFormation* f = Add(kindRectangle, c.rect);
        // Block mode is what makes FitToPeople size by rows and columns instead of by outline
        // length.
        f->m_bBlock = 1;
        f->m_nRows = c.rows;
        People(f, c.people);
        doc.SetModifiedFlag(false);
        // FitToPeople reports success, and each fit marks the document modified.
        EXPECT_TRUE(f->FitToPeople(&view, 100, c.toInterval));
        EXPECT_EQ(f->m_rcPosition, c.expected);
        EXPECT_TRUE(doc.IsModified());
    }
}

// The target path length is interval times people for a closed outline (8 x 90 = 720) and one gap
// fewer for an open one (7 x 90 = 630). Shapes both larger and smaller than the target reach it
// within 10 units.
TEST_F(EditTest, ScaleToFitPeopleReachesThePathLengthOfItsPeople) {
    struct Case {
        int kind;
        CRect rect;
        double target;
    } cases[] = {
        {kindEllipse, {2000, 2000, 2600, 2300}, 720.0},  // closed: 8 x 90
        {kindEllipse, {2000, 2000, 2100, 2050}, 720.0},  // grows
        {kindRectangle, {2000, 2000, 2900, 2400}, 720.0},
        {kindLine, {2000, 2000, 2300, 2400}, 630.0},     // open: 7 x 90
        {kindArc, {2000, 2000, 3000, 2600}, 630.0},
    };
    // Records wait-cursor use: each ScaleToFitPeople call begins one wait cursor, 5 in all, and
    // ends it before returning.
    testing::RecordingWaitCursor cursor;
    for (const Case& c : cases) {
        CFormation* f = Add(kindRectangle, c.rect);
        // The kind is set after construction and the outline recomputed, so one CDrawRect can
        // stand for ellipse, line and arc.
        f->m_nKind = c.kind;
        f->RecalcOutline();
        People(f, 8);
        f->ScaleToFitPeople(&view, FALSE);
        EXPECT_EQ(cursor.depth, 0);  // the arrow is back
        EXPECT_NEAR(f->m_dPathLength, c.target, 10.0) << c.kind;
        EXPECT_TRUE(SlotArraysConsistent(doc));
    }
    EXPECT_EQ(cursor.begins, 5);
}

// Two or three people on a closed shape ask for less path than one shrinking step leaves: the
// fit stops at the smallest shape of the same proportions that still reaches their length,
// never at a point, and the shape grows again when more people come.
TEST_F(EditTest, FittingTwoOrThreePeopleNeverCollapsesTheShape) {
    struct Case {
        const char* name;
        int kind;
        int people;
    } cases[] = {
        {"RectangleOfTwo", kindRectangle, 2}, {"RectangleOfThree", kindRectangle, 3},
        {"EllipseOfTwo", kindEllipse, 2},     {"EllipseOfThree", kindEllipse, 3},
        {"ClosedPolygonOfTwo", kindClosedPolygon, 2},
        {"ClosedPolygonOfThree", kindClosedPolygon, 3},
        {"DiagonalLineOfTwo", kindLine, 2},
    };
    testing::RecordingWaitCursor cursor;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twice as wide as high.
        CFormation* f = c.kind == kindClosedPolygon
                            ? AddPoly(c.kind, {{2000, 2000}, {2800, 2000}, {2800, 2400},
                                               {2000, 2400}})
                            : Add(c.kind, CRect(2000, 2000, 2800, 2400));
        f->RecalcOutline();
        People(f, c.people);
        // Open lines need one interval fewer than their people, closed shapes one per person.
        const double target = (c.kind == kindLine ? c.people - 1 : c.people) * f->m_dInterval;
        f->ScaleToFitPeople(&view, FALSE);
        const CRect r = f->m_rcPosition.Normalized();
        EXPECT_GE(f->m_dPathLength, target);
        EXPECT_LT(f->m_dPathLength, target + 10.0);
        EXPECT_GE(r.Height(), 10);
        EXPECT_NEAR(r.Width(), 2 * r.Height(), 2);
        EXPECT_EQ(r.TopLeft(), CPoint(2000, 2000));
        EXPECT_TRUE(SlotArraysConsistent(doc));
        // Six more: it grows to their length again.
        People(f, 6);
        f->ScaleToFitPeople(&view, FALSE);
        // Adding 6 people raises the target by 6 intervals, so the fit must grow the shrunken
        // shape back.
        const double grown = (c.kind == kindLine ? c.people + 5 : c.people + 6) * f->m_dInterval;
        EXPECT_NEAR(f->m_dPathLength, grown, 10.0);
    }
    EXPECT_EQ(cursor.depth, 0);
}

// A block with fewer people than rows keeps one interval of width.
TEST_F(EditTest, ABlockOfFewerPeopleThanRowsKeepsOneInterval) {
    // Whether the block starts 500 or 50 wide, 2 or 3 people in 4 rows end one interval (90) wide,
    // so the right edge is 1090.
    for (int people : {2, 3}) {
        for (BOOL toInterval : {FALSE, TRUE}) {
            SCOPED_TRACE(people * 10 + toInterval);
            CFormation* f = Add(kindRectangle, CRect(1000, 1000, toInterval ? 1050 : 1500, 1300));
            f->m_bBlock = 1;
            f->m_nRows = 4;
            People(f, people);
            f->ScaleToFitPeople(&view, toInterval);
            EXPECT_EQ(f->m_rcPosition, CRect(1000, 1000, 1090, 1300));
        }
    }
}

// Fitting a polygon scales its vertices with its bounds, so the square's vertices end on the
// fitted rectangle's corners in their original order.
TEST_F(EditTest, PolygonsAndCurvesFitWithTheirVertices) {
    CFormation* square = AddPoly(kindClosedPolygon, {{2000, 2000}, {2100, 2000}, {2100, 2100},
                                                     {2000, 2100}});
    People(square, 8);
    square->ScaleToFitPeople(&view, FALSE);
    EXPECT_NEAR(square->m_dPathLength, 720.0, 10.0);
    const CRect r = square->m_rcPosition;
    EXPECT_EQ(Vertices(*square), (std::vector<CPoint>{{r.left, r.top}, {r.right, r.top},
                                                      {r.right, r.bottom}, {r.left, r.bottom}}));
    // A curve is open: 12 people need 11 x 90 = 990.
    CFormation* curve = AddPoly(kindCurve, {{2000, 2000}, {2300, 2400}, {2600, 2000}});
    People(curve, 12);
    curve->ScaleToFitPeople(&view, FALSE);
    EXPECT_NEAR(curve->m_dPathLength, 990.0, 10.0);
}

// A straight line gets its exact length by moving one end. For 8 people that is 630, so left =
// 3000 - 630 = 2370.
TEST_F(EditTest, StraightLinesGetTheirLengthExactly) {
    CFormation* h = Add(kindLine, CRect(2000, 2000, 3000, 2001));
    People(h, 8);
    EXPECT_TRUE(h->FitToPeople(&view, 100, FALSE));
    EXPECT_EQ(h->m_rcPosition, CRect(2370, 2000, 3000, 2001));  // right - 630
    // A vertical line drawn with top 3000 below bottom 2000 keeps its bottom end: top = 2000 + 3 x
    // 90 = 2270.
    CFormation* v = Add(kindLine, CRect(2000, 3000, 2001, 2000));
    People(v, 4);
    EXPECT_TRUE(v->FitToPeople(&view, 100, FALSE));
    EXPECT_EQ(v->m_rcPosition, CRect(2000, 2270, 2001, 2000));  // top > bottom: bottom + 270
}

TEST_F(EditTest, FitToIntervalCountsTheOutlineAndFewPeopleChangeNothing) {
    // Scale To Interval: a 1000-long line holds 11 whole intervals of 90 (12 people), more than
    // its 2 people.
    CFormation* f = Add(kindLine, CRect(2000, 2000, 3000, 2000));
    People(f, 2);
    EXPECT_TRUE(f->FitToPeople(&view, 100, TRUE));
    EXPECT_EQ(f->m_rcPosition, CRect(2010, 2000, 3000, 2000));  // 11 x 90 = 990
    // One person needs no path, so the ellipse keeps its rectangle, although FitToPeople still
    // returns TRUE.
    CFormation* one = Add(kindEllipse, CRect(2000, 2000, 2400, 2200));
    People(one, 1);
    EXPECT_TRUE(one->FitToPeople(&view, 100, FALSE));
    EXPECT_EQ(one->m_rcPosition, CRect(2000, 2000, 2400, 2200));
}

// 20 people need 20 x 90 = 1800 of closed path. Grown from a shape near the right edge, the fitted
// rectangle is moved back inside the field rather than clamped smaller.
TEST_F(EditTest, ScaleToFitMovesTheGrownShapeBackOntoTheField) {
    CFormation* f = Add(kindRectangle, CRect(8500, 100, 8600, 150));
    People(f, 20);
    f->ScaleToFitPeople(&view, FALSE);
    EXPECT_LE(f->m_rcPosition.right, kFieldMax);
    EXPECT_TRUE(f->IsInsideField(f->m_rcPosition.left, f->m_rcPosition.top,
                                 f->m_rcPosition.right, f->m_rcPosition.bottom));
    EXPECT_NEAR(f->m_dPathLength, 1800.0, 10.0);
}

// ---------------------------------------------------------------------------------------------
// Mirroring and flipping

TEST_F(EditTest, MirrorRotationSkewAndFrame) {
    // Mirroring about (400, 400) reflects the rectangle's edges without reordering them.
    // Horizontally x' = 800 - x turns 100 and 300 into 700 and 500. Vertically y' = 800 - y turns
    // 100 and 200 into 700 and 600. A vertical mirror negates the skew, a horizontal one keeps it,
    // and both together negate it once.
    struct Case {
        int mode;
        double rotation, skew;
        double expectedRotation, expectedSkew;
        CRect expectedRect;
    } cases[] = {
        {mirrorHorizontal, 0.0, 0.3, 0.0, 0.3, {700, 100, 500, 200}},
        {mirrorHorizontal, 1.0, 0.3, 5.314417041909994, 0.3, {700, 100, 500, 200}},
        {mirrorVertical, 1.0, 0.3, 5.314417041909994, -0.3, {100, 700, 300, 600}},
        {mirrorBoth, 0.0, -0.5, 0.0, 0.5, {700, 700, 500, 600}},
    };
    for (const Case& c : cases) {
        CFormation* f = Add(kindRectangle, CRect(100, 100, 300, 200));
        f->m_dRotation = c.rotation;
        f->m_dSkew = c.skew;
        f->m_ptPivot = {150, 120};
        f->Mirror(&view, c.mode, 400, 400);
        EXPECT_DOUBLE_EQ(f->m_dRotation, c.expectedRotation);
        EXPECT_DOUBLE_EQ(f->m_dSkew, c.expectedSkew);
        EXPECT_EQ(f->m_rcPosition, c.expectedRect);
        // After every mirror the pivot marker is reset to the pivot.
        EXPECT_EQ(f->m_ptPivotMarker, f->m_ptPivot);
    }
}

// Mirroring an arc remaps its start and end angles and toggles m_bReversed. Mirroring both ways
// toggles it twice, so it ends at 0.
TEST_F(EditTest, MirrorAnArcRemapsItsAnglesAndReverse) {
    CFormation* v = Add(kindArc, CRect(0, 0, 200, 100));
    v->Mirror(&view, mirrorHorizontal, 100, 50);
    EXPECT_DOUBLE_EQ(v->m_dArcStart, 0.0);
    EXPECT_DOUBLE_EQ(v->m_dArcEnd, kPi);
    EXPECT_EQ(v->m_bReversed, 1);

    CFormation* h = Add(kindArc, CRect(0, 0, 200, 100));
    h->Mirror(&view, mirrorVertical, 100, 50);
    EXPECT_DOUBLE_EQ(h->m_dArcStart, kPi);
    EXPECT_GT(h->m_dArcEnd, 0.0);
    EXPECT_NEAR(h->m_dArcEnd, 1.586e-12, 1e-14);  // the true 2 pi less the system's
    EXPECT_EQ(h->m_bReversed, 1);

    CFormation* both = Add(kindArc, CRect(0, 0, 200, 100));
    both->Mirror(&view, mirrorBoth, 100, 50);
    EXPECT_EQ(both->m_bReversed, 0);

    // Handles not yet placed are not mirrored as points: the outline places them on the arc.
    CDrawRect loose(CRect(0, 0, 200, 100));
    loose.m_nKind = kindArc;
    loose.Mirror(nullptr, mirrorHorizontal, 500, 500);
    EXPECT_EQ(loose.m_ptArcStart, CPoint(1000, 50));
    EXPECT_EQ(loose.m_ptArcEnd, CPoint(800, 50));
}

// Each vertex reflects through x' = 2000 - x (100 to 1900, 300 to 1700, 200 to 1800). Unlike the
// rectangle mirror above, the polygon's bounds come out normalised.
TEST_F(EditTest, PolygonMirrorTurnsItsVerticesAndNormalisesItsBounds) {
    CFormation* f = AddPoly(kindClosedPolygon, {{100, 100}, {300, 100}, {200, 250}});
    f->Mirror(&view, mirrorHorizontal, 1000, 0);
    EXPECT_EQ(Vertices(*f), (std::vector<CPoint>{{1900, 100}, {1700, 100}, {1800, 250}}));
    EXPECT_EQ(f->m_rcPosition, CRect(1700, 100, 1900, 250));
}

// A horizontal flip swaps the rectangle's left and right values, so it is drawn in the same place
// but its outline is sampled in the other direction: samples 0 and 1, and 2 and 3, trade places.
TEST_F(EditTest, FlipKeepsTheShapeAndRunsItsOutlineTheOtherWay) {
    CFormation* f = Add(kindRectangle, CRect(100, 100, 300, 200));
    const std::vector<CPoint> before = DrawnSamples(*f);
    f->FlipHorizontal(&view);
    EXPECT_EQ(f->m_rcPosition, CRect(300, 100, 100, 200));
    EXPECT_EQ(DrawnSamples(*f),
              (std::vector<CPoint>{before[1], before[0], before[3], before[2]}));

    // A vertical flip of a polygon reflects each vertex within its bounds, y' = 100 + 200 - y, so
    // the bounds stay (100, 100, 300, 200).
    CFormation* p = AddPoly(kindPolygon, {{100, 100}, {150, 200}, {300, 100}});
    p->FlipVertical(&view);
    EXPECT_EQ(Vertices(*p), (std::vector<CPoint>{{100, 200}, {150, 100}, {300, 200}}));
    EXPECT_EQ(p->m_rcPosition, CRect(100, 100, 300, 200));
}

// ---------------------------------------------------------------------------------------------
// Moving handles

TEST_F(EditTest, CornerHandlesWithKeepSquare) {
    // With Keep Square the dragged corner is set so that both sides take the larger of the two
    // drags, measured from the fixed opposite corner and keeping each drag's sign. Dragging handle
    // 5 to (1300, 1100) gives spans 300 and 100, so the height becomes 300 and the bottom 1300.
    // Dragging to (1300, 900) gives a height of -300, so the bottom is 700.
    struct Case {
        int handle;
        CPoint to;
        CRect expected;
    } cases[] = {
        {5, {1300, 1100}, {1000, 1000, 1300, 1300}},  // a 100 x 40 rectangle made square
        {5, {1300, 900}, {1000, 1000, 1300, 700}},
        {1, {900, 1000}, {900, 840, 1100, 1040}},
        {3, {1200, 1100}, {1000, 1240, 1200, 1040}},
        {7, {1050, 1010}, {1050, 1000, 1100, 1050}},
    };
    for (const Case& c : cases) {
        CFormation* f = Add(kindRectangle, CRect(1000, 1000, 1100, 1040));
        f->MoveHandleTo(TRUE, c.handle, c.to.x, c.to.y, &view);
        EXPECT_EQ(f->m_rcPosition, c.expected) << c.handle;
        EXPECT_EQ(std::abs(f->m_rcPosition.Width()), std::abs(f->m_rcPosition.Height()));
    }
    // Without Keep Square the corner goes exactly where it is dragged, and the outline is
    // recomputed so the third sample sits on the new corner.
    CFormation* free = Add(kindRectangle, CRect(1000, 1000, 1100, 1040));
    free->MoveHandleTo(FALSE, 5, 1300, 1100, &view);
    EXPECT_EQ(free->m_rcPosition, CRect(1000, 1000, 1300, 1100));
    EXPECT_EQ(free->m_samples[2], CPoint(1300, 1100));  // outline recomputed
}

TEST_F(EditTest, EdgeArcAndLineHandles) {
    // Each edge handle moves only its own side and ignores the other coordinate: 2 the top, 4 the
    // right, 6 the bottom, 8 the left.
    CFormation* f = Add(kindEllipse, CRect(1000, 1000, 1100, 1040));
    f->MoveHandleTo(FALSE, 2, 0, 900, &view);
    f->MoveHandleTo(FALSE, 4, 1200, 0, &view);
    f->MoveHandleTo(FALSE, 6, 0, 1100, &view);
    f->MoveHandleTo(FALSE, 8, 950, 0, &view);
    EXPECT_EQ(f->m_rcPosition, CRect(950, 900, 1200, 1100));

    CFormation* arc = Add(kindArc, CRect(0, 0, 200, 100));
    // Arc handles set angles measured from the centre with y growing downward: straight down is
    // atan2(50, 0) = pi / 2. The bounding rectangle does not change.
    arc->MoveHandleTo(FALSE, 4, 100, 100, &view);  // straight down from the centre (100, 50)
    EXPECT_DOUBLE_EQ(arc->m_dArcStart, kPi / 2);
    EXPECT_EQ(arc->m_rcPosition, CRect(0, 0, 200, 100));
    arc->MoveHandleTo(FALSE, 8, 100, 0, &view);  // straight up: into [0, 2 pi)
    EXPECT_DOUBLE_EQ(arc->m_dArcEnd, std::atan2(-50.0, 0.0) + kTwoPi);
    // An edge handle on an arc leaves its rectangle unchanged.
    arc->MoveHandleTo(FALSE, 2, 500, 500, &view);
    EXPECT_EQ(arc->m_rcPosition, CRect(0, 0, 200, 100));
    arc->MoveHandleTo(FALSE, 5, 400, 200, &view);  // a corner unsets the handles, then places them
    EXPECT_EQ(arc->m_rcPosition, CRect(0, 0, 400, 200));
    EXPECT_NE(arc->m_ptArcStart.x, kUnsetHandle);

    // A line's handle 2 moves its far end, the same as corner 5.
    CFormation* line = Add(kindLine, CRect(0, 0, 100, 100));
    line->MoveHandleTo(FALSE, 2, 300, 50, &view);
    EXPECT_EQ(line->m_rcPosition, CRect(0, 0, 300, 50));
}

// Vertex handles start at 9, so handle 10 moves the second vertex, and the bounds follow it down
// to 400.
TEST_F(EditTest, VertexHandleMovesOneVertex) {
    CFormation* f = AddPoly(kindPolygon, {{100, 100}, {200, 200}, {300, 100}});
    People(f, 3);
    doc.SetModifiedFlag(false);
    f->MoveHandleTo(FALSE, 10, 200, 400, &view);
    EXPECT_EQ(Vertices(*f), (std::vector<CPoint>{{100, 100}, {200, 400}, {300, 100}}));
    EXPECT_EQ(f->m_rcPosition, CRect(100, 100, 300, 400));
    EXPECT_TRUE(doc.IsModified());
    // Handle 12 would be a fourth vertex of a three-vertex polygon, so nothing changes.
    f->MoveHandleTo(FALSE, 12, 0, 0, &view);  // no such vertex
    EXPECT_EQ(f->m_nPoints, 3);
    EXPECT_TRUE(SlotArraysConsistent(doc));

    // A corner handle stretches the vertices with the rectangle.
    f->MoveHandleTo(FALSE, 5, 500, 700, &view);
    EXPECT_EQ(Vertices(*f), (std::vector<CPoint>{{100, 100}, {300, 700}, {500, 100}}));
    EXPECT_EQ(f->m_rcPosition, CRect(100, 100, 500, 700));
}

// ---------------------------------------------------------------------------------------------
// Vertices

TEST(Vertices, InsertDoubleThinDeleteAtTheirLimits) {
    // Builds n zig-zag vertices (i * 20, 0 or 20), so the midpoints are easy to predict. No
    // document or view is involved.
    auto poly = [](int n) {
        auto f = std::make_unique<CDrawPoly>(CRect(0, 0, 0, 0));
        for (int i = 0; i < n; ++i) f->AddPoint(CPoint(i * 20, (i % 2) * 20), nullptr);
        return f;
    };
    auto f = poly(4);
    // Handle 9 is the first vertex, and the new vertex is the midpoint towards the next one: (0,
    // 0) and (20, 20) give (10, 10).
    f->InsertVertex(9, nullptr, 0, 0);  // between the first and the second
    EXPECT_EQ(f->m_points[1], CPoint(10, 10));
    EXPECT_EQ(f->m_nPoints, 5);
    // Inserting after the last vertex, with no neighbour to average, copies that vertex.
    f->InsertVertex(9 + 5, nullptr, 0, 0);  // at the end: no right neighbour
    EXPECT_EQ(f->m_points[5], f->m_points[4]);
    // Non-zero coordinates are used as given instead of a midpoint.
    f->InsertVertex(11, nullptr, 7, 0);  // a given point
    EXPECT_EQ(f->m_points[2], CPoint(7, 0));
    EXPECT_LE(f->m_nPoints, f->m_nAllocPoints);
    EXPECT_EQ(static_cast<int>(f->m_points.size()), f->m_nAllocPoints);

    // DoublePoints adds a midpoint between each pair (n becomes 2n - 1), but 150 vertices are left
    // unchanged. ThinPoints keeps every other vertex but never goes below 2. DeleteVertex never
    // leaves fewer than 2, and ignores handles that are not vertices: 13 is past the fourth
    // vertex, and 8 is a box handle.
    struct Case {
        int n;
        std::function<void(CFormation&)> op;
        int expected;
    } cases[] = {
        {4, [](CFormation& g) { g.DoublePoints(); }, 7},
        {149, [](CFormation& g) { g.DoublePoints(); }, 297},
        {150, [](CFormation& g) { g.DoublePoints(); }, 150},
        {5, [](CFormation& g) { g.ThinPoints(); }, 3},
        {4, [](CFormation& g) { g.ThinPoints(); }, 2},
        {2, [](CFormation& g) { g.ThinPoints(); }, 2},
        {3, [](CFormation& g) { g.DeleteVertex(10, nullptr); }, 2},
        {2, [](CFormation& g) { g.DeleteVertex(9, nullptr); }, 2},
        {4, [](CFormation& g) { g.DeleteVertex(13, nullptr); }, 4},  // no such vertex
        {4, [](CFormation& g) { g.DeleteVertex(8, nullptr); }, 4},
    };
    for (const Case& c : cases) {
        auto g = poly(c.n);
        c.op(*g);
        EXPECT_EQ(g->m_nPoints, c.expected) << c.n;
        // The vertex array stays sized to the allocated count after every operation.
        EXPECT_EQ(static_cast<int>(g->m_points.size()), g->m_nAllocPoints);
    }

    auto d = poly(4);
    d->DoublePoints();
    EXPECT_EQ(Vertices(*d), (std::vector<CPoint>{{0, 0}, {10, 10}, {20, 20}, {30, 10}, {40, 0},
                                                 {50, 10}, {60, 20}}));
    // Thinning keeps vertices 0, 2 and 4 of (0, 0), (20, 20), (40, 0), (60, 20), (80, 0).
    auto t = poly(5);
    t->ThinPoints();
    EXPECT_EQ(Vertices(*t), (std::vector<CPoint>{{0, 0}, {40, 0}, {80, 0}}));
}

TEST(Vertices, NearDuplicatesAndReverse) {
    CDrawPoly f(CRect(0, 0, 0, 0));
    for (CPoint p : {CPoint(0, 0), CPoint(5, 0), CPoint(6, 3), CPoint(100, 0), CPoint(104, 5)})
        f.AddPoint(p, nullptr);
    f.RemoveNearDuplicateVertices();
    // (5, 0) goes; the walk then moves on past (6, 3), which stays; (104, 5) is 9 from (100, 0).
    EXPECT_EQ(Vertices(f), (std::vector<CPoint>{{0, 0}, {6, 3}, {100, 0}}));
    // Reversing the order also sets m_bReversed.
    f.ReverseVertices();
    EXPECT_EQ(Vertices(f), (std::vector<CPoint>{{100, 0}, {6, 3}, {0, 0}}));
    EXPECT_EQ(f.m_bReversed, 1);

    // Removing near-duplicates never drops below two vertices, even when the two are almost the
    // same point.
    CDrawPoly two(CRect(0, 0, 0, 0));
    two.AddPoint({0, 0}, nullptr);
    two.AddPoint({1, 1}, nullptr);
    two.RemoveNearDuplicateVertices();
    EXPECT_EQ(two.m_nPoints, 2);
}

// ---------------------------------------------------------------------------------------------
// The pivot

TEST_F(EditTest, SetPivotLeavesTheDrawnOutlineInPlace) {
    // SetPivot moves the pivot but adjusts the shape so that it is drawn where it was: every drawn
    // sample stays within 2 units, allowing for rounding, under rotation, skew or both.
    struct Case {
        double rotation, skew;
        CPoint pivot;
    } cases[] = {
        {0.7, 0.0, {3000, 3000}},
        {2.5, 0.0, {1500, 1700}},
        {0.4, 0.3, {2200, 2600}},
        {0.0, -0.25, {1200, 900}},
    };
    for (const Case& c : cases) {
        CFormation* f = Add(kindRectangle, CRect(2000, 2000, 2400, 2300));
        f->m_dRotation = c.rotation;
        f->m_dSkew = c.skew;
        f->m_ptPivot = {2000, 2000};
        f->RecalcOutline();
        const std::vector<CPoint> before = DrawnSamples(*f);
        f->SetPivot(&view, c.pivot.x, c.pivot.y);
        EXPECT_EQ(f->m_ptPivot, c.pivot);
        EXPECT_EQ(f->m_ptPivotMarker, c.pivot);
        const std::vector<CPoint> after = DrawnSamples(*f);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 2) << c.rotation << " " << c.skew << " " << i;
            EXPECT_NEAR(after[i].y, before[i].y, 2) << c.rotation << " " << c.skew << " " << i;
        }
    }
    // Untransformed: only the pivot moves.
    CFormation* f = Add(kindRectangle, CRect(2000, 2000, 2400, 2300));
    f->SetPivot(&view, 10, 20);
    EXPECT_EQ(f->m_rcPosition, CRect(2000, 2000, 2400, 2300));
    EXPECT_EQ(f->m_ptPivot, CPoint(10, 20));
}

TEST_F(EditTest, CenterCornerPivotAndUnrotate) {
    // The centre of 2000..2401 by 2000..2301 truncates to (2200, 2150). CenterPivot and
    // CornerPivot put the pivot at the drawn centre and drawn top-left corner, not at the
    // untransformed ones.
    CFormation* f = Add(kindRectangle, CRect(2000, 2000, 2401, 2301));
    f->m_dRotation = 0.6;
    f->m_ptPivot = {2000, 2000};
    f->RecalcOutline();
    EXPECT_EQ(f->GetCenter(), CPoint(2200, 2150));
    const CPoint drawnCentre = f->TransformPoint(f->GetCenter());
    f->CenterPivot(&view);
    EXPECT_EQ(f->m_ptPivot, drawnCentre);
    const CPoint drawnCorner = f->TransformPoint(f->m_rcPosition.TopLeft());
    f->CornerPivot(&view);
    EXPECT_EQ(f->m_ptPivot, drawnCorner);
    f->m_dSkew = 0.1;
    // Unrotate clears the rotation but keeps the skew.
    f->Unrotate(&view);
    EXPECT_EQ(f->m_dRotation, 0.0);
    EXPECT_EQ(f->m_dSkew, 0.1);

    // SetPivotMarker moves only the marker, not the pivot.
    f->SetPivotMarker(5, 6);
    EXPECT_EQ(f->m_ptPivotMarker, CPoint(5, 6));
    EXPECT_NE(f->m_ptPivot, CPoint(5, 6));
}

// ---------------------------------------------------------------------------------------------
// Colours

TEST_F(EditTest, ColoursRepaintThroughTheDocumentAndMarkItModified) {
    CFormation* f = Add(kindRectangle, CRect(0, 0, 100, 100));
    doc.SetModifiedFlag(false);
    // Each colour setter sends one formation hint through the document, two in all here, and marks
    // the document modified.
    f->SetLineColor(RGB(1, 2, 3));
    f->SetFillColor(RGB(4, 5, 6));
    EXPECT_EQ(f->m_logpen.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(f->m_logbrush.lbColor, RGB(4, 5, 6));
    EXPECT_EQ(view.hinted, (std::vector<CFormation*>{f, f}));
    EXPECT_TRUE(doc.IsModified());
}

// ---------------------------------------------------------------------------------------------
// Every operation keeps the slot arrays intact

TEST_F(EditTest, EveryOperationKeepsTheSlotArrays) {
    // Each operation runs on a rotated ellipse and on a four-vertex closed polygon, each with 5
    // members. Handle numbers that name no vertex on the ellipse still have to leave the member
    // slots consistent.
    std::vector<std::function<void(CFormation&)>> ops = {
        [&](CFormation& f) { f.MoveTo(TRUE, CRect(3000, 3000, 3400, 3300), TRUE, &view, FALSE); },
        [&](CFormation& f) { f.OffsetPaste(TRUE, FALSE, &view, FALSE); },
        [&](CFormation& f) { f.ScaleToFitPeople(&view, TRUE); },
        [&](CFormation& f) { f.Mirror(&view, mirrorBoth, 4320, 2000); },
        [&](CFormation& f) { f.FlipHorizontal(&view); },
        [&](CFormation& f) { f.FlipVertical(nullptr); },
        [&](CFormation& f) { f.MoveHandleTo(TRUE, 3, 2600, 1900, &view); },
        [&](CFormation& f) { f.MoveHandleTo(FALSE, 10, 2100, 2500, &view); },
        [&](CFormation& f) { f.ReverseVertices(); },
        [&](CFormation& f) { f.DoublePoints(); },
        [&](CFormation& f) { f.ThinPoints(); },
        [&](CFormation& f) { f.RemoveNearDuplicateVertices(); },
        [&](CFormation& f) { f.InsertVertex(10, &view, 0, 0); },
        [&](CFormation& f) { f.DeleteVertex(9, &view); },
        [&](CFormation& f) { f.SetPivot(&view, 100, 100); },
        [&](CFormation& f) { f.Unrotate(&view); },
    };
    for (size_t i = 0; i < ops.size(); ++i) {
        for (int kind : {kindEllipse, kindClosedPolygon}) {
            CFormation* f = kind == kindEllipse
                                ? Add(kindEllipse, CRect(2000, 2000, 2400, 2300))
                                : AddPoly(kind, {{2000, 2000}, {2400, 2050}, {2300, 2300},
                                                 {2001, 2001}});
            f->m_dRotation = 0.2;
            People(f, 5);
            ops[i](*f);
            EXPECT_TRUE(SlotArraysConsistent(doc)) << "operation " << i << " kind " << kind;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Properties

// Answers the properties dialog from a script: each entry edits the values and says OK, or
// Cancel when empty.
class ScriptedProps : public IModelDialogs {
public:
    // Installing itself as the model dialogs for its lifetime means the properties dialog calls
    // reach the script. The destructor clears the hook so it never points at a destroyed object.
    ScriptedProps() { SetModelDialogs(this); }
    ~ScriptedProps() override { SetModelDialogs(nullptr); }
    // Every call records the values as loaded. An empty script, or a null entry, answers Cancel.
    // Otherwise the entry edits the values and the dialog returns OK.
    bool RunFormationProps(FormationPropsValues& values) override {
        shown.push_back(values);
        if (script.empty()) return false;
        auto edit = script.front();
        script.pop_front();
        if (!edit) return false;
        edit(values);
        return true;
    }
    std::deque<std::function<void(FormationPropsValues&)>> script;
    std::vector<FormationPropsValues> shown;
};

TEST_F(EditTest, PropertiesLoadAndCancel) {
    // A cancelled dialog returns FALSE and leaves the shape as it was, but the loaded values show
    // the conversions. Width 721 is shown halved and rounded as 361, the interval is shown halved,
    // the skew is shown to two decimals (0.125 gives 0.13), and the rotation is shown normalised
    // and in whole degrees.
    ScriptedProps dialog;
    CFormation* f = Add(kindEllipse, CRect(1000, 1000, 1721, 1400), 4);
    f->m_dRotation = -0.5;
    f->m_dSkew = 0.125;
    f->m_strName = "Opener";
    People(f, 3);
    EXPECT_FALSE(f->OnEditProperties(&view));
    ASSERT_EQ(dialog.shown.size(), 1u);
    const FormationPropsValues& v = dialog.shown[0];
    EXPECT_EQ(v.m_strWidth, "361");  // 360.5 rounds half away from zero
    EXPECT_EQ(v.m_strHeight, "200");
    EXPECT_EQ(v.m_strInterval, "45.00");
    EXPECT_EQ(v.m_strSkew, "0.13");
    EXPECT_EQ(v.m_strRotation, FormatFixed(RadToDeg(NormalizeAngle(-0.5)), 0));
    EXPECT_EQ(v.m_strStar, "0.0");
    EXPECT_EQ(v.m_nSides, 0);
    EXPECT_EQ(v.m_nShape, kindEllipse);
    EXPECT_EQ(v.m_nStep, 4);
    EXPECT_EQ(v.m_strPeopleCount, "3");
    EXPECT_EQ(v.m_strName, "Opener");
    // Opening the dialog updates the step status once, even when it is cancelled.
    EXPECT_EQ(view.stepStatus, 1);
    EXPECT_EQ(f->m_rcPosition, CRect(1000, 1000, 1721, 1400));
}

TEST_F(EditTest, PropertiesApplyKeepsUntouchedValuesExactly) {
    // When only the name is edited, the rotation, skew and interval keep their exact values
    // instead of being read back from their shortened text. The view gets one rescale and one
    // window repaint.
    ScriptedProps dialog;
    CFormation* f = Add(kindRectangle, CRect(1000, 1000, 1400, 1200), 0);
    f->m_dRotation = 1.0;
    f->m_dSkew = 0.123;
    f->m_dInterval = 91.3;
    dialog.script.push_back([](FormationPropsValues& v) { v.m_strName = "Box"; });
    EXPECT_FALSE(f->OnEditProperties(&view));
    EXPECT_EQ(f->m_strName, "Box");
    EXPECT_EQ(f->m_dRotation, 1.0);
    EXPECT_EQ(f->m_dSkew, 0.123);
    EXPECT_EQ(f->m_dInterval, 91.3);
    EXPECT_EQ(f->m_rcPosition, CRect(1000, 1000, 1400, 1200));
    EXPECT_EQ(view.rescaled, (std::vector<CFormation*>{f}));
    EXPECT_EQ(view.windowRepaints, 1);

    // Dialog numbers are half the stored values. Width 4000 would be 8000 but is capped at 7200,
    // giving a right edge of 1000 + 7200. Interval 30 is stored as 60. A skew of 9 comes back as
    // 6.0.
    dialog.script.push_back([](FormationPropsValues& v) {
        v.m_strWidth = "4000";  // capped at 7200 half-inches
        v.m_strHeight = "x";    // no number: unchanged
        v.m_strInterval = "30";
        v.m_strRotation = "0";
        v.m_strSkew = "9";
        v.m_bFill = 1;
        v.m_crColor = RGB(9, 9, 9);
        v.m_nRows = -5;  // without Block: no rows, as a save and reopen keep them
    });
    EXPECT_FALSE(f->OnEditProperties(&view));
    // Without Block, any rows entered are stored as 0.
    EXPECT_EQ(f->m_nRows, 0);
    EXPECT_EQ(f->m_rcPosition, CRect(1000, 1000, 8200, 1200));
    EXPECT_EQ(f->m_dInterval, 60.0);
    EXPECT_EQ(f->m_dRotation, 0.0);
    EXPECT_EQ(f->m_dSkew, 6.0);
    // Fill gives a solid brush, and the chosen colour goes to the pen.
    EXPECT_EQ(f->m_logbrush.lbStyle, BS_SOLID);
    EXPECT_EQ(f->m_logpen.lopnColor, RGB(9, 9, 9));

    // People filling the area: no Scale To Fit, and a too small interval becomes the default.
    dialog.script.push_back([](FormationPropsValues& v) {
        v.m_bFillPeople = 1;
        v.m_bScaleToFit = 1;
        v.m_strInterval = "10";
        v.m_bCornerPivot = 1;
    });
    f->m_dRotation = 0.5;
    // Corner Pivot uses the drawn top-left corner, so it is taken after the rotation of 0.5 has
    // been set.
    const CPoint corner = f->TransformPoint(f->m_rcPosition.TopLeft());
    // A null view is accepted here too.
    EXPECT_FALSE(f->OnEditProperties(nullptr));
    EXPECT_EQ(f->m_dInterval, 90.0);
    EXPECT_EQ(f->m_bScaleToFit, 0);
    EXPECT_TRUE(f->m_bFillPeople);
    EXPECT_EQ(f->m_ptPivot, corner);
}

// Changing the shape builds a new formation at the same step, appended last. The members move to
// it in slot order, the old formation is left with none, and OnEditProperties returns TRUE. The
// test removes the old formation itself. An interval of 50 is stored as 100, and the rescale is
// asked for on the new formation.
TEST_F(EditTest, PropertiesNewShapeReplacesTheFormationAndKeepsItsPeople) {
    ScriptedProps dialog;
    CFormation* f = Add(kindRectangle, CRect(1000, 1000, 1400, 1200), 8);
    std::vector<CPerson*> people = People(f, 4);
    dialog.script.push_back([](FormationPropsValues& v) {
        v.m_nShape = kindEllipse;
        v.m_strName = "Ring";
        v.m_strInterval = "50";
        v.m_crColor = RGB(200, 0, 0);
        v.m_bReverse = 1;
        v.m_bCenterPivot = 1;
    });
    EXPECT_TRUE(f->OnEditProperties(&view));
    CFormation* g = doc.m_formations.back().get();
    ASSERT_NE(g, f);
    EXPECT_EQ(g->m_nKind, kindEllipse);
    EXPECT_EQ(g->m_nStep, 8);
    EXPECT_EQ(g->m_nPeople, 4);
    EXPECT_EQ(f->m_nPeople, 0);
    EXPECT_EQ(g->m_strName, "Ring");
    EXPECT_EQ(g->m_dInterval, 100.0);
    EXPECT_EQ(g->m_logpen.lopnColor, RGB(200, 0, 0));
    EXPECT_EQ(g->m_bReversed, 1);
    EXPECT_EQ(g->m_ptPivot, g->GetCenter());
    EXPECT_EQ(view.rescaled, (std::vector<CFormation*>{g}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g->m_places[i]->m_pPerson, people[i]);
    doc.RemoveFormation(f);
    EXPECT_TRUE(SlotArraysConsistent(doc));

    // Sides above 2 make a regular polygon even with the same shape.
    CFormation* p = Add(kindClosedPolygon, CRect(3000, 3000, 3400, 3400), 8);
    // Setting 5 sides builds a regular polygon even though the shape is unchanged, so the
    // formation is replaced by one with 5 vertices.
    dialog.script.push_back([](FormationPropsValues& v) { v.m_nSides = 5; });
    EXPECT_TRUE(p->OnEditProperties(&view));
    EXPECT_EQ(doc.m_formations.back()->m_nPoints, 5);
}

TEST_F(EditTest, PropertiesStepChangeKeepsPlacesAndFormationsInOrder) {
    // Moving formation a from step 0 to 40 makes it the last formation in the list. Each member's
    // place on it becomes their last place, and the current and last steps follow it to 40.
    ScriptedProps dialog;
    CFormation* a = Add(kindRectangle, CRect(1000, 1000, 1400, 1200), 0);
    CFormation* b = Add(kindLine, CRect(1000, 2000, 1400, 2000), 16);
    CFormation* c = Add(kindEllipse, CRect(3000, 2000, 3400, 2300), 32);
    CPerson* p = AddMember(doc, 1, {a, b, c});
    CPerson* q = AddMember(doc, 2, {a, b});

    dialog.script.push_back([](FormationPropsValues& v) { v.m_nStep = 40; });
    EXPECT_FALSE(a->OnEditProperties(&view));
    EXPECT_EQ(a->m_nStep, 40);
    EXPECT_EQ(doc.m_nCurrentStep, 40);
    EXPECT_EQ(doc.m_nLastStep, 40);
    EXPECT_EQ(p->m_places.back()->m_pFormation, a);
    EXPECT_EQ(q->m_places.back()->m_pFormation, a);
    EXPECT_EQ(doc.m_formations.back().get(), a);
    EXPECT_TRUE(SlotArraysConsistent(doc));

    // Step 32 is taken by member 1 on another formation: refused, the rest applies.
    testing::ScriptedMessages messages;
    dialog.script.push_back([](FormationPropsValues& v) {
        v.m_nStep = 32;
        v.m_strName = "Moved";
    });
    EXPECT_FALSE(b->OnEditProperties(&view));
    EXPECT_EQ(b->m_nStep, 16);
    EXPECT_EQ(b->m_strName, "Moved");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Formation / Prop Properties");
    EXPECT_TRUE(SlotArraysConsistent(doc));
}

}  // namespace
}  // namespace ko

namespace ko {
namespace {

// Damaged shows can hold any coordinates, rotation or interval: editing stays defined.
TEST_F(EditTest, ExtremeValuesStayDefined) {
    // The rectangles span the whole int range, are reversed across it, or are empty. Each kind
    // also gets an unusable interval (NaN or 1e-300) and, for lines, a rotation of 1e300. Every
    // editing call runs and only slot consistency is checked; return values are discarded.
    const CRect wild[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, 0, INT_MIN, 10},
                          {-5, -5, -5, -5}};
    for (const CRect& r : wild) {
        for (int kind : {kindRectangle, kindEllipse, kindLine, kindArc}) {
            CFormation* f = Add(kindRectangle, r);
            f->m_nKind = kind;
            f->m_dInterval = kind == kindArc ? std::nan("") : 1e-300;
            f->m_dRotation = kind == kindLine ? 1e300 : 0.0;
            f->m_nRows = 0;
            People(f, 3);
            // Handles are read, not checked, so that the lookup itself runs on every extreme
            // shape.
            for (int h = 1; h <= 8; ++h) f->GetHandle(h);
            f->ResizeByDelta(INT_MIN, INT_MAX, TRUE);
            f->MoveTo(TRUE, CRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN), TRUE, &view, TRUE);
            f->Mirror(&view, mirrorBoth, INT_MAX, INT_MIN);
            f->MoveHandleTo(TRUE, 1, INT_MIN, INT_MAX, &view);
            // Block mode is set only for rectangles, so FitToPeople takes the row and column path
            // for them and the outline path for the other kinds.
            f->m_bBlock = kind == kindRectangle;
            f->FitToPeople(&view, 100, TRUE);
            f->SetPivot(&view, INT_MIN, INT_MAX);
            f->GetCenter();
            f->OffsetPaste(FALSE, TRUE, &view, TRUE);
            EXPECT_TRUE(SlotArraysConsistent(doc));
        }
    }
}

}  // namespace
}  // namespace ko
