// What an editing command leaves in memory is what the show's file gives back: a seeded run of
// commands on generated shows (ordinary ones, and damaged or extreme ones with coordinates near
// the program's limit and huge transforms), each followed by saving, reading the file again and
// comparing every outline and every member's position on every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "dialogs/mirror_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/testing/view_harness.h"
#include "fieldview/tools/tools.h"
#include "model/clipboards.h"
#include "model/document.h"
#include "model/testing/invariants.h"
#include "model/testing/show_generator.h"

namespace ko {
namespace {

using test::FakeViewWindow;

// The first difference between the show in memory and the show its file gives, or nothing.
std::string FirstDifference(CKoDoc& memory, CKoDoc& file) {
    // Checks run from coarse to fine and stop at the first mismatch, so the returned text names a
    // single difference; an empty string means every compared field matched.
    std::ostringstream why;
    if (memory.m_formations.size() != file.m_formations.size()) {
        why << memory.m_formations.size() << " formations, " << file.m_formations.size()
            << " reopened";
        return why.str();
    }
    // Formations are paired by index, so the file must give them back in the same order; the same
    // outlines in another order read as a difference.
    for (size_t i = 0; i < memory.m_formations.size(); ++i) {
        const CFormation& a = *memory.m_formations[i];
        const CFormation& b = *file.m_formations[i];
        // The prefix naming the formation is written before any check, so whichever check fails
        // returns it with that field's name appended.
        why << "formation " << a.m_nIdNumber << " (kind " << a.m_nKind << "): ";
        if (a.m_rcPosition != b.m_rcPosition) return why.str() + "rectangle";
        if (a.m_ptPivot != b.m_ptPivot) return why.str() + "pivot";
        if (a.m_nPoints != b.m_nPoints) return why.str() + "vertex count";
        // Vertices are compared only below the smaller array size and below the stored count,
        // which has already matched; entries past m_nPoints are never looked at.
        const size_t vertices = std::min(a.m_points.size(), b.m_points.size());
        for (size_t v = 0; v < vertices && v < static_cast<size_t>(a.m_nPoints); ++v)
            if (a.m_points[v] != b.m_points[v]) {
                why << "vertex " << v << " (" << a.m_points[v].x << ", " << a.m_points[v].y
                    << ") reopens at (" << b.m_points[v].x << ", " << b.m_points[v].y << ")";
                return why.str();
            }
        if (a.m_ptArcStart != b.m_ptArcStart || a.m_ptArcEnd != b.m_ptArcEnd)
            return why.str() + "arc handles";
        if (a.m_nSamples != b.m_nSamples) return why.str() + "sample count";
        for (int s = 0; s < a.m_nSamples; ++s)
            if (a.m_samples[s] != b.m_samples[s]) {
                why << "sample " << s << " (" << a.m_samples[s].x << ", " << a.m_samples[s].y
                    << ") reopens at (" << b.m_samples[s].x << ", " << b.m_samples[s].y << ")";
                return why.str();
            }
        // The path length is a double compared exactly, so a value that reopens even one rounding
        // step away counts as a difference.
        if (a.m_dPathLength != b.m_dPathLength) return why.str() + "path length";
        // Clearing the stream once a formation matches keeps the next formation's prefix from
        // piling onto this one.
        why.str("");
    }
    // A mismatch in member count gives a fixed text without ids; otherwise members are paired by
    // index, as formations are.
    if (memory.m_people.size() != file.m_people.size()) return "a different number of members";
    // Positions are read up to the later of the two last steps, so a member whose place reaches
    // past either show's end is still compared; last steps 12 and 14 compare steps 0 to 14
    // inclusive.
    const int last = std::max(memory.m_nLastStep, file.m_nLastStep);
    for (size_t i = 0; i < memory.m_people.size(); ++i) {
        CPerson& a = *memory.m_people[i];
        CPerson& b = *file.m_people[i];
        for (int step = 0; step <= last; ++step) {
            CPoint pa, pb;
            a.GetPosition(pa, step);
            b.GetPosition(pb, step);
            if (pa != pb) {
                why << "member " << a.m_nIdNumber << " on step " << step << ": (" << pa.x << ", "
                    << pa.y << ") reopens at (" << pb.x << ", " << pb.y << ")";
                return why.str();
            }
        }
    }
    return "";
}

// Each seed both generates the show and seeds the command stream, so a failing seed replays the
// same show and the same commands on every run.
struct SaveReload : ::testing::TestWithParam<uint32_t>, test::ViewHarness {
    std::mt19937 rng{GetParam()};

