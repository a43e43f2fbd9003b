/*
 * Drives the formation and people maneuver commands of the field view through scripted dialog and
 * message answers, then checks the show they leave. ManeuverFixture joins a Google Test fixture
 * with the view harness, whose dialog host runs queued callbacks as each dialog opens. So
 * AnswerQuick, AnswerFull and AnswerPeople must be queued before OnManeuver or RunCommand, and
 * each callback first copies the dialog into a preset member so a test can check what the command
 * filled in. A parameterized table builds a small show, answers the dialogs, and checks the step,
 * slots, march modes, flags, waits and geometry of the new formations. Further tests cover
 * refusals, yes/no questions, undo, TransferPeople, the people sort, People > Maneuver and menu
 * enabling.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "dialogs/maneuver_dlg.h"
#include "dialogs/maneuver_people_dlg.h"
#include "dialogs/maneuver_quick_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/testing/view_harness.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/show_limits.h"
#include "model/testing/invariants.h"
#include "model/testing/small_shows.h"

namespace ko {
namespace {

using test::AddPeople;
using test::AddShape;
using test::ShowAtStep;
using test::SlotIds;

// The formations after step `after`, in list order.
std::vector<CFormation*> FormationsAfter(const CKoDoc& doc, int after) {
    std::vector<CFormation*> out;
    for (const auto& f : doc.m_formations)
        if (f->m_nStep > after) out.push_back(f.get());
    return out;
}

// The harness members used here (doc, view, dialogHost, messages, window, status, wait) come in
// through this second base, so every test below shares one show and one view unless it builds its
// own.
struct ManeuverFixture : ::testing::Test, test::ViewHarness {
    // What the command preset in each dialog it ran.
    std::optional<ManeuverQuickMembers> quickPreset;
    std::optional<ManeuverMembers> fullPreset;
    std::optional<ManeuverPeopleMembers> peoplePreset;

    // Appends to the current selection rather than replacing it, so calling it in a loop, as the
    // ThreeOfFour build does, selects every formation passed.
    void Select(std::initializer_list<CFormation*> formations) {
        for (CFormation* f : formations) doc.m_selection.push_back(f);
    }
    // The next small dialog: its presets kept, then `set`, and the result.
    void AnswerQuick(std::function<void(CManeuverQuickDlg&)> set, int result = IDOK) {
        // Each preset member is overwritten every time its dialog runs, so after a command it
        // holds the last dialog of that kind.
        dialogHost.PresetAs<CManeuverQuickDlg>(
            [this, set](CManeuverQuickDlg& d) {
                // Copied before `set` runs, so the preset shows the command's own values, not the
                // test's answers.
                quickPreset = d;
                if (set) set(d);
            },
            result);
    }
    // The small dialog (after `quick`) ends with "More Options", then the full dialog with
    // `result` after `set`.
    void AnswerFull(std::function<void(CManeuverDlg&)> set, int result = IDOK,
                    std::function<void(CManeuverQuickDlg&)> quick = nullptr) {
        // Ending the small dialog with kManeuverMoreOptions is what makes the command open the
        // full dialog; a null `quick` leaves the small dialog's presets as they are.
        AnswerQuick(quick, kManeuverMoreOptions);
        // Queued after the small dialog's answer because the command opens the two in that order.
        dialogHost.PresetAs<CManeuverDlg>(
            [this, set](CManeuverDlg& d) {
                fullPreset = d;
                if (set) set(d);
            },
            result);
    }
    // Same pattern as AnswerQuick, for the dialog opened by ID_PEOPLE_MANEUVER.
    void AnswerPeople(std::function<void(CManeuverPeopleDlg&)> set, int result = IDOK) {
        dialogHost.PresetAs<CManeuverPeopleDlg>(
            [this, set](CManeuverPeopleDlg& d) {
                peoplePreset = d;
                if (set) set(d);
            },
            result);
    }
    // Every member on a formation after `after` stands, at that formation's step, where the
    // position engine puts its slot.
    void ExpectPeopleOnTheirSlots(int after) {
        // Called before any position is read, so the comparison uses positions worked out after
        // the command.
        doc.InvalidateAllPositions();
        for (CFormation* f : FormationsAfter(doc, after))
            for (int i = 0; i < f->m_nPeople; ++i) {
                CPlace* place = f->m_places[i];
                ASSERT_TRUE(place && place->m_pPerson);
                const CPoint slot = CPerson::CalcSlotPosition(f, i);
                EXPECT_EQ(place->m_pPerson->GetPosition(f->m_nStep), slot)
                    << "member " << place->m_pPerson->m_nIdNumber << " at step " << f->m_nStep;
            }
    }
};

// ---- The table: show, answers, and what stands at the target

enum class Show {
    TwoRows,         // formations A (1-3) and B (4-6) at step 0, both selected
    TenInARow,       // one rectangle of 10 at step 0, selected
    ThreeOfFour,     // three rectangles of 4 at step 0, all selected
    VerticalLine,    // a Line from (1440, 720) to (1440, 1080) with 4 at step 0, selected
    Arc,             // an Arc of 4 at step 0, selected
    OnlyElsewhere,   // the show's only formation at step 0 (3 people), the current step 16
};

// One row of the table. When `full` is set the test calls AnswerFull with `quick` applied to the
// small dialog first; otherwise AnswerQuick with `quick`, where null keeps every preset.
struct ManeuverCase {
    const char* name;
    Show show;
    std::function<void(CManeuverQuickDlg&)> quick;  // used when full is empty
    std::function<void(CManeuverDlg&)> full;
    int step;                                        // the current step afterwards
    // Compared index by index with FormationsAfter, so the order here must match the document's
    // list order.
    std::vector<std::pair<int, std::vector<int>>> made;  // new formations: step, member IDs
    // Checked on every slot of every new formation, not only the first.
    int mode;                                        // every new place's march mode
    std::string flags;                               // "c" clockwise, "s" simple, "r" reverse,
                                                     // "f" flex, "b" begin cw, "e" end cw
    std::vector<int> waitsBefore;                    // per slot of the first new formation
    std::vector<int> waitsAfter;
    // Null skips the geometry check.
    std::function<void(const CKoDoc&, const std::vector<CFormation*>&)> shape;  // geometry
};

// Lets Google Test print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const ManeuverCase& c, std::ostream* os) { *os << c.name; }

// Letters are appended in the fixed order c, s, r, f, b, e, so a table string must list them in
// that order ("cs", never "sc").
std::string Flags(const CPlace& p) {
    std::string s;
    if (p.m_bClockwise) s += 'c';
    if (p.m_bSimple) s += 's';
    if (p.m_bReverse) s += 'r';
    if (p.m_bFlex) s += 'f';
    if (p.m_bBeginClockwise) s += 'b';
    if (p.m_bEndClockwise) s += 'e';
    return s;
}

// Built once on first call as a function-local static and read by INSTANTIATE_TEST_SUITE_P.
const std::vector<ManeuverCase>& Cases() {
    static const std::vector<ManeuverCase> cases = {
        {"QuickFloat", Show::TwoRows, nullptr, nullptr, 8, {{8, {1, 2, 3}}, {8, {4, 5, 6}}},
         modeFloat, "", {0, 0, 0}, {0, 0, 0}, nullptr},
        {"QuickPivotClockwise", Show::TwoRows,
         [](CManeuverQuickDlg& d) {
             d.m_nMode = quickPivot;
             d.m_nDegrees = 90;
             d.m_bClockwise = TRUE;
             d.m_bSimple = TRUE;
         },
         nullptr, 8, {{8, {1, 2, 3}}, {8, {4, 5, 6}}}, modePivot, "cs", {}, {},
         [](const CKoDoc&, const std::vector<CFormation*>& made) {
             // A clockwise pivot expects the positive angle before NormalizeAngle; the
             // counterclockwise row below expects the negated one.
             EXPECT_DOUBLE_EQ(made[0]->m_dRotation, NormalizeAngle(90 * 0.017540047338638873));
         }},
        {"QuickPivotCounterclockwise", Show::TwoRows,
         [](CManeuverQuickDlg& d) {
             d.m_nMode = quickPivot;
             d.m_nDegrees = 90;
         },
         nullptr, 8, {{8, {1, 2, 3}}, {8, {4, 5, 6}}}, modePivot, "", {}, {},
         [](const CKoDoc&, const std::vector<CFormation*>& made) {
             EXPECT_DOUBLE_EQ(made[0]->m_dRotation, NormalizeAngle(-90 * 0.017540047338638873));
         }},
        {"QuickFollowReverse", Show::TwoRows,
         [](CManeuverQuickDlg& d) {
             d.m_nMode = quickFollow;
             d.m_bReverse = TRUE;
         },
         nullptr, 8, {{8, {1, 2, 3}}, {8, {4, 5, 6}}}, modeFollowLeader, "r", {}, {}, nullptr},
        {"QuickFlexAndFurther", Show::TwoRows,
         [](CManeuverQuickDlg& d) {
             // Both the absolute target and the step count are set to 12, so the two agree from
             // step 0.
             d.m_bFlex = TRUE;
             d.m_nSteps = 12;
             d.m_nStepOfShow = 12;
         },
         nullptr, 12, {{12, {1, 2, 3}}, {12, {4, 5, 6}}}, modeFloat, "f", {}, {}, nullptr},
        {"QuickOnlyFormationOfAnotherStep", Show::OnlyElsewhere, nullptr, nullptr, 24,
         {{24, {1, 2, 3}}}, modeFloat, "", {}, {}, nullptr},
        {"CopiesEvery4To10", Show::TwoRows,
         [](CManeuverQuickDlg&) {}, [](CManeuverDlg& d) {
             // Copies every 4 from step 0 toward 10 stand at 4 and 8, then at 12, which passes 10
             // by 2, less than the interval; that gives three pairs and a final current step of
             // 12. The quick answer is a do-nothing function, so the small dialog keeps its
             // presets.
             d.m_nStepOfShow = 10;
             d.m_nSteps = 10;
             d.m_bMultipleCopies = TRUE;
             d.m_nCopyEvery = 4;
         },
         12,
         {{4, {1, 2, 3}}, {4, {4, 5, 6}}, {8, {1, 2, 3}}, {8, {4, 5, 6}}, {12, {1, 2, 3}},
          {12, {4, 5, 6}}},
         modeFloat, "", {}, {}, nullptr},
        {"CopiesEvery5To10", Show::TenInARow, nullptr, [](CManeuverDlg& d) {
             // Every 5 toward 10 lands exactly on the target: copies at 5 and 10 only.
             d.m_nStepOfShow = 10;
             d.m_nSteps = 10;
             d.m_bMultipleCopies = TRUE;
             d.m_nCopyEvery = 5;
         },
         10, {{5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}},
         modeFloat, "", {}, {}, nullptr},
        {"SplitInBlocks", Show::TenInARow, nullptr,
         [](CManeuverDlg& d) { d.m_nFormations = 3; }, 8,
         {{8, {1, 2, 3}}, {8, {4, 5, 6}}, {8, {7, 8, 9}}}, modeFloat, "", {}, {},
         [](const CKoDoc&, const std::vector<CFormation*>& made) {
             // Ten people in three blocks go as 1-3, 4-6, 7-9 and member 10 is not carried; each
             // block is expected unrotated and unskewed.
             for (CFormation* f : made) {
                 EXPECT_EQ(f->m_dRotation, 0.0);
                 EXPECT_EQ(f->m_dSkew, 0.0);
             }
         }},
        {"SplitInterleaved", Show::TenInARow, nullptr,
         [](CManeuverDlg& d) {
             // Interleaving deals the slots round robin, so all ten are carried and the first
             // formation takes the extra: 1, 4, 7, 10.
             d.m_nFormations = 3;
             d.m_bSplitInterleave = TRUE;
         },
         8, {{8, {1, 4, 7, 10}}, {8, {2, 5, 8}}, {8, {3, 6, 9}}}, modeFloat, "", {}, {}, nullptr},
        {"MergeAndInterleave", Show::ThreeOfFour, nullptr,
         [](CManeuverDlg& d) {
             // Merging with interleave takes one slot from each source in turn: 1, 5, 9, then 2,
             // 6, 10, and so on.
             d.m_bMerge = TRUE;
             d.m_bInterleave = TRUE;
         },
         8, {{8, {1, 5, 9, 2, 6, 10, 3, 7, 11, 4, 8, 12}}}, modeFloat, "", {}, {}, nullptr},
        {"MergeWithChangeOfShape", Show::ThreeOfFour, nullptr,
         [](CManeuverDlg& d) {
             // Without interleave the merge keeps list order 1 to 12, and the single new formation
             // takes the requested kind.
             d.m_bMerge = TRUE;
             d.m_bChangeShape = TRUE;
             d.m_nShape = kindEllipse;
         },
         8, {{8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}, modeFloat, "", {}, {},
         [](const CKoDoc&, const std::vector<CFormation*>& made) {
             EXPECT_EQ(made[0]->m_nKind, kindEllipse);
         }},
        {"ChooseSelectedPeople", Show::TenInARow, nullptr,
         [](CManeuverDlg& d) { d.m_nChoosePeople = chooseSelected; }, 8, {{8, {2, 4}}},
         modeFloat, "", {}, {}, nullptr},
        {"ChooseUnselectedPeople", Show::TenInARow, nullptr,
         [](CManeuverDlg& d) { d.m_nChoosePeople = chooseUnselected; }, 8,
         {{8, {1, 3, 5, 6, 7, 8, 9, 10}}}, modeFloat, "", {}, {}, nullptr},
        {"ChooseEveryThirdFromOne", Show::TenInARow, nullptr,
         [](CManeuverDlg& d) {
             // From index 1 every third slot: indexes 1, 4, 7 give IDs 2, 5, 8, and index 10 is
             // past the ten slots. The two rows above use the view's people selection, IDs 2 and
             // 4, and the other eight.
             d.m_nChoosePeople = chooseEvery;
             d.m_nChooseEvery = 3;
             d.m_nChooseFrom = 1;
         },
         8, {{8, {2, 5, 8}}}, modeFloat, "", {}, {}, nullptr},
        {"WaitsStaggeredAndFloored", Show::TwoRows, nullptr,
         [](CManeuverDlg& d) {
             // Waits grow per slot: before is 2, 3, 4; after is 3, 1, then -1, which is floored to
             // 0.
             d.m_nWaitBeforeFirst = 2;
             d.m_nWaitBeforeStep = 1;
             d.m_nWaitAfterFirst = 3;
             d.m_nWaitAfterStep = -2;
         },
         8, {{8, {1, 2, 3}}, {8, {4, 5, 6}}}, modeFloat, "", {2, 3, 4}, {3, 1, 0}, nullptr},
        {"PivotFollowsTheFullDialog", Show::TwoRows,
         [](CManeuverQuickDlg& d) {
             // The pivot chosen in the small dialog is carried into the full dialog even though
             // the full answer changes nothing, and the second new formation rotates too.
             d.m_nMode = quickPivot;
             d.m_nDegrees = 45;
             d.m_bClockwise = TRUE;
         },
         [](CManeuverDlg&) {}, 8, {{8, {1, 2, 3}}, {8, {4, 5, 6}}}, modePivot, "c", {}, {},
         [](const CKoDoc&, const std::vector<CFormation*>& made) {
             EXPECT_DOUBLE_EQ(made[1]->m_dRotation, NormalizeAngle(45 * 0.017540047338638873));
         }},
        {"XYTurnsAVerticalLine", Show::VerticalLine, nullptr,
         [](CManeuverDlg& d) {
             d.m_bFloat = FALSE;
             d.m_bXY = TRUE;
         },
         8, {{8, {1, 2, 3, 4}}}, modeXY, "", {}, {},
         [](const CKoDoc&, const std::vector<CFormation*>& made) {
             EXPECT_EQ(made[0]->m_rcPosition, CRect(1440, 1080, 1800, 1080));
         }},
        {"ExpandByFactorOnBothSides", Show::TenInARow, nullptr,
         [](CManeuverDlg& d) {
             // A factor of 2 on both sides doubles the width 720 to 1440 around the centre 1440,
             // giving 720 to 2160; the height stays.
             d.m_strExpandFactor = "2.0";
             d.m_bExpandLeft = TRUE;
             d.m_bExpandRight = TRUE;
         },
         8, {{8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}, modeFloat, "", {}, {},
         [](const CKoDoc&, const std::vector<CFormation*>& made) {
             EXPECT_EQ(made[0]->m_rcPosition, CRect(720, 720, 2160, 1080));
         }},
        {"ExpandByInchesToTheRight", Show::TenInARow, nullptr,
         [](CManeuverDlg& d) {
             // Expanding only to the right moves just the right edge, from 1800 to 1810.
             d.m_strExpandHorz = "5";
             d.m_bExpandRight = TRUE;
         },
         8, {{8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}, modeFloat, "", {}, {},
         [](const CKoDoc&, const std::vector<CFormation*>& made) {
             EXPECT_EQ(made[0]->m_rcPosition, CRect(1080, 720, 1810, 1080));
         }},
        {"MoveRightAndUp", Show::TenInARow, nullptr,
         [](CManeuverDlg& d) {
             // The expected rectangle is shifted by +72 in x and -72 in y, so moving up lowers y.
             d.m_strMoveInches = "36.0";
             d.m_bMoveRight = TRUE;
             d.m_bMoveUp = TRUE;
         },
         8, {{8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}, modeFloat, "", {}, {},
         [](const CKoDoc&, const std::vector<CFormation*>& made) {
             EXPECT_EQ(made[0]->m_rcPosition, CRect(1152, 648, 1872, 1008));
         }},
        {"SkewAmountAddsToTheSkew", Show::TwoRows, nullptr,
         [](CManeuverDlg& d) {
             // Float is cleared so the mode is Skew; the source skew of 0 plus 0.5 gives 0.5.
             d.m_bFloat = FALSE;
             d.m_bSkew = TRUE;
             d.m_strSkewAmount = "0.5";
         },
         8, {{8, {1, 2, 3}}, {8, {4, 5, 6}}}, modeSkew, "", {}, {},
         [](const CKoDoc&, const std::vector<CFormation*>& made) {
             EXPECT_DOUBLE_EQ(made[0]->m_dSkew, 0.5);
         }},
        {"ArcChange", Show::Arc, nullptr,
         [](CManeuverDlg& d) {
             // Start and end clockwise show up as flags "b" and "e" on every new place.
             d.m_bFloat = FALSE;
             d.m_bArcChange = TRUE;
             d.m_bStartClockwise = TRUE;
             d.m_bEndClockwise = TRUE;
         },
         8, {{8, {1, 2, 3, 4}}}, modeArcExpand, "be", {}, {}, nullptr},
        {"ChangeShapeCarriesThePeople", Show::TwoRows, nullptr,
         [](CManeuverDlg& d) {
             // Each new formation takes the new kind while keeping the same members in the same
             // slots.
             d.m_bChangeShape = TRUE;
             d.m_nShape = kindPolygon;
         },
         8, {{8, {1, 2, 3}}, {8, {4, 5, 6}}}, modeFloat, "", {}, {},
         [](const CKoDoc&, const std::vector<CFormation*>& made) {
             for (CFormation* f : made) EXPECT_EQ(f->m_nKind, kindPolygon);
         }},
    };
    return cases;
}

class ManeuverTable : public ManeuverFixture,
                      public ::testing::WithParamInterface<ManeuverCase> {
protected:
    // Every shape is built at step 0; the selection set here decides which formations the command
    // carries.
    void Build(Show show) {
        switch (show) {
        case Show::TwoRows: {
            CFormation* a = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
            CFormation* b = AddShape(doc, 0, kindLine, CRect(720, 1440, 1440, 1440));
            AddPeople(doc, a, 1, 3);
            AddPeople(doc, b, 4, 3);
            Select({a, b});
            break;
        }
        case Show::TenInARow: {
            CFormation* f = AddShape(doc, 0, kindRectangle, CRect(1080, 720, 1800, 1080));
            const std::vector<CPerson*> people = AddPeople(doc, f, 1, 10);
            Select({f});
            // People IDs 2 and 4, used by the chooseSelected and chooseUnselected rows.
            view->m_peopleSelection = {people[1], people[3]};
            break;
        }
        case Show::ThreeOfFour:
            for (int i = 0; i < 3; ++i) {
                CFormation* f =
                    AddShape(doc, 0, kindRectangle, CRect(720 + 1080 * i, 720, 1440 + 1080 * i, 1080));
                AddPeople(doc, f, 1 + 4 * i, 4);
                Select({f});
            }
            break;
        case Show::VerticalLine: {
            CFormation* f = AddShape(doc, 0, kindLine, CRect(1440, 720, 1440, 1080));
            AddPeople(doc, f, 1, 4);
            Select({f});
            break;
        }
        case Show::Arc: {
            CFormation* f = AddShape(doc, 0, kindArc, CRect(1440, 720, 2160, 1440));
            AddPeople(doc, f, 1, 4);
            Select({f});
            break;
        }
        case Show::OnlyElsewhere: {
            CFormation* f = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
            AddPeople(doc, f, 1, 3);
            // Nothing is selected; the row expects the show's single formation to be carried
            // anyway, to step 24, eight past the current step 16.
            doc.SetCurrentStep(16);
            break;
        }
        }
    }
};

TEST_P(ManeuverTable, LeavesTheFormationsPlacesModesAndWaits) {
    const ManeuverCase& c = GetParam();
    Build(c.show);
    // Taken before the command, so FormationsAfter(start) returns only the formations it made; for
    // OnlyElsewhere that is the formation at 24.
    const int start = doc.m_nCurrentStep;
    if (c.full)
        AnswerFull(c.full, IDOK, c.quick);
    else
        AnswerQuick(c.quick);

    view->OnManeuver();

    // Google Test evaluates the streamed message only on failure, so front() is read only when
    // something was shown.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    EXPECT_EQ(doc.m_nCurrentStep, c.step);
    EXPECT_TRUE(doc.m_selection.empty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
    const std::vector<CFormation*> made = FormationsAfter(doc, start);
    // ASSERT stops the test before the loop could index past the expected list.
    ASSERT_EQ(made.size(), c.made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->m_nStep, c.made[i].first) << "formation " << i;
        EXPECT_EQ(SlotIds(made[i]), c.made[i].second) << "formation " << i;
        for (int s = 0; s < made[i]->m_nPeople; ++s) {
            const CPlace& p = *made[i]->m_places[s];
            EXPECT_EQ(p.m_nMode, c.mode) << "formation " << i << " slot " << s;
            EXPECT_EQ(Flags(p), c.flags) << "formation " << i << " slot " << s;
        }
    }
    // waitsAfter is indexed by the same slot, so it must be at least as long as waitsBefore.
    for (size_t s = 0; s < c.waitsBefore.size(); ++s) {
        EXPECT_EQ(made.front()->m_places[s]->m_nWaitBefore, c.waitsBefore[s]) << "slot " << s;
        EXPECT_EQ(made.front()->m_places[s]->m_nWaitAfter, c.waitsAfter[s]) << "slot " << s;
    }
    if (c.shape) c.shape(doc, made);
    // Checks positions only on the new formations, at their own steps.
    ExpectPeopleOnTheirSlots(start);
}

// Each row's name becomes its test name, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Maneuvers, ManeuverTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Refusals, questions and undo

TEST_F(ManeuverFixture, QuickPresetsAndFullPresets) {
    // The formation and the current step are both 4, so presets are based on step 4 rather than 0.
    CFormation* f = AddShape(doc, 4, kindArc, CRect(720, 720, 1440, 1440));
    AddPeople(doc, f, 1, 5);
    doc.SetCurrentStep(4);
    // The quick answers choose follow and reverse, then More Options; the full dialog is
    // cancelled.
    AnswerFull(nullptr, IDCANCEL, [](CManeuverQuickDlg& d) {
        d.m_nMode = quickFollow;
        d.m_bReverse = TRUE;
    });
    view->OnManeuver();
    ASSERT_TRUE(quickPreset && fullPreset);
    const ManeuverQuickMembers& q = *quickPreset;
    // The small dialog presets the target 8 steps past the current step: 4 + 8 = 12.
    EXPECT_EQ(q.m_nStepOfShow, 12);
    EXPECT_EQ(q.m_nSteps, 8);
    EXPECT_EQ(q.m_nMode, quickFloat);
    EXPECT_EQ(q.Context().m_nCurrentStep, 4);
    ASSERT_EQ(q.Context().m_formations.size(), 1u);
    EXPECT_EQ(q.Context().m_formations[0].m_nKind, kindArc);
    EXPECT_EQ(q.Context().m_formations[0].m_nPeople, 5);
    const ManeuverMembers& d = *fullPreset;
    EXPECT_EQ(d.m_nCurrentStep, 4);
    // The full dialog reflects the small dialog's choice: follow and reverse on, pivot and float
    // off.
    EXPECT_TRUE(d.m_bFollowLead && d.m_bReverse && !d.m_bPivot && !d.m_bFloat);
    EXPECT_EQ(d.m_nCopyEvery, 1);
    EXPECT_EQ(d.m_nFormations, 1);
    EXPECT_EQ(d.m_nChoosePeople, chooseAll);
    EXPECT_EQ(d.m_strMoveInches, "0.0");
    EXPECT_EQ(d.m_strExpandFactor, "");
    // Cancelling the full dialog still empties the selection, and changes nothing else.
    EXPECT_TRUE(doc.m_selection.empty());
    EXPECT_EQ(doc.m_nCurrentStep, 4);
    EXPECT_EQ(doc.m_formations.size(), 1u);
    // No undo snapshot is taken when the command changes nothing.
    EXPECT_FALSE(doc.HasUndoSnapshot());
}

// Two formations exist but none is selected, so the command is refused before any dialog opens and
// quickPreset stays empty.
TEST_F(ManeuverFixture, NothingSelectedIsRefused) {
    AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    AddShape(doc, 0, kindLine, CRect(720, 1440, 1440, 1440));
    view->OnManeuver();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "To use this command, first select one or more formations.");
    EXPECT_EQ(messages.shown[0].caption, "Maneuver");
    EXPECT_FALSE(quickPreset);
}

// Both are selected, but only `here`, at the current step 8, is carried to 16; members 3 and 4 at
// step 0 stay put.
TEST_F(ManeuverFixture, SelectedFormationsOfOtherStepsAreNotCarried) {
    CFormation* here = AddShape(doc, 8, kindLine, CRect(720, 720, 1440, 720));
    CFormation* elsewhere = AddShape(doc, 0, kindLine, CRect(720, 1440, 1440, 1440));
    AddPeople(doc, here, 1, 2);
    AddPeople(doc, elsewhere, 3, 2);
    doc.SetCurrentStep(8);
    Select({elsewhere, here});
    AnswerQuick(nullptr);
    view->OnManeuver();
    const std::vector<CFormation*> made = FormationsAfter(doc, 8);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(SlotIds(made[0]), (std::vector<int>{1, 2}));
}

// "Nothing changed" is the show's file, byte for byte.
TEST_F(ManeuverFixture, NoAndCancelChangeNothing) {
    // One refusal or cancel scenario; `answers` are queued on the message box before the command
    // runs.
    struct Case {
        const char* name;
        bool emptyFormation;  // a selected formation without people
        bool assignedAtTarget;
        std::vector<int> answers;  // to the questions, in order
        int quickResult;
        int stepOfShow;
    };
    const Case cases[] = {
        {"NoToEmptyFormations", true, false, {IDNO}, IDOK, 8},
        {"NoToReplacingPlaces", false, true, {IDNO}, IDOK, 8},
        {"QuickCancelled", false, false, {}, IDCANCEL, 8},
        {"TargetAtTheCurrentStep", false, false, {}, IDOK, 4},
        {"TargetBeforeTheCurrentStep", false, false, {}, IDOK, 2},
    };
    // Each case gets its own document and view so the rows share no show state; the harness's
    // messages and dialog host are shared, hence the clearing below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKoDoc show;
        CKoView v(&show, &window);
        CFormation* a = AddShape(show, 4, kindLine, CRect(720, 720, 1440, 720));
        CFormation* b = AddShape(show, 4, kindLine, CRect(720, 1440, 1440, 1440));
        const std::vector<CPerson*> people = AddPeople(show, a, 1, 3);
        // With emptyFormation, `b` is left without people, which prompts the question asked before
        // any dialog.
        if (!c.emptyFormation) AddPeople(show, b, 4, 2);
        if (c.assignedAtTarget) {
            CFormation* later = AddShape(show, 8, kindLine, CRect(720, 2160, 1440, 2160));
            // Member ID 2 is given a place at step 8, the default target, so the replace question
            // is asked.
            people[1]->AddPlace(nullptr, later, FALSE);
        }
        show.SetCurrentStep(4);
        show.m_selection = {a, b};
        const std::vector<uint8_t> before = show.SaveShow();
        messages.shown.clear();
        for (int answer : c.answers) messages.Answer(answer);
        if (!c.emptyFormation)  // the question comes before the dialog
            AnswerQuick(
            [&](CManeuverQuickDlg& d) {
                d.m_nStepOfShow = c.stepOfShow;
                // The step count is kept equal to the target minus the current step 4, so a target
                // of 2 gives -2.
                d.m_nSteps = c.stepOfShow - 4;
            },
            c.quickResult);
        v.OnManeuver();
        EXPECT_EQ(show.SaveShow(), before);
        EXPECT_FALSE(show.HasUndoSnapshot());
        EXPECT_EQ(show.m_nCurrentStep, 4);
        // A target at or before the current step 4 is refused with a message and no change.
        if (c.stepOfShow <= 4) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, "Absolute step must be greater than current step.");
            EXPECT_EQ(messages.shown[0].caption, "Maneuver");
        }
    }
}

// Member ID 2 already stands on `later` at the target step 8; no answer is queued, and the test
// expects the places to be replaced.
TEST_F(ManeuverFixture, PlacesAtTheTargetAreReplacedAfterYes) {
    CFormation* a = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    CFormation* later = AddShape(doc, 8, kindLine, CRect(720, 2160, 1440, 2160));
    const std::vector<CPerson*> people = AddPeople(doc, a, 1, 3);
    AddPeople(doc, later, 4, 1);
    people[1]->AddPlace(nullptr, later, FALSE);
    Select({a});
    AnswerQuick(nullptr);
    view->OnManeuver();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Some of the people in the selected formation(s) are already assigned on the "
              "target step.  They will lose their current assigments.  Do you want to continue "
              "anyway?");
    EXPECT_EQ(messages.shown[0].buttons, kButtonsYesNo);
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
    // `later` keeps only member 4; member 2 now stands on a new line at step 8.
    EXPECT_EQ(SlotIds(later), std::vector<int>{4});
    EXPECT_EQ(people[1]->GetPlace(8)->m_pFormation->m_nKind, kindLine);
    EXPECT_NE(people[1]->GetPlace(8)->m_pFormation, later);
}

// Copies every 4 toward 8 stand at 4 and 8; member ID 3 already stands on atFour at step 4, so the
// question is asked even though 4 is not the target.
TEST_F(ManeuverFixture, PlacesAtACopysStepAreAskedAbout) {
    CFormation* a = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    CFormation* atFour = AddShape(doc, 4, kindLine, CRect(720, 2160, 1440, 2160));
    const std::vector<CPerson*> people = AddPeople(doc, a, 1, 3);
    people[2]->AddPlace(nullptr, atFour, FALSE);
    Select({a});
    const std::vector<uint8_t> before = doc.SaveShow();
    // Answering No must leave the saved show unchanged.
    messages.Answer(IDNO);
    AnswerFull([](CManeuverDlg& d) {
        d.m_nStepOfShow = 8;
        d.m_bMultipleCopies = TRUE;
        d.m_nCopyEvery = 4;
    });
    view->OnManeuver();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Maneuver");
    EXPECT_EQ(doc.SaveShow(), before);
}

// Copies every so many steps stand on from the current step until one reaches the target: the
// last may pass it by up to the interval, and none may pass the last step a show can have.
TEST_F(ManeuverFixture, CopiesPastTheLastStepAreRefused) {
    CFormation* a = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    AddPeople(doc, a, 1, 3);
    // The first interval is refused and the second carried out; the modified flag is reset each
    // pass so IsModified reflects only that run.
    for (const int every : {30001, 30000}) {
        SCOPED_TRACE(every);
        messages.shown.clear();
        doc.SetModifiedFlag(false);
        Select({a});
        const std::vector<uint8_t> before = doc.SaveShow();
        AnswerFull([every](CManeuverDlg& d) {
            d.m_nStepOfShow = 8;
            d.m_bMultipleCopies = TRUE;
            d.m_nCopyEvery = every;
        });
        view->OnManeuver();
        // From step 0 with one copy every 30000, the first copy already passes target 8 and is the
        // last, so the else branch requires it to land exactly on kLastMovableStep, while 30001
        // must exceed it.
        if (every > kLastMovableStep) {
            ASSERT_EQ(messages.Texts(), std::vector<std::string>{kStepLimitText});
            EXPECT_EQ(messages.shown[0].caption, "Maneuver");
            EXPECT_EQ(doc.SaveShow(), before);
            EXPECT_FALSE(doc.HasUndoSnapshot());
            EXPECT_FALSE(doc.IsModified());
        } else {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_EQ(doc.m_formations.back()->m_nStep, kLastMovableStep);
        }
    }
}

TEST_F(ManeuverFixture, UndoRestoresTheShowByteForByte) {
    struct Case {
        const char* name;
        bool toMemory;
        std::function<void(ManeuverFixture&)> answer;
    };
    const Case cases[] = {
        {"QuickToMemory", true, [](ManeuverFixture& f) { f.AnswerQuick(nullptr); }},
        {"SplitToFile", false,
         [](ManeuverFixture& f) {
             f.AnswerFull([](CManeuverDlg& d) {
                 d.m_nFormations = 2;
                 d.m_bPivot = TRUE;
                 d.m_nDegrees = 30;
                 d.m_nWaitBeforeFirst = 1;
                 d.m_nWaitBeforeStep = 1;
             });
         }},
        {"CopiesAndShapeToMemory", true,
         [](ManeuverFixture& f) {
             f.AnswerFull([](CManeuverDlg& d) {
                 d.m_nStepOfShow = 12;
                 d.m_bMultipleCopies = TRUE;
                 d.m_nCopyEvery = 4;
                 d.m_bChangeShape = TRUE;
                 d.m_nShape = kindEllipse;
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's document is reused, so its lists, selection and step are reset for each
        // case.
        doc.m_formations.clear();
        doc.m_people.clear();
        doc.m_selection.clear();
        doc.SetCurrentStep(0);
        // Each case picks where the undo snapshot is kept.
        doc.m_bUndoToMemory = c.toMemory;
        CFormation* a = AddShape(doc, 0, kindRectangle, CRect(720, 720, 1440, 1080));
        CFormation* later = AddShape(doc, 8, kindLine, CRect(720, 2160, 1440, 2160));
        const std::vector<CPerson*> people = AddPeople(doc, a, 1, 6);
        // Member ID 1 already stands at step 8, so the maneuver also replaces an existing place,
        // which undo must restore.
        people[0]->AddPlace(nullptr, later, FALSE);
        Select({a});
        // Both sides of the final comparison go through ShowAtStep at step 0.
        const std::vector<uint8_t> before = ShowAtStep(doc, 0);
        c.answer(*this);
        view->OnManeuver();
        // Makes sure the command changed the show, so equality after undo means something.
        ASSERT_NE(doc.SaveShow(), before);
        doc.Undo();
        EXPECT_EQ(ShowAtStep(doc, 0), before);
        EXPECT_TRUE(test::SlotArraysConsistent(doc));
    }
}

TEST_F(ManeuverFixture, OneProgressTextAndOneSnapshot) {
    CFormation* a = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    AddPeople(doc, a, 1, 3);
    Select({a});
    AnswerFull([](CManeuverDlg& d) {
        d.m_nStepOfShow = 12;
        d.m_bMultipleCopies = TRUE;
        d.m_nCopyEvery = 4;
    });
    view->OnManeuver();
    // The wait cursor is released as often as it was taken.
    EXPECT_EQ(wait.depth, 0);
    // The status pane shows the last copy's step, 12, after copies at 4, 8 and 12.
    EXPECT_EQ(status.Pane(0), "Step: 12");
    int progress = 0;
    // Three copies are made, yet the progress text is shown exactly once.
    for (const auto& t : status.texts) progress += t.text == "Maneuvering...";
    EXPECT_EQ(progress, 1);
    EXPECT_TRUE(doc.HasUndoSnapshot());
}

// ---- TransferPeople and the people sort

TEST_F(ManeuverFixture, TransferPeopleChoosesTheSlotsOfItsMode) {
    struct Case {
        int mode, n, start;
        std::vector<int> ids;
    };
    // Mode 0 takes all slots, 1 the selected people, 2 the unselected, 3 every n from start (n 0
    // as 1), 4 n slots from start, and 7 none. Mode 1 gives IDs 3 and 7 in slot order, not in the
    // selection's order; mode 3 with n 4 from index 1 gives indexes 1, 5, 9, IDs 2, 6, 10.
    const Case cases[] = {
        {0, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {1, 0, 0, {3, 7}},
        {2, 0, 0, {1, 2, 4, 5, 6, 8, 9, 10}},
        {3, 4, 1, {2, 6, 10}},
        {3, 0, 8, {9, 10}},  // every 0 counts as every 1
        {4, 3, 6, {7, 8, 9}},
        {4, 5, 8, {9, 10}},   // as far as the slots go
        {4, 3, 12, {}},
        {7, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " n " << c.n << " start "
                                          << c.start);
        CKoDoc show;
        CKoView v(&show, &window);
        CFormation* source = AddShape(show, 0, kindRectangle, CRect(720, 720, 1440, 1080));
        const std::vector<CPerson*> people = AddPeople(show, source, 1, 10);
        CFormation* target = AddShape(show, 8, kindLine, CRect(720, 2160, 1440, 2160));
        // The selection lists IDs 7 and 3 out of slot order.
        v.m_peopleSelection = {people[6], people[2]};
        // The return value is the number of people moved onto the target.
        EXPECT_EQ(v.TransferPeople(source, target, c.mode, c.n, c.start),
                  static_cast<int>(c.ids.size()));
        EXPECT_EQ(SlotIds(target), c.ids);
        // The target is at another step, so the source keeps all ten.
        EXPECT_EQ(source->m_nPeople, 10);
        EXPECT_TRUE(test::SlotArraysConsistent(show));
    }
}

// Here the target shares the source's step, so the people move off the source, which ends with no
// one.
TEST_F(ManeuverFixture, TransferOntoTheSourcesOwnStepWalksNoChangingSlots) {
    CFormation* source = AddShape(doc, 0, kindRectangle, CRect(720, 720, 1440, 1080));
    AddPeople(doc, source, 1, 6);
    CFormation* target = AddShape(doc, 0, kindLine, CRect(720, 2160, 1440, 2160));
    EXPECT_EQ(view->TransferPeople(source, target, 0, 0, 0), 6);
    EXPECT_EQ(SlotIds(target), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(source->m_nPeople, 0);
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
}

TEST_F(ManeuverFixture, SortSelectedPeopleIsStableAscending) {
    CFormation* f = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    const std::vector<CPerson*> p = AddPeople(doc, f, 1, 5);
    // IDs 1..5 stand left to right at y 720; groups 3, 9 (counts as -1), 3, 0, 5.
    const int groups[] = {3, 9, 3, 0, 5};
    for (int i = 0; i < 5; ++i) p[i]->m_nGroup = groups[i];
    // ID 0 makes p[4] sort first by ID.
    p[4]->m_nIdNumber = 0;
    struct Case {
        int mode;
        std::vector<CPerson*> sorted;
    };
    // X keeps left-to-right order, Y keeps the given order since all stand at y 720, ID puts 0
    // first, and section sorts groups -1, 0, 3, 3, 5 with p[2] before p[0] because it comes first
    // in the input.
    const Case cases[] = {
        {divideByX, {p[0], p[1], p[2], p[3], p[4]}},
        {divideByY, {p[4], p[2], p[0], p[3], p[1]}},  // all equal: the order stays
        {divideById, {p[4], p[0], p[1], p[2], p[3]}},
        {divideBySection, {p[1], p[3], p[2], p[0], p[4]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Reset for each case because the sort rearranges the selection in place.
        view->m_peopleSelection = {p[4], p[2], p[0], p[3], p[1]};
        view->SortSelectedPeople(c.mode);
        EXPECT_EQ(view->m_peopleSelection, c.sorted);
    }
}

// ---- People > Maneuver

struct PeopleManeuver : ManeuverFixture {
    CFormation* templ = nullptr;
    std::vector<CPerson*> people;
    void SetUp() override {
        templ = AddShape(doc, 0, kindRectangle, CRect(1440, 720, 2160, 1080));
        people = AddPeople(doc, templ, 1, 5);
        // All five are selected, listed out of slot order.
        view->m_peopleSelection = {people[4], people[0], people[3], people[1], people[2]};
    }
};

TEST_F(PeopleManeuver, FivePeopleIntoThreeFormationsOfTwo) {
    AnswerPeople([](CManeuverPeopleDlg& d) {
        d.m_nFormations = 3;
        d.m_nPeoplePerFormation = 2;
        d.m_nDivide = divideById;
        d.m_bFlex = TRUE;
    });
    view->RunCommand(ID_PEOPLE_MANEUVER);
    ASSERT_TRUE(peoplePreset);
    // The preset puts all five selected people in one formation at step 0 + 8, with the template's
    // kind and division by X.
    EXPECT_EQ(peoplePreset->m_nPeoplePerFormation, 5);
    EXPECT_EQ(peoplePreset->m_nStepOfShow, 8);
    EXPECT_EQ(peoplePreset->m_nShape, kindRectangle);
    EXPECT_EQ(peoplePreset->m_nDivide, divideByX);
    EXPECT_EQ(peoplePreset->Context().m_nSelectedPeople, 5);
    const std::vector<CFormation*> made = FormationsAfter(doc, 0);
    ASSERT_EQ(made.size(), 3u);
    // Divided by ID in blocks of two, so the last formation holds only the fifth person.
    EXPECT_EQ(SlotIds(made[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(SlotIds(made[1]), (std::vector<int>{3, 4}));
    EXPECT_EQ(SlotIds(made[2]), (std::vector<int>{5}));
    for (CFormation* f : made) {
        EXPECT_EQ(f->m_nStep, 8);
        EXPECT_EQ(f->m_nKind, kindRectangle);
        for (int i = 0; i < f->m_nPeople; ++i) EXPECT_TRUE(f->m_places[i]->m_bFlex);
    }
    // Everyone selected was carried, so the people selection is emptied.
    EXPECT_TRUE(view->m_peopleSelection.empty());
    EXPECT_EQ(doc.m_nCurrentStep, 8);
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
    ExpectPeopleOnTheirSlots(0);
}

TEST_F(PeopleManeuver, AnotherShapeIsConvertedAndTheRestStaySelected) {
    // With the default of one formation, three people are carried and the other two stay selected.
    AnswerPeople([](CManeuverPeopleDlg& d) {
        d.m_nShape = kindEllipse;
        d.m_nPeoplePerFormation = 3;
    });
    view->RunCommand(ID_PEOPLE_MANEUVER);
    const std::vector<CFormation*> made = FormationsAfter(doc, 0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->m_nKind, kindEllipse);
    EXPECT_EQ(made[0]->m_nPeople, 3);
    EXPECT_EQ(view->m_peopleSelection.size(), 2u);
    EXPECT_EQ(templ->m_nKind, kindRectangle);
    EXPECT_EQ(templ->m_nPeople, 5);
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
}

TEST_F(PeopleManeuver, RefusalsQuestionsAndUndo) {
    // A selected member without a place at the current step.
    auto* loose = new CPerson();
    loose->m_pDocument = &doc;
    doc.m_people.emplace_back(loose);
    view->m_peopleSelection.push_back(loose);
    view->RunCommand(ID_PEOPLE_MANEUVER);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "To use this command, first select one or more people who are on formations.");
    EXPECT_EQ(messages.shown[0].caption, "People Maneuver");
    EXPECT_FALSE(peoplePreset);
    // Removed so the rest of the test sees only the five placed people.
    view->m_peopleSelection.pop_back();

    // Someone already placed at the target: No changes nothing.
    CFormation* later = AddShape(doc, 8, kindLine, CRect(720, 2160, 1440, 2160));
    // Member ID 3 is placed at the target step 8, so the question is asked.
    people[2]->AddPlace(nullptr, later, FALSE);
    const std::vector<uint8_t> withLater = doc.SaveShow();
    messages.shown.clear();
    messages.Answer(IDNO);
    AnswerPeople(nullptr);
    view->RunCommand(ID_PEOPLE_MANEUVER);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Some of the selected people are already assigned on the target step.  They will "
              "lose their current assignments.  Do you want to continue anyway?");
    EXPECT_EQ(messages.shown[0].caption, "Maneuver People");
    EXPECT_EQ(doc.SaveShow(), withLater);
    EXPECT_EQ(view->m_peopleSelection.size(), 5u);

    // Yes: done, then undone byte for byte.
    const std::vector<uint8_t> atZero = ShowAtStep(doc, 0);
    AnswerPeople(nullptr);
    view->RunCommand(ID_PEOPLE_MANEUVER);
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
    // Member 3 has left `later` for the new formation, so `later` is empty.
    EXPECT_EQ(later->m_nPeople, 0);
    doc.Undo();
    EXPECT_EQ(ShowAtStep(doc, 0), atZero);
}

TEST_F(ManeuverFixture, TheMenuCommandsRunAndAreDisabledIn3D) {
    CFormation* a = AddShape(doc, 0, kindLine, CRect(720, 720, 1440, 720));
    const std::vector<CPerson*> people = AddPeople(doc, a, 1, 2);
    for (int id : {ID_FORMATION_MANEUVER, ID_PEOPLE_MANEUVER}) {
        CCmdUI ui(id);
        EXPECT_TRUE(view->RunUpdate(ui));
        EXPECT_TRUE(ui.m_bEnabled) << id;
    }
    AnswerQuick(nullptr);
    EXPECT_TRUE(view->RunCommand(ID_FORMATION_MANEUVER));
    // Nothing is selected, yet the single formation is carried from 0 to 8, as in the
    // OnlyElsewhere row.
    EXPECT_EQ(doc.m_nCurrentStep, 8);
    view->m_peopleSelection = people;
    AnswerPeople(nullptr);
    EXPECT_TRUE(view->RunCommand(ID_PEOPLE_MANEUVER));
    // The people command then moves from 8 to 16.
    EXPECT_EQ(doc.m_nCurrentStep, 16);
    // The host records the dialogs it opened in order, one per command run here.
    EXPECT_EQ(dialogHost.opened, (std::vector<int>{158, 135}));
    // In 3D mode both menu items are disabled.
    view->On3DMode();
    for (int id : {ID_FORMATION_MANEUVER, ID_PEOPLE_MANEUVER}) {
        CCmdUI ui(id);
        view->RunUpdate(ui);
        EXPECT_FALSE(ui.m_bEnabled) << id;
    }
}

}  // namespace
}  // namespace ko
