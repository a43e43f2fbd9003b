/*
 * Runs the Insert or Delete Steps dialog, which keeps three things consistent: the mode and number
 * of steps, the at step, and the target step where the next formation will start. FindNextStep
 * asks the document for the first formation step from the at step. RecalcTarget moves that step
 * forward for an insert or back for a delete, and RecalcSteps works backwards from a typed target.
 * Leaving an edit or clicking a mode radio reads the controls, recomputes and writes them back.
 * The OK checks then refuse values that are out of range or inconsistent.
 */
#include "dialogs/insert_delete_steps_dlg.h"

#include <algorithm>
#include <climits>

#include "dialogs/help_keywords.h"
#include "model/document.h"

namespace ko::dlg {

namespace {

using C = CInsertDeleteStepsDlg;

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Insert or Delete Steps";
    t.messageCaption = "Insert or Delete Steps";
    t.controls = {
        {C::kIdInsert, Ctl::Radio, "&Insert", -1, kGroupStart},
        {C::kIdDelete, Ctl::Radio, "&Delete", -1, kSameRow},
        {C::kIdSteps, Ctl::Edit, "&Number of Steps:", -1, kDigitsOnly, 6},
        {C::kIdStepsSpin, Ctl::Spin, "", -1, kSameRow, 0, C::kIdSteps},
        {C::kIdAtStep, Ctl::Edit, "&At Step:", -1, 0, 6},
        {C::kIdAtStepSpin, Ctl::Spin, "", -1, kSameRow, 0, C::kIdAtStep},
        {C::kIdLimitStep, Ctl::Edit, "&Will shift subsequent formations up to this step:", -1, 0,
         6},
        {C::kIdLimitStepSpin, Ctl::Spin, "", -1, kSameRow, 0, C::kIdLimitStep},
        {C::kIdTargetStep, Ctl::Edit, "&To end up starting on this step:", -1, 0, 6},
        {C::kIdTargetStepSpin, Ctl::Spin, "", -1, kSameRow, 0, C::kIdTargetStep},
    };
    t.spins = {{C::kIdStepsSpin, C::kIdSteps, SpinRule::IntFloor0},
               {C::kIdAtStepSpin, C::kIdAtStep, SpinRule::IntFloor0},
               {C::kIdLimitStepSpin, C::kIdLimitStep, SpinRule::IntFloor0},
               {C::kIdTargetStepSpin, C::kIdTargetStep, SpinRule::IntFloor0}};
    t.helpId = kIdHelp;
    t.helpKeyword = help::kInsertDeleteSteps;
    return t;
}();

}  // namespace

CInsertDeleteStepsDlg::CInsertDeleteStepsDlg() : DialogBase(kTemplate) {}

void CInsertDeleteStepsDlg::FindNextStep() {
    // A negative at step would ask about the current step instead.
    m_nNextStep = m_pDoc ? m_pDoc->NextPictureStep(std::max(m_nAtStep, 0), TRUE) : -1;
}

void CInsertDeleteStepsDlg::RecalcTarget() {
    FindNextStep();
    // For example, with the next formation at step 32 and 8 steps, an insert gives 40 and a delete
    // gives 24.
    const long long target = m_nMode == kModeDelete
                                 ? static_cast<long long>(m_nNextStep) - m_nSteps
                                 : static_cast<long long>(m_nNextStep) + m_nSteps;
    // Computed in long long and clamped, so a large step count cannot overflow int.
    m_nTargetStep = static_cast<int>(std::clamp<long long>(target, INT_MIN, INT_MAX));
}

void CInsertDeleteStepsDlg::RecalcSteps() {
    FindNextStep();
    // A target of 20 with the next step at 32 gives -12, meaning delete 12 steps. A target of 32
    // gives an insert of 0, which the OK checks refuse.
    const long long steps = static_cast<long long>(m_nTargetStep) - m_nNextStep;
    if (steps >= 0) {
        m_nMode = kModeInsert;
        m_nSteps = static_cast<int>(std::min<long long>(steps, INT_MAX));
    } else {
        m_nMode = kModeDelete;
        m_nSteps = static_cast<int>(std::min<long long>(-steps, INT_MAX));
    }
}

bool CInsertDeleteStepsDlg::OnInitDialog() {
    // The target is computed before the base init, so the controls open showing a consistent set
    // of values.
    RecalcTarget();
    return DialogBase::OnInitDialog();
}

void CInsertDeleteStepsDlg::DeclareBindings(Bindings& b) {
    b.Radio(kIdInsert, m_nMode);
    // Only the step count is bound with a range; the at, limit and target steps are bounded by the
    // OK checks.
    b.Int(kIdSteps, m_nSteps, 0, kMaxTypedStep);
    b.Int(kIdAtStep, m_nAtStep);
    b.Int(kIdLimitStep, m_nLimitStep);
    b.Int(kIdTargetStep, m_nTargetStep);
}

void CInsertDeleteStepsDlg::OnNotify(int id, Event event) {
    const bool sourceLeft =
        event == Event::KillFocus && (id == kIdSteps || id == kIdAtStep || id == kIdLimitStep);
    const bool modeClicked = event == Event::Clicked && (id == kIdInsert || id == kIdDelete);
    const bool targetLeft = event == Event::KillFocus && id == kIdTargetStep;
    if (!sourceLeft && !modeClicked && !targetLeft) return;
    if (!UpdateDataQuietly()) return;
    // A typed target sets the count and mode, and any other change sets the target. This way, the
    // edit just left is never overwritten by its own recalculation.
    if (targetLeft)
        RecalcSteps();
    else
        RecalcTarget();
    UpdateData(false);
}

std::vector<OkCheck> CInsertDeleteStepsDlg::Checks() {
    // The last check ties the target to the at step. With the at step at 10 and the next formation
    // at 16, deleting 7 steps gives a target of 9, which is below 10 and refused.
    return {
        OkCheck::Refuse([this] { return m_nSteps < 1; },
                        "The number of steps to insert or delete must be greater than 0."),
        OkCheck::Refuse([this] { return m_nAtStep < 0; },
                        "The step to insert or delete at must not be less than 0."),
        OkCheck::Refuse([this] { return m_nAtStep > kMaxTypedStep || m_nLimitStep > kMaxTypedStep; },
                        IntegerRangeText(0, kMaxTypedStep)),
        OkCheck::Refuse([this] { return m_nLimitStep <= m_nAtStep; },
                        "The limit step for formations to shift must be greater than the step "
                        "to add or delete steps."),
        OkCheck::Refuse([this] { return m_nTargetStep < m_nAtStep; },
                        "You cannot delete that many steps."),
    };
}

}  // namespace ko::dlg