    SaveReload() : test::ViewHarness(test::ViewMade::kByBuildView) {}
    // Virtual so that the extreme fixture below can change the kind of generated show while
    // sharing every command.
    virtual test::ShowRange Range() const { return test::ShowRange::kOrdinary; }
    bool Extreme() const { return Range() == test::ShowRange::kExtreme; }
    void SetUp() override {
        // Tool state is reset before the show is built, so no tool left mid-action by an earlier
        // test receives this test's clicks.
        CEditTool::ResetTools();
        test::GenerateShow(doc, GetParam(), 16, 10, 4, Range());
        BuildView();
        view->m_bActive = true;
    }
    void TearDown() override {
        // The view goes first, then the tool state and both clipboards, which are reached through
        // global accessors and would otherwise carry copied formations and members into the next
        // test.
        view.reset();
        CEditTool::ResetTools();
        FormationClipboard().RemoveAll();
        PeopleClipboard().clear();
    }

    // Both bounds are inclusive: Pick(0, 1) is a coin flip and Pick(0, 2) == 0 is a one-in-three
    // chance.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // A point a drag or a handle goes to: on the field, or on an extreme show anywhere up to
    // the program's limit and beyond.
    int Coordinate(int hi) {
        // On ordinary shows the result always lies within 0 to hi and no coin is drawn; on extreme
        // shows half the draws instead span from kMaxCoordinate + 4000 below zero to as far above,
        // past the limit on both sides.
        if (!Extreme() || Pick(0, 1)) return Pick(0, hi);
        return Pick(-kMaxCoordinate - 4000, kMaxCoordinate + 4000);
    }
    int Offset() {
        // Offsets stay within ±800 unless the show is extreme and the coin lands, when they reach
        // ±kMaxCoordinate; on ordinary shows the && skips the coin, so the two kinds consume the
        // random stream differently.
        const int far = Extreme() && Pick(0, 1) ? kMaxCoordinate : 800;
        return Pick(-far, far);
    }

