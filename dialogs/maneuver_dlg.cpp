/*
 * Builds the Maneuver dialog's layout once, binds its fields to the ManeuverMembers fields, and
 * keeps choices that exclude each other apart while the user works. Clicks go to OnClicked. For an
 * option in kRules it turns on the option's parent member and then resets the groups its mask
 * names through Clear; Arc Change, its clockwise checks, Change Shape, the shape radios and the
 * move directions have their own cases. Typing in and leaving fields go to OnNotify, which derives
 * the absolute step, the waits after, the skew state and the formation counts. Each handler reads
 * the controls into the members first (UpdateData(true) or UpdateDataQuietly) and writes them back
 * with UpdateData(false), so the members are the state all handlers share, while m_context is only
 * read.
 */
#include "dialogs/maneuver_dlg.h"

#include <cmath>

#include <iterator>

#include "dialogs/help_keywords.h"
#include "dialogs/maneuver_steps.h"
#include "model/wintypes.h"
#include "platform/base/numbers.h"

namespace ko::dlg {

namespace {

using C = CManeuverDlg;

// Upper limits used by the bindings and by Checks: steps to march (1..kMaxSteps), wait before
// first, the skew amount in either sign, and gate-turn degrees (0..kMaxDegrees).
constexpr int kMaxSteps = 1000;
constexpr int kMaxWait = 1000;
constexpr double kMaxSkew = 4.0;
constexpr int kMaxDegrees = 360;
// Move inches below this (either sign) count as no distance.
constexpr double kNoDistance = 0.01;

// Indexes into t.groups below, in the same order; each ControlDef names the box it sits in by one
// of these.
enum Box { kBoxStep, kBoxMode, kBoxShape, kBoxMove, kBoxExpand, kBoxSplit, kBoxWait, kBoxCopies, kBoxChoose };

// Built once, during static initialization, by an immediately invoked lambda; every CManeuverDlg
// lays itself out from this one template.
const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Maneuver";
    t.messageCaption = "Maneuver";
    t.groups = {{"Step", 0},           {"Marching Mode", 0},    {"Change Shape", 0},
                {"Move", 1},           {"Expand", 1},           {"Merge Or Split", 1},
                {"Wait / Mark Time", 2}, {"Multiple Copies", 2}, {"Choose People", 2}};
    // The shared step rows go in first, into the Step box, keyed by kIdSteps; the remaining
    // controls follow in layout order.
    AddStepRows(t, kBoxStep, C::kIdSteps);
    const ControlDef rest[] = {
        // The seven modes are one group of radio buttons on the screen, each bound as a check.
        {C::kIdFloat, Ctl::Radio, "&Float", kBoxMode, kGroupStart},
        {C::kIdFlex, Ctl::Check, "Fle&x", kBoxMode, kSameRow},
        {C::kIdPivot, Ctl::Radio, "&Pivot", kBoxMode},
        {C::kIdDegrees, Ctl::Edit, "&Degrees:", kBoxMode, kSameRow, 5},
        {C::kIdClockwise, Ctl::Check, "&Clockwise", kBoxMode},
        {C::kIdSimple, Ctl::Check, "Si&mple", kBoxMode, kSameRow},
        {C::kIdFollowLead, Ctl::Radio, "F&ollow Lead", kBoxMode},
        {C::kIdReverse, Ctl::Check, "&Reverse", kBoxMode, kSameRow},
        {C::kIdXY, Ctl::Radio, "X-&Y", kBoxMode},
        {C::kIdYX, Ctl::Radio, "Y-X", kBoxMode, kSameRow},
        {C::kIdArcChange, Ctl::Radio, "&Arc Change", kBoxMode},
        {C::kIdStartClockwise, Ctl::Check, "Start clockwise", kBoxMode},
        {C::kIdEndClockwise, Ctl::Check, "End clockwise", kBoxMode, kSameRow},
        {C::kIdSkew, Ctl::Radio, "S&kew", kBoxMode},
        {C::kIdSkewAmount, Ctl::Edit, "Amount", kBoxMode, kSameRow, 6},
        {C::kIdChangeShape, Ctl::Check, "Chan&ge", kBoxShape},
        {C::kIdRectangle, Ctl::Radio, "Rectangle", kBoxShape, kGroupStart},
        {C::kIdEllipse, Ctl::Radio, "Ellipse", kBoxShape, kSameRow},
        {C::kIdLine, Ctl::Radio, "Line", kBoxShape, kSameRow},
        {C::kIdPolygon, Ctl::Radio, "Polygon", kBoxShape},
        {C::kIdCurve, Ctl::Radio, "Curve", kBoxShape, kSameRow},
        {C::kIdClosedPolygon, Ctl::Radio, "Closed Polygon", kBoxShape},
        {C::kIdArc, Ctl::Radio, "Arc", kBoxShape, kSameRow},
        {C::kIdMoveInches, Ctl::Edit, "&Inches:", kBoxMove, 0, 8},
        {C::kIdMoveInchesS, Ctl::Push, "S", kBoxMove, kSameRow},
        {C::kIdMoveLeft, Ctl::Check, "Left", kBoxMove},
        {C::kIdMoveRight, Ctl::Check, "Right", kBoxMove, kSameRow},
        {C::kIdMoveUp, Ctl::Check, "Up", kBoxMove, kSameRow},
        {C::kIdMoveDown, Ctl::Check, "Down", kBoxMove, kSameRow},
        {C::kIdExpandLeft, Ctl::Check, "Left", kBoxExpand},
        {C::kIdExpandRight, Ctl::Check, "Right", kBoxExpand, kSameRow},
        {C::kIdExpandUp, Ctl::Check, "Up", kBoxExpand, kSameRow},
        {C::kIdExpandDown, Ctl::Check, "Down", kBoxExpand, kSameRow},
        {C::kIdExpandFactor, Ctl::Edit, "Fac&tor:", kBoxExpand, 0, 6},
        {C::kIdExpandHorz, Ctl::Edit, "Horz.:", kBoxExpand, 0, 8},
        {C::kIdExpandHorzS, Ctl::Push, "S", kBoxExpand, kSameRow},
        {C::kIdExpandVert, Ctl::Edit, "Vert.:", kBoxExpand, 0, 8},
        {C::kIdExpandVertS, Ctl::Push, "S", kBoxExpand, kSameRow},
        {C::kIdFormations, Ctl::Edit, "Formatio&ns", kBoxSplit, 0, 5},
        {C::kIdPeoplePerFormation, Ctl::Edit, "Peop&le", kBoxSplit, kSameRow, 5},
        {C::kIdFactors, Ctl::Value, "", kBoxSplit},
        {C::kIdSplitInterleave, Ctl::Check, "Split Interlea&ve", kBoxSplit},
        {C::kIdMerge, Ctl::Check, "M&erge", kBoxSplit},
        {C::kIdInterleave, Ctl::Check, "Interleave", kBoxSplit, kSameRow},
        {0, Ctl::Label, "Before:", kBoxWait},
        {C::kIdWaitBeforeFirst, Ctl::Edit, "First", kBoxWait, kSameRow, 5},
        {C::kIdWaitBeforeStep, Ctl::Edit, "Step", kBoxWait, kSameRow, 5},
        {0, Ctl::Label, "After:", kBoxWait},
        {C::kIdWaitAfterFirst, Ctl::Edit, "First", kBoxWait, kSameRow, 5},
        {C::kIdWaitAfterStep, Ctl::Edit, "Step", kBoxWait, kSameRow, 5},
        {C::kIdMultipleCopies, Ctl::Check, "Make m&ultiple copies", kBoxCopies},
        {C::kIdCopyEvery, Ctl::Edit, "Every", kBoxCopies, 0, 5},
        {0, Ctl::Label, "steps", kBoxCopies, kSameRow},
        {C::kIdChooseAll, Ctl::Radio, "All", kBoxChoose, kGroupStart},
        {C::kIdChooseSelected, Ctl::Radio, "Selected", kBoxChoose, kSameRow},
        {C::kIdChooseUnselected, Ctl::Radio, "Unselected", kBoxChoose},
        {C::kIdChooseEveryRadio, Ctl::Radio, "Every", kBoxChoose, kSameRow},
        {C::kIdChooseEvery, Ctl::Edit, "Every", kBoxChoose, 0, 4},
        {C::kIdChooseFrom, Ctl::Edit, "From", kBoxChoose, kSameRow, 4},
    };
    // Appended after the step rows, so the step rows keep their places at the front of t.controls.
    t.controls.insert(t.controls.end(), std::begin(rest), std::end(rest));
    // Ties each S push button to the edit it fills, all three with the march-distance fill.
    t.sButtons = {{C::kIdMoveInchesS, C::kIdMoveInches, StepCalcFill::MarchDistance},
                  {C::kIdExpandHorzS, C::kIdExpandHorz, StepCalcFill::MarchDistance},
                  {C::kIdExpandVertS, C::kIdExpandVert, StepCalcFill::MarchDistance}};
    t.helpId = kIdHelp;
    t.helpKeyword = help::kManeuver;
    return t;
}();

// The named groups of options the rules clear.
enum : unsigned {
    // One bit per group that Clear resets. Some bits are narrower parts of another: kFollowLead
    // clears Follow Lead but keeps Reverse, kStartEndClockwise leaves the Arc Change button alone,
    // kMoveDirections and kMoveInches are the two halves of kMove, and kExpandDirections keeps the
    // expand factor and inches.
    kPivotOptions = 1u << 0,      // Degrees (0), Clockwise, Pivot, Simple
    kFollowOptions = 1u << 1,     // Follow Lead, Reverse
    kFollowLead = 1u << 2,        // Follow Lead alone
    kFloatOptions = 1u << 3,      // Float, Flex
    kArcOptions = 1u << 4,        // Arc Change (member and button), Start and End clockwise
    kStartEndClockwise = 1u << 5,
    kSkew = 1u << 6,              // Skew off, the amount emptied
    kCopies = 1u << 7,            // Make multiple copies off, copy every 0
    kWaits = 1u << 8,             // the four waits 0
    kMove = 1u << 9,              // the move directions off, move inches emptied
    kMoveDirections = 1u << 10,
    kMoveInches = 1u << 11,
    kExpand = 1u << 12,           // the expand directions off, factor and inches emptied
    kExpandDirections = 1u << 13,
    kSplit = 1u << 14,            // Split Interleave off, formations 1
    kShapeChange = 1u << 15,      // Change off, shape -1
    kXY = 1u << 16,
    kYX = 1u << 17,
    kMergeInterleave = 1u << 18,
};

// What checking a control clears (and, through `sets`, which member it turns on first).
struct OptionRule {
    int id;
    int ManeuverMembers::*sets;  // null: nothing
    unsigned clears;
};

// Masks shared by the controls of one mode. Each leaves out its own group, so the parent that
// `sets` just turned on survives the Clear that follows: kLikeFloat lacks kFloatOptions,
// kLikePivot lacks kPivotOptions, kLikeFollow lacks kFollowOptions, kLikeSkew lacks kSkew and
// kLikeExpand lacks kExpand.
constexpr unsigned kLikeFloat = kPivotOptions | kFollowOptions | kXY | kYX | kArcOptions | kSkew;
constexpr unsigned kLikePivot = kFollowOptions | kXY | kYX | kArcOptions | kSkew | kFloatOptions;
// Follow Lead also drops copies and waits, which Float and Pivot keep.
constexpr unsigned kLikeFollow =
    kPivotOptions | kCopies | kWaits | kXY | kYX | kArcOptions | kSkew | kFloatOptions;
// Lacks both kXY and kYX; the X-Y and Y-X rules each add the other bit, so checking X-Y clears Y-X
// and checking Y-X clears X-Y.
constexpr unsigned kLikeXY =
    kFloatOptions | kPivotOptions | kArcOptions | kFollowOptions | kSkew;
// Skew stands alone: almost every group goes, including the move directions and inches, expand,
// shape change, split, copies and waits.
constexpr unsigned kLikeSkew = kMoveDirections | kPivotOptions | kCopies | kFollowOptions |
                               kWaits | kExpand | kShapeChange | kSplit | kXY | kYX |
                               kArcOptions | kMergeInterleave | kMoveInches | kFloatOptions;
// Expanding excludes only skew, merge/interleave and arc change; moves, pivots and the other modes
// stay.
constexpr unsigned kLikeExpand = kSkew | kMergeInterleave | kArcOptions;

// Each id appears once, so FindRule's first match is the only one. Merge leaves kMergeInterleave
// out of its mask, so checking it keeps Interleave; Interleave sets m_bMerge and clears neither,
// so the two stay on together.
const OptionRule kRules[] = {
    {C::kIdFloat, nullptr, kLikeFloat},
    {C::kIdFlex, &ManeuverMembers::m_bFloat, kLikeFloat},
    {C::kIdPivot, nullptr, kLikePivot},
    {C::kIdClockwise, &ManeuverMembers::m_bPivot, kLikePivot},
    {C::kIdSimple, &ManeuverMembers::m_bPivot, kLikePivot},
    {C::kIdFollowLead, nullptr, kLikeFollow},
    {C::kIdReverse, &ManeuverMembers::m_bFollowLead, kLikeFollow},
    {C::kIdXY, nullptr, kYX | kLikeXY},
    {C::kIdYX, nullptr, kXY | kLikeXY},
    {C::kIdSkew, nullptr, kLikeSkew},
    {C::kIdExpandLeft, nullptr, kLikeExpand},
    {C::kIdExpandRight, nullptr, kLikeExpand},
    {C::kIdExpandUp, nullptr, kLikeExpand},
    {C::kIdExpandDown, nullptr, kLikeExpand},
    {C::kIdMultipleCopies, nullptr,
     kPivotOptions | kFollowLead | kWaits | kSplit | kXY | kYX | kArcOptions | kSkew |
         kMergeInterleave},
    {C::kIdMerge, nullptr,
     kSkew | kMove | kCopies | kWaits | kExpand | kSplit | kXY | kYX | kArcOptions},
    {C::kIdInterleave, &ManeuverMembers::m_bMerge, kSkew | kSplit | kCopies},
    {C::kIdSplitInterleave, nullptr, kSkew | kMergeInterleave | kCopies},
};

// Linear scan of kRules; null for a control without a rule, which OnClicked then treats as a
// special case or ignores.
const OptionRule* FindRule(int id) {
    for (const OptionRule& r : kRules)
        if (r.id == id) return &r;
    return nullptr;
}

// The seven buttons of the Change Shape radio group, Rectangle through Arc.
bool IsShapeRadio(int id) {
    switch (id) {
    case C::kIdRectangle: case C::kIdEllipse: case C::kIdLine: case C::kIdPolygon:
    case C::kIdCurve: case C::kIdClosedPolygon: case C::kIdArc:
        return true;
    default:
        return false;
    }
}

// The four Move direction checks.
bool IsMoveDirection(int id) {
    return id == C::kIdMoveLeft || id == C::kIdMoveRight || id == C::kIdMoveUp ||
           id == C::kIdMoveDown;
}

}  // namespace

