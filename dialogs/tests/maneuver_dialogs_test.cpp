/*
 * Drives the maneuver dialogs through a fake host: the small one, the full one and Maneuver
 * People. It checks how typed text, clicks and focus loss change the linked fields and members,
 * and what OK accepts or refuses. Context, PresetQuick and PresetFull give each dialog the state
 * the calling command gives it before it opens; each test then opens the dialog through
 * FakeDialogHost and acts through the DialogDriver it returns. The full dialog's option rules form
 * one table of OptionCase rows, run as a parameterised suite. The last test checks
 * LeavesAndFactorsText, the text the full and the people dialogs both show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "dialogs/maneuver_dlg.h"
#include "dialogs/maneuver_people_dlg.h"
#include "dialogs/maneuver_quick_dlg.h"
#include "dialogs/maneuver_steps.h"
#include "model/wintypes.h"

namespace ko::dlg {
namespace {

using testing::DialogDriver;
using testing::FakeDialogHost;

// Builds the context a dialog reads: the current step of the show, the selected formations as kind
// and number of people, and how many people are selected.
ManeuverContext Context(int current, std::vector<ManeuverContext::Formation> formations,
                        int selectedPeople = 0) {
    ManeuverContext c;
    c.m_nCurrentStep = current;
    c.m_formations = std::move(formations);
    c.m_nSelectedPeople = selectedPeople;
    return c;
}

// As the command presets the small dialog.
void PresetQuick(CManeuverQuickDlg& d, int current) {
    // One selected line of four. Steps 8 with step of show current + 8 keeps the two step fields
    // linked, steps being step of show minus current.
    d.SetContext(Context(current, {{kindLine, 4}}));
    d.m_nSteps = 8;
    d.m_nStepOfShow = current + 8;
    d.m_nMode = quickFloat;
}

// As the command presets the full dialog after "More Options" from a Float small dialog.
void PresetFull(CManeuverDlg& d, int current, std::vector<ManeuverContext::Formation> selected) {
    // Besides the selected formations, copies the current step into the dialog's own member, moves
    // "0.0" inches and chooses all people.
    d.SetContext(Context(current, std::move(selected)));
    d.m_nSteps = 8;
    d.m_nStepOfShow = current + 8;
    d.m_bFloat = 1;
    d.m_nCurrentStep = current;
    d.m_nCopyEvery = 1;
    d.m_nFormations = 1;
    d.m_nChoosePeople = chooseAll;
    d.m_strMoveInches = "0.0";
}

using Q = CManeuverQuickDlg;
using F = CManeuverDlg;
using P = CManeuverPeopleDlg;

// ---- The small dialog

TEST(ManeuverQuickDlg, StepButtonsAndFocusLossKeepTheStepsLinked) {
    FakeDialogHost host;
    Q dlg;
    // Current step 16, so the step of show opens at 24.
    PresetQuick(dlg, 16);
    DialogDriver d = host.Open(dlg);
    EXPECT_EQ(d.Text(Q::kIdStepOfShow), "24");
    d.Click(Q::kIdMinus8);  // 8 is not above 8
    EXPECT_EQ(d.Text(Q::kIdSteps), "8");
    EXPECT_EQ(d.Text(Q::kIdStepOfShow), "24");
    // Minus takes steps from 8 to 7 and the step of show follows to 23; Plus8 then gives 15 steps
    // and 31.
    d.Click(Q::kIdMinus);
    EXPECT_EQ(d.Text(Q::kIdSteps), "7");
    EXPECT_EQ(d.Text(Q::kIdStepOfShow), "23");
    d.Click(Q::kIdPlus8);
    EXPECT_EQ(d.Text(Q::kIdStepOfShow), "31");
    d.Type(Q::kIdStepOfShow, "40");
    // When the focus leaves, the steps are worked back from the step of show: 40 − 16 = 24.
    d.Leave(Q::kIdStepOfShow);
    EXPECT_EQ(d.Text(Q::kIdSteps), "24");
    // The small dialog has no floor: 0 steps stays 0, and step of show follows.
    d.Type(Q::kIdSteps, "0");
    d.Leave(Q::kIdSteps);
    EXPECT_EQ(d.Text(Q::kIdStepOfShow), "16");
    // The minus button still does not go below 0.
    d.Click(Q::kIdMinus);
    EXPECT_EQ(d.Text(Q::kIdSteps), "0");
}

// What the focused field holds counts, whether OK comes by Enter, by a click or through "More
// Options".
TEST(ManeuverQuickDlg, TheFocusedFieldsRuleRunsBeforeOkAndMoreOptions) {
    // Each case types into one field and ends the dialog its own way, then checks the result, any
    // refusal and both step members.
    struct Case {
        const char* name;
        int field;
        std::string typed;
        std::function<void(DialogDriver&)> end;
        int result;          // 0: still open
        std::string box;     // the refusal, if any
        int steps, stepOfShow;
    };
    // With current step 16: 12 steps give step of show 28, and step of show 20 gives 4 steps. Zero
    // steps, or step of show 10 (−6 steps), are refused because the target is not after step 16,
    // yet the members still hold the linked values.
    const Case cases[] = {
        {"EnterInSteps", Q::kIdSteps, "12", [](DialogDriver& d) { d.PressEnter(); }, IDOK, "", 12,
         28},
        {"EnterInStepOfShow", Q::kIdStepOfShow, "20", [](DialogDriver& d) { d.PressEnter(); },
         IDOK, "", 4, 20},
        {"EnterWithNoSteps", Q::kIdSteps, "0", [](DialogDriver& d) { d.PressEnter(); }, 0,
         "Absolute step must be greater than current step.", 0, 16},
        {"EnterWithAStepBefore", Q::kIdStepOfShow, "10", [](DialogDriver& d) { d.PressEnter(); },
         0, "Absolute step must be greater than current step.", -6, 10},
        {"MoreOptionsClicked", Q::kIdSteps, "12",
         [](DialogDriver& d) { d.Click(Q::kIdMoreOptions); }, kManeuverMoreOptions, "", 12, 28},
        {"OkClicked", Q::kIdStepOfShow, "30", [](DialogDriver& d) { d.ClickOk(); }, IDOK, "", 14,
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDialogHost host;
        Q dlg;
        PresetQuick(dlg, 16);
        DialogDriver d = host.Open(dlg);
        d.Type(c.field, c.typed);
        c.end(d);
        // The result is read only once the dialog has ended; 0 stands for still open.
        EXPECT_EQ(d.Ended() ? d.Result() : 0, c.result);
        EXPECT_EQ(host.BoxTexts(), c.box.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{c.box});
        // Guarded so that a failed count above does not lead to indexing an empty list.
        if (!c.box.empty() && !host.boxes.empty()) {
            EXPECT_EQ(host.boxes[0].caption, "Maneuver");
        }
        EXPECT_EQ(dlg.m_nSteps, c.steps);
        EXPECT_EQ(dlg.m_nStepOfShow, c.stepOfShow);
    }
}

// Each case sets options, then checks which of mode, flex, degrees, clockwise, simple and reverse
// remain.
TEST(ManeuverQuickDlg, EachModeKeepsOnlyItsOwnOptions) {
    struct Case {
        const char* name;
        std::function<void(DialogDriver&)> act;
        int mode, flex, degrees, clockwise, simple, reverse;
    };
    // Sets options that other modes own, so each case shows which ones its last click clears.
    auto everything = [](DialogDriver& d) {
        d.Click(Q::kIdFlex);
        d.Type(Q::kIdDegrees, "45");
        d.Click(Q::kIdClockwise);
        d.Click(Q::kIdSimple);
    };
    // The last click picks the mode. Reverse gives Follow and keeps only reverse; Clockwise, or
    // degrees typed and left, gives Pivot and drops flex. Flex clicked again gives Float with flex
    // and simple; the Float radio keeps simple but not flex.
    const Case cases[] = {
        {"ReverseMakesFollow", [&](DialogDriver& d) { everything(d); d.Click(Q::kIdReverse); },
         quickFollow, 0, 0, 0, 0, 1},
        {"ClockwiseMakesPivot", [](DialogDriver& d) { d.Click(Q::kIdFlex); d.Click(Q::kIdClockwise); },
         quickPivot, 0, 0, 1, 0, 0},
        {"DegreesLeftMakePivot",
         [](DialogDriver& d) { d.Type(Q::kIdDegrees, "90"); d.Leave(Q::kIdDegrees); },
         quickPivot, 0, 90, 0, 0, 0},
        {"FlexMakesFloat", [&](DialogDriver& d) { everything(d); d.Click(Q::kIdFlex); },
         quickFloat, 1, 0, 0, 1, 0},
        {"FloatRadioKeepsSimple",
         [&](DialogDriver& d) { everything(d); d.Click(Q::kIdFloat); }, quickFloat, 0, 0, 0, 1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDialogHost host;
        Q dlg;
        // Current step 0 in these cases.
        PresetQuick(dlg, 0);
        DialogDriver d = host.Open(dlg);
        c.act(d);
        EXPECT_EQ(dlg.m_nMode, c.mode);
        EXPECT_EQ(dlg.m_bFlex, c.flex);
        EXPECT_EQ(dlg.m_nDegrees, c.degrees);
        EXPECT_EQ(dlg.m_bClockwise, c.clockwise);
        EXPECT_EQ(dlg.m_bSimple, c.simple);
        EXPECT_EQ(dlg.m_bReverse, c.reverse);
    }
}

// ---- The full dialog: its option rules as one table of clicks and the members they leave

struct Act {
    // One user action; text is used only by Type.
    enum Kind { Click, Type, Leave } kind;
    int id;
    std::string text = {};
};

// One row of the full dialog's option table: the selected formations, optional member changes on
// top of PresetFull, the acts in order, and member pointers with the int or text each must end up
// holding.
struct OptionCase {
    const char* name;
    std::vector<ManeuverContext::Formation> selected;
    std::function<void(ManeuverMembers&)> preset;  // on top of the command's presets
    std::vector<Act> acts;
    std::vector<std::pair<int ManeuverMembers::*, int>> ints;
    std::vector<std::pair<std::string ManeuverMembers::*, std::string>> texts;
};

// Two lines of 7 and 5 people, twelve selected in all, as the formation-split cases expect.
const std::vector<ManeuverContext::Formation> kTwoLines = {{kindLine, 7}, {kindLine, 5}};
const std::vector<ManeuverContext::Formation> kTwoArcs = {{kindArc, 4}, {kindArc, 4}};
const std::vector<ManeuverContext::Formation> kArcAndLine = {{kindArc, 4}, {kindLine, 4}};

using M = ManeuverMembers;

// A function-local static, so the table is built once and the reference passed to ValuesIn stays
// valid.
const std::vector<OptionCase>& OptionCases() {
    // Worked values, with current step 16 and 8 steps. A move direction fills the inches with the
    // march distance, 8 × 22.5 = 180; Plus8 makes 16 steps, step of show 32 and 360 inches. Zero
    // steps, or a step of show of 3, become 1 step to step 17. Twelve people in 5 formations give
    // 2 per formation with 2 left over. A wait before of 1 leaves 7 after the first step, so the
    // two still add up to 8.
    static const std::vector<OptionCase> cases = {
        {"PivotClearsFloat", kTwoLines, nullptr, {{Act::Click, F::kIdPivot}},
         {{&M::m_bPivot, 1}, {&M::m_bFloat, 0}, {&M::m_bFlex, 0}}, {}},
        {"DegreesTypedMakePivot", kTwoLines,
         [](M& m) { m.m_bFollowLead = 1; m.m_bReverse = 1; m.m_bFloat = 0; },
         {{Act::Type, F::kIdDegrees, "30"}},
         {{&M::m_bPivot, 1}, {&M::m_nDegrees, 30}, {&M::m_bFollowLead, 0}, {&M::m_bReverse, 0}},
         {}},
        {"ReverseMakesFollowAndClearsCopiesAndWaits", kTwoLines,
         [](M& m) { m.m_bMultipleCopies = 1; m.m_nCopyEvery = 4; m.m_nWaitBeforeFirst = 2; },
         {{Act::Click, F::kIdReverse}},
         {{&M::m_bFollowLead, 1}, {&M::m_bReverse, 1}, {&M::m_bFloat, 0},
          {&M::m_bMultipleCopies, 0}, {&M::m_nCopyEvery, 0}, {&M::m_nWaitBeforeFirst, 0}},
         {}},
        {"XYThenYX", kTwoLines, nullptr, {{Act::Click, F::kIdXY}, {Act::Click, F::kIdYX}},
         {{&M::m_bXY, 0}, {&M::m_bYX, 1}, {&M::m_bFloat, 0}}, {}},
        {"SkewClearsAlmostEverything", kTwoLines,
         [](M& m) {
             m.m_bMoveLeft = 1; m.m_strMoveInches = "10"; m.m_bExpandUp = 1;
             m.m_strExpandFactor = "2"; m.m_nFormations = 3; m.m_bSplitInterleave = 1;
             m.m_bChangeShape = 1; m.m_nShape = 1; m.m_bMerge = 1; m.m_strSkewAmount = "1.5";
         },
         {{Act::Click, F::kIdSkew}},
         {{&M::m_bSkew, 1}, {&M::m_bMoveLeft, 0}, {&M::m_bExpandUp, 0}, {&M::m_nFormations, 1},
          {&M::m_bSplitInterleave, 0}, {&M::m_bChangeShape, 0}, {&M::m_nShape, -1},
          {&M::m_bMerge, 0}, {&M::m_bFloat, 0}},
         {{&M::m_strMoveInches, ""}, {&M::m_strExpandFactor, ""}, {&M::m_strSkewAmount, "1.5"}}},
        {"AmountTypedTurnsSkewOn", kTwoLines, nullptr, {{Act::Type, F::kIdSkewAmount, "0.3"}},
         {{&M::m_bSkew, 1}, {&M::m_bFloat, 0}}, {{&M::m_strSkewAmount, "0.3"}}},
        {"AmountMinusWaitsForTheFocusToLeave", kTwoLines, nullptr,
         {{Act::Type, F::kIdSkewAmount, "-"}}, {{&M::m_bSkew, 0}, {&M::m_bFloat, 1}},
         {{&M::m_strSkewAmount, "-"}}},
        {"AmountNotPositiveIsEmptiedOnLeaving", kTwoLines, nullptr,
         {{Act::Type, F::kIdSkewAmount, "-2"}, {Act::Leave, F::kIdSkewAmount}},
         {{&M::m_bSkew, 0}}, {{&M::m_strSkewAmount, ""}}},
        {"ChangeChoosesRectangle", kTwoArcs, nullptr, {{Act::Click, F::kIdChangeShape}},
         {{&M::m_bChangeShape, 1}, {&M::m_nShape, kindRectangle}}, {}},
        {"ChangeUncheckedChoosesNoShape", kTwoLines, nullptr,
         {{Act::Click, F::kIdChangeShape}, {Act::Click, F::kIdChangeShape}},
         {{&M::m_bChangeShape, 0}, {&M::m_nShape, -1}}, {}},
        {"AShapeChecksChange", kTwoLines, nullptr, {{Act::Click, F::kIdCurve}},
         {{&M::m_bChangeShape, 1}, {&M::m_nShape, kindCurve}}, {}},
        {"ArcChangeOnArcs", kTwoArcs, nullptr,
         {{Act::Click, F::kIdPivot}, {Act::Click, F::kIdArcChange}},
         {{&M::m_bArcChange, 1}, {&M::m_bPivot, 0}, {&M::m_bFloat, 0}}, {}},
        {"StartClockwiseOnArcsChecksArcChange", kTwoArcs, nullptr,
         {{Act::Click, F::kIdStartClockwise}},
         {{&M::m_bStartClockwise, 1}, {&M::m_bArcChange, 1}, {&M::m_bFloat, 0}}, {}},
        {"StartClockwiseWithALineStaysOff", kArcAndLine, nullptr,
         {{Act::Click, F::kIdStartClockwise}},
         {{&M::m_bStartClockwise, 0}, {&M::m_bArcChange, 0}, {&M::m_bFloat, 1}}, {}},
        {"MoveLeftThenRight", kTwoLines, nullptr,
         {{Act::Click, F::kIdMoveLeft}, {Act::Click, F::kIdMoveRight}},
         {{&M::m_bMoveLeft, 0}, {&M::m_bMoveRight, 1}}, {{&M::m_strMoveInches, "180.00"}}},
        {"NoMoveDirectionLeftEmptiesTheInches", kTwoLines, nullptr,
         {{Act::Click, F::kIdMoveUp}, {Act::Click, F::kIdMoveUp}}, {{&M::m_bMoveUp, 0}},
         {{&M::m_strMoveInches, ""}}},
        {"TypedInchesStay", kTwoLines, nullptr,
         {{Act::Type, F::kIdMoveInches, "12.5"}, {Act::Click, F::kIdMoveDown}},
         {{&M::m_bMoveDown, 1}}, {{&M::m_strMoveInches, "12.5"}}},
        {"StepButtonsMoveStepOfShowAndTheDistance", kTwoLines, nullptr,
         {{Act::Click, F::kIdPlus8}},
         {{&M::m_nSteps, 16}, {&M::m_nStepOfShow, 32}}, {{&M::m_strMoveInches, "360.00"}}},
        {"StepsBelowOneBecomeOne", kTwoLines, nullptr,
         {{Act::Type, F::kIdSteps, "0"}, {Act::Leave, F::kIdSteps}},
         {{&M::m_nSteps, 1}, {&M::m_nStepOfShow, 17}}, {}},
        {"StepOfShowNotAfterTheCurrentStep", kTwoLines, nullptr,
         {{Act::Type, F::kIdStepOfShow, "3"}, {Act::Leave, F::kIdStepOfShow}},
         {{&M::m_nSteps, 1}, {&M::m_nStepOfShow, 17}}, {}},
        {"MultipleCopiesAtLeastEveryStep", kTwoLines,
         [](M& m) { m.m_nCopyEvery = 0; m.m_bPivot = 1; m.m_bFollowLead = 1; m.m_bReverse = 1; },
         {{Act::Click, F::kIdMultipleCopies}},
         {{&M::m_nCopyEvery, 1}, {&M::m_bPivot, 0}, {&M::m_bFollowLead, 0}, {&M::m_bReverse, 1}},
         {}},
        {"MergeClearsTheMoveAndUncheckingClearsInterleave", kTwoLines,
         [](M& m) { m.m_bMoveLeft = 1; m.m_strMoveInches = "5"; },
         {{Act::Click, F::kIdInterleave}, {Act::Click, F::kIdMerge}},
         {{&M::m_bMerge, 0}, {&M::m_bInterleave, 0}, {&M::m_bMoveLeft, 1}}, {}},
        {"InterleaveChecksMerge", kTwoLines, [](M& m) { m.m_bMultipleCopies = 1; },
         {{Act::Click, F::kIdInterleave}},
         {{&M::m_bMerge, 1}, {&M::m_bInterleave, 1}, {&M::m_bMultipleCopies, 0}}, {}},
        {"SplitInterleaveAtLeastTwo", kTwoLines, nullptr, {{Act::Click, F::kIdSplitInterleave}},
         {{&M::m_bSplitInterleave, 1}, {&M::m_nFormations, 2}}, {}},
        {"ExpandClearsMerge", kTwoLines, [](M& m) { m.m_bMerge = 1; m.m_bInterleave = 1; },
         {{Act::Click, F::kIdExpandLeft}},
         {{&M::m_bExpandLeft, 1}, {&M::m_bMerge, 0}, {&M::m_bInterleave, 0}}, {}},
        {"TwelvePeopleInFive", kTwoLines, [](M& m) { m.m_bMerge = 1; },
         {{Act::Type, F::kIdFormations, "5"}, {Act::Leave, F::kIdFormations}},
         {{&M::m_nPeoplePerFormation, 2}, {&M::m_bMerge, 0}},
         {{&M::m_strFactors, "Leaves: 2    Factors: 2 3 4 6 "}}},
        {"PeoplePerFormationGivesTheCount", kTwoLines, [](M& m) { m.m_bSplitInterleave = 1; },
         {{Act::Type, F::kIdPeoplePerFormation, "1"}, {Act::Leave, F::kIdPeoplePerFormation}},
         {{&M::m_nFormations, 12}, {&M::m_bSplitInterleave, 0}},
         {{&M::m_strFactors, "Leaves: 0    Factors: 2 3 4 6 "}}},
        {"MorePeoplePerFormationThanThereAre", kTwoLines, nullptr,
         {{Act::Type, F::kIdFormations, "3"}, {Act::Leave, F::kIdFormations},
          {Act::Type, F::kIdPeoplePerFormation, "20"}, {Act::Leave, F::kIdPeoplePerFormation}},
         {{&M::m_nFormations, 3}}, {{&M::m_strFactors, "Leaves: 0    Factors: 2 3 4 6 "}}},
        {"NoFormationsBecomeOne", kTwoLines, nullptr,
         {{Act::Type, F::kIdFormations, "0"}, {Act::Leave, F::kIdFormations}},
         {{&M::m_nFormations, 1}, {&M::m_nPeoplePerFormation, 12}}, {}},
        {"WaitPresetKeepsEachTotal", kTwoLines, nullptr,
         {{Act::Type, F::kIdWaitBeforeStep, "1"}, {Act::Leave, F::kIdWaitBeforeStep}},
         {{&M::m_nWaitAfterFirst, 7}, {&M::m_nWaitAfterStep, -1}}, {}},
        {"WaitPresetLeavesAfterWaitsSet", kTwoLines, [](M& m) { m.m_nWaitAfterStep = 2; },
         {{Act::Type, F::kIdWaitBeforeStep, "1"}, {Act::Leave, F::kIdWaitBeforeStep}},
         {{&M::m_nWaitAfterFirst, 0}, {&M::m_nWaitAfterStep, 2}}, {}},
    };
    return cases;
}

// googletest prints a parameter through this overload, so failures show the case name instead of
// raw bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class FullOptionRules : public ::testing::TestWithParam<OptionCase> {};

// Opens with PresetFull at step 16, applies the case's preset and replays its acts. It then checks
// each listed member; no case may raise a message box.
TEST_P(FullOptionRules, LeaveTheMembers) {
    const OptionCase& c = GetParam();
    FakeDialogHost host;
    F dlg;
    PresetFull(dlg, 16, c.selected);
    // preset is nullptr in cases with nothing to add.
    if (c.preset) c.preset(dlg);
    DialogDriver d = host.Open(dlg);
    for (const Act& a : c.acts) {
        switch (a.kind) {
        case Act::Click: d.Click(a.id); break;
        case Act::Type: d.Type(a.id, a.text); break;
        case Act::Leave: d.Leave(a.id); break;
        }
    }
    // Member pointers let one loop read any listed int or text member of the dialog.
    for (const auto& [member, value] : c.ints) EXPECT_EQ(dlg.*member, value);
    for (const auto& [member, value] : c.texts) EXPECT_EQ(dlg.*member, value);
    EXPECT_TRUE(host.boxes.empty());
}

// Test names come from the case names, which are plain identifiers as googletest requires.
INSTANTIATE_TEST_SUITE_P(Maneuver, FullOptionRules, ::testing::ValuesIn(OptionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Arc Change is enabled only when every selected formation is an arc; Merge and Interleave only
// when more than one formation is selected.
TEST(ManeuverDlg, OpensWithArcChangeAndMergeEnabledOnlyWhereTheyApply) {
    struct Case {
        std::vector<ManeuverContext::Formation> selected;
        bool arcChange, merge;
    };
    const Case cases[] = {{kTwoArcs, true, true}, {kArcAndLine, false, true},
                          {{{kindArc, 3}}, true, false}};
    for (const Case& c : cases) {
        FakeDialogHost host;
        F dlg;
        PresetFull(dlg, 0, c.selected);
        // Set before opening, to show that opening clears it whether or not the button is enabled.
        dlg.m_bArcChange = 1;
        DialogDriver d = host.Open(dlg);
        EXPECT_EQ(d.Enabled(F::kIdArcChange), c.arcChange);
        EXPECT_EQ(d.Enabled(F::kIdMerge), c.merge);
        EXPECT_EQ(d.Enabled(F::kIdInterleave), c.merge);
        EXPECT_EQ(dlg.m_bArcChange, 0);
        EXPECT_EQ(d.Check(F::kIdArcChange), 0);
        EXPECT_EQ(d.Text(F::kIdMoveInches), "0.0");
    }
}

// Each case breaks one rule on top of valid presets, and the expected message names the rule OK
// reports.
TEST(ManeuverDlg, OkChecksInOrder) {
    struct Case {
        const char* name;
        std::function<void(ManeuverMembers&)> preset;
        std::string box;  // empty: OK closes the dialog
    };
    // 1001 steps and step of show 1017 are set together so the step link does not change them
    // first. Five waits before plus four after exceed the 8 steps; −4.0 is inside the skew limits
    // and −4.01 is outside.
    const Case cases[] = {
        {"Passes", [](M&) {}, ""},
        {"SkewWithoutAmount", [](M& m) { m.m_bSkew = 1; m.m_strSkewAmount = ""; },
         "Skew amount must be non-zero for skew maneuver."},
        {"SkewTooLarge", [](M& m) { m.m_bSkew = 1; m.m_strSkewAmount = "4.5"; },
         "Skew amount must be between 4.0 and -4.0."},
        {"SkewTooSmall", [](M& m) { m.m_bSkew = 1; m.m_strSkewAmount = "-4.01"; },
         "Skew amount must be between 4.0 and -4.0."},
        {"SkewAtTheLimit", [](M& m) { m.m_bSkew = 1; m.m_strSkewAmount = "-4.0"; }, ""},
        {"ChooseEveryZero", [](M& m) { m.m_nChoosePeople = chooseEvery; },
         "Choose every must be at least 1."},
        {"ChooseFromNegative",
         [](M& m) { m.m_nChoosePeople = chooseEvery; m.m_nChooseEvery = 2; m.m_nChooseFrom = -1; },
         "Choose from must be at least 0."},
        // The steps field's focus-loss rule runs before OK and links the two step fields, so
        // a preset step of show at or before the current step is put right first.
        {"TargetAtTheCurrentStepPutRight", [](M& m) { m.m_nStepOfShow = 16; }, ""},
        {"LeftAndRight", [](M& m) { m.m_bMoveLeft = m.m_bMoveRight = 1; },
         "Cannot move both right and left."},
        {"UpAndDown", [](M& m) { m.m_bMoveUp = m.m_bMoveDown = 1; },
         "Cannot move both up and down."},
        {"NegativeWaitAfter", [](M& m) { m.m_nWaitAfterFirst = -1; },
         "Number of steps to wait must be not be less than 0."},
        {"WaitsLongerThanTheMarch", [](M& m) { m.m_nWaitBeforeFirst = 5; m.m_nWaitAfterFirst = 4; },
         "Wait before plus wait after must not be greater than the number of steps."},
        {"TooManySteps", [](M& m) { m.m_nSteps = 1001; m.m_nStepOfShow = 1017; },
         "Number of steps must be between 1 and 1000."},
        {"NegativeInches", [](M& m) { m.m_strMoveInches = "-3"; },
         "Number of inches to move must not be less than 0."},
        {"CopyEveryZero", [](M& m) { m.m_bMultipleCopies = 1; m.m_nCopyEvery = 0; },
         "Copy step must be at least 1."},
        {"GateTurnTooFar", [](M& m) { m.m_nDegrees = 361; },
         "Gate turn degrees must be between 0 and 360."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDialogHost host;
        F dlg;
        PresetFull(dlg, 16, kTwoLines);
        c.preset(dlg);
        DialogDriver d = host.Open(dlg);
        d.ClickOk();
        EXPECT_EQ(host.BoxTexts(), c.box.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{c.box});
        EXPECT_EQ(d.Ended(), c.box.empty());
        // The same guard against indexing an empty list after a failed count.
        if (!c.box.empty() && !host.boxes.empty()) {
            EXPECT_EQ(host.boxes[0].caption, "Maneuver");
        }
    }
}

TEST(ManeuverDlg, MergeWithOneFormationAsks) {
    // Once for each answer to the question.
    for (int answer : {IDYES, IDNO}) {
        FakeDialogHost host;
        F dlg;
        PresetFull(dlg, 0, {{kindLine, 4}});
        dlg.m_bMerge = 1;
        DialogDriver d = host.Open(dlg);
        // The answer is set before OK, because the question is asked while the click is handled.
        host.AnswerBox(answer);
        d.ClickOk();
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text,
                  "Merge was chose but only one formation is selected.  Continue?");
        EXPECT_EQ(host.boxes[0].buttons, kButtonsYesNo);
        // Yes ends the dialog with IDOK; No leaves it open.
        EXPECT_EQ(d.Ended(), answer == IDYES);
        if (answer == IDYES) {
            EXPECT_EQ(d.Result(), IDOK);
        }
    }
}

TEST(ManeuverDlg, OkReadsArcChangeFromItsButton) {
    FakeDialogHost host;
    F dlg;
    PresetFull(dlg, 0, kTwoArcs);
    DialogDriver d = host.Open(dlg);
    // Checks the Arc Change button on a pair of arcs, where it is enabled.
    d.Click(F::kIdArcChange);
    dlg.m_bArcChange = 0;  // whatever the member says, the button decides
    d.ClickOk();
    ASSERT_TRUE(d.Ended());
    EXPECT_EQ(dlg.m_bArcChange, 1);
}

// ---- Maneuver People

TEST(ManeuverPeopleDlg, LeavesFactorsAndChecks) {
    // Each case types into one field and leaves it, checks the linked members and the
    // Leaves/Factors text, then presses OK.
    struct Case {
        const char* name;
        int field;
        std::string typed;
        int formations, perFormation;
        std::string factors;
        std::string box;  // what OK then says
    };
    // With 12 selected people: 3 formations of 4 leave 0, and 5 per formation makes 12/5 = 2
    // formations leaving 2. Twenty per formation makes 0 formations leaving all 12, which OK
    // refuses. Zero formations become 1 of 12. Thirteen formations give 0 per formation, which OK
    // also refuses.
    const Case cases[] = {
        {"ThreeFormations", P::kIdFormations, "3", 3, 4, "Leaves: 0    Factors: 2 3 4 6 ", ""},
        {"FivePerFormation", P::kIdPeoplePerFormation, "5", 2, 5, "Leaves: 2    Factors: 2 3 4 6 ",
         ""},
        {"MorePeopleThanSelected", P::kIdPeoplePerFormation, "20", 0, 20,
         "Leaves: 12    Factors: 2 3 4 6 ",
         "Number of people must not be greater than the number selected."},
        {"NoFormations", P::kIdFormations, "0", 1, 12, "Leaves: 0    Factors: 2 3 4 6 ", ""},
        {"MoreFormationsThanPeople", P::kIdFormations, "13", 13, 0,
         "Leaves: 12    Factors: 2 3 4 6 ", "Number of people must be at least 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDialogHost host;
        P dlg;
        // Current step 16, no formations and 12 selected people.
        dlg.SetContext(Context(16, {}, 12));
        dlg.m_nSteps = 8;
        dlg.m_nStepOfShow = 24;
        dlg.m_nShape = kindRectangle;
        dlg.m_nDivide = divideByX;
        dlg.m_nFormations = 1;
        dlg.m_nPeoplePerFormation = 12;
        DialogDriver d = host.Open(dlg);
        d.Type(c.field, c.typed);
        d.Leave(c.field);
        EXPECT_EQ(dlg.m_nFormations, c.formations);
        EXPECT_EQ(dlg.m_nPeoplePerFormation, c.perFormation);
        EXPECT_EQ(d.Text(P::kIdFactors), c.factors);
        d.ClickOk();
        EXPECT_EQ(host.BoxTexts(), c.box.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{c.box});
        if (!c.box.empty() && !host.boxes.empty()) {
            EXPECT_EQ(host.boxes[0].caption, "Maneuver People");
        }
    }
}

TEST(ManeuverPeopleDlg, StepsAreLinkedWithTheirFloors) {
    FakeDialogHost host;
    P dlg;
    dlg.SetContext(Context(16, {}, 3));
    dlg.m_nSteps = 8;
    dlg.m_nStepOfShow = 24;
    dlg.m_nFormations = 1;
    dlg.m_nPeoplePerFormation = 3;
    DialogDriver d = host.Open(dlg);
    d.Type(P::kIdSteps, "-3");
    d.Leave(P::kIdSteps);
    // Unlike the small dialog's, these steps have a floor: −3 becomes 1 and the step of show
    // follows to 17.
    EXPECT_EQ(d.Text(P::kIdSteps), "1");
    EXPECT_EQ(d.Text(P::kIdStepOfShow), "17");
    d.Click(P::kIdPlus8);
    // Plus8 adds 8 to both: 9 steps and step of show 25.
    EXPECT_EQ(d.Text(P::kIdStepOfShow), "25");
    d.Type(P::kIdStepOfShow, "10");
    d.PressEnter();  // the field's rule first: step 17, 1 step
    EXPECT_TRUE(d.Ended());
    // Step of show 10 is not after step 16, so the field's rule puts it at 17 before OK accepts.
    EXPECT_EQ(dlg.m_nStepOfShow, 17);
    EXPECT_EQ(dlg.m_nSteps, 1);
}

TEST(ManeuverSteps, LeavesAndFactorsText) {
    // Leaves is the people modulo the per-formation count, 12 mod 5 = 2; the factors listed for 12
    // are 2, 3, 4 and 6, without 1 and 12.
    EXPECT_EQ(LeavesAndFactorsText(12, 5), "Leaves: 2    Factors: 2 3 4 6 ");
    // Two has no factor other than 1 and itself, so the list is empty.
    EXPECT_EQ(LeavesAndFactorsText(2, 1), "Leaves: 0    Factors: ");
    // A divisor of zero gives leaves 0.
    EXPECT_EQ(LeavesAndFactorsText(7, 0), "Leaves: 0    Factors: ");
    // Zero people give leaves 0 and no factors.
    EXPECT_EQ(LeavesAndFactorsText(0, 3), "Leaves: 0    Factors: ");
}

}  // namespace
}  // namespace ko::dlg
