// Scripted mouse sequences into the field view core: drawing, selecting, moving, resizing,
// dropping people, ordering, rotating and skewing, with a recording window and fake ports. The
// test screen is 8640 x 4320 pixels, so at the normal zoom a pixel is a field unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/engine/fake_host.h"
#include "dialogs/view_options_dlg.h"
#include "fieldview/commands/tool_cmds.h"
#include "fieldview/koview.h"
#include "fieldview/testing/view_harness.h"
#include "fieldview/testing/view_probe.h"
#include "fieldview/tools/popup_menus.h"
#include "fieldview/tools/tools.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/testing/invariants.h"
#include "model/testing/small_shows.h"
#include "platform/base/command_ids.h"
#include "platform/base/recording_dc.h"

namespace ko {
namespace {

using test::FakeViewWindow;
using test::SlotArraysConsistent;

struct ToolFixture : ::testing::Test, test::BasicViewHarness<test::kServicePorts> {
    // The harness is told the view is made by BuildView, which SetUp calls only after the static
    // tool state has been reset.
    ToolFixture() : BasicViewHarness(test::ViewMade::kByBuildView) {}
    void SetUp() override {
        // Tool state such as the current tool, the active formation and a polygon being drawn is
        // static and shared by every view, so it is reset before the view exists; otherwise a
        // drawing left by an earlier test could reach this view.
        CEditTool::ResetTools();
        BuildView();
        // Marked active before any mouse input, as the second view in
        // AClickInAnotherShowAbandonsThePolygonOfTheFirst also is.
        view->m_bActive = true;
    }
    void TearDown() override {
        // The view goes first. The static tool state is then cleared again, so nothing that points
        // at this test's show survives into the next test.
        view.reset();
        CEditTool::ResetTools();
    }

    // ---- The mouse, as the platform sends it
    void Down(int x, int y, unsigned flags = 0) { view->OnLButtonDown(flags | MK_LBUTTON, {x, y}); }
    // The default flags mean the button is held, as in a drag. Pass 0 for a hover move, which a
    // polygon's rubber vertex follows between clicks.
    void Move(int x, int y, unsigned flags = MK_LBUTTON) { view->OnMouseMove(flags, {x, y}); }
    // The button is already released, so MK_LBUTTON is left out by default.
    void Up(int x, int y, unsigned flags = 0) { view->OnLButtonUp(flags, {x, y}); }
    void Click(int x, int y, unsigned flags = 0) {
        // There is no move between the down and the up, so the tool sees a still click. Drawing
        // tools treat that differently from a drag; see
        // AClickWithoutMovementOnEmptyGroundReturnsToTheSelectionTool.
        Down(x, y, flags);
        Up(x, y, flags);
    }
    // Down, up, double click (in place of the second down), up.
    void DoubleClick(int x, int y, unsigned flags = 0) {
        // The first click is a full down and up. The double-click message then stands for the
        // second down, and the closing up follows.
        Click(x, y, flags);
        view->OnLButtonDblClk(flags | MK_LBUTTON, {x, y});
        Up(x, y, flags);
    }
    // A click at each vertex of a polygon being drawn, the mouse moving to each in between.
    void ClickVertices(std::initializer_list<CPoint> vertices) {
        // The first vertex is clicked with no move before it. Each later vertex gets a buttonless
        // move first, so the rubber vertex is already there when the click lands.
        bool first = true;
        for (CPoint v : vertices) {
            if (!first) Move(v.x, v.y, 0);
            Click(v.x, v.y);
            first = false;
        }
    }
    // Two moves go between down and up, one at the midpoint and one at the end, so a tool sees a
    // real drag. For example, (1500, 1400) to (1000, 1000) passes through (1250, 1200); integer
    // division truncates the midpoint.
    void Drag(CPoint from, CPoint to, unsigned flags = 0) {
        Down(from.x, from.y, flags);
        Move((from.x + to.x) / 2, (from.y + to.y) / 2, flags | MK_LBUTTON);
        // The button flag is added for the moves only; Down adds its own and Up leaves it off.
        Move(to.x, to.y, flags | MK_LBUTTON);
        Up(to.x, to.y, flags);
    }
    // Runs the commands the view posted along its route, as the message loop would: a disabled
    // one is dropped.
    void RunPosted() {
        // The list is copied and then cleared before anything runs. A command posted while these
        // run stays in window.posted for a later RunPosted, rather than being run now or lost.
        const std::vector<int> posted = window.posted;
        window.posted.clear();
        const CommandRoute route({view.get()});
        // The result of Execute is not checked.
        for (int id : posted) route.Execute(id);
    }
    void Choose(int id) {
        // Works as a user's menu pick: the update must report the command enabled, and then it
        // must execute. An ASSERT inside a void helper returns only from the helper, so the test
        // goes on but is marked failed.
        const CommandRoute route({view.get()});
        ASSERT_TRUE(route.Update(id).m_bEnabled) << id;
        ASSERT_TRUE(route.Execute(id)) << id;
    }