CManeuverDlg::CManeuverDlg() : DialogBase(kTemplate) {}

// Ties control ids to members for UpdateData. The two Radio bindings name their group's first
// button (Rectangle, All) and hold one index for the whole group; -1, which Clear writes for the
// shape, marks no shape chosen. Decimal and Text fields stay strings, which lets the handlers and
// Checks see partial input or text after a number.
void CManeuverDlg::DeclareBindings(Bindings& b) {
    b.Int(kIdSteps, m_nSteps);
    // Only the absolute step and the first wait carry bounds here; the other integer fields are
    // limited, where at all, in Checks.
    b.Int(kIdStepOfShow, m_nStepOfShow, 0, kMaxTypedStep);
    b.Check(kIdFloat, m_bFloat);
    b.Check(kIdFlex, m_bFlex);
    b.Check(kIdPivot, m_bPivot);
    b.Int(kIdDegrees, m_nDegrees);
    b.Check(kIdClockwise, m_bClockwise);
    b.Check(kIdSimple, m_bSimple);
    b.Check(kIdFollowLead, m_bFollowLead);
    b.Check(kIdReverse, m_bReverse);
    b.Check(kIdXY, m_bXY);
    b.Check(kIdYX, m_bYX);
    // Arc Change is read from its button (SetArcChange, OnClicked, Checks).
    b.Check(kIdStartClockwise, m_bStartClockwise);
    b.Check(kIdEndClockwise, m_bEndClockwise);
    b.Check(kIdSkew, m_bSkew);
    b.Decimal(kIdSkewAmount, m_strSkewAmount);
    b.Check(kIdChangeShape, m_bChangeShape);
    b.Radio(kIdRectangle, m_nShape);
    b.Decimal(kIdMoveInches, m_strMoveInches);
    b.Check(kIdMoveLeft, m_bMoveLeft);
    b.Check(kIdMoveRight, m_bMoveRight);
    b.Check(kIdMoveUp, m_bMoveUp);
    b.Check(kIdMoveDown, m_bMoveDown);
    b.Check(kIdExpandLeft, m_bExpandLeft);
    b.Check(kIdExpandRight, m_bExpandRight);
    b.Check(kIdExpandUp, m_bExpandUp);
    b.Check(kIdExpandDown, m_bExpandDown);
    b.Decimal(kIdExpandFactor, m_strExpandFactor);
    b.Decimal(kIdExpandHorz, m_strExpandHorz);
    b.Decimal(kIdExpandVert, m_strExpandVert);
    b.Int(kIdFormations, m_nFormations);
    b.Int(kIdPeoplePerFormation, m_nPeoplePerFormation);
    b.Text(kIdFactors, m_strFactors);
    b.Check(kIdSplitInterleave, m_bSplitInterleave);
    b.Check(kIdMerge, m_bMerge);
    b.Check(kIdInterleave, m_bInterleave);
    b.Int(kIdWaitBeforeFirst, m_nWaitBeforeFirst, 0, kMaxWait);
    b.Int(kIdWaitBeforeStep, m_nWaitBeforeStep);
    b.Int(kIdWaitAfterFirst, m_nWaitAfterFirst);
    b.Int(kIdWaitAfterStep, m_nWaitAfterStep);
    b.Check(kIdMultipleCopies, m_bMultipleCopies);
    b.Int(kIdCopyEvery, m_nCopyEvery);
    b.Radio(kIdChooseAll, m_nChoosePeople);
    b.Int(kIdChooseEvery, m_nChooseEvery);
    b.Int(kIdChooseFrom, m_nChooseFrom);
}

