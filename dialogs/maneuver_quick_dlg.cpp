/*
 * Builds the small Maneuver dialog's template once, binds its fields to the ManeuverQuickMembers
 * values and keeps them consistent while the user works. When either step field loses focus, the
 * other is recomputed from the context's current step. Ticking an option moves the mode radio to
 * the mode that owns it and clears the options of the other modes. OK refuses a step of show that
 * is not after the current step, or fewer than one step, and it checks the members as the
 * focus-loss rules left them. More Options skips the checks and ends the dialog with
 * kManeuverMoreOptions.
 */
#include "dialogs/maneuver_quick_dlg.h"

#include <iterator>

#include "dialogs/help_keywords.h"
#include "dialogs/maneuver_steps.h"

namespace ko::dlg {

namespace {

using C = CManeuverQuickDlg;

// Upper bound of both step edits' range checks; their lower bound is 0, and the OK checks then
// require at least 1 step.
constexpr int kMaxSteps = 9999;

// Group indices, in the order of t.groups below: kStep is the "Step" box and kMode the "Marching
// Mode" box.
enum Group { kStep, kMode };

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Maneuver";
    t.messageCaption = "Maneuver";
    t.groups = {{"Step", 0}, {"Marching Mode", 0}};
    // The step rows come first, so the mode controls follow them in the control list; AddStepRows
    // also registers the +/- buttons that OnStepButton answers.
    AddStepRows(t, kStep, C::kIdSteps);
    const ControlDef rest[] = {
        {C::kIdFloat, Ctl::Radio, "&Float", kMode, kGroupStart},
        {C::kIdFlex, Ctl::Check, "Fle&x", kMode, kSameRow},
        {C::kIdPivot, Ctl::Radio, "&Pivot", kMode},
        {C::kIdDegrees, Ctl::Edit, "&Degrees:", kMode, kSameRow, 5},
        {C::kIdClockwise, Ctl::Check, "&Clockwise", kMode, kSameRow},
        {C::kIdSimple, Ctl::Check, "Si&mple", kMode, kSameRow},
        {C::kIdFollow, Ctl::Radio, "Fo&llow", kMode},
        {C::kIdReverse, Ctl::Check, "&Reverse", kMode, kSameRow},
        {C::kIdMoreOptions, Ctl::Push, "More &Options", -1, kBottom},
    };
    // Appends rather than assigns, because assigning would drop the step rows already added.
    t.controls.insert(t.controls.end(), std::begin(rest), std::end(rest));
    t.helpId = kIdHelp;
    t.helpKeyword = help::kManeuver;
    return t;
}();

}  // namespace

CManeuverQuickDlg::CManeuverQuickDlg() : DialogBase(kTemplate) {}

void CManeuverQuickDlg::DeclareBindings(Bindings& b) {
    b.Int(kIdSteps, m_nSteps, 0, kMaxSteps);
    b.Int(kIdStepOfShow, m_nStepOfShow, 0, kMaxSteps);
    // m_nMode holds the index within the radio group that starts at kIdFloat, read as
    // QuickManeuverMode (Float, Pivot, Follow in template order).
    b.Radio(kIdFloat, m_nMode);
    b.Check(kIdFlex, m_bFlex);
    // Degrees has no range here; in OnNotify only a positive value reacts.
    b.Int(kIdDegrees, m_nDegrees);
    b.Check(kIdClockwise, m_bClockwise);
    b.Check(kIdSimple, m_bSimple);
    b.Check(kIdReverse, m_bReverse);
}

// Zeroes every option outside m_nMode. For example, Follow clears Clockwise, Degrees, Flex and
// Simple but keeps Reverse. A mode of -1 matches no case and clears nothing.
void CManeuverQuickDlg::ClearOtherModesOptions() {
    switch (m_nMode) {
    case quickFloat:
        m_bReverse = 0;
        m_bClockwise = 0;
        m_nDegrees = 0;
        break;
    case quickPivot:
        m_bReverse = 0;
        m_bFlex = 0;
        break;
    case quickFollow:
        m_bClockwise = 0;
        m_nDegrees = 0;
        m_bFlex = 0;
        m_bSimple = 0;
        break;
    default:
        break;
    }
}

void CManeuverQuickDlg::OnNotify(int id, Event event) {
    if (event == Event::Clicked && id == kIdMoreOptions) {
        // No checks: the values as they stand go on to the full dialog.
        UpdateDataQuietly();
        // Reads the fields into the members without checks, so the full dialog starts from what is
        // shown; the result of the read is not used.
        EndDialog(kManeuverMoreOptions);
        return;
    }
    // Only the three edits react to focus loss, and only the mode radios and option checks react
    // to clicks; any other notification leaves the members untouched.
    const bool killFocus = event == Event::KillFocus &&
                           (id == kIdSteps || id == kIdStepOfShow || id == kIdDegrees);
    const bool click = event == Event::Clicked &&
                       (id == kIdFloat || id == kIdPivot || id == kIdFollow || id == kIdFlex ||
                        id == kIdClockwise || id == kIdSimple || id == kIdReverse);
    if (!killFocus && !click) return;
    // If reading the fields fails, nothing is recomputed or written back.
    if (!UpdateDataQuietly()) return;
    const int current = m_context.m_nCurrentStep;
    switch (id) {
    case kIdSteps:
        // floor is false, so a value below 1 stays as typed and the OK check refuses it. For
        // example, current 20 with steps 16 gives step of show 36.
        StepsLeftFocus(m_nSteps, m_nStepOfShow, current, false);
        break;
    case kIdStepOfShow:
        // Steps follows step of show. For example, current 20 with step of show 12 gives steps -8,
        // which is left for the OK checks to refuse.
        StepOfShowLeftFocus(m_nSteps, m_nStepOfShow, current, false);
        break;
    case kIdDegrees:
        // A Degrees value of 0 or less leaves the mode alone; a positive value selects Pivot, the
        // mode it belongs to.
        if (m_nDegrees <= 0) return;
        m_nMode = quickPivot;
        ClearOtherModesOptions();
        break;
    case kIdReverse:
        // Unticking an option never changes the mode; only ticking one pulls the radio to that
        // option's mode.
        if (!m_bReverse) return;
        m_nMode = quickFollow;
        ClearOtherModesOptions();
        break;
    case kIdClockwise:
    case kIdSimple:
        if (!(id == kIdClockwise ? m_bClockwise : m_bSimple)) return;
        m_nMode = quickPivot;
        ClearOtherModesOptions();
        break;
    case kIdFlex:
        if (!m_bFlex) return;
        m_nMode = quickFloat;
        ClearOtherModesOptions();
        break;
    // Choosing a mode radio clears the other modes' options; for example, picking Float drops
    // Reverse, Clockwise and Degrees.
    default:  // a mode radio
        ClearOtherModesOptions();
        break;
    }
    // Writes the recomputed members back to the controls.
    UpdateData(false);
}

void CManeuverQuickDlg::OnStepButton(const StepButtonDef&, int before, int after) {
    // before and after are the steps value around the button's change, so step of show moves by
    // the same amount; for example, "+ 8" taking steps from 5 to 13 moves step of show from 25 to
    // 33.
    m_nStepOfShow += after - before;
}

std::vector<OkCheck> CManeuverQuickDlg::Checks() {
    return {
        OkCheck::Refuse([this] { return m_nStepOfShow <= m_context.m_nCurrentStep; },
                        "Absolute step must be greater than current step."),
        OkCheck::Refuse([this] { return m_nSteps < 1; }, "Relative step must not be less than 1."),
    };
}

}  // namespace ko::dlg
