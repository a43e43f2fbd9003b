/*
 * Implements the Step Instruction dialog: a count, a number of steps, a step size whose S button
 * opens the step calculator for one step, and four direction checks. LoadFromStepInst and
 * ApplyToStepInst copy between a CStepInst and the fields. They halve the stored step size for
 * display and double the typed inches back. OK refuses a negative step size or one above
 * kMaxStepInches, a negative count, fewer than one step, and a count or step total above
 * kMaxTypedStep.
 */
#include "dialogs/step_instruction_dlg.h"

#include "dialogs/help_keywords.h"
#include "model/person.h"
#include "platform/base/numbers.h"

namespace ko::dlg {

namespace {

using C = CStepInstructionDlg;

// Index 0 into t.groups; the four direction checks give it where the other controls give -1.
enum Group { kDirection };

// The longest step: the length of the field (120 yards), in inches.
constexpr double kMaxStepInches = 4320.0;

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Step Instruction";
    t.messageCaption = "Step Instruction";
    t.groups = {{"Direction", 0}};
    t.controls = {
        {C::kIdCount, Ctl::Edit, "On &Count:", -1, 0, 6},
        {C::kIdSteps, Ctl::Edit, "&Number of Steps:", -1, 0, 6},
        {C::kIdStepSize, Ctl::Edit, "&Step size:", -1, 0, 8},
        {C::kIdStepSizeS, Ctl::Push, "S", -1, kSameRow},
        {C::kIdLeft, Ctl::Check, "&Left (marchers left when facing stands)", kDirection},
        {C::kIdRight, Ctl::Check, "&Right (marchers right when facing stands)", kDirection},
        {C::kIdUp, Ctl::Check, "&Up (away from stands)", kDirection},
        {C::kIdDown, Ctl::Check, "&Down (toward stands)", kDirection},
    };
    t.sButtons = {{C::kIdStepSizeS, C::kIdStepSize, StepCalcFill::OneStep}};
    t.helpId = kIdHelp;
    t.helpKeyword = help::kStepInstruction;
    return t;
}();

}  // namespace

CStepInstructionDlg::CStepInstructionDlg() : DialogBase(kTemplate) {}

void CStepInstructionDlg::LoadFromStepInst(const CStepInst* inst) {
    if (!inst) return;
    m_nCount = inst->m_nCount;
    m_nSteps = inst->m_nSteps;
    // The stored size is twice the inches shown, so a stored 45 displays as "22.50";
    // ApplyToStepInst doubles the typed value back.
    m_strStepSize = FormatFixed(inst->m_dStepSize * 0.5, 2);
    m_bLeft = inst->m_bLeft;
    m_bRight = inst->m_bRight;
    m_bUp = inst->m_bAwayFromStands;
    m_bDown = inst->m_bTowardStands;
}

void CStepInstructionDlg::ApplyToStepInst(CStepInst* inst) const {
    if (!inst) return;
    inst->m_nCount = m_nCount;
    inst->m_nSteps = m_nSteps;
    inst->m_dStepSize = ParseDouble(m_strStepSize) * 2.0;
    // Each check is stored as a bool, so any nonzero check state becomes true.
    inst->m_bLeft = m_bLeft != 0;
    inst->m_bRight = m_bRight != 0;
    inst->m_bAwayFromStands = m_bUp != 0;
    inst->m_bTowardStands = m_bDown != 0;
}

void CStepInstructionDlg::DeclareBindings(Bindings& b) {
    b.Int(kIdCount, m_nCount);
    b.Int(kIdSteps, m_nSteps);
    b.Decimal(kIdStepSize, m_strStepSize);
    b.Check(kIdLeft, m_bLeft);
    b.Check(kIdRight, m_bRight);
    b.Check(kIdUp, m_bUp);
    b.Check(kIdDown, m_bDown);
}

// The step-size checks run first. The upper test is written as !(x <= max), so any value for which
// that comparison is false is refused as well.
std::vector<OkCheck> CStepInstructionDlg::Checks() {
    return {
        OkCheck::RefuseNumbers({&m_strStepSize}, [this] { return ParseDouble(m_strStepSize) < 0.0; },
                               "Step must be at least 0.0 inches.", OkCheck::kLowerLimit),
        OkCheck::RefuseNumbers({&m_strStepSize},
                               [this] { return !(ParseDouble(m_strStepSize) <= kMaxStepInches); },
                               "Step must not be greater than 4320.0 inches.",
                               OkCheck::kUpperLimit),
        OkCheck::Refuse([this] { return m_nCount < 0; }, "Count must be at least 0."),
        OkCheck::Refuse([this] { return m_nSteps < 1; }, "Number of steps must be at least 1."),
        // Counts and steps beyond what a show can hold would size every position cache.
        OkCheck::Refuse([this] { return m_nCount > kMaxTypedStep || m_nSteps > kMaxTypedStep; },
                        IntegerRangeText(0, kMaxTypedStep)),
    };
}

}  // namespace ko::dlg