// Also true for an empty selection, since no formation then fails the test; Arc Change is enabled
// in that case as well.
bool CManeuverDlg::AllSelectedAreArcs() const {
    for (const ManeuverContext::Formation& f : m_context.m_formations)
        if (f.m_nKind != kindArc) return false;
    return true;
}

// The base init runs first, so the window exists before the enables and the check below touch it.
// Merge and Interleave need at least two selected formations, and Arc Change always starts
// unchecked, whatever was preset.
bool CManeuverDlg::OnInitDialog() {
    const bool focus = DialogBase::OnInitDialog();
    Window().Enable(kIdArcChange, AllSelectedAreArcs());
    const bool several = m_context.m_formations.size() >= 2;
    Window().Enable(kIdMerge, several);
    Window().Enable(kIdInterleave, several);
    SetArcChange(false);
    return focus;
}

// The member changes even before a window exists; the button follows only once it does, since Arc
// Change has no binding that would write it back.
void CManeuverDlg::SetArcChange(bool on) {
    m_bArcChange = on ? 1 : 0;
    if (HasWindow()) Window().SetCheck(kIdArcChange, m_bArcChange);
}

// Resets each group whose bit is set in g. Groups may touch the same fields (kFollowOptions and
// kFollowLead both clear Follow Lead); every reset only writes a fixed value, so the order of the
// bits does not matter. Arc Change goes through SetArcChange because UpdateData does not carry it
// to the button.
void CManeuverDlg::Clear(unsigned g) {
    if (g & kPivotOptions) {
        m_nDegrees = 0;
        m_bClockwise = 0;
        m_bPivot = 0;
        m_bSimple = 0;
    }
    if (g & (kFollowOptions | kFollowLead)) m_bFollowLead = 0;
    if (g & kFollowOptions) m_bReverse = 0;
    if (g & kFloatOptions) m_bFloat = m_bFlex = 0;
    if (g & kArcOptions) SetArcChange(false);
    if (g & (kArcOptions | kStartEndClockwise)) m_bStartClockwise = m_bEndClockwise = 0;
    if (g & kSkew) {
        m_bSkew = 0;
        m_strSkewAmount.clear();
    }
    if (g & kCopies) {
        m_bMultipleCopies = 0;
        m_nCopyEvery = 0;
    }
    if (g & kWaits) m_nWaitBeforeFirst = m_nWaitBeforeStep = m_nWaitAfterFirst = m_nWaitAfterStep = 0;
    if (g & (kMove | kMoveDirections)) m_bMoveLeft = m_bMoveRight = m_bMoveUp = m_bMoveDown = 0;
    if (g & (kMove | kMoveInches)) m_strMoveInches.clear();
    if (g & (kExpand | kExpandDirections))
        m_bExpandLeft = m_bExpandRight = m_bExpandUp = m_bExpandDown = 0;
    if (g & kExpand) {
        m_strExpandFactor.clear();
        m_strExpandHorz.clear();
        m_strExpandVert.clear();
    }
    if (g & kSplit) {
        m_bSplitInterleave = 0;
        // One formation means no split.
        m_nFormations = 1;
    }
    if (g & kShapeChange) {
        m_bChangeShape = 0;
        m_nShape = -1;
    }
    if (g & kXY) m_bXY = 0;
    if (g & kYX) m_bYX = 0;
    if (g & kMergeInterleave) m_bMerge = m_bInterleave = 0;
}

