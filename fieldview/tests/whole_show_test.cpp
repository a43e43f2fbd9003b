/*
 * Tests the field view's whole-show commands: Collision Detect, Step Size Check with Fix Long
 * Steps, the mirror and unmirror commands, Insert or Delete Steps, Copy Show and Paste Show, and
 * what Undo does after them. Most tests build a small show in WholeShowFixture's document, script
 * each dialog's answer and each message-box reply before running the command, then check formation
 * steps, members' places, selections, messages and the wait-cursor depth. Several compare a
 * command with a plain reference written here, such as a walk over every pair of markers or
 * removal one formation at a time, on generated shows. The two clipboards are shared by all tests,
 * so the fixture empties them after each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dialogs/copy_show_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/insert_delete_steps_dlg.h"
#include "dialogs/mirror_dlg.h"
#include "dialogs/paste_show_dlg.h"
#include "dialogs/reassign_people_dlg.h"
#include "dialogs/step_instruction_dlg.h"
#include "dialogs/step_size_check_dlg.h"
#include "fieldview/commands/whole_show.h"
#include "fieldview/koview.h"
#include "fieldview/testing/view_fakes.h"
#include "fieldview/testing/view_harness.h"
#include "model/clipboards.h"
#include "model/demo_show.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/testing/invariants.h"
#include "model/testing/show_generator.h"
#include "model/testing/small_shows.h"
#include "platform/base/accelerators.h"
#include "platform/base/numbers.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

using test::FakeViewHost;
using test::AddMember;
using test::FakeViewWindow;
using test::SelectedIds;

// A Line a band member stands on alone: every such line has the same shape, so a member moves
// from one to the next exactly by the difference of their corners.
CFormation* AddSpot(CKoDoc& doc, int step, int x, int y) {
    auto* f = new CDrawRect(CRect(x, y, x + 360, y));
    f->m_nKind = kindLine;
    // The document takes the raw new into its formation list and owns it from here; callers keep
    // only the returned pointer to hand to AddMember.
    doc.AddFormationAtStep(f, step);
    f->RecalcOutline();
    return f;
}

// The list is kept in step order, so this reads as the show's timeline with one entry per
// formation: two formations on one step give that step twice.
std::vector<int> Steps(const CKoDoc& doc) {
    std::vector<int> out;
    for (const auto& f : doc.m_formations) out.push_back(f->m_nStep);
    return out;
}

// The formations are in (step, number) order, and every slot and place agrees.
::testing::AssertionResult ShowIsWhole(const CKoDoc& doc) {
    // Compares each formation with the one before it: a smaller (step, number) pair fails with
    // both named, e.g. number 5 at step 8 after number 3 at step 12; equal pairs pass.
    for (size_t i = 1; i < doc.m_formations.size(); ++i) {
        const CFormation& a = *doc.m_formations[i - 1];
        const CFormation& b = *doc.m_formations[i];
        if (a.m_nStep > b.m_nStep || (a.m_nStep == b.m_nStep && a.m_nIdNumber > b.m_nIdNumber))
            return ::testing::AssertionFailure()
                   << "formation " << b.m_nIdNumber << " (step " << b.m_nStep << ") after "
                   << a.m_nIdNumber << " (step " << a.m_nStep << ")";
    }
    // Reached only once the order holds; the slot and place check's result, failure text included,
    // is returned unchanged.
    return test::SlotArraysConsistent(doc);
}

// A show whose steps are too long at 22.5 inches once: member 1 needs 480 units from step 8 to
// step 16, 30 inches a step (11 steps make it 21.8); member 2 stands still on formations at
// steps 0 and 4.
void AddThreeDelaysShow(CKoDoc& doc) {
    // Member 1 stands still from 0 to 8, covers 480 units from 8 to 16, stands still to 24 and
    // covers 20 units to 32 (1.25 inches a step). Only the second move is long, and it needs three
    // delays: 480 units over 10 steps is still 24 inches, over 11 it is 21.8.
    AddMember(doc, 1,
              {AddSpot(doc, 0, 1000, 1000), AddSpot(doc, 8, 1000, 1000),
               AddSpot(doc, 16, 1480, 1000), AddSpot(doc, 24, 1480, 1000),
               AddSpot(doc, 32, 1500, 1000)});
    // Member 2's formations at 4 and 12 fall between member 1's, so the list interleaves the two
    // members; delays that push only step 16 and later leave 4 and 12 where they are.
    AddMember(doc, 2, {AddSpot(doc, 4, 3000, 3000), AddSpot(doc, 12, 3000, 3000)});
}

// Each test gets its own ports, dialog host, document and view from the harness; every Answer
// helper below only scripts the next dialog of its type, so it must be called before the command
// that opens that dialog.
struct WholeShowFixture : ::testing::Test, test::ViewHarness {
    // The clipboards outlive any one document (one test pastes after its source show has closed),
    // so both are emptied here to keep one test's copy from enabling or feeding a later test's
    // Paste Show.
    ~WholeShowFixture() override {
        FormationClipboard().RemoveAll();
        PeopleClipboard().clear();
    }

    // Scripts the next Step Size Check dialog to close with OK, the maximum typed as text (e.g.
    // "22.5") and whether long steps are to be delayed.
    void AnswerStepCheck(const std::string& maximum, bool fix) {
        dialogHost.PresetAs<dlg::CStepSizeCheckDlg>(
            [maximum, fix](dlg::CStepSizeCheckDlg& d) {
                d.m_strMaxLength = maximum;
                d.m_bFixLongSteps = fix;
            },
            IDOK);
    }
    // Scripts the next Mirror dialog to close with OK, with the mirror mode and whether the
    // originals are then deleted.
    void AnswerMirror(int mode, bool deleteOriginal) {
        dialogHost.PresetAs<dlg::CMirrorDlg>(
            [mode, deleteOriginal](dlg::CMirrorDlg& d) {
                d.m_nMode = mode;
                d.m_bDeleteOriginal = deleteOriginal;
            },
            IDOK);
    }
    // Scripts Insert or Delete Steps: the mode, how many steps, the step where the change starts
    // and the last step moved, which the shift cases show is moved too.
    void AnswerInsertDelete(int mode, int steps, int at, int limit) {
        dialogHost.PresetAs<dlg::CInsertDeleteStepsDlg>(
            [=](dlg::CInsertDeleteStepsDlg& d) {
                d.m_nMode = mode;
                d.m_nSteps = steps;
                d.m_nAtStep = at;
                d.m_nLimitStep = limit;
            },
            IDOK);
    }
    // Scripts Copy Show with the range of steps copied, both ends included.
    void AnswerCopyShow(int from, int to) {
        dialogHost.PresetAs<dlg::CCopyShowDlg>(
            [=](dlg::CCopyShowDlg& d) {
                d.m_nFromStep = from;
                d.m_nToStep = to;
            },
            IDOK);
    }
    // Scripts Paste Show: the step the copied range starts at, whether clipboard members join the
    // show's members of the same number, and whether their places come along.
    void AnswerPasteShow(int step, bool merge, bool preserve) {
        dialogHost.PresetAs<dlg::CPasteShowDlg>(
            [=](dlg::CPasteShowDlg& d) {
                d.m_nStep = step;
                d.m_bMergePeople = merge;
                d.m_bPreserveAssignments = preserve;
            },
            IDOK);
    }
    // Every worked-out position is dropped first, so the answer reflects edits made since
    // positions were last computed.
    CPoint PositionAt(CPerson* p, int step) {
        doc.InvalidateAllPositions();
        return p->GetPosition(step);
    }
};

// ---- The walks and the edits at their edges, one show each

struct EdgeCase {
    // Becomes the parameterised test's name, so it may hold only letters, digits and underscores
    // as gtest requires.
    const char* name;
    std::function<void(WholeShowFixture&)> run;
};

// Members 1 (far off), 2 and 3 march from a spread line at step 0 to spots `apart` units apart
// on both axes at step 8, then spread out again at step 16.
void TwoMeetAtStep8(WholeShowFixture& t, int apart) {
    // Member 3 stands still at (1000, 1000) on all three steps; member 2 closes from (3000, 1000)
    // to `apart` units off on both axes at step 8, then goes back.
    CKoDoc& doc = t.doc;
    CFormation* far0 = AddSpot(doc, 0, 6000, 3000);
    CFormation* a0 = AddSpot(doc, 0, 1000, 1000);
    CFormation* b0 = AddSpot(doc, 0, 3000, 1000);
    CFormation* a8 = AddSpot(doc, 8, 1000, 1000);
    CFormation* b8 = AddSpot(doc, 8, 1000 + apart, 1000 + apart);
    CFormation* a16 = AddSpot(doc, 16, 1000, 1000);
    CFormation* b16 = AddSpot(doc, 16, 3000, 1000);
    // Member 1 is first in the member list but far from everyone, so a selection of member 2 shows
    // list order among the members that meet, not just the first member.
    AddMember(doc, 1, {far0});
    AddMember(doc, 2, {b0, b8, b16});
    AddMember(doc, 3, {a0, a8, a16});
}

const EdgeCase kEdgeCases[] = {
    {"MarkersFortyApartCollideAndTheFirstInListOrderIsSelected",
     [](WholeShowFixture& t) {
         TwoMeetAtStep8(t, 40);
         // m_people holds members in the order AddMember was called: index 1 is member 2, index 2
         // is member 3.
         const CPoint a = t.PositionAt(t.doc.m_people[1].get(), 8);
         const CPoint b = t.PositionAt(t.doc.m_people[2].get(), 8);
         ASSERT_EQ(a - b, CPoint(40, 40));
         // Shape size 24 is what the distances are weighed against: 40 apart on both axes
         // overlaps, while the next case's 48, twice 24, only touches and is not a meeting.
         ASSERT_EQ(t.doc.m_nShapeSize, 24);
         t.doc.SetCurrentStep(0);
         // Walks forward from step 0, stops on the first step with a meeting and selects only the
         // first member in list order whose marker meets another's, with no message.
         t.view->OnCollisionDetect();
         EXPECT_EQ(t.doc.m_nCurrentStep, 8);
         EXPECT_EQ(SelectedIds(*t.view), std::vector<int>{2});
         EXPECT_TRUE(t.messages.shown.empty());
     }},
    {"TouchingMarkersFortyEightApartDoNotCollide",
     [](WholeShowFixture& t) {
         TwoMeetAtStep8(t, 48);
         t.doc.SetCurrentStep(0);
         // With no meeting anywhere, the walk runs on to the last formation's step and selects
         // nobody.
         t.view->OnCollisionDetect();
         EXPECT_EQ(t.doc.m_nCurrentStep, 16);  // the last formation's step
         EXPECT_TRUE(t.view->m_peopleSelection.empty());
         EXPECT_TRUE(t.messages.shown.empty());
     }},
    {"CollisionDetectOnTheLastFormationsStepOnlyClearsTheFormationSelection",
     [](WholeShowFixture& t) {
         TwoMeetAtStep8(t, 0);  // standing on each other at step 8, apart at 16
         // Starting on the last step the walk has no step to check, so the stacked markers at step
         // 8 are never reached; the view only empties the formation selection and shows the step.
         t.doc.SetCurrentStep(16);
         t.doc.m_selection.push_back(t.doc.m_formations.back().get());
         t.view->OnCollisionDetect();
         EXPECT_EQ(t.doc.m_nCurrentStep, 16);
         EXPECT_TRUE(t.doc.m_selection.empty());
         EXPECT_TRUE(t.view->m_peopleSelection.empty());
         // The status pane names the step the command ended on.
         EXPECT_EQ(t.status.Pane(0), "Step: 16");
         // The wait cursor shown for the walk is hidden again even though no step was walked.
         EXPECT_EQ(t.wait.depth, 0);
     }},
    {"AStepOfExactlyTheMaximumIsNotTooLong",
     [](WholeShowFixture& t) {
         // 360 units in 8 steps: 22.5 inches a step.
         CFormation* a = AddSpot(t.doc, 0, 1000, 1000);
         // 360 units in 8 steps; the maximum of exactly 22.5 is not exceeded, so the check runs to
         // the last step, 8, and selects nobody.
         CFormation* b = AddSpot(t.doc, 8, 1360, 1000);
         AddMember(t.doc, 1, {a, b});
         t.doc.SetCurrentStep(0);
         t.AnswerStepCheck("22.5", false);
         t.view->OnStepSizeCheck();
         EXPECT_EQ(t.doc.m_nCurrentStep, 8);
         EXPECT_TRUE(t.view->m_peopleSelection.empty());
         // The single message is the question asked before the long check; no long-step message
         // follows it.
         ASSERT_EQ(t.messages.Texts(), std::vector<std::string>{"This can be a very time "
                                                                "consuming operation.  Do you "
                                                                "wish to continue?"});
         EXPECT_EQ(t.messages.shown[0].caption, "Step Size Check");
     }},
    {"AStepJustOverTheMaximumStopsOnItsFirstStepWithItsMembersSelected",
     [](WholeShowFixture& t) {
         CFormation* a = AddSpot(t.doc, 0, 1000, 1000);
         CFormation* b = AddSpot(t.doc, 8, 1360, 1000);
         CFormation* c = AddSpot(t.doc, 0, 3000, 3000);
         CFormation* d = AddSpot(t.doc, 8, 3000, 3000);
         AddMember(t.doc, 1, {c, d});
         // Member 1 stands still on c and d while member 2 moves 360 units in 8 steps, 22.5 inches
         // a step and just over 22.49: the walk stops on step 1, the first step of that move, with
         // member 2 selected.
         AddMember(t.doc, 2, {a, b});
         t.doc.SetCurrentStep(0);
         t.AnswerStepCheck("22.49", false);
         t.view->OnStepSizeCheck();
         EXPECT_EQ(t.doc.m_nCurrentStep, 1);
         EXPECT_EQ(SelectedIds(*t.view), std::vector<int>{2});
     }},
    {"FixLongStepsDelaysTheLateFormationAndEveryLaterOneOneStepAPass",
     [](WholeShowFixture& t) {
         AddThreeDelaysShow(t.doc);
         ASSERT_EQ(Steps(t.doc), (std::vector<int>{0, 4, 8, 12, 16, 24, 32}));
         // The search begins at step 4; the first long move ends at the formation on step 16.
         t.doc.SetCurrentStep(4);
         t.AnswerStepCheck("22.5", true);
         t.view->OnStepSizeCheck();
         // Each of the three delays moves 16, 24 and 32 on by one while 4, 8 and 12 stay: 19 - 8 =
         // 11 steps for the 480 units.
         EXPECT_EQ(Steps(t.doc), (std::vector<int>{0, 4, 8, 12, 19, 27, 35}));
         EXPECT_EQ(t.doc.m_nLastStep, 35);
         // A completed run leaves the show at step 0, whatever step it started on.
         EXPECT_EQ(t.doc.m_nCurrentStep, 0);
         EXPECT_TRUE(ShowIsWhole(t.doc));
         EXPECT_TRUE(t.doc.IsModified());
     }},
    {"EscStopsFixLongStepsWithTheShowAsItWasBefore",
     [](WholeShowFixture& t) {
         // Esc comes after the second of the three delays.
         AddThreeDelaysShow(t.doc);
         // The show parked at step 4 before anything is done; the command must give exactly these
         // bytes back after Esc.
         const std::vector<uint8_t> before = test::ParkedShowAtStep(t.doc, 4);
         t.doc.SetModifiedFlag(false);
         // The host answers Esc on its second ask; it is asked after each delay, so two of the
         // three delays are made and must be taken back.
         t.host.escapeAt = 2;
         t.AnswerStepCheck("22.5", true);
         t.view->OnStepSizeCheck();
         EXPECT_EQ(t.host.escapeAsks, 2);
         EXPECT_EQ(Steps(t.doc), (std::vector<int>{0, 4, 8, 12, 16, 24, 32}));
         EXPECT_EQ(t.doc.m_nLastStep, 32);
         // Back at the step it started on, not the 0 a completed run goes to.
         EXPECT_EQ(t.doc.m_nCurrentStep, 4);
         EXPECT_TRUE(ShowIsWhole(t.doc));
         EXPECT_FALSE(t.doc.IsModified());
         EXPECT_EQ(test::ParkedShowAtStep(t.doc, 4), before);
     }},
    {"FixLongStepsWithNoLongStepChangesNothingAndTakesNoUndoStep",
     [](WholeShowFixture& t) {
         // 200 units in 8 steps is 12.5 inches a step, under 22.5, so nothing needs delaying.
         AddMember(t.doc, 1, {AddSpot(t.doc, 0, 1000, 1000), AddSpot(t.doc, 8, 1200, 1000)});
         t.doc.SetModifiedFlag(false);
         const std::vector<uint8_t> before = test::ParkedShowAtStep(t.doc, 0);
         // Cleared again after the snapshot so only the command could set it.
         t.doc.SetModifiedFlag(false);
         t.AnswerStepCheck("22.5", true);
         t.view->OnStepSizeCheck();
         EXPECT_EQ(test::ParkedShowAtStep(t.doc, 0), before);
         // No snapshot: a command that changes nothing leaves the user's previous undo step as the
         // one Undo takes back.
         EXPECT_FALSE(t.doc.HasUndoSnapshot());
         EXPECT_FALSE(t.doc.IsModified());
     }},
    {"DeletingMoreStepsThanLieBeforeTheNextFormationIsRefused",
     [](WholeShowFixture& t) {
         CFormation* a = AddSpot(t.doc, 0, 1000, 1000);
         CFormation* b = AddSpot(t.doc, 6, 1000, 1000);
         AddMember(t.doc, 1, {a, b});
         const std::vector<uint8_t> before = t.doc.SaveShow();
         // Formations at 0 and 6: deleting at step 4 may take at most 6 - 4 = 2 steps before
         // formation 6 would reach step 4, so 8 steps is refused.
         t.AnswerInsertDelete(dlg::CInsertDeleteStepsDlg::kModeDelete, 8, 4, 100);
         // Sent by its menu ID, the way a menu or accelerator reaches the view.
         t.view->RunCommand(ID_EDIT_INSERT_STEPS);
         EXPECT_EQ(t.messages.Texts(), std::vector<std::string>{"You cannot delete that many steps."});
         EXPECT_EQ(t.messages.shown[0].caption, "Insert or Delete Steps");
         EXPECT_EQ(Steps(t.doc), (std::vector<int>{0, 6}));
         EXPECT_EQ(t.doc.SaveShow(), before);
     }},
    {"MirrorShowHorizontalTurnsAGateTurnTheOtherWay",
     [](WholeShowFixture& t) {
         // Member 1 turns a clockwise gate into its place at step 8; its place at step 0 keeps the
         // default, counter-clockwise.
         CPerson* p = AddMember(t.doc, 1, {AddSpot(t.doc, 0, 1000, 1000), AddSpot(t.doc, 8, 1000, 2000)});
         p->m_places[1]->m_nMode = modePivot;
         p->m_places[1]->m_bClockwise = true;
         t.AnswerMirror(dlg::mirrorHorizontal, false);
         t.view->OnMirrorShow();
         // The mirrored copy of member 1 takes the next free number, 2.
         CPerson* copy = t.doc.FindPerson(2);
         ASSERT_NE(copy, nullptr);
         ASSERT_EQ(copy->m_places.size(), 2u);
         EXPECT_EQ(copy->m_places[1]->m_nMode, modePivot);
         // A mirror across one axis reverses handedness, so the copy's clockwise turn becomes
         // counter-clockwise, and the other place the reverse.
         EXPECT_FALSE(copy->m_places[1]->m_bClockwise);
         EXPECT_TRUE(copy->m_places[0]->m_bClockwise);  // inverted from counter-clockwise
     }},
    {"MirrorShowBothWaysKeepsAGateTurnsDirection",
     [](WholeShowFixture& t) {
         CPerson* p = AddMember(t.doc, 1, {AddSpot(t.doc, 0, 1000, 1000), AddSpot(t.doc, 8, 1000, 2000)});
         p->m_places[1]->m_nMode = modePivot;
         p->m_places[1]->m_bClockwise = true;
         // Mirroring across both axes is a half turn of the field, which keeps handedness, so
         // every turning direction stays as it was.
         t.AnswerMirror(dlg::mirrorBoth, false);
         t.view->OnMirrorShow();
         CPerson* copy = t.doc.FindPerson(2);
         ASSERT_NE(copy, nullptr);
         EXPECT_TRUE(copy->m_places[1]->m_bClockwise);
         EXPECT_FALSE(copy->m_places[0]->m_bClockwise);
     }},
    {"MirrorShowWithDeleteOriginalLeavesOnlyTheCopiesUnflaggedAndNumberedAfterThem",
     [](WholeShowFixture& t) {
         CFormation* a = AddSpot(t.doc, 0, 1000, 1000);
         CFormation* b = AddSpot(t.doc, 8, 1000, 2000);
         CFormation* c = AddSpot(t.doc, 8, 2000, 2000);
         AddMember(t.doc, 7, {a, b});
         AddMember(t.doc, 9, {a, c});
         // Members 7 and 9 share formation a. The three copies come out numbered 4 to 6, after the
         // three originals, and the two copy members 3 and 4 after two; then the originals are
         // deleted, leaving only those numbers.
         t.AnswerMirror(dlg::mirrorVertical, true);
         t.view->OnMirrorShow();
         std::vector<int> numbers, flags, ids;
         for (const auto& f : t.doc.m_formations) {
             numbers.push_back(f->m_nIdNumber);
             flags.push_back(f->m_bMirrorCopy);
         }
         for (const auto& p : t.doc.m_people) {
             ids.push_back(p->m_nIdNumber);
             flags.push_back(p->m_bMirrorCopy);
         }
         EXPECT_EQ(numbers, (std::vector<int>{4, 5, 6}));
         EXPECT_EQ(ids, (std::vector<int>{3, 4}));
         // Five flags, three formations then two members: once the originals are gone the copies
         // keep no mirror-copy flag.
         EXPECT_EQ(flags, std::vector<int>(5, 0));
         EXPECT_TRUE(ShowIsWhole(t.doc));
         // Mirrored about the field's middle (y 2250): the spot at y 1000 is now at 3500.
         EXPECT_EQ(t.doc.m_formations[0]->m_rcPosition.top, 3500);
         // Both the member and the formation selections are emptied.
         EXPECT_TRUE(t.view->m_peopleSelection.empty());
         EXPECT_TRUE(t.doc.m_selection.empty());
     }},
};

// Each edge case runs in a fresh fixture of its own.
class EdgeCases : public WholeShowFixture, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeCases, AsADrillDesignerExpects) {
    // Every case must leave the wait cursor balanced, each show of it matched by a hide, even when
    // the command stops early.
    GetParam().run(*this);
    EXPECT_EQ(wait.depth, 0);
}

// The cases' own names become the test names.
INSTANTIATE_TEST_SUITE_P(WholeShow, EdgeCases, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Mirror Formations

TEST_F(WholeShowFixture, MirrorFormationsAddsAMirroredCopyOfEachSelectedFormationWithoutPeople) {
    // Two formations on step 8; only a is selected, so other must come through untouched.
    CFormation* a = AddSpot(doc, 8, 1000, 1000);
    CFormation* other = AddSpot(doc, 8, 2000, 3000);
    AddMember(doc, 1, {a});
    doc.SetCurrentStep(8);
    // The selection is set directly; Mirror Formations copies only the selected formations.
    doc.m_selection = {a};
    AnswerMirror(dlg::mirrorHorizontal, false);
    view->RunCommand(ID_EDIT_MIRROR_FORMATIONS);
    ASSERT_EQ(doc.m_formations.size(), 3u);
    // The copy sorts last: same step 8 as both originals and a higher number.
    CFormation* copy = doc.m_formations.back().get();
    EXPECT_EQ(copy->m_nStep, 8);
    // The copy carries no member even though a has member 1.
    EXPECT_EQ(copy->m_nPeople, 0);
    // About the field's middle, x 4320: 1000..1360 becomes 7640..7280.
    EXPECT_EQ(copy->m_rcPosition.left, 7640);
    // Each end is mirrored on its own, so left and right keep their roles and the copy is left
    // with left > right: 8640 - 1000 = 7640 and 8640 - 1360 = 7280.
    EXPECT_EQ(copy->m_rcPosition.right, 7280);
    EXPECT_EQ(a->m_rcPosition.left, 1000);
    EXPECT_EQ(other->m_rcPosition.left, 2000);
    EXPECT_TRUE(ShowIsWhole(doc));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(wait.depth, 0);
}

// The status text when each question is asked.
struct PaneAtEachQuestion : testing::ScriptedMessages {
    // Keeps the status port by reference, so it must not outlive the fixture's RecordingStatus.
    explicit PaneAtEachQuestion(const testing::RecordingStatus& s) : status(s) {}
    int MessageBox(const std::string& text, const std::string& caption, int icon,
                   int buttons) override {
        // Records what the status pane says at the moment each question is put, then answers as
        // scripted.
        panes.push_back(status.Pane(0));
        return ScriptedMessages::MessageBox(text, caption, icon, buttons);
    }
    const testing::RecordingStatus& status;
    std::vector<std::string> panes;
};

TEST_F(WholeShowFixture, MirrorFormationsWithDeleteOriginalDeletesTheOriginalsUnderOneSnapshot) {
    CFormation* a = AddSpot(doc, 0, 1000, 1000);
    // Undo is on and kept in memory, so the command's snapshot is taken and can be restored within
    // the test.
    doc.m_bUndoEnabled = 1;
    doc.m_bUndoToMemory = 1;
    doc.m_selection = {a};
    // The show's bytes before the command; Undo must give these back exactly, a present and no
    // copy.
    const std::vector<uint8_t> before = doc.SaveShow();
    AnswerMirror(dlg::mirrorHorizontal, true);
    PaneAtEachQuestion asked(status);
    // The reply is queued on `asked`, the message port that receives Delete's question in this
    // test.
    asked.Answer(IDYES);  // Delete's question about the selected formations
    view->RunCommand(ID_EDIT_MIRROR_FORMATIONS);
    // Asked while the command still shows its progress, before it finishes.
    EXPECT_EQ(asked.panes, std::vector<std::string>{"Mirroring..."});
    EXPECT_EQ(status.Pane(0), "Step: 0");
    EXPECT_EQ(wait.depth, 0);
    ASSERT_EQ(doc.m_formations.size(), 1u);
    // The one formation left is new: the mirrored copy of a, now at 7640.
    EXPECT_NE(doc.m_formations.front().get(), a);
    EXPECT_EQ(doc.m_formations.front()->m_rcPosition.left, 7640);
    EXPECT_TRUE(doc.m_selection.empty());
    EXPECT_TRUE(ShowIsWhole(doc));
    // The snapshot is the one Mirror Formations took: Undo brings back the show before it.
    doc.Undo();
    EXPECT_EQ(doc.SaveShow(), before);
}

TEST_F(WholeShowFixture, MirrorFormationsWithDeleteOriginalAnsweredNoKeepsOriginalAndCopy) {
    CFormation* a = AddSpot(doc, 0, 1000, 1000);
    doc.m_selection = {a};
    // Answering No to the deletion question keeps a as well as its copy: two formations, still in
    // order.
    AnswerMirror(dlg::mirrorVertical, true);
    messages.Answer(IDNO);
    view->RunCommand(ID_EDIT_MIRROR_FORMATIONS);
    EXPECT_EQ(doc.m_formations.size(), 2u);
    EXPECT_TRUE(ShowIsWhole(doc));
}

// ---- Markers that meet: the grid agrees with a walk over every pair

// The plain walk: the first member, in list order, whose marker meets any other member's.
int PairwiseFirstMeeting(const std::vector<CRect>& markers) {
    // Each marker becomes a CPerson with only its rectangle set, so IntersectsRect is tried
    // exactly as on the document's members.
    std::vector<std::unique_ptr<CPerson>> people;
    for (const CRect& r : markers) {
        people.push_back(std::make_unique<CPerson>());
        people.back()->m_rcPosition = r;
    }
    // Every ordered pair is tried in both orders, so the result does not rest on IntersectsRect
    // being symmetric; self-pairs are skipped, and fewer than two markers give -1.
    for (size_t a = 0; a < people.size(); ++a)
        for (size_t b = 0; b < people.size(); ++b)
            if (a != b && people[a]->IntersectsRect(people[b]->m_rcPosition))
                return static_cast<int>(a);
    return -1;
}

std::vector<CRect> RandomMarkers(uint32_t seed) {
    // Seeded, so a failing seed reproduces the same markers.
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // One seed in ten (10, 20, ...) makes a band of 200 to 600 markers; the others make 0 to 40,
    // so empty and one-marker lists occur too.
    const int count = seed % 10 == 0 ? pick(200, 600) : pick(0, 40);
    // 24 is listed three times, so it is drawn three times in seven; 0 gives point markers.
    const int sizes[] = {0, 1, 5, 24, 24, 24, 50};
    const int size = sizes[pick(0, 6)];
    // A band spread over an area from tight (collisions likely) to wide (rare).
    const int spread = pick(1, 40) * std::max(size, 4) * (count > 100 ? 8 : 1);
    std::vector<CRect> out;
    for (int i = 0; i < count; ++i) {
        const int x = pick(0, spread), y = pick(0, spread);
        CRect r(x - size, y - size, x + size, y + size);
        // Each marker has a 1 in 41 chance of each odd shape below and otherwise stays a square.
        switch (pick(0, 40)) {
        case 0: r = CRect(r.right, r.top, r.left, r.bottom); break;  // not normalised
        case 1: r = CRect(r.left, r.bottom, r.right, r.top); break;
        case 2: r.InflateRect(pick(100, 5000), pick(0, 50)); break;   // a large marker
        // The whole int range and a corner at INT_MAX reach the ends of the coordinate range,
        // where arithmetic on the rectangle could overflow.
        case 3: r = CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX); break;
        case 4: r = CRect(INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX); break;
        case 5: r = CRect(x, y, x, y + size); break;                  // no width
        default: break;
        }
        out.push_back(r);
    }
    return out;
}

TEST(MarkerCollisions, TheGridFindsWhatAWalkOverEveryPairFinds) {
    // One finder serves all 400 seeds, so it must carry nothing from one call into the next.
    MarkerCollisionFinder finder;
    int found = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        const std::vector<CRect> markers = RandomMarkers(seed);
        const int expected = PairwiseFirstMeeting(markers);
        // The grid must give the same index as the walk, not merely agree that some meeting
        // exists.
        ASSERT_EQ(finder.FirstMeeting(markers), expected) << "seed " << seed;
        if (expected >= 0) ++found;
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(found, 80);
    EXPECT_LT(found, 320);
}

// The plain collision walk over a generated show, step by step with every member placed and
// every pair compared: where it stops and whom it finds.
std::pair<int, int> PlainCollisionWalk(CKoDoc& doc) {
    // The highest formation step bounds the walk.
    int last = -1;
    for (const auto& f : doc.m_formations) last = std::max(last, f->m_nStep);
    // Every member is placed at the current step before the first comparison.
    doc.ParkPeople(nullptr);
    // Each step is checked and then left, so the last step itself is never checked; a start at or
    // past it returns at once with no one found, as the edge case starting on step 16 expects.
    while (doc.m_nCurrentStep < last) {
        for (const auto& a : doc.m_people)
            for (const auto& b : doc.m_people)
                if (a != b && a->IntersectsRect(b->m_rcPosition))
                    return {doc.m_nCurrentStep, a->m_nIdNumber};
        // One step at a time, re-parking after each move, so no step between start and end is
        // skipped.
        doc.SetCurrentStep(doc.m_nCurrentStep + 1);
        doc.ParkPeople(nullptr);
    }
    return {doc.m_nCurrentStep, -1};
}

TEST(CollisionDetectWalk, StopsWhereTheWalkOverEveryPairStopsOnGeneratedShows) {
    FakeViewHost host;
    testing::RecordingWaitCursor wait;
    int found = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        // Two documents from the same bytes: plain is walked here, checked by the command.
        CKoDoc plain, checked;
        test::GenerateShow(plain, seed, 12, 14, 6);
        const std::vector<uint8_t> bytes = plain.SaveShow();
        checked.LoadShow(bytes);
        // From tiny markers to large ones, so that both answers are common.
        const int shapeSize = 4 + static_cast<int>(seed % 9) * 12;
        plain.m_nShapeSize = checked.m_nShapeSize = shapeSize;
        // The start step, 0, 1 or 2, is set on the field itself in both documents.
        plain.m_nCurrentStep = checked.m_nCurrentStep = static_cast<int>(seed % 3);
        const auto [step, id] = PlainCollisionWalk(plain);
        FakeViewWindow window;
        // A fresh view over each seed's checked document.
        CKoView view(&checked, &window);
        view.OnCollisionDetect();
        EXPECT_EQ(checked.m_nCurrentStep, step) << "seed " << seed;
        EXPECT_EQ(SelectedIds(view), id < 0 ? std::vector<int>{} : std::vector<int>{id})
            << "seed " << seed;
        if (id >= 0) ++found;
    }
    EXPECT_GT(found, 20);
    EXPECT_LT(found, 180);
}

// ---- Mirror copies and originals, mixed

TEST_F(WholeShowFixture, RemovingEitherHalfAfterMixingLeavesNoDanglingSlotOrPlace) {
    // Two passes on the same fixture document: Unmirror Show first, then Remove Mirror Originals.
    for (const bool originals : {false, true}) {
        SCOPED_TRACE(originals ? "Remove Mirror Originals" : "Unmirror Show");
        CKoDoc& d = doc;
        d.LoadShow({});
        CFormation* a = AddSpot(d, 0, 1000, 1000);
        CFormation* b = AddSpot(d, 8, 1000, 2000);
        CFormation* c = AddSpot(d, 16, 2000, 2000);
        // Member 1 is on all three formations, member 2 on a and c, member 3 on b.
        AddMember(d, 1, {a, b, c});
        AddMember(d, 2, {a, c});
        AddMember(d, 3, {b});
        AnswerMirror(dlg::mirrorHorizontal, false);
        view->OnMirrorShow();
        // The first mirror doubles both lists: formations 4 to 6 and members 4 to 6 are the
        // copies.
        ASSERT_EQ(d.m_formations.size(), 6u);
        ASSERT_EQ(d.m_people.size(), 6u);
        // A copy member on an original formation and an original member on a copy, then a
        // mirror of the whole mixed show.
        CFormation* copyOfB = d.FindFormation(5);
        ASSERT_TRUE(copyOfB && copyOfB->m_bMirrorCopy);
        // Copy member 6 gets a place on original a at step 0, and original member 2 one on the
        // copy at step 8, so each kind hangs on a formation of the other.
        ASSERT_TRUE(d.FindPerson(6)->AddPlace(nullptr, a, FALSE));
        ASSERT_TRUE(d.FindPerson(2)->AddPlace(nullptr, copyOfB, FALSE));
        // The second mirror copies all six of each, the first mirror's copies included.
        AnswerMirror(dlg::mirrorVertical, false);
        view->OnMirrorShow();
        ASSERT_TRUE(ShowIsWhole(d));
        ASSERT_EQ(d.m_formations.size(), 12u);
        if (originals)
            view->RemoveMirrorOriginals();
        else
            view->OnUnmirrorShow();
        EXPECT_TRUE(ShowIsWhole(d));
        // Copies of copies are copies: the originals of the first mirror, 3 and 3, are what
        // Unmirror Show leaves; the other 9 and 9 what Remove Mirror Originals leaves.
        EXPECT_EQ(d.m_formations.size(), originals ? 9u : 3u);
        EXPECT_EQ(d.m_people.size(), originals ? 9u : 3u);
        // Whatever survives carries no flag: removing the originals turns the remaining copies
        // into plain formations.
        for (const auto& f : d.m_formations) EXPECT_EQ(f->m_bMirrorCopy, 0);
        for (const auto& p : d.m_people) EXPECT_EQ(p->m_bMirrorCopy, 0);
        EXPECT_TRUE(view->m_peopleSelection.empty());
        EXPECT_TRUE(d.m_selection.empty());
    }
}

// ---- Mirror Show and the removals give what the one-at-a-time walk gives

// A generated show with some of its formations and members flagged as mirror copies (when
// `flag`). (A formation that fits itself to its members is fitted again whenever formations go:
// once for all that go together, where removing them one at a time fits it once for each.)
std::vector<uint8_t> MixedShow(uint32_t seed, bool flag) {
    CKoDoc doc;
    // 16, 19, 22 or 25 formations as seed % 4 runs 0 to 3.
    test::GenerateShow(doc, seed, 16 + static_cast<int>(seed % 4) * 3, 12, 8);
    std::mt19937 rng(seed);
    // True with roughly the given percentage, drawn from the seeded generator.
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    if (flag) {
        for (const auto& f : doc.m_formations) f->m_bMirrorCopy = chance(50);
        for (const auto& p : doc.m_people) p->m_bMirrorCopy = chance(50);
    }
    // Saved on the step of one of its formations, picked by seed, so the current step differs from
    // show to show.
    doc.SetCurrentStep(doc.m_formations[seed % doc.m_formations.size()]->m_nStep);
    return doc.SaveShow();
}

void SelectSome(CKoDoc& doc, uint32_t seed) {
    doc.m_selection.clear();
    // Every third formation, starting at index 0, 1 or 2.
    for (size_t i = seed % 3; i < doc.m_formations.size(); i += 3)
        doc.m_selection.push_back(doc.m_formations[i].get());
}

// Removal one formation and one member at a time, as the document takes them.
void PlainRemoval(CKoDoc& doc, bool originals) {
    // Pointers are taken first because each removal changes the list being walked.
    std::vector<CFormation*> formations;
    for (const auto& f : doc.m_formations) formations.push_back(f.get());
    for (CFormation* f : formations) {
        // With originals true, unflagged formations go and flagged ones stay without their flag;
        // with originals false, flagged ones go and the rest are left as they are.
        if ((f->m_bMirrorCopy == 0) == originals)
            doc.RemoveFormation(f);
        else if (originals)
            f->m_bMirrorCopy = 0;
    }
    // Members after formations, again walked from a list of pointers taken first.
    std::vector<CPerson*> people;
    for (const auto& p : doc.m_people) people.push_back(p.get());
    for (CPerson* p : people) {
        if ((p->m_bMirrorCopy == 0) == originals)
            doc.RemovePerson(p);
        else if (originals)
            p->m_bMirrorCopy = 0;
    }
}

// Mirror Show with every copy added to the show on its own, numbered and put in the list as any
// new formation is, then moved to its original's step and given its number; the list sorted
// once at the end.
void PlainMirrorShow(CKoDoc& doc, CKoView& view, int mode, bool deleteOriginal) {
    // Renumbering first gives formations 1..n and members 1..m, so copies can take f + n and p + m
    // without meeting an existing number.
    doc.RenumberFormations();
    doc.RenumberPeople();
    std::vector<CFormation*> sources;
    for (const auto& f : doc.m_formations) sources.push_back(f.get());
    // Every formation, whatever was selected before: Mirror Show acts on the whole show.
    doc.m_selection = sources;
    const int n = static_cast<int>(sources.size());
    const CPoint c = view.FieldCenter();
    for (CFormation* f : sources) {
        // Clone puts the copy into the document as a new formation; the next lines move it to its
        // source's step, flag it and number it f + n.
        CFormation* q = f->Clone(&doc);
        q->Mirror(&view, mode, c.x, c.y);
        q->m_nStep = f->m_nStep;
        q->m_bMirrorCopy = 1;
        q->m_nIdNumber = f->m_nIdNumber + n;
    }
    // One sort once every copy stands on its step, so the list ends in (step, number) order.
    doc.SortByStep();
    std::vector<CPerson*> people;
    for (const auto& p : doc.m_people) people.push_back(p.get());
    const int m = static_cast<int>(people.size());
    for (CPerson* p : people) {
        // Member copies are appended one by one as p + m, e.g. member 2 of 5 becomes 7.
        std::unique_ptr<CPerson> d = p->Duplicate();
        d->m_nIdNumber = p->m_nIdNumber + m;
        d->m_pDocument = &doc;
        d->m_bMirrorCopy = 1;
        doc.m_people.push_back(std::move(d));
    }
    // Each source's places are repeated on its copy, the copy of each place's member found by
    // number.
    for (CFormation* f : sources) {
        CFormation* q = doc.FindFormation(f->m_nIdNumber + n);
        for (CPlace* place : f->CopyPlaces()) {
            if (!place || !place->m_pPerson) continue;
            CPerson* d = doc.FindPerson(place->m_nPersonId + m);
            // A null result from AddPlace skips the place; the march settings are copied with
            // turning direction reversed except for a mirror across both axes.
            if (CPlace* made = d->AddPlace(nullptr, q, FALSE))
                CopyPlacedMarch(*place, *made, mode != dlg::mirrorBoth);
        }
    }
    if (deleteOriginal) PlainRemoval(doc, true);
    doc.m_selection.clear();
}

TEST_F(WholeShowFixture, MirrorShowGivesWhatAddingOneCopyAtATimeGives) {
    int seed = 0;
    for (const int mode : {dlg::mirrorHorizontal, dlg::mirrorVertical, dlg::mirrorBoth}) {
        for (const bool deleteOriginal : {false, true}) {
            ++seed;
            SCOPED_TRACE(::testing::Message() << "mode " << mode << ", delete original "
                                              << deleteOriginal << ", seed " << seed);
            // Seeds 1 to 6, one for each mode and delete choice, on shows with no flags.
            const std::vector<uint8_t> bytes = MixedShow(static_cast<uint32_t>(seed), false);
            doc.LoadShow(bytes);
            // The same selection on both sides, which Mirror Show must not let change its result.
            SelectSome(doc, seed);
            AnswerMirror(mode, deleteOriginal);
            view->OnMirrorShow();
            CKoDoc plain;
            plain.LoadShow(bytes);
            SelectSome(plain, seed);
            FakeViewWindow plainWindow;
            CKoView plainView(&plain, &plainWindow);
            PlainMirrorShow(plain, plainView, mode, deleteOriginal);
            ASSERT_TRUE(ShowIsWhole(doc));
            EXPECT_EQ(doc.m_nLastStep, plain.m_nLastStep);
            // Both compared parked at the step the command left.
            const int step = doc.m_nCurrentStep;
            EXPECT_EQ(test::ParkedShowAtStep(doc, step), test::ParkedShowAtStep(plain, step));
        }
    }
}

TEST_F(WholeShowFixture, TheMirrorRemovalsGiveWhatRemovingOneAtATimeGives) {
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        // Even seeds remove originals, odd seeds copies.
        const bool originals = seed % 2 == 0;
        SCOPED_TRACE(::testing::Message() << (originals ? "originals" : "copies") << ", seed "
                                          << seed);
        const std::vector<uint8_t> bytes = MixedShow(seed, true);
        doc.LoadShow(bytes);
        SelectSome(doc, seed);
        // A second field view of the show is told as well.
        FakeViewWindow secondWindow;
        // Lives through the removal, so the document must tell this view as well as the fixture's.
        CKoView second(&doc, &secondWindow);
        if (originals)
            view->RemoveMirrorOriginals();
        else
            view->RemoveMirrorCopies();
        CKoDoc plain;
        plain.LoadShow(bytes);
        SelectSome(plain, seed);
        FakeViewWindow plainWindow;
        CKoView plainView(&plain, &plainWindow);
        PlainRemoval(plain, originals);
        ASSERT_TRUE(ShowIsWhole(doc));
        // Removed formations leave the selection, as the one-at-a-time removal drops them.
        EXPECT_EQ(doc.m_selection.size(), plain.m_selection.size());
        EXPECT_EQ(doc.m_nLastStep, plain.m_nLastStep);
        const int step = doc.m_nCurrentStep;
        EXPECT_EQ(test::ParkedShowAtStep(doc, step), test::ParkedShowAtStep(plain, step));
    }
}

// ---- Insert or Delete Steps at the bounds

struct ShiftCase {
    const char* name;
    // mode is kInsert or kDelete; at is the first step affected and limit the last step moved,
    // inclusive.
    int mode, steps, at, limit;
    std::vector<int> before;  // the steps of one member's formations (one formation a step)
    std::vector<int> after;   // empty: refused, nothing changes
    // The refusal message expected, or nullptr when the edit goes through.
    const char* refusal;
};

// The dialog's own mode values, so the case table reads as the dialog would be set.
constexpr int kInsert = dlg::CInsertDeleteStepsDlg::kModeInsert;
constexpr int kDelete = dlg::CInsertDeleteStepsDlg::kModeDelete;

// E.g. inserting 2 at 8 up to 16 moves 8 and 16 to 10 and 18 and leaves 24; 29984 takes 16 to
// 30000, the last allowed, and 29985 one past. Inserting 12 at 0 up to 10 moves 0 and 8 to 12 and
// 20 while 16 stays, and the places sort to 12, 16, 20; by 8, step 8 would land on 16, which the
// member already holds.
const ShiftCase kShiftCases[] = {
    {"InsertAtZeroMovesEveryFormation", kInsert, 4, 0, 100, {0, 8, 16}, {4, 12, 20}, nullptr},
    {"InsertAtAFormationsStepMovesIt", kInsert, 4, 8, 100, {0, 8, 16}, {0, 12, 20}, nullptr},
    {"TheLimitStepMovesAndLaterOnesDoNot", kInsert, 2, 8, 16, {0, 8, 16, 24}, {0, 10, 18, 24},
     nullptr},
    {"InsertUpToTheLastStepAShowCanHave", kInsert, 29984, 1, 100, {0, 8, 16}, {0, 29992, 30000},
     nullptr},
    {"InsertPastTheLastStepAShowCanHave", kInsert, 29985, 1, 100, {0, 8, 16}, {},
     "This would move formations past step 30000, the last step a show can have."},
    {"DeleteDownToTheAtStep", kDelete, 4, 4, 100, {0, 8, 16}, {0, 4, 12}, nullptr},
    {"DeleteOneStepTooMany", kDelete, 5, 4, 100, {0, 8, 16}, {}, "You cannot delete that many steps."},
    {"DeleteDownToStepZero", kDelete, 4, 0, 100, {4, 12, 20}, {0, 8, 16}, nullptr},
    {"DeleteAtZeroOverAFormationOnStepZero", kDelete, 1, 0, 100, {0, 8, 16}, {},
     "You cannot delete that many steps."},
    {"InsertOntoALaterPlaceOfTheSameMember", kInsert, 8, 0, 10, {0, 8, 16}, {},
     "Unable to perform this operation.  People are already assigned on those steps."},
    {"InsertPastALaterPlaceOfTheSameMember", kInsert, 12, 0, 10, {0, 8, 16}, {12, 20, 16},
     nullptr},
};

class ShiftCases : public WholeShowFixture, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ShiftCases, MoveTheRangeOrRefuseLeavingTheShowAsItWas) {
    const ShiftCase& c = GetParam();
    // Member 1 on every formation; member 2 on a formation of its own at every step, so that
    // steps that pass each other leave two formations to be ordered.
    CPerson* one = AddMember(doc, 1, {});
    CPerson* two = AddMember(doc, 2, {});
    for (int step : c.before) {
        // y of 1000 + step keeps each spot distinct; member 2's spot shares every step with member
        // 1's.
        one->AddPlace(nullptr, AddSpot(doc, step, 1000, 1000 + step), FALSE);
        two->AddPlace(nullptr, AddSpot(doc, step, 3000, 1000 + step), FALSE);
    }
    doc.SetModifiedFlag(false);
    const std::vector<uint8_t> before = doc.SaveShow();
    AnswerInsertDelete(c.mode, c.steps, c.at, c.limit);
    view->RunCommand(ID_EDIT_INSERT_STEPS);
    std::vector<int> steps;
    // Member 1's places in their stored order, which the check below expects sorted by step.
    for (const auto& place : one->m_places) steps.push_back(place->m_nStep);
    if (c.refusal) {
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.refusal});
        EXPECT_EQ(doc.SaveShow(), before);
        // A refused edit takes no undo snapshot.
        EXPECT_FALSE(doc.HasUndoSnapshot());
    } else {
        EXPECT_TRUE(messages.shown.empty());
        // The member's places are in step order: the steps listed, sorted.
        std::vector<int> sorted = c.after;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(steps, sorted);
        EXPECT_TRUE(doc.IsModified());
        // The last step is the highest after the edit, e.g. 20 in InsertPastALaterPlace.
        EXPECT_EQ(doc.m_nLastStep, sorted.back());
    }
    EXPECT_TRUE(ShowIsWhole(doc));
    EXPECT_EQ(wait.depth, 0);
}

INSTANTIATE_TEST_SUITE_P(WholeShow, ShiftCases, ::testing::ValuesIn(kShiftCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Copy Show and Paste Show

std::vector<int> Ids(const CKoDoc& doc) {
    std::vector<int> out;
    for (const auto& p : doc.m_people) out.push_back(p->m_nIdNumber);
    return out;
}

std::vector<int> ClipboardIds() {
    std::vector<int> out;
    for (const auto& p : PeopleClipboard()) out.push_back(p->m_nIdNumber);
    return out;
}

// Members 1 and 2, each alone on a spot at steps 0, 32, 40, 64 and 80 (each plus `shift`); the
// places at 32 and 40 march with settings of their own.
void BandOnFiveSteps(CKoDoc& doc, int shift = 0) {
    // x grows 20 units a step of the unshifted show, so a formation's x tells the step it stands
    // for: 1000 + 20 * 40 = 1800 for step 40.
    for (const int id : {1, 2}) {
        CPerson* p = AddMember(doc, id, {});
        for (const int step : {0, 32, 40, 64, 80})
            p->AddPlace(nullptr, AddSpot(doc, shift + step, 1000 + 20 * step, 1000 * id), FALSE);
        // Places are found by their shifted steps.
        CPlace* at32 = p->GetPlace(shift + 32);
        at32->m_nMode = modeXY;
        at32->m_nWaitBefore = 1;
        CPlace* at40 = p->GetPlace(shift + 40);
        at40->m_nMode = modePivot;
        at40->m_nWaitBefore = 2;
        at40->m_nWaitAfter = 3;
        at40->m_bClockwise = true;
        at40->m_bFlex = true;
    }
    // The last step is worked out again from the added formations.
    doc.RecalcLastStep();
}

// Each formation's step once a step (there are two formations a step, one for each member).
std::vector<int> StepsOnce(const CKoDoc& doc) {
    std::vector<int> out = Steps(doc);
    // Formations are in step order, so unique on neighbours leaves each step once.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

struct PasteCase {
    const char* name;
    int shift;  // of the show's steps
    // from and to bound Copy Show, both included; at is the step Paste Show starts the range on.
    int from, to, at;
    bool merge, preserve;
    std::vector<int> answers;  // to the boxes, in order
    std::vector<std::string> boxes;
    std::vector<int> steps;  // empty: the show stays as it was
    // The members' numbers after the paste.
    std::vector<int> ids;
};

const std::string kAssigned =
    "Unable to perform this operation.  People are already assigned on those steps.";
const std::string kInterleaved =
    "Formations will be interleaved and / or overlapped.  Do you want to continue anyway?";

// Copying 32..64 takes 32, 40 and 64, pasted 0, 8 and 32 steps after at: at 100 that is 100, 108
// and 132. At 48 the pasted 80 lands on a step the members already hold (merged) or one with
// formations (interleaved). With 33..79 the first copied is 40, so 40 and 64 go to 100 and 124.
const PasteCase kPasteCases[] = {
    {"TheCopiedRangeLandsFromThePasteStepOnItsMembersMergedById", 0, 32, 64, 100, true, true, {},
     {}, {0, 32, 40, 64, 80, 100, 108, 132}, {1, 2}},
    {"WithoutMergeTheCopiesAreNumberedAfterTheHighestId", 0, 32, 64, 100, false, true, {}, {},
     {0, 32, 40, 64, 80, 100, 108, 132}, {1, 2, 3, 4}},
    {"MergedMembersAlreadyOnATargetStepAreRefused", 0, 32, 64, 48, true, true, {}, {kAssigned},
     {}, {}},
    {"MergedMembersOnATargetStepAreNoMatterWithoutAssignments", 0, 32, 64, 48, true, false,
     {IDYES}, {kInterleaved}, {0, 32, 40, 48, 56, 64, 80}, {1, 2}},
    {"InterleavingAnsweredNoChangesNothing", 0, 32, 64, 48, false, true, {IDNO}, {kInterleaved},
     {}, {}},
    {"InterleavingAnsweredYes", 0, 32, 64, 48, false, true, {IDYES}, {kInterleaved},
     {0, 32, 40, 48, 56, 64, 80}, {1, 2, 3, 4}},
    {"PastedOntoTheShowsLastStepIsInterleaving", 0, 0, 32, 80, false, true, {IDYES},
     {kInterleaved}, {0, 32, 40, 64, 80, 112}, {1, 2, 3, 4}},
    {"UpToStep30000", 0, 32, 64, 29968, false, true, {}, {}, {0, 32, 40, 64, 80, 29968, 29976, 30000},
     {1, 2, 3, 4}},
    {"PastStep30000IsRefused", 0, 32, 64, 29969, false, true, {}, {kStepLimitText}, {}, {}},
    {"StepsPast9999CountFromTheFirstStepCopied", 10000, 10032, 10064, 10100, true, true, {}, {},
     {10000, 10032, 10040, 10064, 10080, 10100, 10108, 10132}, {1, 2}},
    {"AFormationPastTheRangeIsNotCopied", 0, 33, 79, 100, true, true, {}, {},
     {0, 32, 40, 64, 80, 100, 124}, {1, 2}},
};

class PasteCases : public WholeShowFixture, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteCases, PasteTheCopiedStepsOrRefuseLeavingTheShowAsItWas) {
    const PasteCase& c = GetParam();
    BandOnFiveSteps(doc, c.shift);
    AnswerCopyShow(c.from, c.to);
    // Copy comes first; only then are the flag cleared and the bytes taken, so only the paste is
    // measured.
    view->RunCommand(ID_EDIT_COPY_SHOW);
    doc.SetModifiedFlag(false);
    const std::vector<uint8_t> before = doc.SaveShow();
    // Formations present before the paste; any other one afterwards was pasted.
    std::set<const CFormation*> originals;
    int firstCopied = INT_MAX;
    for (const auto& f : doc.m_formations) {
        originals.insert(f.get());
        // The lowest step inside the copied range, which pasted steps are counted from.
        if (f->m_nStep >= c.from && f->m_nStep <= c.to) firstCopied = std::min(firstCopied, f->m_nStep);
    }
    // Replies are queued in the order the boxes appear.
    for (const int answer : c.answers) messages.Answer(answer);
    AnswerPasteShow(c.at, c.merge, c.preserve);
    view->RunCommand(ID_EDIT_PASTE_SHOW);
    EXPECT_EQ(messages.Texts(), c.boxes);
    if (c.steps.empty()) {
        EXPECT_EQ(doc.SaveShow(), before);
        EXPECT_FALSE(doc.HasUndoSnapshot());
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(ClipboardIds(), (std::vector<int>{1, 2}));  // not numbered again
    } else {
        EXPECT_EQ(StepsOnce(doc), c.steps);
        EXPECT_EQ(Ids(doc), c.ids);
        EXPECT_EQ(doc.m_nCurrentStep, c.at);
        EXPECT_EQ(doc.m_nLastStep, c.steps.back());
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(doc.HasUndoSnapshot());
        // Every pasted formation stands as its original stood, with its member when asked.
        for (const auto& f : doc.m_formations) {
            if (originals.count(f.get())) continue;
            // E.g. at 100 with first copied 32: a pasted 108 came from 40, which stands at x 1000
            // + 20 * 40 = 1800.
            const int step = f->m_nStep - c.at + firstCopied;
            EXPECT_EQ(f->m_rcPosition.left, 1000 + 20 * (step - c.shift)) << "step " << f->m_nStep;
            EXPECT_EQ(f->m_nPeople, c.preserve ? 1 : 0) << "step " << f->m_nStep;
        }
    }
    // Every member belongs to this document afterwards, whether merged, added or left as it was.
    for (const auto& copy : doc.m_people) EXPECT_EQ(copy->m_pDocument, &doc);
    EXPECT_TRUE(ShowIsWhole(doc));
    EXPECT_TRUE(doc.m_selection.empty());
    EXPECT_EQ(wait.depth, 0);
}

INSTANTIATE_TEST_SUITE_P(WholeShow, PasteCases, ::testing::ValuesIn(kPasteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WholeShowFixture, CopyShowFillsBothClipboardsAndLeavesTheShowAsItWas) {
    BandOnFiveSteps(doc, 10000);
    doc.SetModifiedFlag(false);
    const std::vector<uint8_t> before = doc.SaveShow();
    // Captures what the dialog opens with before the test overwrites it.
    int presetFrom = -1, presetTo = -1;
    dialogHost.PresetAs<dlg::CCopyShowDlg>(
        [&](dlg::CCopyShowDlg& d) {
            presetFrom = d.m_nFromStep;
            presetTo = d.m_nToStep;
            d.m_nFromStep = 10032;
            d.m_nToStep = 10064;
        },
        IDOK);
    view->RunCommand(ID_EDIT_COPY_SHOW);
    // The dialog opens on the whole show: 0 to the last step, 10080.
    EXPECT_EQ(presetFrom, 0);
    EXPECT_EQ(presetTo, 10080);
    EXPECT_EQ(doc.SaveShow(), before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.HasUndoSnapshot());
    EXPECT_EQ(ClipboardIds(), (std::vector<int>{1, 2}));
    std::vector<int> steps, numbers, placed;
    // Each clipboard entry holds a copy of a formation in the range, its step counted from the
    // first step copied.
    for (const CFormationClipboard::Entry& e : FormationClipboard().Entries()) {
        steps.push_back(e.formation->m_nStep);
        numbers.push_back(e.formation->m_nIdNumber);
        ASSERT_EQ(e.formation->m_nPeople, 1);
        placed.push_back(e.formation->m_places[0]->m_nPersonId);
        // Places keep the member's number but not the member, so nothing in the clipboard points
        // into the show.
        EXPECT_EQ(e.formation->m_places[0]->m_pPerson, nullptr);
    }
    // The first step copied is 0, however late in the show it lies.
    EXPECT_EQ(steps, (std::vector<int>{0, 0, 8, 8, 32, 32}));
    std::vector<int> originals;
    for (const auto& f : doc.m_formations)
        if (f->m_nStep >= 10032 && f->m_nStep <= 10064) originals.push_back(f->m_nIdNumber);
    EXPECT_EQ(numbers, originals);
    EXPECT_EQ(placed, (std::vector<int>{1, 2, 1, 2, 1, 2}));
    // The status pane shows the current step, which Copy Show leaves unchanged.
    EXPECT_EQ(status.Pane(0), "Step: 0");
    EXPECT_EQ(wait.depth, 0);
}

TEST_F(WholeShowFixture, TheFirstPastedStepMarchesAfreshAndLaterStepsKeepTheirMarch) {
    BandOnFiveSteps(doc);
    AnswerCopyShow(32, 64);
    view->RunCommand(ID_EDIT_COPY_SHOW);
    AnswerPasteShow(100, false, true);
    view->RunCommand(ID_EDIT_PASTE_SHOW);
    // Members 3 and 4 are the copies of 1 and 2.
    for (const int id : {3, 4}) {
        SCOPED_TRACE(id);
        const CPerson* p = doc.FindPerson(id);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->m_places.size(), 3u);
        const CPlace& first = *p->m_places[0];
        EXPECT_EQ(first.m_nStep, 100);
        // The first pasted place starts afresh in float mode with no wait, though its source at 32
        // marched XY with a wait of 1.
        EXPECT_EQ(first.m_nMode, modeFloat);
        EXPECT_EQ(first.m_nWaitBefore, 0);
        EXPECT_EQ(first.m_nPersonId, id);
        const CPlace& second = *p->m_places[1];
        EXPECT_EQ(second.m_nStep, 108);
        EXPECT_EQ(second.m_nMode, modePivot);
        EXPECT_EQ(second.m_nWaitBefore, 2);
        EXPECT_EQ(second.m_nWaitAfter, 3);
        EXPECT_TRUE(second.m_bClockwise);
        EXPECT_FALSE(second.m_bFlex);  // not taken over
        EXPECT_EQ(p->m_places[2]->m_nStep, 132);
    }
    // The clipboard keeps the new numbers: pasting again adds the new highest ID once more.
    EXPECT_EQ(ClipboardIds(), (std::vector<int>{3, 4}));
    // Pasted again with 4 the highest number: each clipboard number plus 4 gives 7 and 8, as 1 and
    // 2 plus 2 gave 3 and 4 the first time.
    AnswerPasteShow(200, false, true);
    view->RunCommand(ID_EDIT_PASTE_SHOW);
    EXPECT_EQ(Ids(doc), (std::vector<int>{1, 2, 3, 4, 7, 8}));
    EXPECT_EQ(doc.FindPerson(7)->m_places.size(), 3u);
    EXPECT_TRUE(ShowIsWhole(doc));
}

TEST_F(WholeShowFixture, CopiesNumberedPastTheHighestStorableIdAreRefused) {
    BandOnFiveSteps(doc);
    // The copies would be 1 + 40000 and 40000 + 40000, and the second is past the highest number a
    // member may take, so the unmerged paste is refused and the clipboard keeps 1 and 40000.
    doc.FindPerson(2)->m_nIdNumber = 40000;
    AnswerCopyShow(32, 64);
    view->RunCommand(ID_EDIT_COPY_SHOW);
    doc.SetModifiedFlag(false);
    const std::vector<uint8_t> before = doc.SaveShow();
    AnswerPasteShow(100, false, true);
    view->RunCommand(ID_EDIT_PASTE_SHOW);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{kIdLimitText}));
    EXPECT_EQ(doc.SaveShow(), before);
    EXPECT_FALSE(doc.HasUndoSnapshot());
    EXPECT_EQ(ClipboardIds(), (std::vector<int>{1, 40000}));
    // Merged, the same copies keep their IDs and paste.
    AnswerPasteShow(100, true, true);
    view->RunCommand(ID_EDIT_PASTE_SHOW);
    EXPECT_EQ(Ids(doc), (std::vector<int>{1, 40000}));
    EXPECT_TRUE(doc.HasUndoSnapshot());
}

TEST_F(WholeShowFixture, WithoutAssignmentsThePastedMembersHaveNoPlaces) {
    BandOnFiveSteps(doc);
    AnswerCopyShow(32, 64);
    view->RunCommand(ID_EDIT_COPY_SHOW);
    AnswerPasteShow(100, false, false);
    view->RunCommand(ID_EDIT_PASTE_SHOW);
    ASSERT_EQ(Ids(doc), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(doc.FindPerson(3)->m_places.empty());
    for (const auto& f : doc.m_formations) {
        if (f->m_nStep >= 100) {
            EXPECT_EQ(f->m_nPeople, 0);
        }
    }
    EXPECT_TRUE(ShowIsWhole(doc));
}

TEST_F(WholeShowFixture, ThePartOfOneShowPastedIntoAnotherMarchesThere) {
    BandOnFiveSteps(doc);
    doc.FindPerson(2)->m_strName = "Drum major";
    AnswerCopyShow(32, 64);
    view->RunCommand(ID_EDIT_COPY_SHOW);
    std::vector<CPoint> where;
    // Positions of each member at steps across the copied range 32 to 64, steps outer and members
    // inner.
    for (const int step : {32, 36, 40, 52, 64})
        for (const auto& p : doc.m_people) where.push_back(PositionAt(p.get(), step));
    // The show copied from closes before the paste.
    view.reset();
    doc.LoadShow({});

    CKoDoc other;
    FakeViewWindow otherWindow;
    // A second document and view, with the clipboards still filled from the first show.
    CKoView otherView(&other, &otherWindow);
    AnswerPasteShow(0, true, true);
    otherView.RunCommand(ID_EDIT_PASTE_SHOW);
    ASSERT_EQ(Ids(other), (std::vector<int>{1, 2}));
    EXPECT_EQ(other.FindPerson(2)->m_strName, "Drum major");
    // The range 32..64 lands from step 0: 0, 8 and 32.
    EXPECT_EQ(StepsOnce(other), (std::vector<int>{0, 8, 32}));
    EXPECT_TRUE(messages.shown.empty());
    std::vector<CPoint> there;
    // The same offsets less 32, in the same loop order, so the two vectors line up pair by pair.
    for (const int step : {0, 4, 8, 20, 32})
        for (const auto& p : other.m_people) {
            // Positions worked out afresh for each query, as PositionAt does for the fixture's
            // document.
            other.InvalidateAllPositions();
            there.push_back(p->GetPosition(step));
        }
    EXPECT_EQ(there, where);
    EXPECT_TRUE(ShowIsWhole(other));
}

TEST_F(WholeShowFixture, CopyShowNeedsMembersAndFormationsAndPasteShowBothClipboards) {
    // The harness's Enabled, written out against this fixture's view.
    auto enabled = [this](int id) {
        CCmdUI ui(id);
        view->RunUpdate(ui);
        return ui.m_bEnabled;
    };
    CFormation* a = AddSpot(doc, 0, 1000, 1000);
    // A formation with no member gives Copy Show nothing to copy.
    EXPECT_FALSE(enabled(ID_EDIT_COPY_SHOW));
    AddMember(doc, 1, {a});
    EXPECT_TRUE(enabled(ID_EDIT_COPY_SHOW));
    EXPECT_FALSE(enabled(ID_EDIT_PASTE_SHOW));
    AnswerCopyShow(0, 8);
    // RunCommand reports that the view handled the command.
    EXPECT_TRUE(view->RunCommand(ID_EDIT_COPY_SHOW));
    EXPECT_TRUE(enabled(ID_EDIT_PASTE_SHOW));
    // Paste Show needs the people clipboard as well as the formation clipboard.
    PeopleClipboard().clear();
    EXPECT_FALSE(enabled(ID_EDIT_PASTE_SHOW));
    // In 3D mode Copy Show is off even with members and formations.
    view->m_b3DMode = true;
    EXPECT_FALSE(enabled(ID_EDIT_COPY_SHOW));
}

// ---- Undo after each command gives back the show as it was, byte for byte

struct UndoCase {
    const char* name;
    // Runs the command under test on the fixture, after prepare has shaped the show.
    std::function<void(WholeShowFixture&)> run;
    std::function<void(CKoDoc&)> prepare = nullptr;  // the show as the command finds it
};

// Every formation of the current step selected.
void SelectTheStep(WholeShowFixture& t) {
    // The current step's formations replace any earlier selection.
    t.doc.m_selection.clear();
    for (const auto& f : t.doc.m_formations)
        if (f->m_nStep == t.doc.m_nCurrentStep) t.doc.m_selection.push_back(f.get());
}

// A command on every formation of the current step, some of which it may leave as they are.
std::function<void(WholeShowFixture&)> OnTheStep(int command) {
    // Selects when run, after prepare has chosen the step.
    return [command](WholeShowFixture& t) {
        SelectTheStep(t);
        t.messages.Answer(IDYES);  // a fill-mode formation: go on
        t.view->RunCommand(command);
    };
}

// The current step becomes the last formation's, so OnTheStep selects the formations of the show's
// final step.
void AtTheLastFormationsStep(CKoDoc& doc) { doc.SetCurrentStep(doc.m_formations.back()->m_nStep); }

// The same, with the last formation's people in reverse order: the formations before it on the
// step are left as they are by the sorts and the mirroring, and the last is not.
void AtTheLastFormationsStepReversed(CKoDoc& doc) {
    AtTheLastFormationsStep(doc);
    CFormation& last = *doc.m_formations.back();
    // Reversed and placed again, so the ID sort and the flip have an order on that formation to
    // change.
    last.ReversePeople();
    last.PlacePeople(TRUE);
}

// Each entry must change the generated show, which the test asserts before undoing, so a command
// that found nothing to do would fail rather than pass trivially.
const UndoCase kUndoCases[] = {
    {"MirrorFormations", [](WholeShowFixture& t) {
         SelectTheStep(t);
         t.AnswerMirror(dlg::mirrorVertical, false);
         t.view->RunCommand(ID_EDIT_MIRROR_FORMATIONS);
     },
     [](CKoDoc& doc) { doc.SetCurrentStep(doc.m_formations.front()->m_nStep); }},
    {"MirrorFormationsDeletingTheOriginals", [](WholeShowFixture& t) {
         SelectTheStep(t);
         t.AnswerMirror(dlg::mirrorHorizontal, true);
         t.messages.Answer(IDYES);
         t.view->RunCommand(ID_EDIT_MIRROR_FORMATIONS);
     },
     [](CKoDoc& doc) { doc.SetCurrentStep(doc.m_formations.front()->m_nStep); }},
    {"MirrorShow", [](WholeShowFixture& t) {
         t.AnswerMirror(dlg::mirrorBoth, false);
         t.view->OnMirrorShow();
     }},
    {"MirrorShowDeletingTheOriginals", [](WholeShowFixture& t) {
         t.AnswerMirror(dlg::mirrorHorizontal, true);
         t.view->OnMirrorShow();
     }},
    {"UnmirrorShow", [](WholeShowFixture& t) { t.view->OnUnmirrorShow(); },
     [](CKoDoc& doc) {
         // Some of the show flagged as Mirror Show flags its copies.
         for (size_t i = 0; i < doc.m_formations.size(); i += 2) doc.m_formations[i]->m_bMirrorCopy = 1;
         for (size_t i = 0; i < doc.m_people.size(); i += 3) doc.m_people[i]->m_bMirrorCopy = 1;
     }},
    {"InsertSteps", [](WholeShowFixture& t) {
         t.AnswerInsertDelete(kInsert, 5, 3, 20);
         t.view->RunCommand(ID_EDIT_INSERT_STEPS);
     }},
    {"DeleteSteps", [](WholeShowFixture& t) {
         t.AnswerInsertDelete(kDelete, 1, 3, 200);
         t.view->RunCommand(ID_EDIT_INSERT_STEPS);
     }},
    {"PasteShow", [](WholeShowFixture& t) {
         // The whole show is copied and pasted one step past its end, merged, so no interleaving
         // question comes.
         t.AnswerCopyShow(0, t.doc.m_nLastStep);
         t.view->RunCommand(ID_EDIT_COPY_SHOW);
         t.AnswerPasteShow(t.doc.m_nLastStep + 1, true, true);
         t.view->RunCommand(ID_EDIT_PASTE_SHOW);
     }},
    {"PasteShowWithoutMerge", [](WholeShowFixture& t) {
         // From step 2 onto step 3, inside the show: the interleaving question is asked and
         // answered yes.
         t.AnswerCopyShow(2, t.doc.m_nLastStep);
         t.view->RunCommand(ID_EDIT_COPY_SHOW);
         t.messages.Answer(IDYES);  // interleaved
         t.AnswerPasteShow(3, false, true);
         t.view->RunCommand(ID_EDIT_PASTE_SHOW);
     }},
    {"FixLongSteps", [](WholeShowFixture& t) {
         // 15 inches, from step 0, on seed 77's show.
         t.AnswerStepCheck("15", true);
         t.view->OnStepSizeCheck();
     },
     [](CKoDoc& doc) { doc.SetCurrentStep(0); }},
    // The commands that first ask whether they would change a formation.
    {"SortByIdOfTheStep", OnTheStep(ID_PEOPLE_SORT_BY_ID), AtTheLastFormationsStepReversed},
    {"SortByPreviousHorizontalOfTheStep", OnTheStep(ID_PEOPLE_SORT_BY_PREVIOUS_HORIZONTAL),
     AtTheLastFormationsStep},
    {"SortToShortestPathOfTheStep", OnTheStep(ID_PEOPLE_SORT_TO_SHORTEST_PATH),
     AtTheLastFormationsStep},
    {"ShiftToShortestPathOfTheStep", OnTheStep(ID_PEOPLE_SHIFT_TO_SHORTEST_PATH),
     AtTheLastFormationsStep},
    {"FlipToMinimumPathOfTheStep", OnTheStep(ID_FORMATION_FLIP_MINIMUM_PATH),
     AtTheLastFormationsStepReversed},
    {"ReversePeopleOfTheStep", OnTheStep(ID_PEOPLE_REVERSE), AtTheLastFormationsStep},
    {"AlignPivotPointsOfTheStep", OnTheStep(ID_ALIGN_PIVOT_POINTS), AtTheLastFormationsStep},
    {"CenterPivotOfTheStep", OnTheStep(ID_FORMATION_CENTER_PIVOT), AtTheLastFormationsStep},
    {"UnrotateOfTheStep", OnTheStep(ID_FORMATION_UNROTATE), AtTheLastFormationsStep},
};

// The demo shows, the installer's six and the build's own, pass both checks: Step Size Check
// at 30 inches finds no long step and Collision Detect no meeting, each walking the show to its
// last picture.
TEST_F(WholeShowFixture, EveryDemoShowPassesStepSizeCheckAndCollisionDetect) {
    // The installer's band sizes, then the default size.
    std::vector<int> bands(std::begin(kInstallerDemoBands), std::end(kInstallerDemoBands));
    bands.push_back(DemoShowOptions{}.people);
    for (int people : bands) {
        SCOPED_TRACE(people);
        CKoDoc show;
        FakeViewWindow w;
        CKoView v(&show, &w);
        // Each band is built at its own size with the default step count.
        BuildDemoShow(show, DemoShowOptions{people, DemoShowOptions{}.steps, 16});
        // With nothing found, both walks end on the last formation's step.
        const int lastPicture = show.m_formations.back()->m_nStep;
        dialogHost.PresetAs<dlg::CStepSizeCheckDlg>(
            [](dlg::CStepSizeCheckDlg& d) {
                d.m_strMaxLength = "30";
                d.m_bFixLongSteps = false;
            },
            IDOK);
        // The question asked before the long check, answered so the check runs.
        messages.Answer(IDYES);  // a long check: go on
        v.OnStepSizeCheck();
        EXPECT_TRUE(v.m_peopleSelection.empty());
        EXPECT_EQ(show.m_nCurrentStep, lastPicture);
        // Collision Detect walks from step 0.
        show.SetCurrentStep(0);
        v.OnCollisionDetect();
        EXPECT_TRUE(v.m_peopleSelection.empty());
        EXPECT_EQ(show.m_nCurrentStep, lastPicture);
    }
}

class UndoCases : public WholeShowFixture, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoCases, RestoresTheShowByteForByte) {
    // Undo snapshots kept in memory first, then in a file.
    for (const int toMemory : {1, 0}) {
        SCOPED_TRACE(toMemory ? "undo in memory" : "undo in a file");
        CKoDoc& d = doc;
        // The same generated show, seed 77, for every command.
        test::GenerateShow(d, 77, 24, 30, 12);
        d.m_bUndoEnabled = 1;
        d.m_bUndoToMemory = toMemory;
        if (GetParam().prepare) GetParam().prepare(d);
        const int step = d.m_nCurrentStep;
        const std::vector<uint8_t> before = test::ParkedShowAtStep(d, step);
        GetParam().run(*this);
        // The command must change the show, or the undo comparison would prove nothing.
        ASSERT_NE(test::ParkedShowAtStep(d, step), before) << "the command changed nothing";
        d.Undo();
        // The current step is not what undo keeps, and the members' positions it stores are
        // those of the current step.
        EXPECT_EQ(test::ParkedShowAtStep(d, step), before);
        d.LoadShow({});
    }
}

INSTANTIATE_TEST_SUITE_P(WholeShow, UndoCases, ::testing::ValuesIn(kUndoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What Fix Long Steps as the command was first written did: how many delays, and whether it
// stopped at the step limit.
struct ReworkedFix {
    // Delays made, and whether the loop stopped at the step limit.
    int delays = 0;
    bool reachedLimit = false;
};

// Fix Long Steps as the command was first written: one delay at a time, after each of which
// every position is worked out again.
ReworkedFix FixLongStepsReworkingEverything(CKoDoc& doc, double maximum) {
    ReworkedFix done;
    // Formations before the threshold are never examined; it starts at the current step and rises
    // to each late formation found, so the search never goes back.
    int threshold = doc.m_nCurrentStep;
    // With fewer than two formations there is no step to measure.
    if (doc.m_formations.size() < 2) return done;
    for (;;) {
        CFormation* late = nullptr;
        for (const auto& f : doc.m_formations) {
            // A formation on step 0 has no march into it; ones before the threshold are skipped.
            if (f->m_nStep <= 0 || f->m_nStep < threshold) continue;
            for (int i = 0; i < f->m_nPeople && !late; ++i) {
                CPlace* place = f->m_places[i];
                // A formation is late once any member placed on it has a step size into it over
                // the maximum.
                if (place && place->m_pPerson && place->m_pPerson->GetStepSize(f->m_nStep) > maximum)
                    late = f.get();
            }
            // The first late formation in list order, which is step order.
            if (late) break;
        }
        if (!late) break;
        threshold = late->m_nStep;
        int last = -1;
        for (const auto& f : doc.m_formations) last = std::max(last, f->m_nStep);
        // Once the show's end is at or past the last movable step nothing can be pushed later: the
        // limit is recorded and the delays made so far are kept.
        if (last >= kLastMovableStep) {
            done.reachedLimit = true;
            break;
        }
        // Every formation from the late one's step on moves one step later with its places, e.g.
        // 16, 24, 32 become 17, 25, 33; earlier ones stay.
        for (const auto& f : doc.m_formations) {
            if (f->m_nStep <= 0 || f->m_nStep < threshold) continue;
            ++f->m_nStep;
            for (int i = 0; i < f->m_nPeople; ++i)
                if (CPlace* place = f->m_places[i]) place->m_nStep = f->m_nStep;
        }
        ++done.delays;
        // All positions worked out again and everyone parked, so the next step size sees the new
        // timing.
        doc.InvalidateAllPositions();
        doc.ParkPeople(nullptr);
    }
    // The last step follows the moved formations.
    doc.RecalcLastStep();
    return done;
}

// Every place marched into with one march mode.
template <int mode>
void MarchEveryPlaceBy(CKoDoc& doc) {
    // Only the march mode is replaced; waits and the other settings stay.
    for (const auto& p : doc.m_people)
        for (const auto& place : p->m_places) place->m_nMode = mode;
}

// The formations on steps 0, 4, 8 ... move to 0, 1, 2 ...: late formations on step 1, where
// Follow the Leader has no step size yet, and gaps of one step.
void CloseUpSteps(CKoDoc& doc) {
    for (const auto& f : doc.m_formations) {
        // Integer division: 0, 4, 8 become 0, 1, 2, and 5, 6 or 7 would also become 1.
        f->m_nStep /= 4;
        for (int i = 0; i < f->m_nPeople; ++i)
            if (CPlace* place = f->m_places[i]) place->m_nStep = f->m_nStep;
    }
}

// A generated show that Fix Long Steps delays (every march mode, waits and step instructions
// among its members), changed by `prepare` when given.
struct LongStepShow {
    const char* name;
    uint32_t seed;
    int formations, people, steps;  // as the generator takes them
    // Changes the generated show before the test; nullptr for none.
    void (*prepare)(CKoDoc&);
    const char* maximum;  // inches, as typed
    int start;            // the current step; -1 for the one the show was saved on
    bool reachesLimit;
};

// Only the 0.2-inch maximum expects the loop to reach the step limit.
const LongStepShow kLongStepShows[] = {
    {"Seed3FromTheStepItWasSavedOn", 3, 10, 12, 4, nullptr, "60", -1, false},
    {"Seed8", 8, 10, 12, 4, nullptr, "60", 0, false},
    {"Seed21", 21, 10, 12, 4, nullptr, "60", 0, false},
    {"Seed34", 34, 10, 12, 4, nullptr, "60", 0, false},
    {"ManyFormationsOnEachStepFromTheStart", 55, 24, 30, 6, nullptr, "25", 0, false},
    {"ShortMaximumSeed89", 89, 16, 20, 5, nullptr, "8", 0, false},
    {"EveryoneFollowsTheLeader", 5, 12, 16, 4, MarchEveryPlaceBy<modeFollowLeader>, "15", 0, false},
    {"EveryoneTurnsAGate", 6, 12, 16, 4, MarchEveryPlaceBy<modePivot>, "15", 0, false},
    {"EveryoneMarchesXY", 7, 12, 16, 4, MarchEveryPlaceBy<modeXY>, "15", 0, false},
    {"EveryoneMarchesYX", 9, 12, 16, 4, MarchEveryPlaceBy<modeYX>, "15", 0, false},
    {"FormationsOnConsecutiveSteps", 11, 14, 16, 5, CloseUpSteps, "15", 0, false},
    {"FollowingTheLeaderOnConsecutiveSteps", 12, 14, 16, 5,
     [](CKoDoc& doc) {
         CloseUpSteps(doc);
         MarchEveryPlaceBy<modeFollowLeader>(doc);
     },
     "10", 0, false},
    {"ReachesTheLastStepAShowCanHave", 13, 10, 12, 4, nullptr, "0.2", 0, true},
};

class LongStepShows : public WholeShowFixture, public ::testing::WithParamInterface<LongStepShow> {
protected:
    void SetUp() override {
        const LongStepShow& show = GetParam();
        test::GenerateShow(doc, show.seed, show.formations, show.people, show.steps);
        if (show.prepare) {
            // A changed show has its last step and positions worked out again, then goes through a
            // save and load so the document is as a loaded show would be.
            show.prepare(doc);
            doc.RecalcLastStep();
            doc.InvalidateAllPositions();
            doc.LoadShow(doc.SaveShow());
        }
        // -1 keeps the step the show was saved on.
        if (show.start >= 0) doc.SetCurrentStep(show.start);
    }
};

TEST_P(LongStepShows, DelayingGivesWhatADelayAtATimeReworkingEverythingGives) {
    const LongStepShow& show = GetParam();
    const std::vector<uint8_t> before = doc.SaveShow();
    CKoDoc reference;
    // The reference starts from the same bytes and the same current step.
    reference.LoadShow(before);
    reference.SetCurrentStep(doc.m_nCurrentStep);
    AnswerStepCheck(show.maximum, true);
    view->OnStepSizeCheck();
    const ReworkedFix expected =
        FixLongStepsReworkingEverything(reference, ParseDouble(show.maximum));
    // A completed run leaves the show at step 0, so the reference is moved there and parked too.
    reference.SetCurrentStep(0);
    reference.ParkPeople(nullptr);

    // A show with no long step would test nothing.
    ASSERT_GT(expected.delays, 0) << "the show has no step too long";
    EXPECT_EQ(expected.reachedLimit, show.reachesLimit);
    EXPECT_EQ(Steps(doc), Steps(reference));
    EXPECT_EQ(doc.m_nLastStep, reference.m_nLastStep);
    EXPECT_TRUE(ShowIsWhole(doc));
    // Esc is asked for after every delay, and the step limit has its message.
    EXPECT_EQ(host.escapeAsks, expected.delays);
    const std::vector<std::string> texts = messages.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(kStepLimitText)),
              expected.reachedLimit ? 1 : 0);
    // Every position as the command left them, against positions worked out afresh.
    reference.InvalidateAllPositions();
    // Members matched by index: both documents came from the same bytes, so their member lists
    // line up.
    for (size_t i = 0; i < doc.m_people.size(); ++i)
        for (int step = 0; step <= doc.m_nLastStep; ++step)
            ASSERT_EQ(doc.m_people[i]->GetPosition(step), reference.m_people[i]->GetPosition(step))
                << "member " << doc.m_people[i]->m_nIdNumber << ", step " << step;
}

// Esc in the middle of the many delays into one formation leaves the show as it was.
TEST_P(LongStepShows, EscAmidTheDelaysLeavesTheShowAsItWas) {
    const LongStepShow& show = GetParam();
    const int start = doc.m_nCurrentStep;
    doc.SetModifiedFlag(false);
    const std::vector<uint8_t> before = test::ParkedShowAtStep(doc, start);
    doc.SetModifiedFlag(false);
    // Esc on the third ask, after the third delay.
    host.escapeAt = 3;
    AnswerStepCheck(show.maximum, true);
    view->OnStepSizeCheck();
    EXPECT_EQ(host.escapeAsks, 3);
    // Back on the step it started from, with the show unmodified.
    EXPECT_EQ(doc.m_nCurrentStep, start);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(test::ParkedShowAtStep(doc, start), before);
}

INSTANTIATE_TEST_SUITE_P(WholeShow, LongStepShows, ::testing::ValuesIn(kLongStepShows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The last step

// A command that moves the show's end shows it on the Time Line at once, and Undo, from memory
// or from the file, takes the end back with the formations, the Time Line and Go To End along.
TEST_F(WholeShowFixture, UndoTakesBackTheLastStepAndTheTimeLineFollows) {
    struct Case {
        const char* name;
        std::function<void(WholeShowFixture&)> run;
        int lastStep;  // after the command
    };
    // Each case starts from AddThreeDelaysShow, last step 32: three delays give 35; copying 0..8
    // (formations at 0, 4 and 8) to 100 ends at 108; 20 steps inserted at 4 take 32 to 52.
    const Case cases[] = {
        {"FixLongSteps",
         [](WholeShowFixture& t) {
             t.doc.SetCurrentStep(4);
             t.AnswerStepCheck("22.5", true);
             t.view->OnStepSizeCheck();
         },
         35},
        {"PasteShow",
         [](WholeShowFixture& t) {
             t.AnswerCopyShow(0, 8);
             t.view->RunCommand(ID_EDIT_COPY_SHOW);
             t.AnswerPasteShow(100, true, true);
             t.view->RunCommand(ID_EDIT_PASTE_SHOW);
         },
         108},
        {"InsertSteps",
         [](WholeShowFixture& t) {
             t.AnswerInsertDelete(dlg::CInsertDeleteStepsDlg::kModeInsert, 20, 4, 100);
             t.view->RunCommand(ID_EDIT_INSERT_STEPS);
         },
         52},
        {"StepInstructionPastTheEnd",
         [](WholeShowFixture& t) {
             // Member 1 is selected for the step instruction.
             t.view->SelectPerson(t.doc.m_people.front().get(), false);
             t.dialogHost.PresetAs<dlg::CStepInstructionDlg>(
                 [](dlg::CStepInstructionDlg& d) {
                     d.m_nCount = 30;
                     d.m_nSteps = 50;
                 },
                 IDOK);
             t.view->RunCommand(ID_PEOPLE_STEP_MODE);
         },
         80},
    };
    host.shown = true;
    for (const int toMemory : {1, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (toMemory ? " from memory" : " from the file"));
            // A new document for each case, so no case builds on another.
            doc.OnNewDocument();
            doc.m_bUndoToMemory = toMemory;
            AddThreeDelaysShow(doc);
            doc.SetCurrentStep(0);
            const std::vector<int> steps = Steps(doc);
            ASSERT_EQ(doc.m_nLastStep, 32);

            c.run(*this);
            EXPECT_EQ(doc.m_nLastStep, c.lastStep);
            ASSERT_FALSE(host.timeLineWindow.showing.empty());
            // The time line must already show the new end right after the command.
            EXPECT_EQ(host.timeLineWindow.showing.back(), TimeLineContentOf(doc));

            const int stepBefore = doc.m_nCurrentStep;
            ASSERT_TRUE(view->RunCommand(ID_EDIT_UNDO));
            EXPECT_EQ(Steps(doc), steps);
            EXPECT_EQ(doc.m_nLastStep, 32);
            // A current step past the end the show has again goes to that end.
            EXPECT_EQ(doc.m_nCurrentStep, std::min(stepBefore, 32));
            EXPECT_EQ(status.Pane(0), StepStatusText(doc.m_nCurrentStep));
            EXPECT_EQ(host.timeLineWindow.showing.back(), TimeLineContentOf(doc));
            // Go To End must find the end that Undo restored.
            ASSERT_TRUE(view->RunCommand(ID_ANIMATE_GOTO_END));
            EXPECT_EQ(doc.m_nCurrentStep, 32);
            EXPECT_EQ(status.Pane(0), "Step: 32");
        }
    }
}

// ---- Commands that find nothing to change

// A command that finds nothing to change takes no undo step and leaves the modified flag: the
// step the user took before stays the one Undo takes back. Fix Long Steps stopped with Esc
// leaves the show, and so that step, as they were.
TEST_F(WholeShowFixture, CommandsThatChangeNothingKeepTheUndoStepAndTheModifiedFlag) {
    struct Case {
        const char* name;
        std::function<void(WholeShowFixture&)> build;
        std::function<void(WholeShowFixture&)> run;
    };
    // A 400-unit square rectangle on step 0.
    auto rect = [](CKoDoc& doc, int left, int top) {
        return test::AddShape(doc, 0, kindRectangle, CRect(left, top, left + 400, top + 400));
    };
    // Members 1-3, of heights 60, 65 and 70, march straight down from a line across at step 0
    // to the selected one below it at step 8, the current step.
    auto straightDown = [](WholeShowFixture& t) {
        CFormation* from = test::AddShape(t.doc, 0, kindLine, CRect(1000, 1000, 2000, 1000));
        CFormation* to = test::AddShape(t.doc, 8, kindLine, CRect(1000, 2000, 2000, 2000));
        for (int id : {1, 2, 3})
            AddMember(t.doc, id, {from, to})->m_strHeight = std::to_string(55 + 5 * id);
        t.doc.RecalcLastStep();
        t.doc.SetCurrentStep(8);
        t.doc.m_selection = {to};
    };
    auto command = [](int id) {
        return [id](WholeShowFixture& t) { t.view->RunCommand(id); };
    };
    // A selected rectangle with one member.
    auto oneMember = [rect](WholeShowFixture& t) {
        CFormation* f = rect(t.doc, 1000, 1000);
        AddMember(t.doc, 1, {f});
        t.doc.m_selection = {f};
    };
    // A selected polygon of n vertices, 40 apart along a zigzag, with one member.
    auto polygonOf = [](int n) {
        return [n](WholeShowFixture& t) {
            std::vector<CPoint> vertices;
            for (int i = 0; i < n; ++i) vertices.push_back({1000 + 40 * i, i % 2 ? 1100 : 1000});
            CFormation* f = test::AddPoly(t.doc, kindPolygon, vertices);
            AddMember(t.doc, 1, {f});
            t.doc.m_selection = {f};
        };
    };
    // The command run once, before the user's last step, on a selected rectangle (or two).
    auto ranBefore = [rect](int id, int rectangles) {
        return [rect, id, rectangles](WholeShowFixture& t) {
            t.doc.m_selection = {rect(t.doc, 1000, 1000)};
            if (rectangles > 1) t.doc.m_selection.push_back(rect(t.doc, 2000, 3000));
            t.view->RunCommand(id);
        };
    };
    // The rule as the Reassign dialog runs it, with three groups for Interleave.
    auto reassign = [](int mode) {
        return [mode](WholeShowFixture& t) {
            t.dialogHost.PresetAs<dlg::CReassignPeopleDlg>(
                [mode](dlg::CReassignPeopleDlg& d) {
                    d.m_nMode = mode;
                    // Three groups for three members: interleaving hands back the same order.
                    d.m_nInterleave = 3;
                },
                IDOK);
            t.view->RunCommand(ID_PEOPLE_REASSIGN);
        };
    };
    const Case cases[] = {
        {"AlignLeftOfFormationsAlreadyAligned",
         [&](WholeShowFixture& t) {
             // Both rectangles already have their left side at 1000.
             t.doc.m_selection = {rect(t.doc, 1000, 1000), rect(t.doc, 1000, 2000)};
         },
         [](WholeShowFixture& t) { t.view->RunCommand(ID_ALIGN_LEFT); }},
        {"UnmirrorShowWithoutMirrorCopies", [&](WholeShowFixture& t) { rect(t.doc, 1000, 1000); },
         [](WholeShowFixture& t) { t.view->RunCommand(ID_EDIT_UNMIRROR_SHOW); }},
        {"NudgeHeldAtTheFieldsEdge",
         [&](WholeShowFixture& t) { t.doc.m_selection = {rect(t.doc, kFieldMin, 1000)}; },
         [](WholeShowFixture& t) {
             // Shift pressed, Left released, Shift released: the selected rectangle already stands
             // at kFieldMin, so it has nowhere further left to go.
             t.view->OnKeyDown(kKeyShift);
             t.view->OnKeyUp(kKeyLeft);
             t.view->OnKeyUp(kKeyShift);
         }},
        {"RenumberPeopleInOrder",
         [&](WholeShowFixture& t) {
             // Members 1 and 2 are already numbered in order.
             CFormation* f = rect(t.doc, 1000, 1000);
             AddMember(t.doc, 1, {f});
             AddMember(t.doc, 2, {f});
         },
         [](WholeShowFixture& t) { t.view->RunCommand(ID_PEOPLE_RENUMBER); }},
        {"RenumberFormationsInOrder",
         [&](WholeShowFixture& t) {
             rect(t.doc, 1000, 1000);
             rect(t.doc, 2000, 1000);
         },
         [](WholeShowFixture& t) { t.view->RunCommand(ID_FORMATION_RENUMBER); }},
        {"ReverseSelectedPeopleWithOnePersonSelected",
         [&](WholeShowFixture& t) {
             CFormation* f = rect(t.doc, 1000, 1000);
             AddMember(t.doc, 1, {f});
             // Only member 2 is selected, and one person has no order to reverse.
             t.view->SelectPerson(AddMember(t.doc, 2, {f}), false);
         },
         [](WholeShowFixture& t) { t.view->RunCommand(ID_PEOPLE_REVERSE_SELECTED); }},
        // The layout commands on formations already where they would go: each command was
        // run once before the user's last step.
        {"AlignToFieldOfFormationsAlreadyThere", ranBefore(ID_ALIGN_FIELD_TOP, 2),
         command(ID_ALIGN_FIELD_TOP)},
        {"CenterOfFormationsAlreadyCentred", ranBefore(ID_ALIGN_CENTER_BOTH, 1),
         [](WholeShowFixture& t) {
             for (int id : {ID_ALIGN_CENTER_HORIZONTAL, ID_ALIGN_CENTER_VERTICAL,
                            ID_ALIGN_CENTER_BOTH})
                 t.view->RunCommand(id);
         }},
        {"ShiftPeopleOfOneMember", oneMember, command(ID_PEOPLE_SHIFT)},
        {"ShiftPeopleByAWholeTurn",
         [&](WholeShowFixture& t) {
             CFormation* f = rect(t.doc, 1000, 1000);
             AddMember(t.doc, 1, {f});
             AddMember(t.doc, 2, {f});
             t.doc.m_selection = {f};
         },
         [](WholeShowFixture& t) {
             t.dialogHost.PresetAs<dlg::CReassignPeopleDlg>(
                 [](dlg::CReassignPeopleDlg& d) {
                     d.m_nMode = dlg::reassignShiftMultiple;
                     // Two members shifted by two places each end on their own places again.
                     d.m_nShift = 2;
                 },
                 IDOK);
             t.view->RunCommand(ID_PEOPLE_REASSIGN);
         }},
        {"AlignPivotPointsOfPivotsAlreadyTogether", ranBefore(ID_ALIGN_PIVOT_POINTS, 2),
         command(ID_ALIGN_PIVOT_POINTS)},
        {"CenterPivotOfPivotsAlreadyCentred", ranBefore(ID_FORMATION_CENTER_PIVOT, 1),
         command(ID_FORMATION_CENTER_PIVOT)},
        {"CornerPivotOfPivotsAlreadyAtTheCorner", ranBefore(ID_FORMATION_CORNER_PIVOT, 1),
         command(ID_FORMATION_CORNER_PIVOT)},
        {"UnrotateOfAnUnturnedShapeWithItsPivotInTheMiddle", ranBefore(ID_FORMATION_UNROTATE, 1),
         command(ID_FORMATION_UNROTATE)},
        {"FlipHorizontalOfAnUprightLine",
         [](WholeShowFixture& t) {
             // A vertical line at x 1000 flips onto itself.
             t.doc.m_selection = {
                 test::AddShape(t.doc, 0, kindLine, CRect(1000, 1000, 1000, 2000))};
         },
         [](WholeShowFixture& t) { t.view->RunCommand(ID_EDIT_FLIP_HORIZONTAL); }},
        {"ReversePeopleOfOneMember", oneMember, command(ID_PEOPLE_REVERSE)},
        // Too few vertices to thin, and as many as may be doubled.
        {"ThinPointsOfTwoVertices", polygonOf(2), command(ID_FORMATION_THIN_POINTS)},
        {"DoublePointsOf150Vertices", polygonOf(150), command(ID_FORMATION_DOUBLE_POINTS)},
        // The people order rules on people already in the order each gives.
        {"SortByIdOfPeopleInOrder", straightDown, command(ID_PEOPLE_SORT_BY_ID)},
        {"SortByHeightOfPeopleInOrder", straightDown, command(ID_PEOPLE_SORT_BY_HEIGHT)},
        {"SortByPreviousIndexOfPeopleInOrder", straightDown,
         command(ID_PEOPLE_SORT_BY_PREVIOUS_INDEX)},
        {"SortByPreviousHorizontalOfPeopleInOrder", straightDown,
         command(ID_PEOPLE_SORT_BY_PREVIOUS_HORIZONTAL)},
        {"SortByPreviousVerticalOfPeopleSideBySide", straightDown,
         command(ID_PEOPLE_SORT_BY_PREVIOUS_VERTICAL)},
        {"SortByNextIndexWithoutANextPlace", straightDown, reassign(dlg::reassignByNextIndex)},
        {"SortToShortestPathOfPeopleInOrder", straightDown,
         command(ID_PEOPLE_SORT_TO_SHORTEST_PATH)},
        {"ShiftToShortestPathOfPeopleInOrder", straightDown,
         command(ID_PEOPLE_SHIFT_TO_SHORTEST_PATH)},
        {"ReverseToShortestDistanceOfPeopleInOrder", straightDown,
         reassign(dlg::reassignReverseShortest)},
        // The shortest march mirrors the line top to bottom, which is the line itself.
        {"FlipToMinimumPathOfPeopleInOrder", straightDown,
         command(ID_FORMATION_FLIP_MINIMUM_PATH)},
        {"InterleaveInAsManyGroupsAsPeople", straightDown, reassign(dlg::reassignInterleave)},
        {"FixLongStepsStoppedWithEsc",
         [](WholeShowFixture& t) {
             AddThreeDelaysShow(t.doc);
             t.doc.SetCurrentStep(4);
         },
         [](WholeShowFixture& t) {
             t.host.escapeAt = 2;
             t.AnswerStepCheck("22.5", true);
             t.view->OnStepSizeCheck();
         }},
    };
    for (const int toMemory : {1, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (toMemory ? " from memory" : " from the file"));
            // Each case starts on a new document with the Esc counters reset.
            doc.OnNewDocument();
            doc.m_bUndoToMemory = toMemory;
            host.escapeAsks = 0;
            host.escapeAt = 0;
            c.build(*this);
            const int step = doc.m_nCurrentStep;
            // The user's last step: naming the first formation.
            doc.m_formations.front()->m_strName = "before";
            // The snapshot holds the name "before"; the show goes on as "named".
            doc.SaveUndo();
            doc.m_formations.front()->m_strName = "named";
            const std::vector<uint8_t> before = test::ParkedShowAtStep(doc, step);
            doc.SetModifiedFlag(false);

            c.run(*this);
            EXPECT_FALSE(doc.IsModified());
            EXPECT_EQ(test::ParkedShowAtStep(doc, step), before);
            EXPECT_EQ(wait.depth, 0);
            view->m_peopleSelection.clear();
            ASSERT_TRUE(doc.HasUndoSnapshot());
            doc.Undo();
            // Undo takes back the naming, so the command took no snapshot of its own in between.
            EXPECT_EQ(doc.m_formations.front()->m_strName, "before");
        }
    }
}

}  // namespace
}  // namespace ko