    // Only the formations whose step equals the current step, in document order, because the
    // commands are aimed at what the current step shows.
    std::vector<CFormation*> AtCurrentStep() {
        std::vector<CFormation*> out;
        for (const auto& f : doc.m_formations)
            if (f->m_nStep == doc.m_nCurrentStep) out.push_back(f.get());
        return out;
    }
    // Up to two formations of the current step selected; false when there are none.
    bool SelectSome() {
        const std::vector<CFormation*> here = AtCurrentStep();
        if (here.empty()) return false;
        // The first pick replaces the selection. The second pick is taken half the time and adds
        // to it, and it may land on the same formation, so one or two formations end up selected.
        view->SelectFormation(here[static_cast<size_t>(Pick(0, int(here.size()) - 1))], false);
        if (here.size() > 1 && Pick(0, 1))
            view->SelectFormation(here[static_cast<size_t>(Pick(0, int(here.size()) - 1))], true);
        return true;
    }
    void SelectSomePeople() {
        // The member selection is emptied first, then each member joins with a one-in-three
        // chance, so the selection may stay empty.
        view->SelectPerson(nullptr, false);
        for (const auto& p : doc.m_people)
            if (Pick(0, 2) == 0) view->SelectPerson(p.get(), true);
    }
    void AnswerMirror() {
        // The mode is one of three values and the original is deleted one time in four; the preset
        // answers the next mirror dialog with OK so that no prompt blocks the command.
        const int mode = Pick(0, 2);
        const bool deleteOriginal = Pick(0, 3) == 0;
        dialogHost.PresetAs<dlg::CMirrorDlg>(
            [mode, deleteOriginal](dlg::CMirrorDlg& d) {
                d.m_nMode = mode;
                d.m_bDeleteOriginal = deleteOriginal;
            },
            IDOK);
    }
    // A polygon of the current step drawn with the tool, two vertices so far and still being
    // drawn, with members assigned onto it.
    void AssignOntoPolygonBeingDrawn() {
        g_currentTool = toolPolygon;
        const int x = Pick(500, 4000), y = Pick(500, 2000);
        // Two presses with the polygon tool and a mouse move between them leave the polygon open;
        // the second press lands at a fresh random point, not at the point the mouse moved to.
        view->OnLButtonDown(MK_LBUTTON, {x, y});
        view->OnLButtonUp(0, {x, y});
        view->OnMouseMove(0, {x + Pick(100, 900), y + Pick(100, 900)});
        view->OnLButtonDown(MK_LBUTTON, {x + Pick(100, 900), y + Pick(100, 900)});
        view->OnLButtonUp(0, {x, y});
        SelectSomePeople();
        // Assignment happens while the outline is still open, so the save must hold the members'
        // places on a polygon that has not been finished.
        view->AssignSelectedPeople(nullptr);
    }