// The 0.5 turns the half-inch step size into inches: default 45 with 8 steps gives 45 * 0.5 * 8 =
// 180 inches. A typed nonzero distance is kept as it is.
void CManeuverDlg::UpdateMoveDistance() {
    // A number with more after it ("0,5") is the user's, for OK to refuse, not no distance.
    if (std::fabs(ParseDouble(m_strMoveInches)) < kNoDistance &&
        !HasTextAfterNumber(m_strMoveInches))
        m_strMoveInches = FormatDouble(m_context.m_dDefaultStepSize * 0.5 * m_nSteps);
}

// before and after are the step-row values around the button press; the absolute step moves by the
// same amount, e.g. 8 to 12 steps moves step 40 of the show to 44. The move distance is then
// refreshed only if none was typed.
void CManeuverDlg::OnStepButton(const StepButtonDef&, int before, int after) {
    m_nStepOfShow += after - before;
    UpdateMoveDistance();
}

// The total is summed over the selected formations. Leaving Formations clamps it to at least 1 and
// divides: 25 people in 4 formations gives 6 per formation (integer division). Leaving People: 25
// at 6 per formation gives 4 formations, and 0 per formation counts as the whole total, so
// formations becomes 25.
void CManeuverDlg::RecountFormations(int id) {
    const int total = m_context.TotalPeople();
    int lostFocus = 0;
    if (id == kIdFormations) {
        if (m_nFormations < 1) m_nFormations = 1;
        m_nPeoplePerFormation = total / m_nFormations;
        lostFocus = m_nFormations;
    } else {
        const int count = m_nPeoplePerFormation == 0 ? total : total / m_nPeoplePerFormation;
        // More people a formation than there are: no count, and the old one stays.
        if (count >= 1) m_nFormations = count;
        lostFocus = m_nPeoplePerFormation;
    }
    // Rebuilt from the total and the formation count, whichever field was left.
    m_strFactors = LeavesAndFactorsText(total, m_nFormations);
    // lostFocus holds the value of the field just left. At 2 or more, merge/interleave, skew and
    // copies are cleared; at 1 or less, Split Interleave is turned off instead.
    if (lostFocus >= 2)
        Clear(kMergeInterleave | kSkew | kCopies);
    else
        m_bSplitInterleave = 0;
}