    // ---- Building the show
    // An empty show, no tool drawing, the selection tool current and the lasso off.
    void StartAgain() {
        // The tools are reset before the formations they may point at are cleared. The selection
        // is cleared before the formations, so it never holds a pointer to a freed formation.
        CEditTool::ResetTools();
        doc.m_selection.clear();
        doc.m_people.clear();
        doc.m_formations.clear();
        doc.m_bLassoMode = 0;
    }
    CFormation* AddShape(int kind, CRect rect) {
        // The shape is added at the current step.
        return test::AddShape(doc, doc.m_nCurrentStep, kind, rect);
    }
    CFormation* AddPoly(int kind, std::initializer_list<CPoint> points) {
        // The polygon starts with a rectangle collapsed onto its first point. Every listed point,
        // the first included, is added after the polygon joins the show. So three points give
        // m_nPoints of 3, as DoubleClickOnAnOutlineInsertsAVertexAndOnAVertexDeletesIt counts on.
        // The list must not be empty, since its first element is read.
        auto* f = new CDrawPoly(CRect(*points.begin(), *points.begin()));
        f->m_nKind = kind;
        doc.AddFormation(f);
        for (CPoint p : points) f->AddPoint(p, nullptr);
        // The outline is rebuilt after all points are in, so hit tests on the outline match the
        // vertices.
        f->RecalcOutline();
        return f;
    }
    CPerson* AddMember(int number, CFormation* on = nullptr, CPoint at = {100, 100}) {
        // With no formation given, the member stands at (100, 100) without a place on a formation.
        return test::AddMemberAt(doc, number, on, at);
    }
    // Every member where the position engine puts it at the current step.
    void Place() {
        // Positions are invalidated first, so the engine recomputes them instead of keeping stale
        // ones. Each formation then places its people, and the document's ParkPeople runs with
        // this view.
        doc.InvalidateAllPositions();
        for (auto& f : doc.m_formations) f->PlacePeople(TRUE);
        doc.ParkPeople(view.get());
    }
    // Gives a point inside a person's marker: the top-left of its normalized rectangle plus 12 on
    // each axis. A top-left of (1000, 990) gives (1012, 1002), so a click or drag starting there
    // lands on that person.
    CPoint At(CPerson* p) const { return p->m_rcPosition.Normalized().TopLeft() + CPoint(12, 12); }
    std::vector<CPerson*> SlotOrder(CFormation* f) const {
        std::vector<CPerson*> out;
        // A null slot stays in the result as nullptr, so expected orders can be compared as whole
        // vectors, gaps included.
        for (CPlace* place : f->CopyPlaces()) out.push_back(place ? place->m_pPerson : nullptr);
        return out;
    }
};

// ---- Drawing

struct ShapeCase {
    // The command chosen from the menu.
    int command;
    // The formation kind that drawing with that command must produce.
    int kind;
};

class DrawShape : public ToolFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(DrawShape, DragsANewFormationOfTheToolsKindAndKeepsTheTool) {
    const ShapeCase c = GetParam();
    // A formation on step 8 is added, so that Undo can be shown to remove only the drawn formation
    // and leave another step's formation alone.
    auto* elsewhere = new CDrawRect(CRect(720, 360, 1440, 720));
    elsewhere->m_nKind = kindRectangle;
    doc.AddFormationAtStep(elsewhere, 8);
    Choose(c.command);
    // The tool is recorded so it can be compared after the posted commands run.
    const int tool = g_currentTool;
    // The drag goes up and to the left, so the expected rectangle holds only once it is
    // normalized.
    Drag({1500, 1400}, {1000, 1000});
    ASSERT_EQ(doc.m_formations.size(), 2u);
    // The drawn formation is expected first in the list, ahead of the step-8 formation.
    CFormation* f = doc.m_formations.front().get();
    EXPECT_EQ(f->m_nKind, c.kind);
    EXPECT_FALSE(f->m_bPoint);
    EXPECT_EQ(f->m_rcPosition.Normalized(), CRect(1000, 1000, 1500, 1400));
    EXPECT_EQ(f->m_nStep, doc.m_nCurrentStep);
    EXPECT_EQ(doc.m_selection, std::vector<CFormation*>{f});
    // Any command the tool posted, such as one re-choosing a tool, must leave the same tool
    // current.
    RunPosted();
    EXPECT_EQ(g_currentTool, tool);
    EXPECT_TRUE(doc.IsModified());
    // A single undo step covers the whole drag.
    doc.Undo();
    ASSERT_EQ(doc.m_formations.size(), 1u);
    EXPECT_EQ(doc.m_formations.front()->m_nStep, 8);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DrawShape,
                         ::testing::Values(ShapeCase{ID_DRAW_LINE, kindLine},
                                           ShapeCase{ID_DRAW_RECTANGLE, kindRectangle},
                                           ShapeCase{ID_DRAW_ELLIPSE, kindEllipse},
                                           ShapeCase{ID_DRAW_ARC, kindArc}));

// With snapping, the click's x of 1010 is 20 past 990 and 70 short of 1080, so the near end goes
// to 990.
TEST_F(ToolFixture, PointModeMakesALineOf96UnitsAtTheSnappedClickAndStaysThePointTool) {
    doc.m_bSnapOnSizeAndDraw = 1;
    Choose(ID_DRAW_POINT);
    Click(1010, 1000);
    ASSERT_EQ(doc.m_formations.size(), 1u);
    const CFormation* f = doc.m_formations.front().get();
    EXPECT_EQ(f->m_nKind, kindLine);
    EXPECT_TRUE(f->m_bPoint);
    const CRect r = f->m_rcPosition.Normalized();
    EXPECT_EQ(r.left, 990);
    EXPECT_EQ(r.Width(), 90);  // the far end snaps too: 990 + 96 goes to 1080
    RunPosted();
    // The Point command is the line tool with point mode on. The tool stays the line tool and the
    // point mode is kept for the next click.
    EXPECT_EQ(g_currentTool, toolLine);
    EXPECT_TRUE(doc.m_bPointMode);
}

// With no snap, the line runs 96 units along x from the click, with zero height.
TEST_F(ToolFixture, PointModeWithoutSnappingIs96UnitsLong) {
    Choose(ID_DRAW_POINT);
    Click(1000, 1000);
    ASSERT_EQ(doc.m_formations.size(), 1u);
    EXPECT_EQ(doc.m_formations.front()->m_rcPosition.Normalized(), CRect(1000, 1000, 1096, 1000));
}

TEST_F(ToolFixture, ADrawingClickUnder20PixelsSelectsInsteadOfDrawing) {
    CFormation* ellipse = AddShape(kindEllipse, CRect(2000, 1000, 2400, 1400));
    Choose(ID_DRAW_RECTANGLE);
    // The distance is counted as |dx| + |dy| = 10 + 9. The start point (2000, 1200) is the
    // ellipse's leftmost point, with the ellipse spanning 2000..2400 and centred at y 1200.
    Drag({2000, 1200}, {2010, 1209});  // 19 pixels: a click on the ellipse's outline
    ASSERT_EQ(doc.m_formations.size(), 1u);
    EXPECT_EQ(doc.m_formations.front().get(), ellipse);
    EXPECT_EQ(doc.m_selection, std::vector<CFormation*>{ellipse});
    RunPosted();
    EXPECT_EQ(g_currentTool, toolEllipse);  // the tool of the selected formation's kind
}

TEST_F(ToolFixture, AClickWithoutMovementOnEmptyGroundReturnsToTheSelectionTool) {
    // The drawing tool is chosen on an empty show, so the still click meets no formation.
    Choose(ID_DRAW_LINE);
    Click(3000, 2000);
    EXPECT_TRUE(doc.m_formations.empty());
    RunPosted();
    // The change of tool is posted, so it only shows after RunPosted.
    EXPECT_EQ(g_currentTool, toolFormationSelect);
}

struct StayCase {
    // The menu command chosen.
    int command;
    // The tool that command makes current.
    int tool;
    // Whether that tool is still current after a still click on empty ground.
    bool stays;
};

class ClickKeepsTool : public ToolFixture, public ::testing::WithParamInterface<StayCase> {};

TEST_P(ClickKeepsTool, OnlyPeopleRotateAndSkewStayAfterAStillClick) {
    // A formation and a member are added so the formation and people tools are enabled for Choose.
    // ToolCommandsAreDisabledIn3DAndWithoutWhatTheyNeed shows they are disabled otherwise.
    AddShape(kindRectangle, CRect(720, 360, 1440, 720));
    AddMember(1);
    Choose(GetParam().command);
    // (5000, 3000) is clear of both the rectangle (720..1440, 360..720) and the member at (100,
    // 100).
    Click(5000, 3000);
    RunPosted();
    EXPECT_EQ(g_currentTool, GetParam().stays ? GetParam().tool : toolFormationSelect);
}

INSTANTIATE_TEST_SUITE_P(Tools, ClickKeepsTool,
                         ::testing::Values(StayCase{ID_PEOPLE_SELECT, toolPeopleSelect, true},
                                           StayCase{ID_FORMATION_ROTATE, toolRotate, true},
                                           StayCase{ID_FORMATION_SKEW, toolSkew, true},
                                           StayCase{ID_DRAW_RECTANGLE, toolRectangle, false},
                                           StayCase{ID_DRAW_LINE, toolLine, false}));

TEST_F(ToolFixture, ClicksOnEmptyGroundBelowTheTitleBlockDoNothing) {
    CFormation* f = AddShape(kindRectangle, CRect(720, 360, 1440, 720));
    view->SelectFormation(f, false);
    Choose(ID_DRAW_RECTANGLE);
    // Unlike the still click on empty ground in
    // AClickWithoutMovementOnEmptyGroundReturnsToTheSelectionTool, this click changes nothing. No
    // formation is drawn, the selection stays, the mouse is not captured and the tool stays the
    // rectangle, even with no commands run.
    Click(3000, 5040);
    EXPECT_EQ(doc.m_formations.size(), 1u);
    EXPECT_EQ(doc.m_selection.size(), 1u);
    EXPECT_FALSE(window.captured);
    EXPECT_EQ(g_currentTool, toolRectangle);
}

TEST_F(ToolFixture, PolygonClicksAddVerticesAndADoubleClickFinishes) {
    Choose(ID_DRAW_POLYGON);
    // The first click starts the polygon with its first vertex.
    Click(1000, 1000);
    Move(2000, 1000, 0);  // the rubber vertex follows
    Click(2000, 1000);
    Move(2000, 2000, 0);
    // Clicking again at the last vertex and double-clicking there adds no duplicate vertex, so
    // three points remain.
    DoubleClick(2000, 2000);
    ASSERT_EQ(doc.m_formations.size(), 1u);
    const CFormation* f = doc.m_formations.front().get();
    EXPECT_EQ(f->m_nKind, kindPolygon);
    ASSERT_EQ(f->m_nPoints, 3);
    EXPECT_EQ(f->m_points[0], CPoint(1000, 1000));
    EXPECT_EQ(f->m_points[1], CPoint(2000, 1000));
    EXPECT_EQ(f->m_points[2], CPoint(2000, 2000));
    // The position rectangle is the bounding box of the vertices.
    EXPECT_EQ(f->m_rcPosition, CRect(1000, 1000, 2000, 2000));
    RunPosted();
    EXPECT_EQ(g_currentTool, toolPolygon);  // drawing goes on
    // The polygon tool holds no polygon once one is finished, so the next click starts a new one.
    auto* poly = dynamic_cast<CPolyTool*>(CEditTool::FindTool(toolPolygon));
    EXPECT_EQ(poly->m_pPoly, nullptr);
}

// With the button held, a move more than 80 units (|dx| + |dy|) from the vertex added last puts
// a vertex under the mouse; a move of 80 or less drags the last vertex after the mouse.
TEST_F(ToolFixture, FreehandAddsAVertexWhereTheMouseJumpsMoreThan80Units) {
    Choose(ID_DRAW_CURVE);
    Down(1000, 1000);  // the first vertex, and the rubber one at (1001, 1000)
    Move(1081, 1000);  // 80 from (1001, 1000): the rubber vertex is dragged here
    Move(1001, 1081);  // 81: a vertex
    Move(1081, 1081);  // 80 from it: that vertex is dragged here
    Move(1200, 1081);  // 199: another vertex
    Up(1200, 1081);
    // Finishing at the last vertex adds no vertex, so the list keeps the four traced above.
    DoubleClick(1200, 1081);
    ASSERT_EQ(doc.m_formations.size(), 1u);
    const CFormation* f = doc.m_formations.front().get();
    EXPECT_EQ(f->m_nKind, kindCurve);
    // Only the first m_nPoints entries of m_points are vertices.
    const std::vector<CPoint> vertices(f->m_points.begin(), f->m_points.begin() + f->m_nPoints);
    EXPECT_EQ(vertices, (std::vector<CPoint>{{1000, 1000}, {1081, 1000}, {1081, 1081},
                                             {1200, 1081}}));
}

TEST_F(ToolFixture, APolygonFinishedRightAfterItsFirstClickIsRemoved) {
    Choose(ID_DRAW_CLOSED_POLYGON);
    // A polygon holding only its first vertex is removed when finished. The return to the
    // selection tool happens at once, with no posted command run.
    DoubleClick(1000, 1000);
    EXPECT_TRUE(doc.m_formations.empty());
    EXPECT_EQ(g_currentTool, toolFormationSelect);
}

TEST_F(ToolFixture, UndoInTheMiddleOfAPolygonLeavesTheToolNothingToPointAt) {
    AddShape(kindRectangle, CRect(720, 360, 1440, 720));
    Choose(ID_DRAW_POLYGON);
    // One vertex is clicked and the rubber vertex follows the mouse, so a polygon is being drawn
    // when Undo replaces the show.
    Click(3000, 1000);
    Move(3500, 1000, 0);
    doc.Undo();
    auto* poly = dynamic_cast<CPolyTool*>(CEditTool::FindTool(toolPolygon));
    // Neither the polygon tool nor the shared active formation may keep pointing at a formation
    // that Undo took away.
    EXPECT_EQ(poly->m_pPoly, nullptr);
    EXPECT_EQ(CEditTool::s_activeFormation, nullptr);
    // Drawing again starts a new polygon.
    Click(4000, 1000);
    Move(4500, 1000, 0);
    DoubleClick(4500, 1000);
    // Two formations remain: the rectangle, which Undo restored, and the new polygon. The
    // half-drawn polygon is not among them.
    EXPECT_EQ(doc.m_formations.size(), 2u);
}

TEST_F(ToolFixture, EscLeavesAPolygonButTakesALassoAway) {
    Choose(ID_DRAW_POLYGON);
    Click(1000, 1000);
    // Two vertices have been clicked, so on Esc the polygon stays in the show as a formation.
    Click(2000, 1000);
    view->RunCommand(ID_CANCEL_EDIT);
    EXPECT_EQ(doc.m_formations.size(), 1u);
    EXPECT_EQ(g_currentTool, toolFormationSelect);

    Choose(ID_PEOPLE_LASSO);
    // The lasso gets two vertices. Esc then removes it, so the count stays at the one polygon.
    Click(3000, 1000);
    Click(4000, 1000);
    view->RunCommand(ID_CANCEL_EDIT);
    EXPECT_EQ(doc.m_formations.size(), 1u);
    EXPECT_FALSE(doc.m_bLassoMode);
}

// ---- The lasso

TEST_F(ToolFixture, ALassoSelectsThePeopleInsideAndLeavesTheShow) {
    // The lasso square spans 1000..2000 on both axes. The first member stands inside it, the
    // second to its right, and the third far off and already selected.
    CPerson* in = AddMember(1, nullptr, {1500, 1500});
    CPerson* out = AddMember(2, nullptr, {3500, 1500});
    CPerson* kept = AddMember(3, nullptr, {5000, 3000});
    view->SelectPerson(kept, false);
    Choose(ID_PEOPLE_LASSO);
    // Only the Lasso item is checked, even though PopupItemsChooseTheirTools shows the lasso using
    // the polygon tool.
    EXPECT_TRUE(UpdateToolCommand(*view, ID_PEOPLE_LASSO).checked);
    EXPECT_FALSE(UpdateToolCommand(*view, ID_DRAW_POLYGON).checked);
    Click(1000, 1000);
    Move(2000, 1000, 0);
    Click(2000, 1000);
    Move(2000, 2000, 0);
    Click(2000, 2000);
    Move(1000, 2000, 0);
    // With no Shift, the lasso replaces the people selection, so the member selected earlier is
    // dropped.
    DoubleClick(1000, 2000);
    // A finished lasso leaves no formation behind and clears the formation selection.
    EXPECT_TRUE(doc.m_formations.empty());
    EXPECT_TRUE(doc.m_selection.empty());
    EXPECT_EQ(view->m_peopleSelection, std::vector<CPerson*>{in});
    EXPECT_FALSE(doc.m_bLassoMode);
    (void)out;
}

TEST_F(ToolFixture, ALassoWithShiftAddsToThePeopleSelection) {
    CPerson* in = AddMember(1, nullptr, {1500, 1500});
    CPerson* kept = AddMember(2, nullptr, {5000, 3000});
    view->SelectPerson(kept, false);
    Choose(ID_PEOPLE_LASSO);
    Click(1000, 1000, MK_SHIFT);
    Move(2000, 1000, MK_SHIFT);
    Click(2000, 1000, MK_SHIFT);
    Move(2000, 2000, MK_SHIFT);
    DoubleClick(2000, 2000, MK_SHIFT);
    // With Shift, the earlier selection is kept first, and the person caught by the lasso is
    // appended after it.
    EXPECT_EQ(view->m_peopleSelection, (std::vector<CPerson*>{kept, in}));
}

TEST_F(ToolFixture, ADiscardedLassoOnAFormationDeletesNothing) {
    // The line runs along y 1000, so the double click at (1500, 1000) falls on it.
    CFormation* f = AddShape(kindLine, CRect(1000, 1000, 2000, 1000));
    CPerson* p = AddMember(1, f);
    Place();
    Choose(ID_PEOPLE_LASSO);
    DoubleClick(1500, 1000);  // too short: a click that selects the line
    ASSERT_EQ(doc.m_formations.size(), 1u);
    EXPECT_EQ(doc.m_formations.front().get(), f);
    // The person keeps its place on the line, so the discarded lasso took nothing from the show.
    EXPECT_NE(p->GetPlace(doc.m_nCurrentStep), nullptr);
    EXPECT_FALSE(doc.m_bLassoMode);
    EXPECT_TRUE(SlotArraysConsistent(doc));
}

// However a lasso ends (Esc, another tool, or finished), taking it away leaves every formation,
// the modified flag and the undo step as they were: even a Scale To Fit formation of another
// step that is not at its fitted size, which re-placing the show's people would fit.
TEST_F(ToolFixture, ALassoTakenAwayLeavesTheShowItsFlagAndItsUndoStep) {
    struct Case {
        const char* name;
        std::function<void(ToolFixture&)> end;
    } cases[] = {
        {"Esc", [](ToolFixture& t) { t.view->RunCommand(ID_CANCEL_EDIT); }},
        {"AnotherTool", [](ToolFixture& t) { t.Choose(ID_PEOPLE_SELECT); }},
        {"Finished", [](ToolFixture& t) { t.DoubleClick(1000, 2000); }},
    };
    // The Time Line records the formation steps it shows, which the checks below read.
    view->RunCommand(ID_VIEW_TIME_LINE);  // shown, and bound to this view's show
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty show.
        doc.m_formations.clear();
        doc.m_people.clear();
        CFormation* wide = test::AddShape(doc, 8, kindRectangle, CRect(1000, 1000, 5000, 3000));
        // Scale To Fit on a formation of step 8 while step 0 is current. This is the case that
        // re-placing the show's people would disturb.
        wide->m_bScaleToFit = 1;
        test::AddPeople(doc, wide, 1, 2);
        // "before" goes into the undo step and "after" is set after it. Undo must then bring back
        // exactly that step and not one taken by the lasso.
        wide->m_strName = "before";
        doc.SaveUndo();
        wide->m_strName = "after";
        doc.SetCurrentStep(0);
        // The bytes of the show at step 0, compared again after the lasso ends.
        const std::vector<uint8_t> before = test::ShowAtStep(doc, 0);
        // The flag is cleared here, so any change the lasso makes shows as modified.
        doc.SetModifiedFlag(false);

        Choose(ID_PEOPLE_LASSO);
        // Three vertices are clicked and a fourth follows the mouse before the case ends the
        // lasso.
        ClickVertices({{1000, 1000}, {2000, 1000}, {2000, 2000}});
        Move(1000, 2000, 0);
        c.end(*this);
        EXPECT_FALSE(doc.m_bLassoMode);
        EXPECT_FALSE(doc.IsModified());
        ASSERT_FALSE(host.timeLineWindow.showing.empty());
        // Only step 8 is marked: the lasso never counted as a formation of step 0.
        EXPECT_EQ(host.timeLineWindow.showing.back().formationSteps, std::vector<int>{8});
        // The rectangle keeps its unfitted size, so nothing re-placed the show's people.
        EXPECT_EQ(wide->m_rcPosition, CRect(1000, 1000, 5000, 3000));
        EXPECT_EQ(test::ShowAtStep(doc, 0), before);
        doc.Undo();  // still the step taken before the lasso
        ASSERT_EQ(doc.m_formations.size(), 1u);
        // The name is back to "before", so the undo step was the one taken before the lasso.
        EXPECT_EQ(doc.m_formations.front()->m_strName, "before");
    }
}

// A lasso being drawn is no formation of the show: a save, the undo snapshot of a command run
// meanwhile (in memory or in the file) and the status bar's count see the show without it, and
// Undo never brings it back; the field view draws it over the show, on the screen only.
TEST_F(ToolFixture, WhileALassoIsDrawnTheShowIsWithoutIt) {
    struct Case {
        const char* name;
        int command;
        // Sets m_bUndoToMemory, the choice between an undo snapshot in memory and one in the file.
        int undoToMemory;
    } cases[] = {
        {"Delete, memory", ID_EDIT_CLEAR, 1},
        {"Delete, file", ID_EDIT_CLEAR, 0},
        {"Sort By ID, memory", ID_PEOPLE_SORT_BY_ID, 1},
        {"Sort By ID, file", ID_PEOPLE_SORT_BY_ID, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        doc.m_bUndoToMemory = c.undoToMemory;
        CFormation* line = AddShape(kindLine, CRect(1000, 3000, 4000, 3000));
        test::AddPeople(doc, line, 1, 3);
        // After the swap, Sort By ID has work to do, so the show differs after the command.
        std::swap(doc.m_people[0]->m_nIdNumber, doc.m_people[2]->m_nIdNumber);  // to sort
        Place();
        // The saved bytes before the lasso. Saving while the lasso is drawn must give the same
        // bytes.
        const std::vector<uint8_t> show = doc.SaveShow();
        doc.SetModifiedFlag(false);

        Choose(ID_PEOPLE_LASSO);
        // The lasso spans y 500..2000, above the line at y 3000, so it holds none of its people.
        ClickVertices({{500, 500}, {5000, 500}, {5000, 2000}});
        Move(500, 2000, 0);
        CFormation* lasso = LassoBeingDrawn(&doc);
        ASSERT_NE(lasso, nullptr);
        EXPECT_GE(lasso->m_nPoints, 4);  // the rubber vertex followed the mouse
        EXPECT_EQ(lasso->m_points[lasso->m_nPoints - 1], CPoint(500, 2000));
        // The show still holds only the line while the lasso is drawn.
        EXPECT_EQ(doc.m_formations.size(), 1u);
        // The status readout counts the line and its three people, not the lasso.
        EXPECT_NE(view->PositionReadout({100, 100}).find("      1 formations, 3 people"),
                  std::string::npos);
        EXPECT_EQ(doc.SaveShow(), show);
        EXPECT_FALSE(doc.IsModified());
        RecordingDC screen;
        view->OnDraw(&screen);
        // True when any recorded drawing operation uses the selected colour's pen and passes
        // through (5000, 500). That is a lasso vertex that no formation of the show has.
        const auto drawnInSelectedColor = [&](const RecordingDC& dc) {
            return std::any_of(dc.ops.begin(), dc.ops.end(), [&](const RecordingDC::Op& op) {
                return op.pen.color == doc.m_crSelected &&
                       std::find(op.points.begin(), op.points.end(), CPoint(5000, 500)) !=
                           op.points.end();
            });
        };
        EXPECT_TRUE(drawnInSelectedColor(screen));
        RecordingDC printer;
        printer.SetPrinting(true);
        // Colour printing is turned on, so the lasso's absence from the printout cannot come from
        // printing in black. It is turned off again right after.
        doc.m_bPrintColor = 1;
        view->OnDraw(&printer);
        doc.m_bPrintColor = 0;
        EXPECT_FALSE(drawnInSelectedColor(printer));

        // A command on the selected line meanwhile, then Undo.
        view->SelectFormation(line, false);
        const CommandRoute route({view.get()});
        ASSERT_TRUE(route.Execute(c.command));
        EXPECT_NE(doc.SaveShow(), show);
        // Delete takes the line away. Sort By ID keeps it.
        EXPECT_EQ(doc.m_formations.size(), c.command == ID_EDIT_CLEAR ? 0u : 1u);
        // Undo replaces the show with the command's snapshot, which was taken without the lasso.
        ASSERT_TRUE(route.Execute(ID_EDIT_UNDO));
        EXPECT_EQ(LassoBeingDrawn(&doc), nullptr);  // a show replaced takes the lasso along
        // Choosing another tool ends lasso mode before the show is checked.
        Choose(ID_PEOPLE_SELECT);
        ASSERT_EQ(doc.m_formations.size(), 1u);
        EXPECT_EQ(doc.m_formations.front()->m_nKind, kindLine);
        CKoDoc reopened;
        // The saved and reopened show holds only the line.
        reopened.LoadShow(doc.SaveShow());
        EXPECT_EQ(reopened.m_formations.size(), 1u);
    }
}

// A polygon left unfinished for the Lasso is finished as for any other tool: it stays in the
// show as drawn, the show modified and Undo taking it away, however the lasso then ends.
TEST_F(ToolFixture, APolygonLeftForTheLassoStaysInTheShow) {
    struct Case {
        const char* name;
        std::function<void(ToolFixture&)> then;
    } cases[] = {
        {"AnotherTool", [](ToolFixture& t) { t.Choose(ID_PEOPLE_SELECT); }},
        {"Esc", [](ToolFixture& t) { t.view->RunCommand(ID_CANCEL_EDIT); }},
        {"LassoThenAnotherTool",
         [](ToolFixture& t) {
             t.ClickVertices({{3000, 1000}, {4000, 1000}});
             t.Choose(ID_FORMATION_SELECT);
         }},
        {"LassoThenEsc",
         [](ToolFixture& t) {
             t.ClickVertices({{3000, 1000}, {4000, 1000}});
             t.view->RunCommand(ID_CANCEL_EDIT);
         }},
        {"LassoFinished",
         [](ToolFixture& t) {
             t.ClickVertices({{3000, 1000}, {4000, 1000}, {4000, 2000}});
             t.Move(3000, 2000, 0);
             t.DoubleClick(3000, 2000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        // The member stands at (3500, 1200), inside the square that the LassoFinished case draws
        // over 3000..4000 by 1000..2000.
        CPerson* member = AddMember(1, nullptr, {3500, 1200});
        // The flag is cleared here, so IsModified below can only come from drawing the polygon.
        doc.SetModifiedFlag(false);
        Choose(ID_DRAW_POLYGON);
        // Four vertices are clicked with no finishing double click, so the polygon is left
        // unfinished.
        ClickVertices({{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}});
        ASSERT_EQ(doc.m_formations.size(), 1u);
        const CFormation* polygon = doc.m_formations.front().get();
        const std::vector<CPoint> drawn(polygon->m_points.begin(),
                                        polygon->m_points.begin() + polygon->m_nPoints);
        // Choosing the Lasso leaves the polygon. Each case then ends things its own way.
        Choose(ID_PEOPLE_LASSO);
        c.then(*this);
        ASSERT_EQ(doc.m_formations.size(), 1u);
        EXPECT_EQ(doc.m_formations.front().get(), polygon);
        EXPECT_EQ(std::vector<CPoint>(polygon->m_points.begin(),
                                      polygon->m_points.begin() + polygon->m_nPoints),
                  drawn);
        // The polygon counts as a formation, while any lasso does not.
        EXPECT_NE(view->PositionReadout({100, 100}).find("      1 formations, 1 people"),
                  std::string::npos);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(LassoBeingDrawn(&doc), nullptr);
        // Only the finished lasso selects the member. The other cases end without selecting.
        if (std::string(c.name) == "LassoFinished") {
            EXPECT_EQ(view->m_peopleSelection, std::vector<CPerson*>{member});
        }
        doc.Undo();  // the step taken before the polygon
        EXPECT_TRUE(doc.m_formations.empty());
    }
}

// A shape drawn on a step that held no formation is marked on the Time Line when the drag ends.
TEST_F(ToolFixture, AShapeDrawnOnANewStepIsMarkedOnTheTimeLine) {
    view->RunCommand(ID_VIEW_TIME_LINE);  // shown, and bound to this view's show
    // Step 0 already holds a formation. Step 16, made current next, holds none.
    AddShape(kindLine, CRect(1000, 1000, 2000, 1000));
    doc.SetCurrentStep(16);
    Choose(ID_DRAW_RECTANGLE);
    Drag({3000, 1000}, {3600, 1600});
    ASSERT_EQ(doc.m_formations.size(), 2u);
    ASSERT_FALSE(host.timeLineWindow.showing.empty());
    // After the drag, the Time Line lists step 16 beside step 0.
    EXPECT_EQ(host.timeLineWindow.showing.back().formationSteps, (std::vector<int>{0, 16}));
}

TEST_F(ToolFixture, ChoosingPolygonAfterLassoKeepsTheLassoOn) {
    Choose(ID_PEOPLE_LASSO);
    Choose(ID_DRAW_POLYGON);
    // Choosing Polygon right after Lasso keeps lasso mode on. Compare
    // ChoosingAnotherToolBeforeALassoIsDrawnEndsIt, where any other tool ends it.
    EXPECT_TRUE(doc.m_bLassoMode);
    EXPECT_TRUE(UpdateToolCommand(*view, ID_PEOPLE_LASSO).checked);
}

// Any other tool chosen after the Lasso, before a lasso is drawn, ends it: the selection's
// handles show again, and a polygon drawn later is a formation of the show.
TEST_F(ToolFixture, ChoosingAnotherToolBeforeALassoIsDrawnEndsIt) {
    Choose(ID_PEOPLE_LASSO);
    // A rectangle tool chosen before any lasso is drawn turns lasso mode off.
    Choose(ID_DRAW_RECTANGLE);
    EXPECT_FALSE(doc.m_bLassoMode);
    Choose(ID_DRAW_POLYGON);
    // Three vertices are clicked before the finishing double click. The result is an ordinary
    // polygon of the show.
    ClickVertices({{1000, 1000}, {2000, 1000}, {2000, 2000}});
    DoubleClick(2000, 2000);
    ASSERT_EQ(doc.m_formations.size(), 1u);
    EXPECT_EQ(doc.m_formations.front()->m_nKind, kindPolygon);
}

// Choosing another tool or pointer while a lasso is being drawn takes the lasso away and ends
// it, as Esc does: the next polygon drawn is a polygon of the show. An ordinary polygon left
// unfinished stays as drawn so far.
TEST_F(ToolFixture, ChoosingAnotherToolWhileALassoIsDrawnTakesItAway) {
    // Every tool command and pointer other than the Lasso, popup items included.
    const int others[] = {ID_FORMATION_SELECT, ID_PEOPLE_SELECT,    ID_PEOPLE_ORDER,
                          ID_FORMATION_ROTATE, ID_FORMATION_SKEW,   ID_DRAW_LINE,
                          ID_DRAW_POINT,       ID_DRAW_RECTANGLE,   ID_DRAW_ELLIPSE,
                          ID_DRAW_ARC,         ID_DRAW_POLYGON,     ID_DRAW_CURVE,
                          ID_DRAW_CLOSED_POLYGON, ID_POPUP_FORMATION_SELECT, ID_POPUP_POLYGON};
    // A member is added so the people tools can be chosen.
    AddMember(1, nullptr, {7000, 3500});
    for (int id : others) {
        SCOPED_TRACE(id);
        // A formation of the show, so that the formation tools can be chosen.
        const CFormation* shape = AddShape(kindRectangle, CRect(6000, 3000, 7000, 3500));
        Choose(ID_PEOPLE_LASSO);
        // Two lasso vertices are clicked, so a lasso is being drawn when the other tool is chosen.
        Click(1000, 1000);
        Move(2000, 1000, 0);
        Click(2000, 1000);
        ASSERT_NE(LassoBeingDrawn(&doc), nullptr);
        Choose(id);
        EXPECT_EQ(LassoBeingDrawn(&doc), nullptr);
        ASSERT_EQ(doc.m_formations.size(), 1u);
        EXPECT_EQ(doc.m_formations.front().get(), shape);
        // The lasso is gone, and no formation is left selected in its place.
        EXPECT_TRUE(doc.m_selection.empty());
        EXPECT_FALSE(doc.m_bLassoMode);
        EXPECT_EQ(CEditTool::s_activeFormation, nullptr);
        // ToolCommandFor maps a popup item to the tool command whose checked state it sets.
        EXPECT_TRUE(UpdateToolCommand(*view, ToolCommandFor(id)).checked);
        EXPECT_FALSE(UpdateToolCommand(*view, ID_PEOPLE_LASSO).checked);
        // A polygon drawn now is one of the show.
        Choose(ID_DRAW_POLYGON);
        Click(3000, 1000);
        Move(4000, 1000, 0);
        Click(4000, 1000);
        Move(4000, 2000, 0);
        DoubleClick(4000, 2000);
        // The new polygon joins the rectangle, so the count reaches two.
        ASSERT_EQ(doc.m_formations.size(), 2u);
        EXPECT_EQ(doc.m_formations.back()->m_nKind, kindPolygon);
        // The show and the tools are emptied for the next command. The selection goes first, then
        // the formations, then the tool state.
        doc.m_selection.clear();
        doc.m_formations.clear();
        CEditTool::ResetTools();
    }

    // An ordinary polygon of two clicked vertices is left for the Line tool.
    Choose(ID_DRAW_POLYGON);
    Click(1000, 1000);
    Move(2000, 1000, 0);
    Click(2000, 1000);
    Choose(ID_DRAW_LINE);
    ASSERT_EQ(doc.m_formations.size(), 1u);
    EXPECT_EQ(doc.m_formations.front()->m_nKind, kindPolygon);
    // At least the two clicked vertices remain, and it is still a polygon.
    EXPECT_GE(doc.m_formations.front()->m_nPoints, 2);
}

// A polygon left unfinished for another tool stays exactly as it stood when the tool changed,
// as after Esc: its last vertex no longer follows the mouse, and no click of the next tool moves
// it. The show saved and reopened holds those vertices. Choosing its own tool again goes on.
TEST_F(ToolFixture, APolygonLeftForAnotherToolStaysAsItStood) {
    const int polygonTools[] = {ID_DRAW_POLYGON, ID_DRAW_CURVE, ID_DRAW_CLOSED_POLYGON};
    const int next[] = {ID_PEOPLE_LASSO,        ID_POPUP_LASSO,     ID_FORMATION_SELECT,
                        ID_POPUP_FORMATION_SELECT, ID_PEOPLE_SELECT, ID_PEOPLE_ORDER,
                        ID_FORMATION_ROTATE,    ID_FORMATION_SKEW,  ID_DRAW_LINE,
                        ID_DRAW_POINT,          ID_DRAW_RECTANGLE,  ID_DRAW_ELLIPSE,
                        ID_DRAW_ARC,            ID_DRAW_POLYGON,    ID_DRAW_CURVE,
                        ID_DRAW_CLOSED_POLYGON};
    // Three clicked vertices and a fourth where the mouse stands when the tool changes.
    const std::vector<CPoint> drawn = {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1500, 2500}};
    // Copies only the first m_nPoints entries, the real vertices.
    auto vertices = [](const CFormation* f) {
        return std::vector<CPoint>(f->m_points.begin(), f->m_points.begin() + f->m_nPoints);
    };
    for (int own : polygonTools)
        for (int id : next) {
            // Choosing the polygon's own tool goes on drawing. That case is tested at the end.
            if (id == own) continue;
            SCOPED_TRACE(std::to_string(own) + " left for " + std::to_string(id));
            StartAgain();
            // The member lets the people tools be chosen and stands clear of every click below.
            AddMember(1, nullptr, {7500, 500});
            Choose(own);
            ClickVertices({drawn[0], drawn[1], drawn[2]});
            Move(drawn[3].x, drawn[3].y, 0);  // the last vertex, where the mouse is
            ASSERT_EQ(doc.m_formations.size(), 1u);
            const CFormation* poly = doc.m_formations.front().get();
            const int kind = poly->m_nKind;
            ASSERT_EQ(vertices(poly), drawn);
            Choose(id);
            // Changing tools must release the mouse capture that polygon drawing held.
            EXPECT_FALSE(window.captured);
            // Hovers, a click and a drag with the next tool, all around (5000..6000, 3000..3500),
            // far from the polygon at 1000..2000. None of them may move its vertices.
            Move(5000, 3000, 0);
            Click(5000, 3000);
            Move(5500, 3200, 0);
            Drag({5500, 3200}, {6000, 3500});
            // Any command the next tool posted runs too, before the vertices are checked.
            RunPosted();
            EXPECT_EQ(vertices(poly), drawn);
            CKoDoc reopened;
            reopened.LoadShow(doc.SaveShow());
            const CFormation* kept = nullptr;
            // Takes the first formation of the polygon's kind in the reopened show.
            for (const auto& f : reopened.m_formations)
                if (f->m_nKind == kind && !kept) kept = f.get();
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(vertices(kept), drawn);
        }

    // A new empty show's window takes the Line tool: the polygon of this show stays too.
    {
        StartAgain();
        Choose(ID_DRAW_POLYGON);
        ClickVertices({drawn[0], drawn[1], drawn[2]});
        Move(drawn[3].x, drawn[3].y, 0);
        ASSERT_EQ(doc.m_formations.size(), 1u);
        const CFormation* poly = doc.m_formations.front().get();
        CKoDoc other;
        FakeViewWindow otherWindow;
        CKoView otherView(&other, &otherWindow);
        // The new view's OnShowWindow changes the tool shared by every view.
        otherView.OnShowWindow();
        EXPECT_EQ(g_currentTool, toolLine);
        Move(5000, 3000, 0);
        // Mouse input in the first view, under the Line tool that the other window chose, leaves
        // the polygon alone.
        Drag({5500, 3200}, {6000, 3500});
        EXPECT_EQ(vertices(poly), drawn);
    }

    for (int own : polygonTools) {
        SCOPED_TRACE(own);
        StartAgain();
        Choose(own);
        ClickVertices({drawn[0], drawn[1]});
        Move(drawn[2].x, drawn[2].y, 0);
        // Choosing the same tool again keeps the polygon being drawn. The next click adds the
        // third vertex and the double click the fourth, with nothing lost or repeated.
        Choose(own);
        Click(drawn[2].x, drawn[2].y);
        Move(drawn[3].x, drawn[3].y, 0);
        DoubleClick(drawn[3].x, drawn[3].y);
        ASSERT_EQ(doc.m_formations.size(), 1u);
        EXPECT_EQ(vertices(doc.m_formations.front().get()), drawn);
    }
}

// ---- Selecting, moving and resizing

TEST_F(ToolFixture, DraggingAFormationMovesIt) {
    CFormation* f = AddShape(kindRectangle, CRect(1000, 1000, 2000, 1500));
    // The drag starts on the rectangle's left edge and moves by (100, 50). The rectangle keeps its
    // size and moves by the same amount.
    Drag({1000, 1200}, {1100, 1250});
    EXPECT_EQ(f->m_rcPosition, CRect(1100, 1050, 2100, 1550));
    EXPECT_EQ(doc.m_selection, std::vector<CFormation*>{f});
    // One Undo puts the rectangle back where it was.
    doc.Undo();
    EXPECT_EQ(doc.m_formations.front()->m_rcPosition, CRect(1000, 1000, 2000, 1500));
}

TEST_F(ToolFixture, AMovedFormationStopsAtTheFieldsEdge) {
    CFormation* f = AddShape(kindRectangle, CRect(1000, 1000, 2000, 1500));
    // Unclamped, the left edge would reach -500. It stops at or past 0, the width is kept, and the
    // top stays because dy is 0.
    Drag({1000, 1200}, {-500, 1200});
    EXPECT_GE(f->m_rcPosition.left, 0);
    EXPECT_EQ(f->m_rcPosition.Width(), 1000);
    EXPECT_EQ(f->m_rcPosition.top, 1000);
}

TEST_F(ToolFixture, SnapOnMovePutsTheTopLeftCornerOnTheGrid) {
    doc.m_bFormationSnapOnMove = 1;
    CFormation* f = AddShape(kindRectangle, CRect(1000, 1000, 2000, 1500));
    // Unsnapped, the offset (33, 17) would put the corner at (1033, 1017). x is checked against
    // multiples of 90 and y against rows from the grid origin.
    Drag({1000, 1200}, {1033, 1217});
    const CPoint corner = f->m_rcPosition.TopLeft();
    const CPoint origin = view->GetGridOrigin();
    EXPECT_EQ(corner.x % 90, 0);
    EXPECT_EQ((corner.y - origin.y) % 90, 0);
    EXPECT_EQ(f->m_rcPosition.Width(), 1000);
}

TEST_F(ToolFixture, ResizingByAHandleWithSnappingPutsTheCornerOnTheGrid) {
    doc.m_bSnapOnSizeAndDraw = 1;
    CFormation* f = AddShape(kindRectangle, CRect(1080, 1080, 1800, 1440));
    view->SelectFormation(f, false);
    // The bottom-right handle goes from (1800, 1440) to (2013, 1700). 2013 is 33 past 1980 and 57
    // short of 2070, so the right edge goes to 1980, while the bottom is checked against grid rows
    // only.
    Drag({1800, 1440}, {2013, 1700});
    const CPoint origin = view->GetGridOrigin();
    // The opposite corner does not move.
    EXPECT_EQ(f->m_rcPosition.TopLeft(), CPoint(1080, 1080));
    EXPECT_EQ(f->m_rcPosition.right, 1980);
    EXPECT_EQ((f->m_rcPosition.bottom - origin.y) % 90, 0);
}

TEST_F(ToolFixture, CtrlDragLeavesACopyWhereTheFormationWas) {
    CFormation* f = AddShape(kindRectangle, CRect(1000, 1000, 2000, 1500));
    // With Ctrl, the original moves 300 units right and a copy is left behind.
    Drag({1000, 1200}, {1300, 1200}, MK_CONTROL);
    ASSERT_EQ(doc.m_formations.size(), 2u);
    EXPECT_EQ(f->m_rcPosition, CRect(1300, 1000, 2300, 1500));
    // The copy's position in the list is not fixed, so it is found as the formation that is not f.
    CFormation* copy = doc.m_formations[0].get() == f ? doc.m_formations[1].get()
                                                      : doc.m_formations[0].get();
    EXPECT_EQ(copy->m_rcPosition, CRect(1000, 1000, 2000, 1500));
    // One Undo takes the copy away.
    doc.Undo();
    EXPECT_EQ(doc.m_formations.size(), 1u);
}

TEST_F(ToolFixture, ARubberBandSelectsTheFormationsItMeets) {
    CFormation* a = AddShape(kindRectangle, CRect(1000, 1000, 1400, 1400));
    CFormation* b = AddShape(kindRectangle, CRect(3000, 1000, 3400, 1400));
    CFormation* c = AddShape(kindRectangle, CRect(6000, 3000, 6400, 3400));
    // c is selected first. The rubber band replaces that selection and does not add to it.
    view->SelectFormation(c, false);
    // The down is on empty ground, so the drag starts a rubber band.
    Down(900, 900);
    Move(2000, 1200);
    EXPECT_TRUE(CEditTool::IsRubberBanding());
    // The band runs from the down point to where the mouse is now.
    EXPECT_EQ(CEditTool::RubberBandRect(), CRect(900, 900, 2000, 1200));
    // x 3100 reaches into b (3000..3400) without enclosing it, yet b is selected because the band
    // meets it.
    Move(3100, 1200);
    Up(3100, 1200);
    EXPECT_EQ(doc.m_selection, (std::vector<CFormation*>{a, b}));
    EXPECT_FALSE(CEditTool::IsRubberBanding());
}

TEST_F(ToolFixture, ReleasingAnArcNarrowerThanTenDegreesOpensItByTen) {
    CFormation* arc = AddShape(kindArc, CRect(2000, 1000, 3000, 2000));
    arc->m_dArcStart = 0.0;
    // The arc opens by only 5 degrees.
    arc->m_dArcEnd = DegToRad(5.0);
    arc->RecalcOutline();
    view->SelectFormation(arc, false);
    const CPoint handle = arc->GetHandle(4);
    // A one-pixel move makes this a handle drag, so the check on release runs. The expectation
    // allows 2 degrees.
    Drag(handle, handle + CPoint(0, 1));
    EXPECT_NEAR(RadToDeg(arc->m_dArcStart), RadToDeg(NormalizeAngle(DegToRad(10.0))), 2.0);
}

TEST_F(ToolFixture, DoubleClickOnAnOutlineInsertsAVertexAndOnAVertexDeletesIt) {
    CFormation* f = AddPoly(kindPolygon, {{1000, 1000}, {2000, 1000}, {2000, 2000}});
    view->SelectFormation(f, false);
    // (1500, 1000) is the midpoint of the first edge, so the new vertex lands at index 1.
    view->OnLButtonDblClk(MK_LBUTTON, {1500, 1000});
    Up(1500, 1000);
    ASSERT_EQ(f->m_nPoints, 4);
    EXPECT_EQ(f->m_points[1], CPoint(1500, 1000));
    // The points are now (1000, 1000), (1500, 1000), (2000, 1000), (2000, 2000). Deleting the last
    // leaves (2000, 1000) at index 2.
    view->OnLButtonDblClk(MK_LBUTTON, {2000, 2000});
    Up(2000, 2000);
    ASSERT_EQ(f->m_nPoints, 3);
    EXPECT_EQ(f->m_points[2], CPoint(2000, 1000));
    // Only the deletion is undone, so the inserted vertex stays and four points remain.
    doc.Undo();
    EXPECT_EQ(doc.m_formations.front()->m_nPoints, 4);
}

// ---- People

struct Line3 : ToolFixture {
    // A horizontal line along y 1000 holding a, b and c.
    CFormation* line = nullptr;
    // A line along y 3000 holding d and e.
    CFormation* other = nullptr;
    CPerson *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr;
    void SetUp() override {
        ToolFixture::SetUp();
        line = AddShape(kindLine, CRect(1000, 1000, 3000, 1000));
        other = AddShape(kindLine, CRect(1000, 3000, 3000, 3000));
        a = AddMember(1, line);
        b = AddMember(2, line);
        c = AddMember(3, line);
        d = AddMember(4, other);
        e = AddMember(5, other);
        // The people are placed, so that At finds their markers before any drag.
        Place();
        Choose(ID_PEOPLE_SELECT);
    }
};

TEST_F(Line3, DroppingPeopleOnAPersonPutsThemBeforeItInSelectionOrder) {
    // The selection order is e and then d. Dropped people keep that order.
    view->SelectPerson(e, false);
    view->SelectPerson(d, true);
    Drag(At(e), At(b));
    // e and d land before b, the person they were dropped on, and other is left empty.
    EXPECT_EQ(SlotOrder(line), (std::vector<CPerson*>{a, e, d, b, c}));
    EXPECT_TRUE(SlotArraysConsistent(doc));
    EXPECT_EQ(other->m_nPeople, 0);
    EXPECT_EQ(window.beeps, 1);
    doc.Undo();
    // One Undo gives the second line back its two people.
    EXPECT_EQ(doc.m_formations.back()->m_nPeople, 2);
}

TEST_F(Line3, DroppingPeopleOnAGapPutsThemBeforeThePersonAfterIt) {
    view->SelectPerson(d, false);
    // The point is midway between b and c and 30 below their marker points, in the gap. d goes
    // before c, the person after the gap.
    const CPoint gap((At(b).x + At(c).x) / 2, At(b).y + 30);
    Drag(At(d), gap);
    EXPECT_EQ(SlotOrder(line), (std::vector<CPerson*>{a, b, d, c}));
    EXPECT_TRUE(SlotArraysConsistent(doc));
}

TEST_F(Line3, DroppingPeopleOnAFormationAwayFromItsPeopleAppendsThem) {
    CFormation* empty = AddShape(kindLine, CRect(4000, 2000, 6000, 2000));
    view->SelectPerson(d, false);
    view->SelectPerson(a, true);
    // The drop lands on the empty line at y 2000, so d and a are appended in selection order.
    Drag(At(d), {5000, 2000});
    EXPECT_EQ(SlotOrder(empty), (std::vector<CPerson*>{d, a}));
    EXPECT_EQ(SlotOrder(other), (std::vector<CPerson*>{e}));
    // The formation that received the people becomes the formation selection.
    EXPECT_EQ(doc.m_selection, std::vector<CFormation*>{empty});
    EXPECT_TRUE(SlotArraysConsistent(doc));
}

TEST_F(Line3, DroppingPeopleLeftOfTheFieldTakesTheirPlacesAway) {
    view->SelectPerson(a, false);
    view->SelectPerson(d, true);
    // x 200 is left of the field. Both selected people leave their formations, and the rest close
    // up.
    Drag(At(a), {200, 2000});
    EXPECT_EQ(SlotOrder(line), (std::vector<CPerson*>{b, c}));
    EXPECT_EQ(SlotOrder(other), (std::vector<CPerson*>{e}));
    EXPECT_EQ(a->GetPlace(0), nullptr);
    EXPECT_TRUE(SlotArraysConsistent(doc));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(Line3, ADragOf48UnitsOrLessIsNoDrop) {
    view->SelectPerson(d, false);
    const CPoint from = At(d);
    // Exactly 48 units up, which is still no drop, so both orders stay as they were.
    Drag(from, from + CPoint(0, -48));
    EXPECT_EQ(SlotOrder(other), (std::vector<CPerson*>{d, e}));
    EXPECT_EQ(SlotOrder(line), (std::vector<CPerson*>{a, b, c}));
}

TEST_F(Line3, ARubberBandSelectsPeople) {
    // The band reaches 5 past b's marker point, which takes in a and b but not c.
    Drag({900, 900}, {At(b).x + 5, 1100});
    EXPECT_EQ(view->m_peopleSelection, (std::vector<CPerson*>{a, b}));
}

TEST_F(Line3, TheOrderToolPutsClickedPeopleInClickOrderAndKeepsTheirMarchSettings) {
    // c's march settings are changed so it can be seen that reordering keeps them.
    c->GetPlace(0)->m_nMode = modeFollowLeader;
    c->GetPlace(0)->m_nWaitBefore = 4;
    for (CPerson* p : {a, b, c}) view->SelectPerson(p, true);
    Choose(ID_PEOPLE_ORDER);
    Click(At(c).x, At(c).y);
    // The first click moved c, so positions are recomputed before b is clicked at its new place.
    Place();
    Click(At(b).x, At(b).y);
    // The clicked people come first in click order, and a, never clicked, comes last. The
    // selection is then empty.
    EXPECT_EQ(SlotOrder(line), (std::vector<CPerson*>{c, b, a}));
    EXPECT_TRUE(view->m_peopleSelection.empty());
    EXPECT_EQ(c->GetPlace(0)->m_nMode, modeFollowLeader);
    EXPECT_EQ(c->GetPlace(0)->m_nWaitBefore, 4);
    EXPECT_TRUE(SlotArraysConsistent(doc));
    EXPECT_EQ(g_currentTool, toolOrder);
}

TEST_F(Line3, TheOrderToolIsRefusedForPeopleOfTwoFormations) {
    view->SelectPerson(a, false);
    view->SelectPerson(d, true);
    // RunToolCommand is used here and not Choose, because Choose would assert that the command
    // runs.
    RunToolCommand(*view, ID_PEOPLE_ORDER);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "To use the order person tool, all selected persons must be on the same "
              "formation.");
    EXPECT_EQ(messages.shown[0].caption, "Order Person Tool");
    // The refusal leaves the People Select tool current.
    EXPECT_EQ(g_currentTool, toolPeopleSelect);
}

// ---- Rotate and skew

TEST_F(ToolFixture, DraggingASelectedFormationWithRotateTurnsItAboutItsPivot) {
    CFormation* f = AddShape(kindLine, CRect(2000, 1500, 3000, 1500));
    // The pivot sits at the middle of the line.
    f->m_ptPivot = f->m_ptPivotMarker = CPoint(2500, 1500);
    view->SelectFormation(f, false);
    Choose(ID_FORMATION_ROTATE);
    Down(2800, 1500);  // on the line, right of the pivot
    // The grab point is 300 right of the pivot and the mouse ends 300 below it. With y growing
    // down the screen, the angle goes from 0 to atan2(300, 0), a quarter turn.
    Move(2500, 1800);  // a quarter turn clockwise on the screen
    Up(2500, 1800);
    EXPECT_NEAR(f->m_dRotation, std::atan2(1.0, 0.0), 1e-9);
    EXPECT_EQ(g_currentTool, toolRotate);
    // One Undo gives rotation 0 back.
    doc.Undo();
    EXPECT_EQ(doc.m_formations.front()->m_dRotation, 0.0);
}

TEST_F(ToolFixture, RotationIsBroughtIntoOneTurn) {
    CFormation* f = AddShape(kindLine, CRect(2000, 1500, 3000, 1500));
    f->m_ptPivot = f->m_ptPivotMarker = CPoint(2500, 1500);
    view->SelectFormation(f, false);
    Choose(ID_FORMATION_ROTATE);
    Down(2800, 1500);
    // Here the angle is -π/2. NormalizeAngle is expected to bring it to a value of zero or more.
    Move(2500, 1200);  // a quarter turn counterclockwise
    Up(2500, 1200);
    EXPECT_NEAR(f->m_dRotation, NormalizeAngle(-std::atan2(1.0, 0.0)), 1e-9);
    EXPECT_GE(f->m_dRotation, 0.0);
}

TEST_F(ToolFixture, DraggingThePivotMovesItAndKeepsTheShape) {
    CFormation* f = AddShape(kindRectangle, CRect(2000, 1000, 3000, 2000));
    f->m_ptPivot = f->m_ptPivotMarker = CPoint(2500, 1500);
    view->SelectFormation(f, false);
    Choose(ID_FORMATION_ROTATE);
    // The down at (2510, 1510) is 10 from the pivot marker on each axis, so it grabs the pivot.
    // The drag then moves the pivot exactly to the mouse.
    Drag({2510, 1510}, {2800, 1700});
    EXPECT_EQ(f->m_ptPivot, CPoint(2800, 1700));
    EXPECT_EQ(f->m_rcPosition, CRect(2000, 1000, 3000, 2000));
}

struct SkewCase {
    // The x where the line is grabbed. It lies on the line from 2000 to 3000.
    int grabX;
    // The vertical move of the mouse.
    int dy;
    double skew;  // after the drag
};

class SkewDrag : public ToolFixture, public ::testing::WithParamInterface<SkewCase> {};

// The skew is the vertical move divided by w, the distance from the left edge at 2000 to the grab
// point. A move over twice w is ignored, and w of 0 leaves the skew at 0 without dividing.
TEST_P(SkewDrag, GrowsByTheRiseOverTheDistanceFromTheLeftEdge) {
    CFormation* f = AddShape(kindLine, CRect(2000, 1000, 3000, 1000));
    view->SelectFormation(f, false);
    Choose(ID_FORMATION_SKEW);
    const SkewCase c = GetParam();
    Down(c.grabX, 1000);
    Move(c.grabX, 1000 + c.dy);
    Up(c.grabX, 1000 + c.dy);
    EXPECT_DOUBLE_EQ(f->m_dSkew, c.skew);
    EXPECT_TRUE(std::isfinite(f->m_dSkew));
}

INSTANTIATE_TEST_SUITE_P(Steps, SkewDrag,
                         ::testing::Values(SkewCase{2500, 100, 0.2},    // 100 / 500
                                           SkewCase{2500, -250, -0.5},  // -250 / 500
                                           SkewCase{2100, 200, 2.0},    // |dy| = 2w: taken
                                           SkewCase{2100, 201, 0.0},    // |dy| > 2w: ignored
                                           SkewCase{2000, 50, 0.0}));   // at the left edge

// ---- The framework

TEST_F(ToolFixture, ToolsAreListedInTheirOrder) {
    std::vector<int> kinds;
    // Lists the tools' kinds in the order ToolList holds them, which is not ascending.
    for (const CEditTool* t : CEditTool::ToolList()) kinds.push_back(t->m_kind);
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 10, 12, 2, 3, 4, 5, 6, 11, 7, 8, 9}));
    // No tool has kind 13.
    EXPECT_EQ(CEditTool::FindTool(13), nullptr);
    EXPECT_TRUE(CEditTool::IsPeopleTool(toolPeopleSelect));
}

struct SnapCase {
    // The document's snap distance. It may be zero, negative, NaN or huge.
    double distance;
    // Sets the document's m_bCenterHorizontal.
    int centerHorizontal;
    // The point given to SnapOffset.
    CPoint in;
    // The point plus the offset SnapOffset returns.
    CPoint out;
};

class Snap : public ToolFixture, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(Snap, MovesXToTheNearestAndYToTheRowAbove) {
    const SnapCase c = GetParam();
    doc.m_dSnapDistance = c.distance;
    doc.m_bCenterHorizontal = c.centerHorizontal;
    // The field rectangle is recomputed after the settings change, since the grid origin comes
    // from it.
    view->RecalcFieldRect();
    // The offset is added to the point. With a 90 grid, x goes to the nearest line, with exactly
    // half a step rounding down (1035 goes to 990, 1036 to 1080), and y goes to the row at or
    // above.
    EXPECT_EQ(c.in + CEditTool::SnapOffset(c.in.x, c.in.y, view.get()), c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, Snap,
    ::testing::Values(SnapCase{90.0, 0, {1000, 1000}, {990, 990}},
                      SnapCase{90.0, 0, {1035, 1035}, {990, 990}},   // the half step itself
                      SnapCase{90.0, 0, {1036, 1036}, {1080, 990}},  // x past the half step
                      SnapCase{90.0, 0, {1034, 1079}, {990, 990}},   // y never rounds up
                      SnapCase{90.0, 0, {1080, 1080}, {1080, 1080}},
                      SnapCase{0.0, 0, {1037, 1041}, {1037, 1041}},  // no grid: nothing moves
                      SnapCase{-5.0, 0, {1037, 1041}, {1037, 1041}},
                      SnapCase{std::nan(""), 0, {1037, 1041}, {1037, 1041}},
                      // A damaged show's distance far beyond the field: the grid's first row
                      // and column, and the row above stops at the coordinates' limit.
                      SnapCase{2e300, 0, {1037, 1041}, {0, 0}},
                      SnapCase{2e10, 1, {1037, 1041}, {0, 1890}},
                      SnapCase{2e300, 0, {1037, -50}, {0, -kMaxCoordinate}}));

TEST_F(ToolFixture, DrawingWithADamagedShowsSnapDistanceStaysWithinTheLimit) {
    // Huge snap distances, with snapping on for drawing, sizing and moving.
    for (const double distance : {2e300, 2e10, 1e9}) {
        doc.m_dSnapDistance = distance;
        doc.m_bSnapOnSizeAndDraw = 1;
        doc.m_bFormationSnapOnMove = 1;
        Choose(ID_DRAW_RECTANGLE);
        Drag({1000, 1000}, {1500, 1400});
        ASSERT_FALSE(doc.m_formations.empty()) << distance;
        const CRect r = doc.m_formations.back()->m_rcPosition;
        for (const int v : {r.left, r.top, r.right, r.bottom})
            EXPECT_LE(std::abs(v), kMaxCoordinate) << distance;
        Drag({1200, 1200}, {1700, 1300});  // a move snapped on the same grid
        // Commands posted by the tools run now, so none carry into the next distance.
        RunPosted();
    }
}

TEST_F(ToolFixture, AutoScrollScrollsTowardAPointOutsideAndMovesTheDragPoints) {
    // The window's client area is 1000 by 800 and it is scrolled to (500, 500).
    window.client = CSize(1000, 800);
    window.scroll = CPoint(500, 500);
    CEditTool::s_downPoint = CPoint(100, 100);
    CEditTool::s_lastPoint = CPoint(100, 100);
    // (-20, 900) is 20 left of the client area and 100 below it.
    CEditTool::AutoScroll(view.get(), CPoint(-20, 900));
    ASSERT_EQ(window.scrolls.size(), 1u);
    // Each excess plus 5: left by 25 and down by 105.
    EXPECT_EQ(window.scrolls[0], CSize(-25, 105));
    // The down point shifts against the scroll: (100, 100) - (-25, 105) = (125, -5).
    EXPECT_EQ(CEditTool::s_downPoint, CPoint(125, -5));
    CEditTool::AutoScroll(view.get(), CPoint(500, 400));  // inside: nothing
    EXPECT_EQ(window.scrolls.size(), 1u);
}

TEST_F(ToolFixture, RearmPostsTheDrawingCommandOfTheFirstSelectedKind) {
    struct Case {
        int kind;
        bool point;
        int id;
    };
    for (const Case c : {Case{kindRectangle, false, ID_DRAW_RECTANGLE},
                         Case{kindEllipse, false, ID_DRAW_ELLIPSE},
                         Case{kindLine, false, ID_DRAW_LINE}, Case{kindLine, true, ID_DRAW_POINT},
                         Case{kindArc, false, ID_DRAW_ARC}}) {
        // Each shape is selected alone, replacing the one before, so only its kind decides the
        // command posted.
        CFormation* f = AddShape(c.kind, CRect(1000, 1000, 1500, 1500));
        // A line with m_bPoint set makes Point the command posted and not Line.
        f->m_bPoint = c.point;
        view->SelectFormation(f, false);
        window.posted.clear();
        CEditTool::RearmShapeTool(view.get());
        EXPECT_EQ(window.posted, std::vector<int>{c.id}) << c.kind;
    }
    for (const auto& [kind, id] : {std::pair{kindPolygon, ID_DRAW_POLYGON},
                                  std::pair{kindCurve, ID_DRAW_CURVE},
                                  std::pair{kindClosedPolygon, ID_DRAW_CLOSED_POLYGON}}) {
        CFormation* f = AddPoly(kind, {{1000, 1000}, {1500, 1000}, {1500, 1500}});
        view->SelectFormation(f, false);
        window.posted.clear();
        CEditTool::RearmShapeTool(view.get());
        EXPECT_EQ(window.posted, std::vector<int>{id}) << kind;
    }
    view->SelectFormation(nullptr, false);
    window.posted.clear();
    // With nothing selected, nothing is posted.
    CEditTool::RearmShapeTool(view.get());
    EXPECT_TRUE(window.posted.empty());
}

TEST_F(ToolFixture, ToolCommandsAreDisabledIn3DAndWithoutWhatTheyNeed) {
    // On an empty show, Formation Select and Skew are disabled, and so is People Select, with no
    // people. The drawing tools are enabled.
    EXPECT_FALSE(UpdateToolCommand(*view, ID_FORMATION_SELECT).enabled);  // no formations
    EXPECT_FALSE(UpdateToolCommand(*view, ID_PEOPLE_SELECT).enabled);     // no people
    EXPECT_FALSE(UpdateToolCommand(*view, ID_FORMATION_SKEW).enabled);
    EXPECT_TRUE(UpdateToolCommand(*view, ID_DRAW_LINE).enabled);
    AddShape(kindRectangle, CRect(1000, 1000, 1500, 1500));
    AddMember(1);
    for (int id : ToolCommandIds()) {
        // The two vertex popup items are left out of this loop.
        if (id == ID_POPUP_ADD_POINT || id == ID_POPUP_DELETE_POINT) continue;
        EXPECT_TRUE(UpdateToolCommand(*view, id).enabled) << id;
    }
    // In 3D mode, every tool command is disabled.
    view->m_b3DMode = true;
    for (int id : ToolCommandIds()) EXPECT_FALSE(UpdateToolCommand(*view, id).enabled) << id;
}

TEST_F(ToolFixture, PopupItemsChooseTheirTools) {
    AddShape(kindRectangle, CRect(1000, 1000, 1500, 1500));
    AddMember(1);
    // Two items share a tool with another: the Lasso item gives the polygon tool and the Point
    // item the line tool.
    const std::pair<int, int> items[] = {
        {ID_POPUP_FORMATION_SELECT, toolFormationSelect}, {ID_POPUP_PEOPLE_SELECT, toolPeopleSelect},
        {ID_POPUP_POLYGON, toolPolygon}, {ID_POPUP_LASSO, toolPolygon},
        {ID_POPUP_CURVE, toolCurve},    {ID_POPUP_LINE, toolLine},
        {ID_POPUP_POINT, toolLine},     {ID_POPUP_ELLIPSE, toolEllipse},
        {ID_POPUP_RECTANGLE, toolRectangle}};
    for (const auto& [id, tool] : items) {
        Choose(id);
        EXPECT_EQ(g_currentTool, tool) << id;
        // The item's own tool command must show as checked.
        EXPECT_TRUE(UpdateToolCommand(*view, ToolCommandFor(id)).checked) << id;
    }
}

TEST_F(ToolFixture, LeavingRotateRepaintsEveryViewForThePivotMarkers) {
    AddShape(kindRectangle, CRect(1000, 1000, 1500, 1500));
    Choose(ID_FORMATION_ROTATE);
    window.invals.clear();
    Choose(ID_DRAW_RECTANGLE);
    // Leaving Rotate invalidates the whole view exactly once.
    EXPECT_EQ(window.WholeInvals(false), 1);
}

TEST_F(ToolFixture, ARightClickOffersTheMenuOfWhatIsUnderIt) {
    CFormation* poly = AddPoly(kindPolygon, {{1000, 1000}, {2000, 1000}, {2000, 2000}});
    CFormation* rect = AddShape(kindRectangle, CRect(4000, 1000, 5000, 2000));
    view->SelectFormation(poly, false);
    auto ids = [](const std::vector<PopupItem>& items) {
        std::vector<int> out;
        for (const PopupItem& i : items) out.push_back(i.id);
        return out;
    };
    // (2000, 1000) is a vertex of the selected polygon, (4000, 1500) lies on the rectangle's left
    // edge, and (6000, 3000) is empty ground.
    view->OnRButtonUp(0, {2000, 1000});
    view->OnRButtonUp(0, {4000, 1500});
    view->OnRButtonUp(0, {6000, 3000});
    ASSERT_EQ(window.popups.size(), 3u);
    EXPECT_EQ(window.popups[0].Ids(), ids(VertexPopupMenu()));
    EXPECT_EQ(window.popups[1].Ids(), ids(FormationPopupMenu()));
    EXPECT_EQ(window.popups[2].Ids(), ids(ToolPopupMenu()));
    // After the right click on empty ground, no popup target remains.
    EXPECT_EQ(view->m_pPopupTarget, nullptr);
    (void)rect;
}

TEST_F(ToolFixture, PopupAddInsertsAVertexBetweenItsNeighbours) {
    CFormation* poly = AddPoly(kindPolygon, {{1000, 1000}, {2000, 1000}, {2000, 2000}});
    view->SelectFormation(poly, false);
    // The right click lands on the polygon's second vertex, which becomes the popup target.
    view->OnRButtonUp(0, {2000, 1000});
    ASSERT_EQ(view->m_pPopupTarget, poly);
    EXPECT_EQ(view->m_nPopupHandle, 10);
    RunToolCommand(*view, ID_POPUP_ADD_POINT);
    ASSERT_EQ(poly->m_nPoints, 4);
    // The new vertex goes between the clicked vertex and the one before it. (1000, 1000) and
    // (2000, 1000) give (1500, 1000) at index 1.
    EXPECT_EQ(poly->m_points[1], CPoint(1500, 1000));
}

TEST_F(ToolFixture, ARightClickIn3DOpensViewOptionsInsteadOfAMenu) {
    // Records each dialog opened while it exists.
    dlg::testing::FakeDialogHost dialogs;
    view->OnRButtonUp(0, {6000, 3000});
    EXPECT_EQ(window.popups.size(), 1u);  // flat: the tools' menu
    EXPECT_TRUE(dialogs.opened.empty());
    view->m_b3DMode = true;
    view->OnRButtonUp(0, {6000, 3000});
    EXPECT_EQ(window.popups.size(), 1u);
    // The 3D click opens the View Options dialog and adds no popup.
    EXPECT_EQ(dialogs.opened, std::vector<int>{dlg::CViewOptionsDlg::IDD});
}

TEST_F(ToolFixture, TheReadoutNamesWhatIsUnderTheMouse) {
    CFormation* arc = AddShape(kindArc, CRect(2000, 1000, 3000, 2000));
    arc->m_dArcStart = 0.0;
    // The angles are set in radians. The readout shows them in degrees as Begin 0.00 and End
    // 90.00.
    arc->m_dArcEnd = DegToRad(90.0);
    arc->RecalcOutline();
    AddMember(7, nullptr, {5000, 3000});
    EXPECT_EQ(view->PositionReadout(test::ViewProbe::FieldRect(*view).TopLeft()),
              "Step: 0          1 formations, 1 people  [0, 0]");
    EXPECT_EQ(view->PositionReadout({5000, 3000}),
              "Step: 0      Person: 7      1 formations, 1 people  [95, 59]");
    const std::string formation =
        "Step: 0      Formation: 1 interval: 45 inches rotated 0.00 degrees Begin: 0.00 "
        "End: 90.00      1 formations, 1 people  [";
    // A sample point lies on the arc. Only the prefix is compared, since the coordinates that
    // follow depend on which sample it is.
    EXPECT_EQ(view->PositionReadout(arc->m_samples[3]).substr(0, formation.size()), formation);
}

TEST_F(ToolFixture, MovingTheMouseShowsTheReadoutInTheStatusBar) {
    // A move with no button held writes the readout into the status bar's first pane.
    view->OnMouseMove(0, {720 + 450, 360 + 90});
    EXPECT_EQ(status.Pane(0), "Step: 0          0 formations, 0 people  [10, 2]");
    test::ViewProbe::ShowPositionReadout(*view) = false;
    view->OnMouseMove(0, {720, 360});
    // With the readout turned off, the pane keeps the last text it showed.
    EXPECT_EQ(status.Pane(0), "Step: 0          0 formations, 0 people  [10, 2]");
}

TEST_F(ToolFixture, StickyPeopleFollowADraggedFormation) {
    CFormation* f = AddShape(kindLine, CRect(1000, 1000, 3000, 1000));
    CPerson* p = AddMember(1, f);
    Place();
    const CPoint before = At(p);
    // The down lands on the middle of the line, so the drag moves the line and its people.
    Down(2000, 1000);
    Move(2000, 1300);
    // Checked while the button is still down: the person has already moved by the same (0, 300) as
    // the line.
    EXPECT_EQ(At(p), before + CPoint(0, 300));
    Up(2000, 1300);
}

TEST_F(ToolFixture, AClickInAnotherShowAbandonsThePolygonOfTheFirst) {
    Choose(ID_DRAW_POLYGON);
    Click(1000, 1000);
    Click(2000, 1000);
    CKoDoc second;
    FakeViewWindow secondWindow;
    auto secondView = std::make_unique<CKoView>(&second, &secondWindow);
    secondView->m_bActive = true;
    // The current tool is shared by every view, so it is set directly for the second view.
    g_currentTool = toolPolygon;
    secondView->OnLButtonDown(MK_LBUTTON, {3000, 1000});
    secondView->OnLButtonUp(0, {3000, 1000});
    // The first show keeps its half-drawn polygon. The click in the second show starts a polygon
    // of its own.
    EXPECT_EQ(doc.m_formations.size(), 1u);
    EXPECT_EQ(second.m_formations.size(), 1u);
    // The second view is destroyed here, before the fixture's TearDown resets the tools.
    secondView.reset();
}

TEST_F(ToolFixture, DeletingTheFormationBeingDraggedEndsTheDrag) {
    CFormation* f = AddShape(kindRectangle, CRect(1000, 1000, 2000, 1500));
    view->SelectFormation(f, false);
    Down(2000, 1500);  // a handle
    // The down on the bottom-right handle makes f the shared active formation.
    ASSERT_EQ(CEditTool::s_activeFormation, f);
    doc.RemoveFormation(f);
    // Removing the formation clears the tools' pointer, so the move and release that follow act on
    // nothing.
    EXPECT_EQ(CEditTool::s_activeFormation, nullptr);
    Move(2500, 2000);
    Up(2500, 2000);
    EXPECT_TRUE(doc.m_formations.empty());
}

TEST_F(ToolFixture, AssigningNeedsExactlyOneSelectedFormation) {
    CFormation* f = AddShape(kindLine, CRect(1000, 1000, 3000, 1000));
    CFormation* g = AddShape(kindLine, CRect(1000, 2000, 3000, 2000));
    CPerson* p = AddMember(1);
    view->SelectPerson(p, false);
    view->SelectFormation(f, false);
    view->SelectFormation(g, true);
    // Two formations are selected, so assigning is refused with a message.
    view->AssignSelectedPeople(nullptr);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "To assign persons, first select one formation.");
    EXPECT_EQ(messages.shown[0].caption, "Assign Person");
    // The person gets no place.
    EXPECT_EQ(p->GetPlace(0), nullptr);
}

TEST_F(ToolFixture, RescalingFitsOnlyFormationsThatAskForIt) {
    CFormation* f = AddShape(kindLine, CRect(1000, 1000, 1100, 1000));
    for (int i = 1; i <= 4; ++i) AddMember(i, f);
    doc.SetModifiedFlag(false);
    // Without Scale To Interval, the rectangle keeps its size, though the show is still marked
    // modified.
    view->RescaleFormation(f);
    EXPECT_EQ(f->m_rcPosition, CRect(1000, 1000, 1100, 1000));
    EXPECT_TRUE(doc.IsModified());
    f->m_bScaleToInterval = 1;
    view->RescaleFormation(f);
    // With the flag set, the same call changes the line's rectangle to fit its four people.
    EXPECT_NE(f->m_rcPosition, CRect(1000, 1000, 1100, 1000));
}

}  // namespace
}  // namespace ko