    // One editing command, chosen and filled at random; the name says which.
    std::string RunCommand() {
        // There are 18 outcomes. Outcome 11 has no case, so it and 17 fall to default, and a step
        // change comes up 2 times in 18. The pivot and align group takes three outcomes and the
        // mouse drag takes two. An empty return means the command had nothing to act on.
        switch (Pick(0, 17)) {
        case 0:
            if (!SelectSome()) return "";
            view->RunCommand(ID_EDIT_FLIP_HORIZONTAL);
            return "Flip Horizontal";
        case 1:
            if (!SelectSome()) return "";
            view->RunCommand(ID_EDIT_FLIP_VERTICAL);
            return "Flip Vertical";
        case 2:
            if (!SelectSome()) return "";
            AnswerMirror();
            view->RunCommand(ID_EDIT_MIRROR_FORMATIONS);
            return "Mirror";
        case 3:
            // Above 60 formations Mirror Show is skipped, which keeps repeated whole-show copies
            // from swelling the show over the 80 commands.
            if (doc.m_formations.size() > 60) return "";  // each copies the whole show
            AnswerMirror();
            view->OnMirrorShow();
            return "Mirror Show";
        case 4:
            if (!SelectSome()) return "";
            view->CloneSelection();
            return "Clone";
        case 5:
            if (!SelectSome()) return "";
            view->RunCommand(ID_EDIT_COPY);
            view->RunCommand(ID_EDIT_PASTE);
            return "Copy and Paste";
        case 6: {
            const std::vector<CFormation*> here = AtCurrentStep();
            if (here.empty()) return "";
            CFormation* f = here[static_cast<size_t>(Pick(0, int(here.size()) - 1))];
            // These two cases call the formation directly instead of through a view command;
            // saving undo first gives a later Undo, case 10, a state to return to.
            doc.SaveUndo();
            // The handle is numbered from 1 to the formation's handle count; the target comes from
            // Coordinate, so on extreme shows it may fall far outside the field.
            f->MoveHandleTo(Pick(0, 1), Pick(1, f->GetHandleCount()), Coordinate(8640),
                            Coordinate(4320), view.get());
            // Members are repositioned after the outline changes, so the positions compared after
            // the save are the ones that follow the new outline.
            doc.RepositionPeople(view.get());
            return "handle drag";
        }
        case 7: {
            const std::vector<CFormation*> here = AtCurrentStep();
            if (here.empty()) return "";
            CFormation* f = here[static_cast<size_t>(Pick(0, int(here.size()) - 1))];
            doc.SaveUndo();
            // A copy of the rectangle is offset and handed to MoveTo, which leaves the formation's
            // own rectangle for MoveTo to change.
            CRect r = f->m_rcPosition;
            r.OffsetRect(Offset(), Offset());
            f->MoveTo(TRUE, r, Pick(0, 1), view.get(), FALSE);
            doc.RepositionPeople(view.get());
            return "move";
        }
        case 8:
            if (!SelectSome()) return "";
            SelectSomePeople();
            view->AssignSelectedPeople(nullptr);
            return "Assign";
        case 9:
            AssignOntoPolygonBeingDrawn();
            return "Assign onto a polygon being drawn";
        case 10:
            view->RunCommand(ID_EDIT_UNDO);
            return "Undo";
        case 12:
        case 13:
        case 14: {  // the pivot, unrotate and align-to-field commands
            if (!SelectSome()) return "";
            // Seven commands sit behind three outcomes: the index is drawn again from 0 to 6, so
            // every entry can come up from any of the three.
            const std::pair<int, const char*> commands[] = {
                {ID_FORMATION_CENTER_PIVOT, "Center Pivot"},
                {ID_FORMATION_CORNER_PIVOT, "Corner Pivot"},
                {ID_FORMATION_UNROTATE, "Unrotate"},
                {ID_ALIGN_FIELD_LEFT, "Align Field Left"},
                {ID_ALIGN_FIELD_RIGHT, "Align Field Right"},
                {ID_ALIGN_FIELD_TOP, "Align Field Top"},
                {ID_ALIGN_FIELD_BOTTOM, "Align Field Bottom"}};
            const auto& [id, name] = commands[Pick(0, 6)];
            view->RunCommand(id);
            return name;
        }
        case 15:
        case 16: {  // the selection tool's drag of a formation, by the mouse
            const std::vector<CFormation*> here = AtCurrentStep();
            if (here.empty()) return "";
            CFormation* f = here[static_cast<size_t>(Pick(0, int(here.size()) - 1))];
            g_currentTool = toolFormationSelect;
            view->SelectFormation(f, false);
            // The press starts on the formation's transformed top-left corner, converted to client
            // coordinates, with the formation already selected for the selection tool.
            const CPoint from = view->DocToClient(f->TransformPoint(f->m_rcPosition.TopLeft()));
            const CPoint to(from.x + Pick(-900, 900), from.y + Pick(-900, 900));
            view->OnLButtonDown(MK_LBUTTON, from);
            // A move to the midpoint and then to the end gives the tool two steps of motion before
            // the release, up to 900 client units each way in total.
            view->OnMouseMove(MK_LBUTTON, {(from.x + to.x) / 2, (from.y + to.y) / 2});
            view->OnMouseMove(MK_LBUTTON, to);
            view->OnLButtonUp(0, to);
            return "drag";
        }
        default:
            // A step change counts as a command too: it returns a name, so a save and a compare
            // still follow it.
            doc.SetCurrentStep(Pick(0, doc.m_nLastStep));
            return "step";
        }
    }