// `current` is the context's current step, not the m_nCurrentStep member that Checks compares
// against. Clicks are handled entirely by OnClicked; the remaining events are edits.
void CManeuverDlg::OnNotify(int id, Event event) {
    const int current = m_context.m_nCurrentStep;
    if (event == Event::Clicked) return OnClicked(id);
    // On each change in Degrees, if the controls parse, Pivot goes on and every group kLikePivot
    // names is cleared, while Clockwise and Simple keep their state.
    if (event == Event::Changed && id == kIdDegrees) {
        if (!UpdateDataQuietly()) return;
        m_bPivot = 1;
        Clear(kLikePivot);
        UpdateData(false);
        return;
    }
    // Only a positive amount turns Skew on and clears what kLikeSkew names. On leaving the field,
    // a zero or negative amount with nothing after it is emptied: "-2" goes, while "2" stays and
    // turns Skew on.
    if (id == kIdSkewAmount && (event == Event::Changed || event == Event::KillFocus)) {
        if (!UpdateDataQuietly()) return;
        double amount = 0.0;
        const bool number = TryParseDouble(m_strSkewAmount, amount);
        if (number && amount > 0.0) {
            m_bSkew = 1;
            Clear(kLikeSkew);
        } else if (event == Event::KillFocus && !HasTextAfterNumber(m_strSkewAmount)) {
            // While typing, a "-" or "0." on its way to a number stays; only leaving it empties.
            // A number with more after it ("0,5") stays as typed, for OK to refuse.
            m_strSkewAmount.clear();
        } else {
            // Still typing and not yet a positive number: nothing is written back, so the partial
            // text stays in the field.
            return;
        }
        UpdateData(false);
        return;
    }
    // From here, only leaving one of the five fields below does anything; the id is checked before
    // the controls are read, so focus loss elsewhere reads nothing.
    if (event != Event::KillFocus) return;
    switch (id) {
    case kIdSteps: case kIdStepOfShow: case kIdWaitBeforeStep: case kIdFormations:
    case kIdPeoplePerFormation:
        break;
    default:
        return;
    }
    if (!UpdateDataQuietly()) return;
    switch (id) {
    case kIdSteps:
        // Both step fields and the current step go to the shared step-row handlers, followed by
        // the single write-back below.
        StepsLeftFocus(m_nSteps, m_nStepOfShow, current, true);
        break;
    case kIdStepOfShow:
        StepOfShowLeftFocus(m_nSteps, m_nStepOfShow, current, true);
        break;
    case kIdWaitBeforeStep:
        // Each person's total wait stays the same: who waits longer before waits less after.
        if (m_nWaitBeforeStep == 0 || m_nWaitAfterFirst != 0 || m_nWaitAfterStep != 0) return;
        // Example: a first formation of 12 people and a wait before step of 2 give wait after
        // first 12 and wait after step -1. With no formation selected, wait after first is 0.
        m_nWaitAfterFirst = m_context.m_formations.empty() ? 0 : m_context.m_formations[0].m_nPeople;
        m_nWaitAfterStep = -1;
        break;
    default:
        RecountFormations(id);
        break;
    }
    // All derived values go back to the controls in one write.
    UpdateData(false);
}

