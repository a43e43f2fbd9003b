/*
 * Checks how the document, its formations and its people draw onto a RecordingDC, and how clicks
 * find them. The RecordingDC keeps every drawing call as an Op with its kind, points, rect, pen,
 * brush, font and text, and each test inspects that list. DrawView answers what drawing asks of a
 * field view: which formations and people are selected, whether it is in 3-D and active, a
 * projection and two fonts. The fixture fills a CKoDoc through small helpers. The global
 * g_currentTool is shared by every test, so SetUp and TearDown both put it back to the selection
 * tool.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "model/document.h"
#include "model/geometry.h"
#include "model/tool_kind.h"
#include "platform/base/recording_dc.h"
#include "platform/base/region.h"

namespace ko {
namespace {

using Op = RecordingDC::Op;

// A field view as drawing sees it: a formation selection, a people selection, a 3-D switch with
// a simple projection, and fonts.
class DrawView : public IFieldView {
public:
    void RemoveFormation(CFormation*) override {}
    void RemovePerson(CPerson*) override {}
    bool IsSelectedPerson(const CPerson* p) const override {
        return std::find(people.begin(), people.end(), p) != people.end();
    }
    void InvalObj(CFormation*) override {}
    bool Is3DMode() const override { return threeD; }
    bool IsActive() const override { return active; }
    void Animate() override {}
    void RescaleFormation(CFormation*) override {}
    bool IsSelectedFormation(const CFormation* f) const override {
        return std::find(formations.begin(), formations.end(), f) != formations.end();
    }
    // The projection halves each coordinate and shifts it, so (100, 0) lands on (1050, 500); the
    // 3-D tests below work out their expected points with it.
    CPoint ProjectPoint(CPoint p) const override { return {p.x / 2 + 1000, p.y / 2 + 500}; }
    const FontSpec* IdFont() const override { return &idFont; }
    const FontSpec* PeopleFont() const override { return &peopleFont; }

    bool threeD = false;
    bool active = true;
    std::vector<const CFormation*> formations;
    std::vector<const CPerson*> people;
    // FontSpec fields are read by the tests as height then width: the ID label is 20 high and 10
    // wide, and the people letter is 30 high and 10 wide.
    FontSpec idFont{20, 10, FW_NORMAL};
    FontSpec peopleFont{30, 10, FW_BOLD};
};

class DrawingTest : public ::testing::Test {
protected:
    // Past outlines and direction indicators are off by default, so only the tests that switch
    // them on see the extra lines and arrowheads they add.
    void SetUp() override {
        doc.m_bOutlinePast = 0;
        doc.m_bDirectionalIndicators = 0;
        g_currentTool = toolFormationSelect;
    }
    // Some tests switch to the Rotate tool; restoring the global here keeps that from leaking into
    // later tests.
    void TearDown() override { g_currentTool = toolFormationSelect; }

    // Builds a rectangle-shaped formation of any kind at one step. RecalcOutline runs last, after
    // kind, pen and brush are set. Filled means a solid red brush; otherwise the brush is left as
    // constructed.
    CFormation* AddRect(int kind, CRect rc, int step, bool filled = false) {
        auto* f = new CDrawRect(rc);
        f->m_nKind = kind;
        doc.AddFormationAtStep(f, step);
        f->m_logpen.lopnColor = RGB(10, 20, 30);
        if (filled) f->m_logbrush = {BS_SOLID, RGB(200, 0, 0), 0};
        f->RecalcOutline();
        return f;
    }
    // The point count and the allocated count are both set to the vector's size so the formation's
    // arrays agree, then bounds and outline are recomputed from the points.
    CFormation* AddPoly(int kind, std::vector<CPoint> pts, int step) {
        auto* f = new CDrawPoly(CRect(pts[0], pts[0]));
        f->m_nKind = kind;
        f->m_nPoints = static_cast<int>(pts.size());
        f->m_nAllocPoints = f->m_nPoints;
        f->m_points = pts;
        doc.AddFormationAtStep(f, step);
        f->m_logpen.lopnColor = RGB(10, 20, 30);
        f->RecalcBounds(nullptr);
        f->RecalcOutline();
        return f;
    }
    // The marker is a square of 2 × m_nShapeSize centred on the position; with a shape size of 24
    // a person at (1000, 1000) gets 976..1024 on each axis.
    CPerson* AddPerson(CPoint at, int id = 1) {
        auto p = std::make_unique<CPerson>();
        p->m_pDocument = &doc;
        p->m_nIdNumber = id;
        p->m_ptPos = at;
        const int s = doc.m_nShapeSize;
        p->m_rcPosition = CRect(at.x - s, at.y - s, at.x + s, at.y + s);
        doc.m_people.push_back(std::move(p));
        return doc.m_people.back().get();
    }
    // Collects the non-text ops drawn with one pen colour, so a label in the same colour does not
    // count as a drawn outline.
    std::vector<const Op*> Drawn(COLORREF penColor) const {
        std::vector<const Op*> out;
        for (const Op& op : dc.ops)
            if (op.pen.color == penColor && op.kind != RecordingDC::kText) out.push_back(&op);
        return out;
    }

    CKoDoc doc;
    DrawView view;
    RecordingDC dc;
};

// A selected formation is drawn in m_crSelected only in 2-D, and only for drawing: its own pen
// colour is left unchanged in both modes.
TEST_F(DrawingTest, SelectionColourOnlyIn2D) {
    CFormation* f = AddRect(kindRectangle, CRect(0, 0, 360, 360), 0, true);
    view.formations = {f};
    doc.Draw(&dc, &view);
    EXPECT_FALSE(Drawn(doc.m_crSelected).empty());
    EXPECT_EQ(f->m_logpen.lopnColor, RGB(10, 20, 30));  // the stored colour stays
    dc.Clear();
    view.threeD = true;
    doc.Draw(&dc, &view);
    EXPECT_TRUE(Drawn(doc.m_crSelected).empty());
    EXPECT_FALSE(Drawn(RGB(10, 20, 30)).empty());
}

// Each row gives printing, 3-D, animating and draw-on-animate, and whether the hollow rectangle
// appears. The filled rectangle and the line lasting to step 8 must appear in every row.
TEST_F(DrawingTest, ReducedModeDrawsOnlyFilledOrLastingFormations) {
    struct Case {
        const char* name;
        bool printing, threeD, animating, drawOnAnimate;
        bool hollowDrawn;
    } cases[] = {
        {"screen", false, false, false, false, true},
        {"printing", true, false, false, false, false},
        {"3-D", false, true, false, false, false},
        {"animating", false, false, true, false, false},
        {"animating, draw on animate", false, false, true, true, true},
    };
    CFormation* hollow = AddRect(kindRectangle, CRect(0, 0, 360, 360), 0);
    CFormation* filled = AddRect(kindRectangle, CRect(1000, 0, 1360, 360), 0, true);
    filled->m_logpen.lopnColor = RGB(1, 1, 1);
    // With print colour on, printing keeps the filled rectangle's own pen colour, so it still
    // matches RGB(1, 1, 1).
    doc.m_bPrintColor = 1;
    CFormation* lasting = AddRect(kindLine, CRect(2000, 0, 2360, 0), 0);
    lasting->m_logpen.lopnColor = RGB(2, 2, 2);
    lasting->m_nEndStep = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc.Clear();
        dc.SetPrinting(c.printing);
        view.threeD = c.threeD;
        doc.m_bAnimating = c.animating;
        doc.m_bDrawOnAnimate = c.drawOnAnimate;
        doc.Draw(&dc, &view);
        EXPECT_EQ(!Drawn(RGB(10, 20, 30)).empty(), c.hollowDrawn);
        EXPECT_FALSE(Drawn(RGB(1, 1, 1)).empty());
        EXPECT_FALSE(Drawn(RGB(2, 2, 2)).empty());
    }
    (void)hollow;
}

// Formations sit at steps 0, 8 and 12 and the current step is 16. The step-12 one is filled and
// draws no outline, and the step-0 one is not outlined either; only the step-8 rectangle appears
// in the past colour.
TEST_F(DrawingTest, OutlinePastDrawsOnlyTheNearestEarlierStep) {
    doc.m_bOutlinePast = 1;
    doc.m_crPast = RGB(1, 2, 3);
    doc.m_crFuture = RGB(4, 5, 6);
    CFormation* early = AddRect(kindRectangle, CRect(0, 0, 360, 360), 0);
    CFormation* near = AddRect(kindRectangle, CRect(1000, 1000, 1360, 1360), 8);
    near->m_ptPivotMarker = CPoint(500, 600);
    AddRect(kindRectangle, CRect(2000, 0, 2360, 360), 12, true);  // filled: no outline
    doc.SetCurrentStep(16);
    doc.Draw(&dc, &view);
    const auto past = Drawn(RGB(1, 2, 3));
    ASSERT_EQ(past.size(), 4u);  // the four sides of the step-8 rectangle
    EXPECT_EQ(past[0]->points[0], CPoint(1000, 1000));
    const auto pivots = dc.OfKind(RecordingDC::kEllipse);
    ASSERT_EQ(pivots.size(), 1u);
    // The pivot marker is a circle of radius 36 around (500, 600), drawn in the future colour even
    // though its formation is a past one.
    EXPECT_EQ(pivots[0]->rect, CRect(464, 564, 536, 636));
    EXPECT_EQ(pivots[0]->pen.color, RGB(4, 5, 6));
    (void)early;
}

// At step 2, with formations at steps 8 and 16, only the step-8 rectangle is outlined in the
// future colour; any future line at x ≥ 1000 would belong to the step-16 one.
TEST_F(DrawingTest, OutlineFutureDrawsTheNextFormationStep) {
    doc.m_bOutlineFuture = 1;
    doc.m_crFuture = RGB(4, 5, 6);
    AddRect(kindRectangle, CRect(0, 0, 360, 360), 8);
    AddRect(kindRectangle, CRect(1000, 0, 1360, 360), 16);
    doc.SetCurrentStep(2);
    doc.Draw(&dc, &view);
    const auto future = Drawn(RGB(4, 5, 6));
    ASSERT_FALSE(future.empty());
    EXPECT_EQ(future[0]->points[0], CPoint(0, 0));
    for (const Op* op : future) {
        if (op->kind == RecordingDC::kLine) {
            EXPECT_LT(op->points[0].x, 1000);
        }
    }
}

// A 300 × 90 block with 4 rows draws one line per row at y = 0, 30, 60, 90, that is 90 / (4 − 1)
// apart.
TEST_F(DrawingTest, BlockRowsAndLineEnds) {
    CFormation* block = AddRect(kindRectangle, CRect(0, 0, 300, 90), 0);
    block->m_bBlock = 1;
    block->m_nRows = 4;
    block->Draw(&dc, 0, &view);
    std::vector<int> ys;
    for (const Op* op : dc.OfKind(RecordingDC::kLine)) ys.push_back(op->points[0].y);
    EXPECT_EQ(ys, (std::vector<int>{0, 30, 60, 90}));

    dc.Clear();
    block->m_nRows = 1;
    // With a single row only one line is drawn, along the bottom edge at y = 90.
    block->Draw(&dc, 0, &view);
    ASSERT_EQ(dc.ops.size(), 1u);
    EXPECT_EQ(dc.ops[0].points, (std::vector<CPoint>{{0, 90}, {300, 90}}));

    dc.Clear();
    CFormation* line = AddRect(kindLine, CRect(0, 0, 100, 0), 0);
    line->m_logpen.lopnWidth = CPoint(6, 6);
    // A 6-wide pen moves each end by half its width, 3: the first end by (+3, +3) and the second
    // by (−3, −3), so (0, 0)–(100, 0) becomes (3, 3)–(97, −3).
    line->Draw(&dc, 0, &view);
    ASSERT_EQ(dc.ops.size(), 1u);
    EXPECT_EQ(dc.ops[0].points, (std::vector<CPoint>{{3, 3}, {97, -3}}));
    EXPECT_EQ(dc.ops[0].pen.width, 6);

    // Whatever width a pen was given, the ends move by half of it without overflow, and stop at
    // the coordinates' limit.
    const int m = kMaxCoordinate;
    // INT_MAX and INT_MIN widths must not overflow when halved and added; the ends are clamped to
    // ±kMaxCoordinate, moving in opposite directions for the two signs.
    struct Case {
        int width;
        std::vector<CPoint> ends;
    } widths[] = {{INT_MAX, {{m, m}, {-m, -m}}}, {INT_MIN, {{-m, -m}, {m, m}}}};
    for (const Case& c : widths) {
        SCOPED_TRACE(c.width);
        dc.Clear();
        line->m_logpen.lopnWidth = CPoint(c.width, c.width);
        line->Draw(&dc, 0, &view);
        ASSERT_EQ(dc.ops.size(), 1u);
        EXPECT_EQ(dc.ops[0].points, c.ends);
    }
}

// An ellipse is drawn as one closed polyline of 141 points whose first and last points are equal.
TEST_F(DrawingTest, KindsDrawTheirOutlines) {
    CFormation* ellipse = AddRect(kindEllipse, CRect(0, 0, 720, 360), 0);
    ellipse->Draw(&dc, 0, &view);
    ASSERT_EQ(dc.OfKind(RecordingDC::kPolyline).size(), 1u);
    const Op& ring = dc.ops[0];
    EXPECT_EQ(ring.points.size(), 141u);
    EXPECT_EQ(ring.points.front(), ring.points.back());

    dc.Clear();
    std::vector<CPoint> many;
    for (int i = 0; i < 600; ++i) many.push_back({100 + i * 10, 100 + (i % 2) * 50});
    CFormation* poly = AddPoly(kindPolygon, many, 0);
    // A 600-point polygon comes out as a single polyline with all 600 points.
    poly->Draw(&dc, 0, &view);
    ASSERT_EQ(dc.OfKind(RecordingDC::kPolyline).size(), 1u);
    EXPECT_EQ(dc.ops[0].points.size(), 600u);

    dc.Clear();
    CFormation* closed = AddPoly(kindClosedPolygon, {{0, 0}, {100, 0}, {50, 80}}, 0);
    closed->m_logbrush = {BS_SOLID, RGB(0, 0, 200), 0};
    // A closed polygon is filled with its own brush colour.
    closed->Draw(&dc, 0, &view);
    ASSERT_EQ(dc.OfKind(RecordingDC::kPolygon).size(), 1u);
    EXPECT_EQ(dc.ops[0].brush.color, RGB(0, 0, 200));

    dc.Clear();  // 3-D: every point projected
    view.threeD = true;
    closed->Draw(&dc, 0, &view);
    // In 3-D the second vertex (100, 0) projects to (100/2 + 1000, 0/2 + 500) = (1050, 500).
    EXPECT_EQ(dc.ops[0].points[1], CPoint(1050, 500));
}

// With direction indicators on, a one-step line gets one arrowhead: a closed four-point polygon
// that starts and ends at the line's far end (1000, 0).
TEST_F(DrawingTest, ArrowheadsForPropsAndDirectionIndicators) {
    CFormation* line = AddRect(kindLine, CRect(0, 0, 1000, 0), 0);
    doc.m_bDirectionalIndicators = 1;
    line->Draw(&dc, 0, &view);
    auto heads = dc.OfKind(RecordingDC::kPolygon);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0]->points.size(), 4u);
    EXPECT_EQ(heads[0]->points[0], CPoint(1000, 0));
    EXPECT_EQ(heads[0]->points[3], CPoint(1000, 0));
    // No indicator when printing, for past outlines, or for a formation lasting several steps.
    dc.Clear();
    // Step −1 draws the line as a past outline, which takes no indicator; the next two calls cover
    // printing and a line lasting to step 4.
    line->Draw(&dc, -1, &view);
    dc.SetPrinting(true);
    line->Draw(&dc, 0, &view);
    dc.SetPrinting(false);
    line->m_nEndStep = 4;
    line->Draw(&dc, 0, &view);
    EXPECT_TRUE(dc.OfKind(RecordingDC::kPolygon).empty());
    // Setting m_bArrow draws the head even though the line still lasts to step 4.
    line->m_bArrow = true;  // a prop's arrow always shows in 2-D
    line->Draw(&dc, 0, &view);
    EXPECT_EQ(dc.OfKind(RecordingDC::kPolygon).size(), 1u);
}

// Pen style 42 makes only the first formation skip drawing; the document still draws the second
// one, which is why the only recorded line is at y ≈ 100.
TEST_F(DrawingTest, BadPenSkipsOnlyThatFormation) {
    CFormation* bad = AddRect(kindLine, CRect(0, 0, 100, 0), 0);
    bad->m_logpen.lopnStyle = 42;
    AddRect(kindLine, CRect(0, 100, 100, 100), 0);
    doc.Draw(&dc, &view);
    ASSERT_EQ(dc.OfKind(RecordingDC::kLine).size(), 1u);
    EXPECT_EQ(dc.ops[0].points[0].y, 101);  // a 1-wide pen moves the first end by 1
}

// Printing without print colour: the filled rectangle and the person are drawn with a solid black
// 1-wide pen, while the closed polygon keeps its pen colour.
TEST_F(DrawingTest, BlackAndWhitePrintingMakesRectanglesAndPeopleBlack) {
    CFormation* rect = AddRect(kindRectangle, CRect(0, 0, 360, 360), 0, true);
    CFormation* poly = AddPoly(kindClosedPolygon, {{0, 0}, {100, 0}, {50, 80}}, 0);
    poly->m_logbrush = {BS_SOLID, RGB(0, 0, 200), 0};
    CPerson* p = AddPerson({500, 500});
    p->m_logpen.lopnColor = RGB(0, 99, 0);
    dc.SetPrinting(true);
    doc.Draw(&dc, &view);
    ASSERT_EQ(dc.ops.size(), 3u);
    EXPECT_EQ(dc.ops[0].pen, (PenSpec{PS_SOLID, 1, 0}));
    EXPECT_EQ(dc.ops[1].pen.color, RGB(10, 20, 30));  // polygons print in their own colour
    // The third op is the person's square marker, not a formation.
    EXPECT_EQ(dc.ops[2].kind, RecordingDC::kRectangle);
    EXPECT_EQ(dc.ops[2].pen, (PenSpec{PS_SOLID, 1, 0}));
    (void)rect;
}

// A selected polygon gets eight inverted tracker handles, each 2 × m_nControlHandleSize wide, and
// one blue-filled circle per vertex drawn with the selection pen.
TEST_F(DrawingTest, TrackersAndPivotsOfTheSelection) {
    CFormation* poly = AddPoly(kindPolygon, {{0, 0}, {400, 0}, {400, 400}}, 0);
    poly->m_ptPivotMarker = CPoint(200, 200);
    view.formations = {poly};
    doc.Draw(&dc, &view);
    const auto inverted = dc.OfKind(RecordingDC::kInvert);
    EXPECT_EQ(inverted.size(), 8u);
    EXPECT_EQ(inverted[0]->rect.Width(), 2 * doc.m_nControlHandleSize);
    const auto circles = dc.OfKind(RecordingDC::kEllipse);
    ASSERT_EQ(circles.size(), 3u);  // one per vertex
    EXPECT_EQ(circles[0]->brush.color, 0x0000FFu);
    EXPECT_EQ(circles[0]->pen.color, doc.m_crSelected);
    // The circle for vertex (400, 400) has radius 36.
    EXPECT_EQ(circles[2]->rect, CRect(364, 364, 436, 436));
    // The pivot X in the selection colour, two circles with the Rotate tool.
    std::vector<const Op*> cross;
    for (const Op* op : dc.OfKind(RecordingDC::kLine))
        if (op->points[0] == CPoint(200, 200)) cross.push_back(op);
    ASSERT_EQ(cross.size(), 4u);
    EXPECT_EQ(cross[0]->pen.color, doc.m_crSelected);
    dc.Clear();
    g_currentTool = toolRotate;
    // With the Rotate tool the pivot marker becomes two circles, radius 72 then radius 36, around
    // (200, 200).
    poly->DrawPivotMarker(TRUE, &dc, FALSE);
    ASSERT_EQ(dc.ops.size(), 2u);
    EXPECT_EQ(dc.ops[0].rect, CRect(128, 128, 272, 272));
    EXPECT_EQ(dc.ops[1].rect, CRect(164, 164, 236, 236));
    // No trackers in a view that is not active, or in lasso mode.
    dc.Clear();
    view.active = false;
    doc.Draw(&dc, &view);
    EXPECT_TRUE(dc.OfKind(RecordingDC::kInvert).empty());
    dc.Clear();
    doc.m_bLassoMode = 1;
    poly->DrawTracker(&dc, 1);
    EXPECT_TRUE(dc.ops.empty());
}

// Each marker kind maps to one first op kind: square to rectangle, circle to ellipse, cross to
// lines, flag to polygon.
TEST_F(DrawingTest, PeopleMarkersByKindAndLetters) {
    CPerson* p = AddPerson({500, 500});
    const CRect m = p->m_rcPosition;
    struct Case {
        int kind;
        RecordingDC::Kind drawn;
    } cases[] = {{kindSquare, RecordingDC::kRectangle},
                 {kindCircle, RecordingDC::kEllipse},
                 {kindCross, RecordingDC::kLine},
                 {kindFlag, RecordingDC::kPolygon}};
    for (const Case& c : cases) {
        dc.Clear();
        p->m_nKind = c.kind;
        p->DrawOnField(&dc, &view);
        ASSERT_FALSE(dc.ops.empty());
        EXPECT_EQ(dc.ops[0].kind, c.drawn);
    }
    // After the loop the flag is the last kind drawn; its polygon is a triangle of the marker's
    // top left, bottom right and bottom left corners.
    EXPECT_EQ(dc.ops[0].points, (std::vector<CPoint>{m.TopLeft(), m.BottomRight(),
                                                     {m.left, m.bottom}}));
    // A letter replaces the marker, centred, with the people font, in the pen colour.
    dc.Clear();
    p->m_strLabel = "B";
    p->m_logpen.lopnColor = RGB(0, 0, 77);
    p->DrawOnField(&dc, &view);
    ASSERT_EQ(dc.ops.size(), 1u);
    EXPECT_EQ(dc.ops[0].kind, RecordingDC::kText);
    EXPECT_EQ(dc.ops[0].font, view.peopleFont);
    // The letter is centred by half the font's width and height: (500 − 10/2, 500 − 30/2).
    EXPECT_EQ(dc.ops[0].points[0], CPoint(500 - 5, 500 - 15));
    EXPECT_EQ(dc.ops[0].color, RGB(0, 0, 77));
    // Letter fill: the fill colour when the brush is filled.
    dc.Clear();
    // With letter fill on and a solid brush, the text takes the brush colour in place of the pen
    // colour.
    doc.m_bLetterFill = 1;
    p->m_logbrush = {BS_SOLID, RGB(0, 66, 0), 0};
    p->DrawOnField(&dc, &view);
    EXPECT_EQ(dc.ops[0].color, RGB(0, 66, 0));
    // Absent people are not drawn; one without a position sits in the top left corner.
    dc.Clear();
    p->m_bAbsent = 1;
    p->DrawOnField(&dc, &view);
    EXPECT_TRUE(dc.ops.empty());
    p->m_bAbsent = 0;
    p->m_strLabel.clear();
    p->m_nKind = kindSquare;
    // A rect with negative coordinates is treated as having no position and is drawn as a
    // 48-square marker at the top left corner, (0, 0, 48, 48).
    p->m_rcPosition = CRect(-1023, -1023, -975, -975);
    p->DrawOnField(&dc, &view);
    EXPECT_EQ(dc.ops[0].rect, CRect(0, 0, 48, 48));
}

// The person has a place at step 0 and one at step 16. MarchModeText describes the later place:
// wait before, a letter per mode and its flags, then wait after, so Float with 4 and 2 gives
// "4F2".
TEST_F(DrawingTest, MarchModeLetters) {
    CFormation* a = AddRect(kindLine, CRect(0, 0, 720, 0), 0);
    CFormation* b = AddRect(kindLine, CRect(0, 360, 720, 360), 16);
    CPerson* p = AddPerson({0, 0});
    p->AddPlace(nullptr, a, FALSE);
    CPlace* next = p->AddPlace(nullptr, b, FALSE);
    ASSERT_NE(next, nullptr);
    struct Case {
        int mode;
        bool anchor, reverse, clockwise, begin, end;
        int before, after;
        const char* text;
    } cases[] = {
        {modeFloat, false, false, false, false, false, 4, 2, "4F2"},
        // Alone in its group, a Follow Leader member leads it (the letters of the other members
        // of a group are the drill sheet test's).
        {modeFollowLeader, false, false, false, false, false, 0, 0, "T"},
        {modeFollowLeader, false, true, false, false, false, 2, 0, "2T"},
        {modePivot, false, false, true, false, false, 0, 0, "P"},
        {modePivot, false, false, false, false, false, 0, 0, "V"},
        {modeXY, false, false, false, false, false, 0, 3, "X3"},
        {modeYX, false, false, false, false, false, 0, 0, "Y"},
        {modeArcExpand, false, false, false, true, false, 0, 0, "A+-"},
        {modeArcExpand, false, false, false, false, true, 0, 0, "A-+"},
        {modeSkew, false, false, false, false, false, 0, 0, "S"},
    };
    for (const Case& c : cases) {
        next->m_nMode = c.mode;
        next->m_bAnchor = c.anchor;
        next->m_bReverse = c.reverse;
        next->m_bClockwise = c.clockwise;
        next->m_bBeginClockwise = c.begin;
        next->m_bEndClockwise = c.end;
        next->m_nWaitBefore = c.before;
        next->m_nWaitAfter = c.after;
        EXPECT_EQ(p->MarchModeText(), c.text);
    }
    // At step 16 the last place is reached and nothing follows, so the text is "?".
    doc.SetCurrentStep(16);  // no place after the current step
    EXPECT_EQ(p->MarchModeText(), "?");
    doc.SetCurrentStep(0);
    // With march modes shown, drawing the person writes the last case's text, "S", for Skew.
    doc.m_bShowMarchModes = 1;
    p->DrawOnField(&dc, &view);
    ASSERT_FALSE(dc.Texts().empty());
    EXPECT_EQ(dc.Texts()[0], "S");
}

// The label is tried right, left, above, then below, and falls back onto the marker once all four
// are blocked. Sideways offsets are 24 + 10/2 = 29 (half marker plus half label width); vertical
// ones are 24 + 20/2 = 34.
TEST_F(DrawingTest, LabelsMoveToTheFirstFreeSide) {
    doc.m_bShowIds = 1;
    doc.m_nLabelSide = 0;  // right first
    CPerson* p = AddPerson({1000, 1000}, 7);
    // The label is 10 wide and 20 high; the marker 48 square at 976..1024.
    auto labelAt = [&]() {
        dc.Clear();
        p->DrawLabel(&dc, &view);
        // The label is the last op DrawLabel records.
        return dc.ops.back().points[0];
    };
    dc.SelectFont(&view.idFont);
    // Centred on (1000, 1000): (1000 − 10/2, 1000 − 20/2) = (995, 990).
    const CPoint centred(995, 990);
    EXPECT_EQ(labelAt(), centred + CPoint(29, 0));
    // A marker at 1050 covers 1026..1074 and overlaps the right-hand label at 1024..1034, so the
    // label moves left.
    AddPerson({1050, 1000}, 8);  // blocks the right
    EXPECT_EQ(labelAt(), centred - CPoint(29, 0));
    AddPerson({950, 1000}, 9);  // and the left
    EXPECT_EQ(labelAt(), centred - CPoint(0, 34));
    AddPerson({1000, 950}, 10);  // and above
    EXPECT_EQ(labelAt(), centred + CPoint(0, 34));
    AddPerson({1000, 1050}, 11);  // all four: on the marker
    EXPECT_EQ(labelAt(), centred);
    // The slot index in place of the number; a blank without a place.
    doc.m_bIdAsIndex = 1;
    p->DrawLabel(&dc, &view);
    EXPECT_EQ(dc.ops.back().text, " ");
    // The document selects the ID font for the people loop.
    dc.Clear();
    dc.SelectFont(nullptr);
    doc.Draw(&dc, &view);
    ASSERT_NE(dc.FindText(" "), nullptr);
    EXPECT_EQ(dc.FindText(" ")->font, view.idFont);
    EXPECT_EQ(dc.GetFont(), nullptr);
}

// The index of markers that a paint builds must place every label where the walk over the whole
// band does: markers of every width, touching edges, absent people and people with no position.
TEST_F(DrawingTest, LabelsPlacedByTheMarkerIndexMatchTheWalkOverTheBand) {
    doc.m_bShowIds = 1;
    dc.SelectFont(&view.idFont);
    // A fixed seed makes the pseudo-random placements repeat on every run.
    uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    for (int i = 0; i < 300; ++i) {
        CPerson* p = AddPerson({200 + next(900), 200 + next(600)}, i);
        // About one person in eight each is absent, has no position, has a widened marker, or has
        // its left and right swapped; the rest keep plain markers.
        switch (next(8)) {
            case 0: p->m_bAbsent = TRUE; break;
            case 1: p->m_rcPosition.left = -1; break;  // no position: the top left corner
            case 2: p->m_rcPosition.right += next(200); break;  // a wide marker
            case 3: std::swap(p->m_rcPosition.left, p->m_rcPosition.right); break;
            default: break;
        }
    }
    // Two markers whose edges touch the label's first side exactly: not blocking.
    CPerson* edge = AddPerson({3000, 3000}, 3);  // a label 10 wide
    // The second marker's left edge is 3000 + 48 + 10 − 24 = 3034, exactly where the first label's
    // right-hand slot (3024..3034) ends.
    AddPerson({3000 + 2 * doc.m_nShapeSize + 10, 3000}, 4);
    for (int side = 0; side < 4; ++side) {
        doc.m_nLabelSide = side;
        // The index is rebuilt for each side from the current people and shape size; each label
        // drawn with it must land on the same point as without it.
        const CMarkerIndex markers(doc.m_people, doc.m_nShapeSize);
        for (const auto& p : doc.m_people) {
            if (p->m_bAbsent) continue;
            dc.Clear();
            p->DrawLabel(&dc, &view);
            const CPoint walked = dc.ops.back().points[0];
            dc.Clear();
            p->DrawLabel(&dc, &view, &markers);
            ASSERT_EQ(dc.ops.back().points[0], walked) << "member " << p->m_nIdNumber << " side "
                                                       << side;
        }
    }
    doc.m_nLabelSide = 0;
    dc.Clear();
    edge->DrawLabel(&dc, &view, nullptr);
    // The touching neighbour does not block, so the label stays on the right: 3000 − 5 + 29 =
    // 3024.
    EXPECT_EQ(dc.ops.back().points[0], CPoint(3000 - 5 + 29, 2990));
}

// In 3-D a flag-group person draws a figure and a flag, both projected.
TEST_F(DrawingTest, ThreeDFiguresFlagsAndPictures) {
    view.threeD = true;
    CPerson* p = AddPerson({1000, 1000});
    p->m_nGroup = groupFlags;
    p->m_nHeight = 120;
    doc.m_crFlag = RGB(255, 255, 0);
    p->DrawOnField(&dc, &view);
    const auto polys = dc.OfKind(RecordingDC::kPolygon);
    ASSERT_EQ(polys.size(), 2u);
    // Projected width 24 of a 48 marker: the figure is 60 high.
    const CPoint a(1512, 1012), b(1488, 1012);
    EXPECT_EQ(polys[0]->points, (std::vector<CPoint>{b, a, {1512, 952}, {1488, 952}}));
    // The flag is a six-point polygon attached at the figure's top right corner t and filled with
    // m_crFlag.
    const CPoint t(1512, 952);
    EXPECT_EQ(polys[1]->points,
              (std::vector<CPoint>{t, {1512, 856}, {1584, 856}, {1566, 880}, {1584, 904},
                                   {1512, 904}}));
    EXPECT_EQ(polys[1]->brush.color, RGB(255, 255, 0));
    // Outline only without Fill 3-D; flat without the height option.
    dc.Clear();
    // Without Fill 3-D the figure is four lines and no polygon; without the height option no flag
    // is drawn either.
    doc.m_bFill3D = 0;
    doc.m_b3DHeightOption = 0;
    p->DrawOnField(&dc, &view);
    EXPECT_EQ(dc.OfKind(RecordingDC::kLine).size(), 4u);
    EXPECT_TRUE(dc.OfKind(RecordingDC::kPolygon).empty());
}

// A one-pixel picture whose Image() returns a fixed raster, so drawing it records an image op with
// that pixel's colour.
class StubPicture : public CTransparentBitmap {
public:
    StubPicture() : CTransparentBitmap(0, "stub") {}
    const RasterImage* Image() const override { return &image; }
    RasterImage image{1, 1, {0xFF00FF}, nullptr};
};

TEST_F(DrawingTest, PicturesReplaceFiguresIn3DOnly) {
    doc.m_bShowBitmaps = 1;
    // The picture is registered under groupHorns, and the new person is drawn with it, so it is
    // the group a CPerson gets by default.
    doc.m_pictures[groupHorns] = std::make_unique<StubPicture>();
    CPerson* p = AddPerson({1000, 1000});
    p->DrawOnField(&dc, &view);  // 2-D: the marker
    EXPECT_TRUE(dc.OfKind(RecordingDC::kImage).empty());
    view.threeD = true;
    p->DrawOnField(&dc, &view);
    const auto images = dc.OfKind(RecordingDC::kImage);
    ASSERT_EQ(images.size(), 1u);
    // The picture fills the same projected box as a figure: x 1488..1512, y 952..1012.
    EXPECT_EQ(images[0]->rect, CRect(1488, 952, 1512, 1012));
    EXPECT_EQ(images[0]->color, 0xFF00FFu);
}

// Formation a is at step 2 and the cache holds positions for steps 2..6 at x = 20..60. At step 6
// the trail is drawn backwards from x = 60 to x = 20, one line per step, and stops at the
// transition's start.
TEST_F(DrawingTest, TrailRunsBackToTheStartOfTheTransition) {
    doc.m_bShowPaths = 1;
    CFormation* a = AddRect(kindLine, CRect(0, 0, 720, 0), 2);
    CPerson* p = AddPerson({0, 0});
    p->AddPlace(nullptr, a, FALSE);
    p->m_nCachedSteps = 8;
    // Cache entries before step 2 hold kNoPoint and must not add segments.
    p->m_stepCache.assign(8, kNoPoint);
    for (int i = 2; i <= 6; ++i) p->m_stepCache[i] = {i * 10, 0};
    doc.SetCurrentStep(6);
    p->DrawTrail(&dc, &view);
    std::vector<std::pair<CPoint, CPoint>> segs;
    for (const Op* op : dc.OfKind(RecordingDC::kLine)) segs.emplace_back(op->points[0], op->points[1]);
    EXPECT_EQ(segs, (std::vector<std::pair<CPoint, CPoint>>{
                        {{60, 0}, {50, 0}}, {{50, 0}, {40, 0}}, {{40, 0}, {30, 0}},
                        {{30, 0}, {20, 0}}}));
    // A current step past the cache draws what the cache holds.
    dc.Clear();
    // Step 100 lies beyond the eight cached steps; the trail still has the same four segments.
    doc.SetCurrentStep(100);
    p->DrawTrail(&dc, &view);
    EXPECT_EQ(dc.OfKind(RecordingDC::kLine).size(), 4u);
}

// Five people each move from a at step 0 to b at step 8, alternately Float and Follow Leader. They
// are parked at step 3, and a draw with step sizes, IDs and paths on must not move any of them.
TEST_F(DrawingTest, DrawingLeavesEveryPositionAsItWas) {
    CFormation* a = AddRect(kindLine, CRect(720, 720, 2160, 720), 0);
    CFormation* b = AddRect(kindLine, CRect(720, 1440, 2160, 1440), 8);
    for (int i = 0; i < 5; ++i) {
        CPerson* p = AddPerson({0, 0}, i + 1);
        p->AddPlace(nullptr, a, FALSE);
        CPlace* to = p->AddPlace(nullptr, b, FALSE);
        to->m_nMode = i % 2 ? modeFollowLeader : modeFloat;
    }
    doc.InvalidateAllPositions();
    doc.SetCurrentStep(3);
    doc.ParkPeople(&view);
    std::vector<std::pair<CPoint, CRect>> before;
    for (const auto& p : doc.m_people) before.emplace_back(p->m_ptPos, p->m_rcPosition);
    doc.m_bShowStepSizes = 1;
    doc.m_bShowIds = 1;
    doc.m_bShowPaths = 1;
    doc.Draw(&dc, &view);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(doc.m_people[i]->m_ptPos, before[i].first);
        EXPECT_EQ(doc.m_people[i]->m_rcPosition, before[i].second);
    }
    // One step-size text and one ID per person: 5 × 2.
    EXPECT_EQ(dc.OfKind(RecordingDC::kText).size(), 10u);  // step sizes and IDs
}

// ---- Hit tests

TEST_F(DrawingTest, TheSmallerAreaWinsAClick) {
    CFormation* big = AddRect(kindRectangle, CRect(0, 0, 1000, 1000), 0);
    CFormation* small = AddRect(kindRectangle, CRect(0, 0, 300, 300), 0);
    CFormation* same = AddRect(kindRectangle, CRect(0, 0, 300, 300), 0);
    EXPECT_EQ(doc.HitTestFormation(0, 150, nullptr), small);  // on all three left edges
    EXPECT_EQ(doc.HitTestFormation(1000, 500, nullptr), big);
    // Only outlines are hit: (600, 600) lies inside the large rectangle but on no edge.
    EXPECT_EQ(doc.HitTestFormation(600, 600, nullptr), nullptr);
    doc.SetCurrentStep(1);
    // At step 1 the step-0 formations are not hit.
    EXPECT_EQ(doc.HitTestFormation(0, 150, nullptr), nullptr);
    (void)same;
}

TEST_F(DrawingTest, APolygonClickReportsItsSegment) {
    CFormation* poly = AddPoly(kindClosedPolygon, {{0, 0}, {1000, 0}, {1000, 1000}}, 0);
    int segment = -1;
    // A segment index names the edge ending at that vertex: (1000, 500) lies on the edge into
    // vertex 2, and the closing edge from vertex 2 back to vertex 0 counts as segment 0.
    EXPECT_EQ(doc.HitTestFormation(1000, 500, &segment), poly);
    EXPECT_EQ(segment, 2);
    EXPECT_EQ(doc.HitTestFormation(500, 500, &segment), poly);  // the closing segment
    EXPECT_EQ(segment, 0);
    // The triangle's area comes out as that of its 1000 × 1000 bounding box.
    EXPECT_DOUBLE_EQ(poly->GetArea(), 1000.0 * 1000.0);
    EXPECT_DOUBLE_EQ(AddRect(kindRectangle, CRect(10, 10, 0, 0), 0)->GetArea(), 6.0 * 6.0);
}

TEST_F(DrawingTest, HandlesAndPivots) {
    CFormation* poly = AddPoly(kindPolygon, {{2000, 2000}, {4000, 2000}, {4000, 4000}}, 0);
    int handle = 0;
    // Handles are only found on selected formations.
    EXPECT_EQ(doc.HitTestHandle({2000, 2000}, &handle, &view), nullptr);  // not selected
    view.formations = {poly};
    struct Case {
        CPoint at;
        int handle;
    } cases[] = {{{2000, 2000}, 9},  // a vertex before the corner handle there
                 {{2036, 1964}, 9},  // edges included
                 {{4000, 4036}, 11},
                 {{2037, 2000}, 0}};
    for (const Case& c : cases) {
        handle = 0;
        CFormation* hit = doc.HitTestHandle(c.at, &handle, &view);
        EXPECT_EQ(handle, c.handle);
        EXPECT_EQ(hit, c.handle ? poly : nullptr);
    }
    // A point formation's HitTest with handles on reports handle 0 at its vertex.
    poly->m_bPoint = true;
    EXPECT_EQ(poly->HitTest({2000, 2000}, &view, TRUE), 0);

    poly->m_ptPivot = CPoint(3000, 3000);
    // The pivot is found within 72 on each axis: 3072 hits, 3073 misses. Once the formation is
    // deselected it is not found at all.
    EXPECT_EQ(doc.FindFormationNear(3072, 2928, &view), poly);
    EXPECT_EQ(doc.FindFormationNear(3073, 3000, &view), nullptr);
    view.formations.clear();
    EXPECT_EQ(doc.FindFormationNear(3000, 3000, &view), nullptr);
}

// Markers are searched from the last person added, so where two markers overlap the later one is
// found. Marker rects include the left edge but not the right, so 1034 misses the second person's
// 986..1034.
TEST_F(DrawingTest, PeopleAreFoundFromTheLast) {
    CPerson* first = AddPerson({1000, 1000}, 1);
    CPerson* second = AddPerson({1010, 1000}, 2);
    EXPECT_EQ(doc.FindPersonAt({1000, 1000}), second);
    EXPECT_EQ(doc.FindPersonAt({980, 1000}), first);
    EXPECT_EQ(doc.FindPersonAt({1034, 1000}), nullptr);  // the right edge is outside
    view.people = {second};
    // FindSelectablePersonAt skips already selected people and falls through to the first person
    // underneath.
    EXPECT_EQ(doc.FindSelectablePersonAt({1000, 1000}, &view), first);
    const std::vector<CPoint> lasso{{900, 900}, {1100, 900}, {1100, 1100}, {900, 1100}};
    CRgn region(lasso, WINDING);
    EXPECT_TRUE(first->IntersectsRgn(&region));
    // An inverted rect still intersects the marker.
    EXPECT_TRUE(first->IntersectsRect(CRect(1023, 1023, 900, 900)));
}

// FindSegmentNear uses the same numbering as the hit test, so a point on the edge into vertex 1
// gives 1, and a point near no edge gives −1.
TEST_F(DrawingTest, FindSegmentNearAVertexSegment) {
    CFormation* poly = AddPoly(kindPolygon, {{0, 0}, {1000, 0}, {1000, 1000}}, 0);
    EXPECT_EQ(poly->FindSegmentNear({500, 0}), 1);
    EXPECT_EQ(poly->FindSegmentNear({1000, 600}), 2);
    EXPECT_EQ(poly->FindSegmentNear({5000, 5000}), -1);
}

}  // namespace
}  // namespace ko
