/*
 * Table-driven tests for the field view's layout commands: aligning formations to each other and
 * to the field, straightening lines, thinning and doubling vertices, flips, pivots, unrotating,
 * keyboard nudges and scrolls, and the enabled states the update handlers report. LayoutFixture
 * builds a small show through Build and runs a command through the view. It then checks the slot
 * arrays, member positions, wait cursor and status text, undoes the command, and compares the
 * show's bytes with those taken before. Each case table is a static vector handed to a
 * parameterised suite, and each test is named after its case. StepRuleTable puts formations on
 * steps 0 and 8 and shows step 8, so that a command must leave the step-0 formation untouched and
 * act on the shown ones, unless the step-0 formation is the show's only one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/align_formations_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/formation_props_dlg.h"
#include "dialogs/mirror_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/testing/view_fakes.h"
#include "fieldview/testing/view_harness.h"
#include "model/clipboards.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/testing/invariants.h"
#include "model/testing/small_shows.h"
#include "platform/base/accelerators.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

using test::AddPeople;
using test::AddShape;
using test::FakeViewHost;
using test::FakeViewWindow;
using test::ShowAtStep;
using test::SlotIds;

// Any value: the extent is not looked at.
constexpr int kAny = INT_MIN;

// One formation of a test show: a kind on a rectangle (vertex shapes: through the vertices),
// turned by `degrees` (system degrees) about the pivot (unset: the rectangle's centre).
struct Shape {
    int kind;
    CRect rect;
    // Given in degrees; Build converts it with DegToRad before storing it as the turn.
    double degrees = 0.0;
    // When non-empty, Build makes the formation with test::AddPoly from these points and ignores
    // `rect`.
    std::vector<CPoint> vertices = {};
    // The formation's step. Build still shows step 0 afterwards, so a shape on step 8 stays hidden
    // until a test moves there.
    int step = 0;
    CPoint pivot = kNoPoint;  // unset: the rectangle's centre
};

// The drawn outline's extents as a rectangle: min x, min y, max x, max y.
CRect Extents(const CFormation& f) { return {f.GetMinX(), f.GetMinY(), f.GetMaxX(), f.GetMaxY()}; }

// n vertices along a zigzag from (1000, 1000), 40 apart.
std::vector<CPoint> Zigzag(int n) {
    std::vector<CPoint> pts;
    // x rises by 40 per vertex, and y is 1000 at even indexes and 1100 at odd ones, so Zigzag(3)
    // is (1000,1000), (1040,1100), (1080,1000).
    for (int i = 0; i < n; ++i) pts.push_back({1000 + 40 * i, i % 2 ? 1100 : 1000});
    return pts;
}

// Joins the gtest fixture with the view harness, whose doc, view, window, status, wait, messages
// and dialogHost members the tests below reach.
struct LayoutFixture : ::testing::Test, test::ViewHarness {
    // The shapes at their steps with two members on each, the ones in `selected` (indexes, in
    // that order) selected; the current step 0.
    std::vector<CFormation*> Build(const std::vector<Shape>& shapes,
                                   const std::vector<int>& selected) {
        // Builds into the fixture's own document; the static overload also serves documents made
        // elsewhere, as in EveryAlignModeRunsItsHandler.
        return Build(doc, shapes, selected);
    }
    static std::vector<CFormation*> Build(CKoDoc& doc, const std::vector<Shape>& shapes,
                                          const std::vector<int>& selected) {
        std::vector<CFormation*> made;
        // Member ids run 1 and 2 for the first shape, 3 and 4 for the second, and so on;
        // ReverseAssignDirection's expected slot ids {1, 2} follow from this.
        int id = 1;
        for (const Shape& s : shapes) {
            CFormation* f = s.vertices.empty() ? AddShape(doc, s.step, s.kind, s.rect)
                                               : test::AddPoly(doc, s.kind, s.vertices, s.step);
            // A kNoPoint pivot takes GetCenter(), which is read before the turn is stored, and the
            // marker starts on the same point.
            f->m_ptPivot = s.pivot == kNoPoint ? f->GetCenter() : s.pivot;
            f->m_ptPivotMarker = f->m_ptPivot;
            f->m_dRotation = DegToRad(s.degrees);
            // Called after the pivot and turn are set, so the outline is computed from them.
            f->RecalcOutline();
            AddPeople(doc, f, id, 2);
            id += 2;
            made.push_back(f);
        }
        // Selection order is kept as given: PivotPointsToTheFirst depends on which formation comes
        // first.
        for (int i : selected) doc.m_selection.push_back(made[i]);
        // Step 0 is shown last, whatever the shapes' steps are; tests that need step 8 switch to
        // it afterwards.
        doc.SetCurrentStep(0);
        return made;
    }

    // Every member of a formation at the current step stands where the engine puts its slot.
    void ExpectPeopleOnTheirSlots() {
        // Cached positions are dropped first so that GetPosition reflects the slots as the command
        // left them.
        doc.InvalidateAllPositions();
        for (const auto& f : doc.m_formations) {
            if (f->m_nStep != doc.m_nCurrentStep) continue;
            for (int i = 0; i < f->m_nPeople; ++i) {
                CPlace* place = f->m_places[i];
                // ASSERT ends this helper at a slot with no member, because the next lines
                // dereference it.
                ASSERT_TRUE(place && place->m_pPerson);
                EXPECT_EQ(place->m_pPerson->GetPosition(f->m_nStep),
                          CPerson::CalcSlotPosition(f.get(), i))
                    << "member " << place->m_pPerson->m_nIdNumber;
            }
        }
    }

    // Runs the command as the menu does (when its update handler enables it), checks the
    // show's invariants, the status text and the wait cursor, then `check`; finally Undo must
    // give back the show as it was, byte for byte, when the command changed it.
    void RunChecked(int id, const std::function<void()>& check) {
        // The show's bytes before the command, so Undo can be checked against them.
        const std::vector<uint8_t> before = ShowAtStep(doc, 0);
        // A false result from RunCommand ends the test before any check runs.
        ASSERT_TRUE(view->RunCommand(id));
        EXPECT_TRUE(test::SlotArraysConsistent(doc));
        ExpectPeopleOnTheirSlots();
        // The wait cursor must be balanced once the command returns, with every begin matched by
        // an end.
        EXPECT_EQ(wait.depth, 0);
        // Checked only when the command wrote status text; pane 0 must then name the current step,
        // 0.
        if (!status.texts.empty()) {
            EXPECT_EQ(status.Pane(0), "Step: 0");
        }
        check();
        const std::vector<uint8_t> after = ShowAtStep(doc, 0);
        // A command that changed nothing, such as a refusal, may leave no undo step, so the undo
        // check is skipped.
        if (after == before) return;
        // Undo must bring back the exact bytes taken before the command and leave the slot arrays
        // consistent again.
        ASSERT_TRUE(doc.HasUndoSnapshot());
        doc.Undo();
        EXPECT_EQ(ShowAtStep(doc, 0), before);
        EXPECT_TRUE(test::SlotArraysConsistent(doc));
    }
};

// ---- Aligning: to each other, to the field, centring

struct AlignCase {
    const char* name;
    std::vector<Shape> shapes;
    std::vector<int> selected;
    int command;
    // Each side is compared with EXPECT_NEAR within `slack`; a side set to kAny is skipped.
    std::vector<CRect> extents;  // per shape, afterwards (kAny: not looked at)
    std::string refusalCaption;  // "": no box
    // How far a turned shape may land from its target: the transform rounds every corner.
    int slack = 0;
};

// Lets gtest print a failing case by its name rather than its raw bytes.
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

// 400 by 400 with its top left corner at (1000, 1000).
const Shape kR1{kindRectangle, CRect(1000, 1000, 1400, 1400)};
// 400 wide and 500 high, below and to the right of kR1.
const Shape kR2{kindRectangle, CRect(1500, 2000, 1900, 2500)};
// kR1's size at x 2000, turned 30 degrees about its centre (2200, 1200).
const Shape kTurned{kindRectangle, CRect(2000, 1000, 2400, 1400), 30.0};
// Turned about its left/top corner.
const Shape kTurnedAtCorner{kindRectangle, CRect(2000, 1000, 2400, 1400), 30.0, {}, 0,
                            CPoint(2000, 1000)};
// Used where the test checks the drawn corners on its own, as for the centred turned shape.
const CRect kAnyExtents{kAny, kAny, kAny, kAny};

const std::vector<AlignCase>& AlignCases() {
    // The expected field limits are left 720, right 7920, top 360 and bottom 4140, and the centres
    // are their midpoints: (720 + 7920) / 2 = 4320 across and (360 + 4140) / 2 = 2250 up and down.
    // With kR1 and kR2, Right and Bottom move kR1 out to 1900 and 2500, while Left and Top move
    // kR2 in to 1000. CenterHorizontalOddWidth: 4320 - 1001 / 2 = 3820 with integer division, so
    // the right side lands on 4821.
    static const std::vector<AlignCase> cases = {
        {"LeftMovesOnlyTheOtherOne", {kR1, kR2}, {0, 1}, ID_ALIGN_LEFT,
         {{1000, 1000, 1400, 1400}, {1000, 2000, 1400, 2500}}, ""},
        {"Right", {kR1, kR2}, {0, 1}, ID_ALIGN_RIGHT,
         {{1500, 1000, 1900, 1400}, {1500, 2000, 1900, 2500}}, ""},
        {"Top", {kR1, kR2}, {1, 0}, ID_ALIGN_TOP,
         {{1000, 1000, 1400, 1400}, {1500, 1000, 1900, 1500}}, ""},
        {"Bottom", {kR1, kR2}, {0, 1}, ID_ALIGN_BOTTOM,
         {{1000, 2100, 1400, 2500}, {1500, 2000, 1900, 2500}}, ""},
        {"LeftWithATurnedShape", {kR1, kTurned}, {1, 0}, ID_ALIGN_LEFT,
         {{1000, 1000, 1400, 1400}, {1000, kAny, kAny, kAny}}, "", 1},
        {"LeftRefusesOne", {kR1, kR2}, {1}, ID_ALIGN_LEFT,
         {{1000, 1000, 1400, 1400}, {1500, 2000, 1900, 2500}}, "Align Formations Left"},
        {"RightRefusesOne", {kR1, kR2}, {0}, ID_ALIGN_RIGHT,
         {{1000, 1000, 1400, 1400}, {1500, 2000, 1900, 2500}}, "Not enough Formations Selected"},
        {"TopRefusesOne", {kR1}, {0}, ID_ALIGN_TOP, {{1000, 1000, 1400, 1400}},
         "Align Formations Top"},
        {"BottomRefusesNone", {kR1}, {}, ID_ALIGN_BOTTOM, {{1000, 1000, 1400, 1400}},
         "Align Formations Bottom"},
        {"FieldLeft", {kR1, kR2}, {0, 1}, ID_ALIGN_FIELD_LEFT,
         {{720, 1000, 1120, 1400}, {720, 2000, 1120, 2500}}, ""},
        {"FieldRight", {kR1, kR2}, {0, 1}, ID_ALIGN_FIELD_RIGHT,
         {{7520, 1000, 7920, 1400}, {7520, 2000, 7920, 2500}}, ""},
        {"FieldTop", {kR1, kR2}, {0, 1}, ID_ALIGN_FIELD_TOP,
         {{1000, 360, 1400, 760}, {1500, 360, 1900, 860}}, ""},
        {"FieldBottom", {kR1, kR2}, {0, 1}, ID_ALIGN_FIELD_BOTTOM,
         {{1000, 3740, 1400, 4140}, {1500, 3640, 1900, 4140}}, ""},
        {"FieldLeftTurned", {kTurned}, {0}, ID_ALIGN_FIELD_LEFT, {{720, kAny, kAny, kAny}}, "",
         1},
        {"FieldBottomTurned", {kTurned}, {0}, ID_ALIGN_FIELD_BOTTOM, {{kAny, kAny, kAny, 4140}},
         "", 1},
        {"CenterHorizontalTurned", {kTurnedAtCorner}, {0}, ID_ALIGN_CENTER_HORIZONTAL,
         {kAnyExtents}, "", 1},
        {"FieldLeftOnlyTheSelected", {kR1, kR2}, {1}, ID_ALIGN_FIELD_LEFT,
         {{1000, 1000, 1400, 1400}, {720, 2000, 1120, 2500}}, ""},
        {"CenterHorizontalOddWidth", {{kindRectangle, CRect(1000, 1000, 2001, 1400)}}, {0},
         ID_ALIGN_CENTER_HORIZONTAL, {{3820, 1000, 4821, 1400}}, ""},
        {"CenterVertical", {kR1, kR2}, {0, 1}, ID_ALIGN_CENTER_VERTICAL,
         {{1000, 2050, 1400, 2450}, {1500, 2000, 1900, 2500}}, ""},
        {"CenterBoth", {kR1}, {0}, ID_ALIGN_CENTER_BOTH, {{4120, 2050, 4520, 2450}}, ""},
    };
    return cases;
}

// The shared fixture parameterised by the align cases.
class AlignTable : public LayoutFixture, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTable, MovesTheDrawnOutlines) {
    const AlignCase& c = GetParam();
    // Pivots and turns are recorded before the command so the check can confirm that the command
    // only moved the shapes.
    const std::vector<CFormation*> made = Build(c.shapes, c.selected);
    std::vector<CPoint> pivots;
    std::vector<double> rotations;
    for (const CFormation* f : made) {
        pivots.push_back(f->m_ptPivot);
        rotations.push_back(f->m_dRotation);
    }
    // Read before the command because a refusal must leave the modified flag as it found it.
    const bool modifiedBefore = doc.IsModified();
    RunChecked(c.command, [&] {
        for (size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(i);
            const CRect got = Extents(*made[i]), want = c.extents[i];
            // Each side may be off by up to c.slack: 1 for turned shapes, 0 for straight ones.
            if (want.left != kAny) {
                EXPECT_NEAR(got.left, want.left, c.slack);
            }
            if (want.top != kAny) {
                EXPECT_NEAR(got.top, want.top, c.slack);
            }
            if (want.right != kAny) {
                EXPECT_NEAR(got.right, want.right, c.slack);
            }
            if (want.bottom != kAny) {
                EXPECT_NEAR(got.bottom, want.bottom, c.slack);
            }
            // The shape moves; its pivot and turn stay.
            EXPECT_EQ(made[i]->m_ptPivot, pivots[i]);
            EXPECT_EQ(made[i]->m_dRotation, rotations[i]);
            // Centred across: the drawn corners lie evenly about the 50-yard line.
            if (c.command == ID_ALIGN_CENTER_HORIZONTAL || c.command == ID_ALIGN_CENTER_BOTH) {
                // The corners go through TransformPoint so the drawn, turned corners are checked
                // rather than the stored rectangle. For the odd width, lo = 3820 and hi = 4821,
                // and 4320 - 1001 / 2 = 3820.
                const CPoint a = made[i]->TransformPoint(made[i]->m_rcPosition.TopLeft());
                const CPoint b = made[i]->TransformPoint(made[i]->m_rcPosition.BottomRight());
                const int lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
                EXPECT_NEAR(lo, 4320 - (hi - lo) / 2, c.slack);
            }
        }
        if (c.refusalCaption.empty()) {
            // A successful alignment shows no box and marks the document modified.
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_TRUE(doc.IsModified());
        } else {
            // Exactly one box. Every align refusal shares this text, and only the caption differs
            // between commands.
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text,
                      "To use this command, first select two or more formations.");
            EXPECT_EQ(messages.shown[0].caption, c.refusalCaption);
            // A refusal takes no undo snapshot and leaves the modified flag as it was.
            EXPECT_FALSE(doc.HasUndoSnapshot());
            EXPECT_EQ(doc.IsModified(), modifiedBefore);
        }
    });
}

// Test names come from the case names, so the names must stay unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Layout, AlignTable, ::testing::ValuesIn(AlignCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Lines, vertices, direction, pivots, rotation and flips

struct EditCase {
    const char* name;
    std::vector<Shape> shapes;
    std::vector<int> selected;
    int command;
    std::string box, caption;  // the message box, "": none
    // May be null, in which case only the box is checked. It receives the formations in build
    // order and their extents from before the command.
    std::function<void(const std::vector<CFormation*>&, const std::vector<CRect>& extentsBefore)>
        check;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

const Shape kAcross{kindLine, CRect(1000, 2000, 1800, 2000)};
const Shape kUpDown{kindLine, CRect(1000, 1000, 1000, 1800)};

std::vector<CPoint> Vertices(const CFormation* f) {
    // Only the first m_nPoints entries are in use; the rest of the array is not compared.
    return {f->m_points.begin(), f->m_points.begin() + f->m_nPoints};
}

const std::vector<EditCase>& EditCases() {
    static const std::vector<EditCase> cases = {
        {"MakeVerticalOfAHorizontalLine", {kAcross}, {0}, ID_ALIGN_MAKE_VERTICAL, "", "",
         [](const auto& f, const auto&) {
             // The line from (1000,2000) to (1800,2000) ends up vertical at x 1800, spanning y
             // 2000 to 2360. Its turn and skew are cleared and its pivot sits at (1800, 2360).
             EXPECT_EQ(f[0]->m_rcPosition, CRect(1800, 2360, 1800, 2000));
             EXPECT_EQ(f[0]->m_dRotation, 0.0);
             EXPECT_EQ(f[0]->m_dSkew, 0.0);
             EXPECT_EQ(f[0]->m_ptPivot, CPoint(1800, 2360));
         }},
        {"MakeHorizontalOfAVerticalLine", {kUpDown}, {0}, ID_ALIGN_MAKE_HORIZONTAL, "", "",
         [](const auto& f, const auto&) {
             // The line from (1000,1000) to (1000,1800) ends up along y 1800, from x 1000 to 1360.
             EXPECT_EQ(f[0]->m_rcPosition, CRect(1000, 1800, 1360, 1800));
         }},
        {"MakeVerticalOfATurnedLine", {{kindLine, CRect(1000, 2000, 1800, 2000), 45.0}}, {0},
         ID_ALIGN_MAKE_VERTICAL, "", "",
         [](const auto& f, const auto& before) {
             const CRect& r = f[0]->m_rcPosition;
             // Straightening clears the 45-degree turn and leaves left equal to right.
             EXPECT_EQ(r.left, r.right);
             EXPECT_EQ(f[0]->m_dRotation, 0.0);
             // The drawn end points' heights are kept.
             EXPECT_NEAR(std::min(r.top, r.bottom), before[0].top, 1);
             EXPECT_NEAR(std::max(r.top, r.bottom), before[0].bottom, 1);
         }},
        {"MakeVerticalPassesOverARectangle", {kR1, kAcross}, {0, 1}, ID_ALIGN_MAKE_VERTICAL, "",
         "",
         [](const auto& f, const auto&) {
             // The rectangle in the same selection keeps its place; only the line changes.
             EXPECT_EQ(f[0]->m_rcPosition, kR1.rect);
             EXPECT_EQ(f[1]->m_rcPosition, CRect(1800, 2360, 1800, 2000));
         }},
        {"ThinFiveVertices", {{kindPolygon, {}, 0.0, Zigzag(5)}}, {0}, ID_FORMATION_THIN_POINTS,
         "", "",
         [](const auto& f, const auto&) {
             const std::vector<CPoint> z = Zigzag(5);
             // Thinning five vertices keeps indexes 0, 2 and 4: (1000,1000), (1080,1000) and
             // (1160,1000).
             EXPECT_EQ(Vertices(f[0]), (std::vector<CPoint>{z[0], z[2], z[4]}));
         }},
        {"ThinFourVerticesKeepsTheEvenOnes", {{kindCurve, {}, 0.0, Zigzag(4)}}, {0},
         ID_FORMATION_THIN_POINTS, "", "",
         [](const auto& f, const auto&) {
             const std::vector<CPoint> z = Zigzag(4);
             // With four vertices, indexes 0 and 2 stay and the last one, index 3, goes.
             EXPECT_EQ(Vertices(f[0]), (std::vector<CPoint>{z[0], z[2]}));
         }},
        {"DoubleFourVertices", {{kindClosedPolygon, {}, 0.0, Zigzag(4)}}, {0},
         ID_FORMATION_DOUBLE_POINTS, "", "",
         [](const auto& f, const auto&) {
             // Each gap gets its midpoint, so (1000,1000) and (1040,1100) give (1020,1050). Four
             // vertices become seven, and no point is added after the last one although the
             // polygon is closed.
             EXPECT_EQ(Vertices(f[0]),
                       (std::vector<CPoint>{{1000, 1000}, {1020, 1050}, {1040, 1100},
                                            {1060, 1050}, {1080, 1000}, {1100, 1050},
                                            {1120, 1100}}));
         }},
        {"DoubleStopsAt150", {{kindPolygon, {}, 0.0, Zigzag(150)}}, {0},
         ID_FORMATION_DOUBLE_POINTS, "", "",
         [](const auto& f, const auto&) { EXPECT_EQ(Vertices(f[0]), Zigzag(150)); }},
        {"DoubleOnAMixedSelectionAsksNothing", {kR1, {kindPolygon, {}, 0.0, Zigzag(3)}}, {0, 1},
         ID_FORMATION_DOUBLE_POINTS, "", "",
         [](const auto& f, const auto&) {
             // No question box is shown. The rectangle keeps its place and the three-vertex
             // polygon gets a midpoint in each of its two gaps, giving 5.
             EXPECT_EQ(f[0]->m_rcPosition, kR1.rect);
             EXPECT_EQ(f[1]->m_nPoints, 5);
         }},
        {"ThinRefusesRectangles", {kR1}, {0}, ID_FORMATION_THIN_POINTS,
         "This command only works on Polygons or Curves.", "Thin Points",
         [](const auto& f, const auto&) { EXPECT_EQ(f[0]->m_rcPosition, kR1.rect); }},
        {"DoubleRefusesLines", {kAcross}, {0}, ID_FORMATION_DOUBLE_POINTS,
         "This command only works on Polygons or Curves.", "Double Points", nullptr},
        {"ReverseAssignDirection", {{kindPolygon, {}, 0.0, Zigzag(3)}, kR1}, {0, 1},
         ID_FORMATION_REVERSE_ASSIGN, "", "",
         [](const auto& f, const auto&) {
             const std::vector<CPoint> z = Zigzag(3);
             // The vertices run backwards and both formations are marked reversed, while the slots
             // still list members 1 and 2 in that order.
             EXPECT_EQ(Vertices(f[0]), (std::vector<CPoint>{z[2], z[1], z[0]}));
             EXPECT_EQ(f[0]->m_bReversed, 1);
             EXPECT_EQ(f[1]->m_bReversed, 1);
             EXPECT_EQ(SlotIds(f[0]), (std::vector<int>{1, 2}));
         }},
        {"ReverseAssignDirectionOnlyOnTheStep",
         {kR1, {kindRectangle, CRect(1000, 1000, 1400, 1400), 0.0, {}, 8}}, {0, 1},
         ID_FORMATION_REVERSE_ASSIGN, "", "",
         [](const auto& f, const auto&) {
             // The second formation is selected but on step 8, so its flag stays 0.
             EXPECT_EQ(f[0]->m_bReversed, 1);
             EXPECT_EQ(f[1]->m_bReversed, 0);
         }},
        {"FlipHorizontal", {{kindPolygon, {}, 0.0, Zigzag(3)}}, {0}, ID_EDIT_FLIP_HORIZONTAL,
         "", "",
         [](const auto& f, const auto&) {
             // Mirrored across the middle x, 1040: 1000 and 1080 swap, 1040 stays, and the vertex
             // order is kept.
             EXPECT_EQ(Vertices(f[0]),
                       (std::vector<CPoint>{{1080, 1000}, {1040, 1100}, {1000, 1000}}));
         }},
        {"FlipVertical", {{kindPolygon, {}, 0.0, Zigzag(3)}}, {0}, ID_EDIT_FLIP_VERTICAL, "", "",
         [](const auto& f, const auto&) {
             // Mirrored across the middle y, 1050: 1000 and 1100 swap.
             EXPECT_EQ(Vertices(f[0]),
                       (std::vector<CPoint>{{1000, 1100}, {1040, 1000}, {1080, 1100}}));
         }},
        {"FlipHorizontalOfARectangle", {kR1}, {0}, ID_EDIT_FLIP_HORIZONTAL, "", "",
         [](const auto& f, const auto&) {
             // The rectangle's left and right are swapped without normalising, which leaves left
             // 1400 and right 1000.
             EXPECT_EQ(f[0]->m_rcPosition, CRect(1400, 1000, 1000, 1400));
         }},
        {"CenterPivotKeepsTheDrawnShape", {kTurnedAtCorner}, {0}, ID_FORMATION_CENTER_PIVOT, "", "",
         [](const auto& f, const auto& before) {
             // The drawn centre of a turned rectangle is the middle of its extents.
             EXPECT_NEAR(f[0]->m_ptPivot.x, (before[0].left + before[0].right) / 2, 1);
             EXPECT_NEAR(f[0]->m_ptPivot.y, (before[0].top + before[0].bottom) / 2, 1);
             // The outline stays where it was drawn: left and bottom move by at most 1.
             const CRect now = Extents(*f[0]);
             EXPECT_NEAR(now.left, before[0].left, 1);
             EXPECT_NEAR(now.bottom, before[0].bottom, 1);
         }},
        {"CornerPivot", {kTurned}, {0}, ID_FORMATION_CORNER_PIVOT, "", "",
         [](const auto& f, const auto& before) {
             // The pivot moves to the drawn top left corner and the marker follows it; the drawn
             // left and top stay within 1.
             EXPECT_EQ(f[0]->m_ptPivot, f[0]->TransformPoint(f[0]->m_rcPosition.TopLeft()));
             EXPECT_EQ(f[0]->m_ptPivotMarker, f[0]->m_ptPivot);
             const CRect now = Extents(*f[0]);
             EXPECT_NEAR(now.left, before[0].left, 1);
             EXPECT_NEAR(now.top, before[0].top, 1);
         }},
        {"Unrotate", {kTurnedAtCorner, kR1}, {0, 1}, ID_FORMATION_UNROTATE, "", "",
         [](const auto& f, const auto&) {
             // The turn is cleared and the pivot is back at the centre within 1, while the
             // unturned kR1 in the same selection keeps its extents.
             EXPECT_EQ(f[0]->m_dRotation, 0.0);
             EXPECT_NEAR(f[0]->m_ptPivot.x, f[0]->GetCenter().x, 1);
             EXPECT_NEAR(f[0]->m_ptPivot.y, f[0]->GetCenter().y, 1);
             EXPECT_EQ(Extents(*f[1]), CRect(1000, 1000, 1400, 1400));
         }},
        {"PivotPointsToTheFirst", {kR2, kTurned, kR1}, {0, 1, 2}, ID_ALIGN_PIVOT_POINTS, "", "",
         [](const auto& f, const auto& before) {
             const CPoint p = f[0]->m_ptPivot;
             // kR2 comes first in the selection and keeps its centre pivot: (1500 + 1900) / 2 =
             // 1700 and (2000 + 2500) / 2 = 2250. The other two take that pivot and marker, and
             // their drawn left and top stay within 1.
             EXPECT_EQ(p, CPoint(1700, 2250));
             for (int i : {1, 2}) {
                 EXPECT_EQ(f[i]->m_ptPivot, p);
                 EXPECT_EQ(f[i]->m_ptPivotMarker, p);
                 const CRect now = Extents(*f[i]);
                 EXPECT_NEAR(now.left, before[i].left, 1);
                 EXPECT_NEAR(now.top, before[i].top, 1);
             }
         }},
    };
    return cases;
}

class EditTable : public LayoutFixture, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditTable, ChangesTheSelectedFormations) {
    const EditCase& c = GetParam();
    const std::vector<CFormation*> made = Build(c.shapes, c.selected);
    std::vector<CRect> extents;
    // Extents from before the command, handed to each check for comparison.
    for (const CFormation* f : made) extents.push_back(Extents(*f));
    const bool modifiedBefore = doc.IsModified();
    RunChecked(c.command, [&] {
        if (c.box.empty()) {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_TRUE(doc.IsModified());
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, c.box);
            EXPECT_EQ(messages.shown[0].caption, c.caption);
            // A refusal keeps the show and its undo step as they were.
            EXPECT_FALSE(doc.HasUndoSnapshot());
            EXPECT_EQ(doc.IsModified(), modifiedBefore);
        }
        // Cases with no check, such as DoubleRefusesLines, test only the box.
        if (c.check) c.check(made, extents);
    });
}

INSTANTIATE_TEST_SUITE_P(Layout, EditTable, ::testing::ValuesIn(EditCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The Align dialog's choices

// Every choice of the dialog does what its command does; OK with no choice and Cancel do
// nothing.
TEST_F(LayoutFixture, EveryAlignModeRunsItsHandler) {
    // Indexed by the dialog's m_nMode: entry i is the command whose result mode i must reproduce.
    const int handlerOf[] = {
        ID_ALIGN_LEFT,         ID_ALIGN_RIGHT,           ID_ALIGN_TOP,
        ID_ALIGN_BOTTOM,       ID_ALIGN_PIVOT_POINTS,    ID_ALIGN_MAKE_VERTICAL,
        ID_ALIGN_MAKE_HORIZONTAL, ID_ALIGN_FIELD_LEFT,   ID_ALIGN_FIELD_RIGHT,
        ID_ALIGN_FIELD_TOP,    ID_ALIGN_FIELD_BOTTOM,    ID_ALIGN_CENTER_VERTICAL,
        ID_ALIGN_CENTER_HORIZONTAL, ID_ALIGN_CENTER_BOTH,
    };
    // Compilation fails if the dialog's modes no longer match this table's length, which keeps the
    // table and the loop bound in line.
    static_assert(std::size(handlerOf) == dlg::alignCenterBoth + 1);
    // A turned line and two straight ones: every choice changes something.
    const std::vector<Shape> shapes = {{kindLine, CRect(1000, 2000, 1800, 2000), 20.0},
                                       {kindLine, CRect(2500, 1000, 3000, 1600)},
                                       {kindLine, CRect(4000, 3000, 4400, 3000)}};
    // Each run gets its own document, window and view, so one mode's result never feeds the next.
    // Every run must also change the show.
    auto showAfter = [&](int id) {
        CKoDoc show;
        FakeViewWindow w;
        CKoView v(&show, &w);
        Build(show, shapes, {0, 1, 2});
        const std::vector<uint8_t> before = ShowAtStep(show, 0);
        EXPECT_TRUE(v.RunCommand(id));
        EXPECT_TRUE(test::SlotArraysConsistent(show));
        const std::vector<uint8_t> after = ShowAtStep(show, 0);
        EXPECT_NE(after, before);
        return after;
    };
    // For each mode, the command run directly and the dialog run with that mode must give the same
    // bytes.
    for (int mode = 0; mode <= dlg::alignCenterBoth; ++mode) {
        SCOPED_TRACE(mode);
        const std::vector<uint8_t> byCommand = showAfter(handlerOf[mode]);
        // Answers the next Align dialog with this mode and OK.
        dialogHost.PresetAs<dlg::CAlignFormationsDlg>(
            [mode](dlg::CAlignFormationsDlg& d) { d.m_nMode = mode; }, IDOK);
        EXPECT_EQ(showAfter(ID_EDIT_ALIGN), byCommand);
    }

    Build(shapes, {0, 1, 2});
    const std::vector<uint8_t> before = ShowAtStep(doc, 0);
    // OK with the mode left untouched, then Cancel with a real mode: neither run may change the
    // show or leave an undo step.
    dialogHost.PresetAs<dlg::CAlignFormationsDlg>([](dlg::CAlignFormationsDlg&) {}, IDOK);
    ASSERT_TRUE(view->RunCommand(ID_EDIT_ALIGN));
    dialogHost.PresetAs<dlg::CAlignFormationsDlg>(
        [](dlg::CAlignFormationsDlg& d) { d.m_nMode = dlg::alignLeft; }, IDCANCEL);
    ASSERT_TRUE(view->RunCommand(ID_EDIT_ALIGN));
    EXPECT_EQ(ShowAtStep(doc, 0), before);
    EXPECT_FALSE(doc.HasUndoSnapshot());
}

// Centring both ways centres across, then up and down, each with its progress text, and is one
// undo step.
TEST_F(LayoutFixture, CenterBothIsHorizontalThenVertical) {
    Build({kR1}, {0});
    ASSERT_TRUE(view->RunCommand(ID_ALIGN_CENTER_BOTH));
    int centering = 0;
    // Counts the status texts that read exactly "Centering...", expecting one per direction.
    for (const auto& t : status.texts) centering += t.text == "Centering...";
    EXPECT_EQ(centering, 2);
    // A single Undo returns kR1 to its place, so both moves share one undo step.
    doc.Undo();
    EXPECT_EQ(Extents(*doc.m_formations.front()), CRect(1000, 1000, 1400, 1400));
}

// ---- Enabled states

TEST_F(LayoutFixture, UpdateHandlersFollowTheSelection) {
    struct Case {
        const char* name;
        std::vector<int> selected;  // of: a line, a rectangle, a second line
        // Copied into view->m_b3DMode before the handlers are asked.
        bool threeD;
        std::vector<int> enabled, disabled;
    };
    const Case cases[] = {
        {"Nothing", {}, false, {ID_ALIGN_LEFT, ID_ALIGN_RIGHT},
         {ID_EDIT_ALIGN, ID_ALIGN_MAKE_VERTICAL, ID_ALIGN_FIELD_LEFT, ID_ALIGN_CENTER_BOTH,
          ID_ALIGN_PIVOT_POINTS, ID_FORMATION_THIN_POINTS, ID_EDIT_FLIP_VERTICAL,
          ID_FORMATION_CENTER_PIVOT, ID_FORMATION_UNROTATE, ID_FORMATION_REVERSE_ASSIGN}},
        {"OneLine", {0}, false,
         {ID_EDIT_ALIGN, ID_ALIGN_MAKE_HORIZONTAL, ID_ALIGN_FIELD_TOP, ID_FORMATION_DOUBLE_POINTS,
          ID_EDIT_FLIP_HORIZONTAL, ID_FORMATION_CORNER_PIVOT, ID_FORMATION_UNROTATE},
         {ID_ALIGN_PIVOT_POINTS}},
        {"TwoLines", {0, 2}, false, {ID_ALIGN_MAKE_VERTICAL, ID_ALIGN_PIVOT_POINTS}, {}},
        {"LineAndRectangle", {0, 1}, false, {ID_ALIGN_PIVOT_POINTS},
         {ID_ALIGN_MAKE_VERTICAL, ID_ALIGN_MAKE_HORIZONTAL}},
        {"ThreeD", {0, 1}, true, {ID_EDIT_ALIGN, ID_FORMATION_CENTER_PIVOT},
         {ID_FORMATION_THIN_POINTS, ID_FORMATION_REVERSE_ASSIGN, ID_EDIT_FLIP_HORIZONTAL,
          ID_FORMATION_UNROTATE}},
    };
    // Indexes 0, 1 and 2 are a horizontal line, kR1 and a vertical line, with nothing selected
    // yet.
    const std::vector<CFormation*> made = Build({kAcross, kR1, kUpDown}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the selection and leaves the shapes as they were built.
        doc.m_selection.clear();
        for (int i : c.selected) doc.m_selection.push_back(made[i]);
        view->m_b3DMode = c.threeD;
        for (int id : c.enabled) {
            CCmdUI ui(id);
            // An id with no update handler is not checked for its enabled flag, but it must still
            // have a command handler.
            if (view->RunUpdate(ui)) {
                EXPECT_TRUE(ui.m_bEnabled) << id;
            }
            EXPECT_TRUE(view->HasCommandHandler(id)) << id;
        }
        for (int id : c.disabled) {
            CCmdUI ui(id);
            // A disabled id must have an update handler, and that handler must clear the flag.
            ASSERT_TRUE(view->RunUpdate(ui)) << id;
            EXPECT_FALSE(ui.m_bEnabled) << id;
        }
    }
}

// ---- The keyboard

TEST_F(LayoutFixture, KeysNudgeAndScroll) {
    struct Key {
        // True sends the key to OnKeyDown, false to OnKeyUp.
        bool down;
        int key;
    };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        CSize moved;                 // of every selected formation
        std::vector<CSize> scrolls;  // asked of the window
    };
    const Case cases[] = {
        {"ShiftLeft", {{true, kKeyShift}, {false, kKeyLeft}}, {-1, 0}, {}},
        {"ShiftRight", {{true, kKeyShift}, {false, kKeyRight}}, {1, 0}, {}},
        {"ShiftUp", {{true, kKeyShift}, {false, kKeyUp}}, {0, -1}, {}},
        {"ShiftDown", {{true, kKeyShift}, {false, kKeyDown}}, {0, 1}, {}},
        {"NothingOnThePress", {{true, kKeyShift}, {true, kKeyRight}}, {0, 0}, {}},
        {"TwoReleasesTwoNudges",
         {{true, kKeyShift}, {false, kKeyRight}, {false, kKeyRight}},
         {2, 0},
         {}},
        {"Left", {{false, kKeyLeft}}, {0, 0}, {{-10, 0}}},
        {"Down", {{false, kKeyDown}}, {0, 0}, {{0, 10}}},
        {"ShiftReleasedFirst",
         {{true, kKeyShift}, {false, kKeyShift}, {false, kKeyUp}},
         {0, 0},
         {{0, -10}}},
        {"PageDown", {{false, kKeyPageDown}}, {0, 0}, {{0, 300}}},
        {"PageUp", {{false, kKeyPageUp}}, {0, 0}, {{0, -300}}},
        {"OtherKeys", {{false, 'A'}, {false, kKeyHome}}, {0, 0}, {}},
    };
    // 300 high, matching the page scrolls of 300 in the cases.
    window.client = {800, 300};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty show with no scrolls and Shift up, because m_bShiftDown
        // would otherwise carry over from the previous case's keys.
        doc.m_formations.clear();
        doc.m_people.clear();
        doc.m_selection.clear();
        window.scrolls.clear();
        view->m_bShiftDown = false;
        // Three selected shapes, one of them turned, so every kind of formation is nudged.
        const std::vector<CFormation*> made = Build({kR1, kR2, kTurned}, {0, 1, 2});
        std::vector<CRect> rects;
        std::vector<CPoint> pivots;
        for (const CFormation* f : made) {
            rects.push_back(f->m_rcPosition);
            pivots.push_back(f->m_ptPivot);
        }
        const std::vector<uint8_t> before = ShowAtStep(doc, 0);
        for (const Key& k : c.keys) {
            if (k.down)
                view->OnKeyDown(k.key);
            else
                view->OnKeyUp(k.key);
        }
        EXPECT_TRUE(test::SlotArraysConsistent(doc));
        for (size_t i = 0; i < made.size(); ++i) {
            CRect want = rects[i];
            want.OffsetRect(c.moved.cx, c.moved.cy);
            EXPECT_EQ(made[i]->m_rcPosition, want) << i;
            // The pivot moves along.
            EXPECT_EQ(made[i]->m_ptPivot,
                      pivots[i] + CPoint(c.moved.cx, c.moved.cy)) << i;
        }
        EXPECT_EQ(window.scrolls, c.scrolls);
        // With no move the show must be byte-identical, and undo is not tried.
        if (c.moved == CSize(0, 0)) {
            EXPECT_EQ(ShowAtStep(doc, 0), before);
            continue;
        }
        ExpectPeopleOnTheirSlots();
        // One undo step per nudge, for all the formations it moved.
        const int nudges = c.moved.cx != 0 ? std::abs(c.moved.cx) : std::abs(c.moved.cy);
        // Only a single nudge is undone. One Undo must bring back all three formations as they
        // were before the keys.
        if (nudges == 1) {
            doc.Undo();
            EXPECT_EQ(ShowAtStep(doc, 0), before);
        }
    }
}

// ---- The current step's selection

// What the commands may change of a formation: its place, shape, turn, pivot, vertices,
// direction and who stands on it.
std::string Fingerprint(const CFormation& f) {
    std::ostringstream out;
    const CRect& r = f.m_rcPosition;
    // Extents, pivot, turn, skew and reversed flag, then the vertices in use, then the member ids
    // in slot order; equal strings mean none of these changed.
    out << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << " p" << f.m_ptPivot.x
        << ',' << f.m_ptPivot.y << " r" << f.m_dRotation << " s" << f.m_dSkew << " v"
        << f.m_bReversed << ':';
    for (int i = 0; i < f.m_nPoints; ++i) out << ' ' << f.m_points[i].x << ',' << f.m_points[i].y;
    out << " slots";
    for (int id : SlotIds(&f)) out << ' ' << id;
    return out.str();
}

// n vertices along a zigzag from `origin`, 40 apart.
std::vector<CPoint> ZigzagAt(CPoint origin, int n) {
    std::vector<CPoint> pts;
    // Shifts Zigzag(n) so that its first vertex lands on `origin`; ZigzagAt((5000,2500), 5) runs
    // from (5000,2500) to (5160,2500).
    for (CPoint p : Zigzag(n)) pts.push_back(p - CPoint(1000, 1000) + origin);
    return pts;
}

struct StepRuleCase {
    const char* name;
    // Runs the command under test against the fixture.
    std::function<void(LayoutFixture&)> run;
    bool lines = false;     // the command straightens lines: the formations are lines
    bool needsTwo = false;  // it acts on two or more formations
    int added = 0;          // formations the command adds (-1: removes) for each one it acts on
    bool copies = false;    // it copies the formations it acts on to the clipboard
    int menuId = 0;         // the command whose menu state follows the same rule
    // A people order rule that sorts: the people stand in the wrong order first (slots
    // reversed, heights by number).
    bool unsorted = false;
    // A rule that orders by the march from an earlier place (or at random): on these shows it
    // may find the order right; only whom it may change is looked at.
    bool mayKeepOrder = false;
    bool selectsPeople = false;  // it selects the people of the formations it acts on
};

void PrintTo(const StepRuleCase& c, std::ostream* os) { *os << c.name; }

std::function<void(LayoutFixture&)> Command(int id) {
    // Runs the handler directly, without asking the update handler. A failing ASSERT returns only
    // from this lambda, and the test goes on.
    return [id](LayoutFixture& t) { ASSERT_TRUE(t.view->RunCommand(id)); };
}

// The command as its menu item, button or key sends it: only when its update handler enables it.
std::function<void(LayoutFixture&)> Sent(int id) {
    // Sends the command through a CommandRoute made of the view alone.
    return [id](LayoutFixture& t) { ASSERT_TRUE(CommandRoute({t.view.get()}).Execute(id)); };
}

const std::vector<StepRuleCase>& StepRuleCases() {
    // The positional fields after `run` are lines, needsTwo, added, copies and menuId. The four
    // aligns to each other and PivotPoints need two formations, Mirror adds one formation for each
    // it acts on, Cut and Delete remove one, and Copy and Cut copy. The people commands use
    // designated fields instead.
    static const std::vector<StepRuleCase> cases = {
        {"AlignLeft", Command(ID_ALIGN_LEFT), false, true},
        {"AlignRight", Command(ID_ALIGN_RIGHT), false, true},
        {"AlignTop", Command(ID_ALIGN_TOP), false, true},
        {"AlignBottom", Command(ID_ALIGN_BOTTOM), false, true},
        {"FieldLeft", Command(ID_ALIGN_FIELD_LEFT)},
        {"FieldRight", Command(ID_ALIGN_FIELD_RIGHT)},
        {"FieldTop", Command(ID_ALIGN_FIELD_TOP)},
        {"FieldBottom", Command(ID_ALIGN_FIELD_BOTTOM)},
        {"CenterHorizontal", Command(ID_ALIGN_CENTER_HORIZONTAL)},
        {"CenterVertical", Command(ID_ALIGN_CENTER_VERTICAL)},
        {"CenterBoth", Command(ID_ALIGN_CENTER_BOTH)},
        {"PivotPoints", Command(ID_ALIGN_PIVOT_POINTS), false, true},
        {"AlignDialog",
         [](LayoutFixture& t) {
             // The Align dialog answered with the field-top mode and OK.
             t.dialogHost.PresetAs<dlg::CAlignFormationsDlg>(
                 [](dlg::CAlignFormationsDlg& d) { d.m_nMode = dlg::alignFieldTop; }, IDOK);
             ASSERT_TRUE(t.view->RunCommand(ID_EDIT_ALIGN));
         }},
        {"MakeVertical", Command(ID_ALIGN_MAKE_VERTICAL), true},
        {"MakeHorizontal", Command(ID_ALIGN_MAKE_HORIZONTAL), true},
        {"ReverseAssignDirection", Command(ID_FORMATION_REVERSE_ASSIGN)},
        {"ThinPoints", Command(ID_FORMATION_THIN_POINTS)},
        {"DoublePoints", Command(ID_FORMATION_DOUBLE_POINTS)},
        {"FlipHorizontal", Command(ID_EDIT_FLIP_HORIZONTAL)},
        {"FlipVertical", Command(ID_EDIT_FLIP_VERTICAL)},
        {"CenterPivot", Command(ID_FORMATION_CENTER_PIVOT)},
        {"CornerPivot", Command(ID_FORMATION_CORNER_PIVOT)},
        {"Unrotate", Command(ID_FORMATION_UNROTATE)},
        {"Nudge",
         [](LayoutFixture& t) {
             // Press Shift and release Right, a one-unit nudge to the right, then release Shift.
             t.view->OnKeyDown(kKeyShift);
             t.view->OnKeyUp(kKeyRight);
             t.view->OnKeyUp(kKeyShift);
         }},
        {"Assign",
         [](LayoutFixture& t) {
             // Two members standing nowhere, selected.
             const std::vector<CPerson*> added = AddPeople(t.doc, nullptr, 100, 2);
             // The new members go into the view's people selection before the command runs.
             t.view->m_peopleSelection = added;
             ASSERT_TRUE(t.view->RunCommand(ID_PEOPLE_ASSIGN));
         }},
        {"MirrorFormations",
         [](LayoutFixture& t) {
             // The Mirror dialog answered with a horizontal mirror and OK.
             t.dialogHost.PresetAs<dlg::CMirrorDlg>(
                 [](dlg::CMirrorDlg& d) { d.m_nMode = dlg::mirrorHorizontal; }, IDOK);
             ASSERT_TRUE(t.view->RunCommand(ID_EDIT_MIRROR_FORMATIONS));
         },
         false, false, 1},
        {"FormationProperties",
         [](LayoutFixture& t) {
             // The properties dialog answered with m_bReverse set to 1 and OK.
             t.dialogHost.PresetAs<dlg::CFormationPropsDlg>(
                 [](dlg::CFormationPropsDlg& d) { d.m_bReverse = 1; }, IDOK);
             ASSERT_TRUE(t.view->RunCommand(ID_FORMATION_PROPERTIES));
         }},
        {"Copy", Command(ID_EDIT_COPY), false, false, 0, true, ID_EDIT_COPY},
        {"Cut", Command(ID_EDIT_CUT), false, false, -1, true, ID_EDIT_CUT},
        {"Delete", Command(ID_EDIT_CLEAR), false, false, -1, false, ID_EDIT_CLEAR},
        // The people order commands and their keys (> and < for Shift and Unshift People).
        {.name = "ShiftPeopleKey", .run = Sent(ID_PEOPLE_SHIFT)},
        {.name = "UnshiftPeopleKey", .run = Sent(ID_PEOPLE_UNSHIFT)},
        {.name = "ShiftPeopleBy", .run = Sent(ID_PEOPLE_SHIFT_BY)},
        {.name = "ReversePeople", .run = Sent(ID_PEOPLE_REVERSE)},
        {.name = "SortById", .run = Sent(ID_PEOPLE_SORT_BY_ID), .unsorted = true},
        {.name = "SortByHeight", .run = Sent(ID_PEOPLE_SORT_BY_HEIGHT), .unsorted = true},
        {.name = "SortByPreviousIndex", .run = Sent(ID_PEOPLE_SORT_BY_PREVIOUS_INDEX),
         .mayKeepOrder = true},
        {.name = "SortByPreviousHorizontal", .run = Sent(ID_PEOPLE_SORT_BY_PREVIOUS_HORIZONTAL),
         .mayKeepOrder = true},
        {.name = "SortByPreviousVertical", .run = Sent(ID_PEOPLE_SORT_BY_PREVIOUS_VERTICAL),
         .mayKeepOrder = true},
        {.name = "SortToShortestPath", .run = Sent(ID_PEOPLE_SORT_TO_SHORTEST_PATH),
         .mayKeepOrder = true},
        {.name = "ShiftToShortestPath", .run = Sent(ID_PEOPLE_SHIFT_TO_SHORTEST_PATH),
         .mayKeepOrder = true},
        {.name = "Interleave", .run = Sent(ID_PEOPLE_INTERLEAVE), .mayKeepOrder = true},
        {.name = "Randomize", .run = Sent(ID_PEOPLE_RANDOMIZE), .mayKeepOrder = true},
        {.name = "FlipToMinimumPath", .run = Sent(ID_FORMATION_FLIP_MINIMUM_PATH),
         .mayKeepOrder = true},
        {.name = "SelectFormationPeople", .run = Sent(ID_PEOPLE_SELECT_FORMATION_PEOPLE),
         .selectsPeople = true},
    };
    return cases;
}

class StepRuleTable : public LayoutFixture, public ::testing::WithParamInterface<StepRuleCase> {
public:
    // A turned shape (a polygon, or a line) with its pivot off its centre and corners, so that
    // every command finds something to change.
    static Shape ShapeAt(bool line, CPoint origin, int step) {
        // A 300 by 200 rectangle at `origin` turned 20 degrees; polygons also take five zigzag
        // vertices starting at `origin`.
        Shape s{line ? kindLine : kindPolygon, CRect(origin, origin + CPoint(300, 200)), 20.0};
        if (!line) s.vertices = ZigzagAt(origin, 5);
        s.step = step;
        // (37, 53) lies away from the centre offset (150, 100) and from every corner.
        s.pivot = origin + CPoint(37, 53);
        return s;
    }
    // Every formation's people out of order for the sorts: slots reversed, heights by number.
    void Unsort() {
        for (const auto& f : doc.m_formations) {
            // The people are reversed first, then ResetPeople and PlacePeople(TRUE) run on the new
            // order.
            f->ReversePeople();
            f->ResetPeople();
            f->PlacePeople(TRUE);
        }
        // Height strings are the id numbers as text: "1", "2", and so on.
        for (const auto& p : doc.m_people) p->m_strHeight = std::to_string(p->m_nIdNumber);
    }
    // The command acted on the formations it should (the people selected, or the formations
    // changed) whose fingerprints were `before`.
    void ExpectActedOn(const StepRuleCase& c, const std::vector<CFormation*>& shown,
                       const std::vector<std::string>& before) {
        // A selecting command must select exactly the members of the shown formations, in slot
        // order, one formation after the other.
        if (c.selectsPeople) {
            std::vector<int> ids;
            for (const CFormation* f : shown)
                for (int id : SlotIds(f)) ids.push_back(id);
            EXPECT_EQ(test::SelectedIds(*view), ids);
            return;
        }
        // Commands that add formations, copy them or may keep the order are not required to change
        // any fingerprint.
        if (c.added || c.copies || c.mayKeepOrder) return;
        bool changed = false;
        // At least one shown formation must differ from its fingerprint before the command.
        for (size_t i = 0; i < shown.size(); ++i)
            changed = changed || Fingerprint(*shown[i]) != before[i];
        EXPECT_TRUE(changed);
    }
};

// A formation left selected on another step (as a Time Line drag leaves it) is never changed
// by a command at the current step: the command changes only the selected formations that
// the view shows. The show's only formation is the exception: it counts whatever its step.
TEST_P(StepRuleTable, ActsOnlyOnTheFormationsOfTheCurrentStep) {
    const StepRuleCase& c = GetParam();
    // The formation clipboard is shared by every case, so it is emptied here and again at the end.
    FormationClipboard().RemoveAll();
    // A question the command asks is answered Yes; a refusal is a fault.
    auto noRefusal = [this] {
        for (const auto& box : messages.shown)
            EXPECT_EQ(box.buttons, kButtonsYesNo) << box.text;
    };
    // When a menuId is given, that command must be enabled under the same selection before the
    // command runs.
    auto menuEnabled = [&] {
        if (!c.menuId) return;
        CCmdUI ui(c.menuId);
        ASSERT_TRUE(view->RunUpdate(ui));
        EXPECT_TRUE(ui.m_bEnabled);
    };
    {
        SCOPED_TRACE("a selection that takes in a formation of another step");
        // The hidden one first in the selection, where the alignments take their reference.
        const std::vector<CFormation*> made =
            Build({ShapeAt(c.lines, CPoint(5000, 2500), 0), ShapeAt(c.lines, CPoint(1000, 1000), 8),
                   ShapeAt(c.lines, CPoint(2500, 1700), 8)},
                  {});
        // The Assign case leaves made[2] out of the selection.
        doc.m_selection = c.name == std::string("Assign")
                              ? std::vector<CFormation*>{made[0], made[1]}
                              : std::vector<CFormation*>{made[0], made[1], made[2]};
        // Showing step 8 hides made[0], which stays selected.
        doc.SetCurrentStep(8);
        // Unsort runs after the step change, on all three formations.
        if (c.unsorted) Unsort();
        std::vector<std::string> before;
        for (const CFormation* f : made) before.push_back(Fingerprint(*f));
        menuEnabled();
        c.run(*this);
        noRefusal();
        EXPECT_TRUE(test::SlotArraysConsistent(doc));
        EXPECT_EQ(doc.m_nCurrentStep, 8);
        // The hidden formation's fingerprint must be exactly as before.
        EXPECT_EQ(Fingerprint(*made[0]), before[0]);
        ExpectActedOn(c, {made[1], made[2]}, {before[1], before[2]});
        // A copy of each of the two formations shown (or both gone), none of the hidden one.
        EXPECT_EQ(doc.m_formations.size(), static_cast<size_t>(3 + c.added * 2));
        EXPECT_EQ(FormationClipboard().GetCount(), c.copies ? 2 : 0);
        int onStep0 = 0;
        // The step-0 formation is still there, and no new formation lands on step 0.
        for (const auto& f : doc.m_formations) onStep0 += f->m_nStep == 0;
        EXPECT_EQ(onStep0, 1);
    }
    // Commands that need two formations are not tried on a lone one.
    if (c.needsTwo) return;
    SCOPED_TRACE("the show's only formation, on another step");
    // Everything left from the first part is cleared, including the people selection and the shown
    // boxes, before the lone show is built.
    doc.m_selection.clear();
    view->m_peopleSelection.clear();
    doc.m_people.clear();
    doc.m_formations.clear();
    messages.shown.clear();
    FormationClipboard().RemoveAll();
    // The only formation is on step 0 and selected while step 8 is shown; the command must act on
    // it anyway.
    CFormation* only = Build({ShapeAt(c.lines, CPoint(5000, 2500), 0)}, {0}).front();
    doc.SetCurrentStep(8);
    if (c.unsorted) Unsort();
    const std::string before = Fingerprint(*only);
    menuEnabled();
    c.run(*this);
    noRefusal();
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
    EXPECT_EQ(FormationClipboard().GetCount(), c.copies ? 1 : 0);
    // Mirror leaves 2 formations, and Cut and Delete leave 0; for the other commands the lone
    // formation must have been acted on.
    if (c.added) {
        EXPECT_EQ(doc.m_formations.size(), static_cast<size_t>(1 + c.added));
    } else {
        ExpectActedOn(c, {only}, {before});
    }
    FormationClipboard().RemoveAll();
}

INSTANTIATE_TEST_SUITE_P(Layout, StepRuleTable, ::testing::ValuesIn(StepRuleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// With only formations of other steps selected, the commands find nothing to change and take
// no undo step.
TEST_F(LayoutFixture, NothingSelectedOnTheStepChangesNothing) {
    // Two formations, so the lone-formation exception does not apply; only the step-0 one is
    // selected.
    const std::vector<CFormation*> made =
        Build({StepRuleTable::ShapeAt(false, CPoint(1000, 1000), 0),
               StepRuleTable::ShapeAt(false, CPoint(3000, 1000), 8)},
              {0});
    doc.SetCurrentStep(8);
    // The saved show's bytes, compared after each command.
    const std::vector<uint8_t> before = doc.SaveShow();
    const bool modified = doc.IsModified();
    for (int id : {ID_ALIGN_FIELD_LEFT, ID_ALIGN_CENTER_BOTH, ID_ALIGN_MAKE_VERTICAL,
                   ID_FORMATION_REVERSE_ASSIGN, ID_EDIT_FLIP_HORIZONTAL, ID_FORMATION_UNROTATE,
                   ID_FORMATION_CENTER_PIVOT, ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_CLEAR}) {
        SCOPED_TRACE(id);
        CCmdUI ui(id);
        // Each command must be disabled and, when run anyway, change nothing, take no undo
        // snapshot and leave the modified flag alone.
        ASSERT_TRUE(view->RunUpdate(ui));
        EXPECT_FALSE(ui.m_bEnabled);
        ASSERT_TRUE(view->RunCommand(id));
        EXPECT_EQ(doc.SaveShow(), before);
        EXPECT_FALSE(doc.HasUndoSnapshot());
        EXPECT_EQ(doc.IsModified(), modified);
    }
    // A Shift nudge must also leave the show and the undo state as they were.
    view->OnKeyDown(kKeyShift);
    view->OnKeyUp(kKeyLeft);
    EXPECT_EQ(doc.SaveShow(), before);
    EXPECT_FALSE(doc.HasUndoSnapshot());
    (void)made;
}

TEST_F(LayoutFixture, ANudgeWithNothingSelectedKeepsTheUndoStep) {
    Build({kR1}, {0});
    // The alignment moves kR1's left side to 720 and leaves an undo snapshot.
    ASSERT_TRUE(view->RunCommand(ID_ALIGN_FIELD_LEFT));
    const std::vector<uint8_t> aligned = ShowAtStep(doc, 0);
    // With the selection emptied, the nudge must neither move anything nor replace that snapshot.
    doc.m_selection.clear();
    view->OnKeyDown(kKeyShift);
    view->OnKeyUp(kKeyRight);
    EXPECT_EQ(ShowAtStep(doc, 0), aligned);
    doc.Undo();  // still takes back the alignment
    EXPECT_EQ(Extents(*doc.m_formations.front()), CRect(1000, 1000, 1400, 1400));
}

}  // namespace
}  // namespace ko