// Controls with neither a rule nor a special case return before anything is read. UpdateData(true)
// reads every control first, so the clicked control's member already holds its new check state; if
// reading fails, nothing changes.
void CManeuverDlg::OnClicked(int id) {
    const OptionRule* rule = FindRule(id);
    const bool special = id == kIdArcChange || id == kIdStartClockwise ||
                         id == kIdEndClockwise || id == kIdChangeShape || IsShapeRadio(id) ||
                         IsMoveDirection(id);
    if (!rule && !special) return;
    if (!UpdateData(true)) return;
    if (rule) {
        // Maps the clicked id to the member bound to it; the default is Split Interleave, the only
        // rule id not listed.
        int& member = *[&]() -> int* {
            switch (id) {
            case kIdFloat: return &m_bFloat;
            case kIdFlex: return &m_bFlex;
            case kIdPivot: return &m_bPivot;
            case kIdClockwise: return &m_bClockwise;
            case kIdSimple: return &m_bSimple;
            case kIdFollowLead: return &m_bFollowLead;
            case kIdReverse: return &m_bReverse;
            case kIdXY: return &m_bXY;
            case kIdYX: return &m_bYX;
            case kIdSkew: return &m_bSkew;
            case kIdExpandLeft: return &m_bExpandLeft;
            case kIdExpandRight: return &m_bExpandRight;
            case kIdExpandUp: return &m_bExpandUp;
            case kIdExpandDown: return &m_bExpandDown;
            case kIdMultipleCopies: return &m_bMultipleCopies;
            case kIdMerge: return &m_bMerge;
            case kIdInterleave: return &m_bInterleave;
            default: return &m_bSplitInterleave;
            }
        }();
        // Unchecking an option sets no parent and clears no group.
        if (!member) {
            if (id == kIdMerge) m_bInterleave = 0;  // no interleaving without the merge
            UpdateData(false);
            return;
        }
        // The parent goes on before Clear; the rule's mask leaves the parent's own group out, so
        // the parent survives.
        if (rule->sets) this->*(rule->sets) = 1;
        Clear(rule->clears);
        // Minimums an option needs to take effect: copies at least every 1 step, a split into at
        // least 2 formations.
        if (id == kIdMultipleCopies && m_nCopyEvery < 1) m_nCopyEvery = 1;
        if (id == kIdSplitInterleave && m_nFormations < 2) m_nFormations = 2;
        UpdateData(false);
        return;
    }
    switch (id) {
    case kIdArcChange:
        // Arc Change has no binding, so its state comes from the button. Unchecking it drops only
        // its clockwise checks; checking it clears the modes, the shape change and the expand
        // directions that exclude it.
        m_bArcChange = Window().GetCheck(kIdArcChange) ? 1 : 0;
        if (!m_bArcChange)
            Clear(kStartEndClockwise);
        else
            Clear(kFollowOptions | kPivotOptions | kShapeChange | kXY | kYX | kExpandDirections |
                  kFloatOptions);
        break;
    case kIdStartClockwise:
    case kIdEndClockwise: {
        int& member = id == kIdStartClockwise ? m_bStartClockwise : m_bEndClockwise;
        if (!member) break;
        // With any non-arc selected, the check is taken back by the write-back at the end;
        // otherwise it turns Arc Change on, button included, and clears the groups that exclude
        // it.
        if (!AllSelectedAreArcs()) {
            member = 0;  // only arcs change their arc
            break;
        }
        SetArcChange(true);
        Clear(kShapeChange | kPivotOptions | kXY | kYX | kExpandDirections | kFollowOptions |
              kFloatOptions | kSkew);
        break;
    }
    case kIdChangeShape:
        // Checking Change preselects Rectangle; unchecking it leaves no shape chosen.
        if (m_bChangeShape) {
            m_nShape = kindRectangle;
            Clear(kArcOptions | kSkew);
        } else {
            m_nShape = -1;
        }
        break;
    default:
        // A shape radio turns Change on; m_nShape already holds the choice read by
        // UpdateData(true).
        if (IsShapeRadio(id)) {
            m_bChangeShape = 1;
            Clear(kArcOptions | kSkew);
            break;
        }
        // A move direction: never both of an axis.
        if (id == kIdMoveLeft && m_bMoveLeft) m_bMoveRight = 0;
        if (id == kIdMoveRight && m_bMoveRight) m_bMoveLeft = 0;
        if (id == kIdMoveUp && m_bMoveUp) m_bMoveDown = 0;
        if (id == kIdMoveDown && m_bMoveDown) m_bMoveUp = 0;
        // With no direction left, the distance is emptied; otherwise a distance that was not typed
        // is filled from the step count, and arc change and skew are cleared.
        if (!m_bMoveLeft && !m_bMoveRight && !m_bMoveUp && !m_bMoveDown) {
            m_strMoveInches.clear();
        } else {
            UpdateMoveDistance();
            Clear(kArcOptions | kSkew);
        }
        break;
    }
    UpdateData(false);
}