    void RunAndReopen() {
        // Each seed runs 80 commands; commands that return an empty name had nothing to act on,
        // and the save is skipped for them.
        for (int i = 0; i < 80; ++i) {
            const std::string command = RunCommand();
            if (command.empty()) continue;
            const std::vector<uint8_t> bytes = doc.SaveShow();
            CKoDoc reopened;
            // Each round trip loads into a fresh document, so nothing held by the in-memory show
            // can reach the comparison.
            reopened.LoadShow(bytes);
            const std::string difference = FirstDifference(doc, reopened);
            // ASSERT ends the run at the first mismatch, since every later command would start
            // from a show already known to differ; the message names the command's index and name.
            ASSERT_EQ(difference, "") << "after command " << i << ", " << command;
            // After each command the in-memory show's slot arrays are also checked for
            // consistency.
            ASSERT_TRUE(test::SlotArraysConsistent(doc))
                << "after command " << i << ", " << command;
        }
    }
};

struct SaveReloadExtreme : SaveReload {
    // Runs the same 80-command sequence on generated shows of the extreme kind.
    test::ShowRange Range() const override { return test::ShowRange::kExtreme; }
};

TEST_P(SaveReload, EveryCommandLeavesInMemoryWhatTheFileGivesBack) { RunAndReopen(); }
TEST_P(SaveReloadExtreme, EveryCommandLeavesInMemoryWhatTheFileGivesBack) { RunAndReopen(); }

// Range is half-open: seeds 1 to 5 here and 1 to 8 for the extreme suite.
INSTANTIATE_TEST_SUITE_P(Seeds, SaveReload, ::testing::Range(1u, 6u));
INSTANTIATE_TEST_SUITE_P(Seeds, SaveReloadExtreme, ::testing::Range(1u, 9u));

// Each command on an arc with members, on both sides of the field's middle, then the file.
struct ArcCommand {
    const char* name;
    // Captureless lambdas in the table below convert to this plain function pointer; each one
    // receives the view with the arc selected and the dialog host on which to preset answers.
    void (*run)(CKoView& view, dlg::testing::FakeDialogHost& dialogs);
};

void Mirror(dlg::testing::FakeDialogHost& dialogs, int mode) {
    // Only the mode is preset, so the delete-original choice stays as the dialog leaves it.
    dialogs.PresetAs<dlg::CMirrorDlg>([mode](dlg::CMirrorDlg& d) { d.m_nMode = mode; }, IDOK);
}

// Eight commands, and the test below runs each one once per rectangle and angle pair.
const ArcCommand kArcCommands[] = {
    {"Flip Horizontal",
     [](CKoView& v, dlg::testing::FakeDialogHost&) { v.RunCommand(ID_EDIT_FLIP_HORIZONTAL); }},
    {"Flip Vertical",
     [](CKoView& v, dlg::testing::FakeDialogHost&) { v.RunCommand(ID_EDIT_FLIP_VERTICAL); }},
    {"Mirror horizontally",
     [](CKoView& v, dlg::testing::FakeDialogHost& d) {
         Mirror(d, dlg::mirrorHorizontal);
         v.RunCommand(ID_EDIT_MIRROR_FORMATIONS);
     }},
    {"Mirror vertically",
     [](CKoView& v, dlg::testing::FakeDialogHost& d) {
         Mirror(d, dlg::mirrorVertical);
         v.RunCommand(ID_EDIT_MIRROR_FORMATIONS);
     }},
    {"Mirror Show both ways",
     [](CKoView& v, dlg::testing::FakeDialogHost& d) {
         Mirror(d, dlg::mirrorBoth);
         v.OnMirrorShow();
     }},
    {"Mirror Show horizontally",
     [](CKoView& v, dlg::testing::FakeDialogHost& d) {
         Mirror(d, dlg::mirrorHorizontal);
         v.OnMirrorShow();
     }},
    {"Clone", [](CKoView& v, dlg::testing::FakeDialogHost&) { v.CloneSelection(); }},
    {"Copy and Paste",
     [](CKoView& v, dlg::testing::FakeDialogHost&) {
         v.RunCommand(ID_EDIT_COPY);
         v.RunCommand(ID_EDIT_PASTE);
     }},
};

TEST(SaveReloadArcs, FlipMirrorMirrorShowAndCloneOfAnArcReopenAsTheyStand) {
    // Three rectangles by three angle pairs by eight commands gives 72 separate shows; in the
    // second pair the start angle is larger than the end angle.
    const CRect rects[] = {{600, 900, 5400, 3300}, {5000, 400, 8200, 4000}, {300, 2000, 1900, 2800}};
    const double angles[][2] = {{0.3, 2.5}, {4.0, 1.2}, {1.0, 5.9}};
    for (const ArcCommand& command : kArcCommands)
        for (const CRect& rect : rects)
            for (const auto& angle : angles) {
                SCOPED_TRACE(command.name);
                test::ViewPorts ports;
                dlg::testing::FakeDialogHost dialogs;
                CKoDoc doc;
                FakeViewWindow window;
                // The arc is built by hand as a rectangle given the arc kind and its two angles,
                // then added at step 0.
                auto* arc = new CDrawRect(rect);
                arc->m_nKind = kindArc;
                arc->m_dArcStart = angle[0];
                arc->m_dArcEnd = angle[1];
                doc.AddFormationAtStep(arc, 0);
                // The outline is recalculated after the arc joins the show and before any member
                // is placed on it.
                arc->RecalcOutline();
                for (int i = 0; i < 8; ++i) {
                    auto* p = new CPerson();
                    p->m_pDocument = &doc;
                    p->m_nIdNumber = i + 1;
                    p->m_nKind = kindSquare;
                    doc.m_people.emplace_back(p);
                    // Each of the eight members gets a place on the arc through AddPlace.
                    p->AddPlace(nullptr, arc, FALSE);
                }
                // Saving and loading into the same document makes the command start from the state
                // a file gives, not from the freshly built one.
                doc.LoadShow(doc.SaveShow());  // as the show opens
                CKoView view(&doc, &window);
                view.SelectFormation(doc.m_formations.front().get(), false);
                command.run(view, dialogs);
                CKoDoc reopened;
                reopened.LoadShow(doc.SaveShow());
                EXPECT_EQ(FirstDifference(doc, reopened), "")
                    << "arc on (" << rect.left << ", " << rect.top << ", " << rect.right << ", "
                    << rect.bottom << ") from " << angle[0] << " to " << angle[1];
                // Copy and Paste leaves the formation in the global clipboard, which is emptied
                // here so the next iteration starts with an empty clipboard.
                FormationClipboard().RemoveAll();
            }
}

TEST(SaveReloadPolygons, AMemberOnAPolygonStillBeingDrawnStandsWhereTheFilePutsIt) {
    // No fixture is used here: the ports, document and window are built by hand, and the view
    // lives in an inner scope so that it is gone before the tool state is reset at the end.
    test::ViewPorts ports;
    CKoDoc doc;
    FakeViewWindow window;
    CEditTool::ResetTools();
    {
        CKoView view(&doc, &window);
        view.m_bActive = true;
        auto* p = new CPerson();
        p->m_pDocument = &doc;
        p->m_nIdNumber = 1;
        p->m_nKind = kindSquare;
        doc.m_people.emplace_back(p);
        g_currentTool = toolPolygon;
        // Three clicks, and after each one the show is saved and reopened, so the first comparison
        // already covers a polygon with a single click and a member on it.
        const CPoint clicks[] = {{1000, 1000}, {2400, 1600}, {3000, 400}};
        for (size_t i = 0; i < std::size(clicks); ++i) {
            view.OnLButtonDown(MK_LBUTTON, clicks[i]);
            view.OnLButtonUp(0, clicks[i]);
            if (i == 0) {  // assigned after the first click, while the polygon is drawn on
                view.SelectPerson(p, false);
                view.AssignSelectedPeople(nullptr);
            }
            CKoDoc reopened;
            reopened.LoadShow(doc.SaveShow());
            EXPECT_EQ(FirstDifference(doc, reopened), "") << "after click " << i;
            // After every click, including the first, the member must have a place away from the
            // origin.
            EXPECT_NE(p->GetPosition(0), CPoint(0, 0)) << "after click " << i;
        }
    }
    CEditTool::ResetTools();
}

}  // namespace
}  // namespace ko