// The tests for OK, listed in this order; the Adjust entry copies the Arc Change button into
// m_bArcChange, since no binding does. Refuse entries name when to refuse, and the Ask entry when
// to ask the user whether to go on.
std::vector<OkCheck> CManeuverDlg::Checks() {
    // Shared by both skew tests; false when the text does not parse as a number.
    auto amount = [this](double& value) { return TryParseDouble(m_strSkewAmount, value); };
    return {
        OkCheck::Adjust([this] { m_bArcChange = Window().GetCheck(kIdArcChange) ? 1 : 0; }),
        OkCheck::RefuseNumbers(
            {&m_strSkewAmount},
            [this, amount] {
                double v = 0.0;
                // Refuse when Skew is on and the amount does not parse or is zero.
                return m_bSkew && (!amount(v) || v == 0.0);
            },
            "Skew amount must be non-zero for skew maneuver."),
        OkCheck::RefuseNumbers(
            {&m_strSkewAmount},
            [this, amount] {
                double v = 0.0;
                amount(v);
                // Outside plus or minus 4, e.g. 4.5 or -4.5. An amount that does not parse leaves
                // v at 0 and passes here, since the test above covers it.
                return m_bSkew && (v > kMaxSkew || v < -kMaxSkew);
            },
            "Skew amount must be between 4.0 and -4.0.", OkCheck::kBothLimits),
        OkCheck::Refuse([this] { return m_nChoosePeople == chooseEvery && m_nChooseEvery < 1; },
                        "Choose every must be at least 1."),
        OkCheck::Refuse([this] { return m_nChoosePeople == chooseEvery && m_nChooseFrom < 0; },
                        "Choose from must be at least 0."),
        OkCheck::Refuse([this] { return m_nStepOfShow <= m_nCurrentStep; },
                        "Absolute step must be greater than current step."),
        OkCheck::Refuse([this] { return m_nStepOfShow < m_nSteps; },
                        "Absolute step must not be less than steps to march."),
        OkCheck::Refuse([this] { return m_bMoveRight && m_bMoveLeft; },
                        "Cannot move both right and left."),
        OkCheck::Ask([this] { return m_bMerge && m_context.m_formations.size() < 2; },
                     "Merge was chose but only one formation is selected.  Continue?"),
        OkCheck::Refuse([this] { return m_bMoveUp && m_bMoveDown; },
                        "Cannot move both up and down."),
        OkCheck::Refuse([this] { return m_nWaitAfterFirst < 0 || m_nWaitBeforeFirst < 0; },
                        "Number of steps to wait must be not be less than 0."),
        OkCheck::Refuse(
            [this] {
                // The sum is taken in long long, so two large waits cannot overflow int before the
                // compare; e.g. 3 before plus 6 after on 8 steps is refused.
                return static_cast<long long>(m_nWaitBeforeFirst) + m_nWaitAfterFirst > m_nSteps;
            },
            "Wait before plus wait after must not be greater than the number of steps."),
        OkCheck::Refuse([this] { return m_nSteps < 1 || m_nSteps > kMaxSteps; },
                        "Number of steps must be between 1 and 1000."),
        OkCheck::RefuseNumbers({&m_strMoveInches},
                               [this] { return ParseDouble(m_strMoveInches) < 0.0; },
                               "Number of inches to move must not be less than 0."),
        OkCheck::Refuse([this] { return m_bMultipleCopies && m_nCopyEvery < 1; },
                        "Copy step must be at least 1."),
        OkCheck::Refuse([this] { return m_nDegrees < 0 || m_nDegrees > kMaxDegrees; },
                        "Gate turn degrees must be between 0 and 360."),
    };
}

}  // namespace ko::dlg
