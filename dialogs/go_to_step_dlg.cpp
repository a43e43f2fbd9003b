/*
 * Lays out the Go To Step dialog and keeps its step and measure fields in step with each other.
 * Every step that is typed, moved by a button or checked at OK goes through SetStep, which clamps
 * it to 0..kMaxTypedStep and sets the measure by integer division. A typed measure is turned back
 * into its first step and goes the same way. With four steps a measure, typing measure 3 gives
 * step 12, and typing step 13 shows measure 3.
 */
#include "dialogs/go_to_step_dlg.h"

#include <algorithm>

#include "dialogs/help_keywords.h"

namespace ko::dlg {

namespace {

using C = CGoToStepDlg;

enum Group { kStep, kMeasure };

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Go To Step";
    t.messageCaption = "Go To Step";
    t.groups = {{"Step", 0}, {"Measure", 0}};
    t.controls = {
        {C::kIdStep, Ctl::Edit, "&Step:", kStep, 0, 6},
        {C::kIdStepPlus, Ctl::Push, "+", kStep, kSameRow},
        {C::kIdStepMinus, Ctl::Push, "-", kStep, kSameRow},
        {C::kIdStepPlus8, Ctl::Push, "+ 8", kStep, kSameRow},
        {C::kIdStepMinus8, Ctl::Push, "- 8", kStep, kSameRow},
        {C::kIdMeasure, Ctl::Edit, "&Measure:", kMeasure, 0, 6},
        {C::kIdMeasurePlus, Ctl::Push, "+", kMeasure, kSameRow},
        {C::kIdMeasureMinus, Ctl::Push, "-", kMeasure, kSameRow},
        {C::kIdMeasurePlus8, Ctl::Push, "+ 8", kMeasure, kSameRow},
        {C::kIdMeasureMinus8, Ctl::Push, "- 8", kMeasure, kSameRow},
    };
    // The measure's buttons move the step by whole measures; the measure then follows.
    constexpr int m = C::kStepsPerMeasure;
    // Every button, the measure ones included, moves the step edit; OnStepButton then sets the
    // measure from the new step. Measure +8 adds 8 * 4 = 32 steps.
    t.stepButtons = {{C::kIdStepPlus, C::kIdStep, 1, StepRule::NoLimit},
                     {C::kIdStepMinus, C::kIdStep, -1, StepRule::UnlessZero},
                     {C::kIdStepPlus8, C::kIdStep, 8, StepRule::NoLimit},
                     {C::kIdStepMinus8, C::kIdStep, -8, StepRule::Floor0},
                     {C::kIdMeasurePlus, C::kIdStep, m, StepRule::NoLimit},
                     {C::kIdMeasureMinus, C::kIdStep, -m, StepRule::Floor0},
                     {C::kIdMeasurePlus8, C::kIdStep, 8 * m, StepRule::NoLimit},
                     {C::kIdMeasureMinus8, C::kIdStep, -8 * m, StepRule::Floor0}};
    t.helpId = kIdHelp;
    t.helpKeyword = help::kGoToStep;
    return t;
}();

}  // namespace

CGoToStepDlg::CGoToStepDlg() : DialogBase(kTemplate) {}

void CGoToStepDlg::SetStep(long long step) {
    // The clamp is done in long long, so a measure times four is bounded before it is narrowed to
    // int.
    m_nStep = static_cast<int>(std::clamp<long long>(step, 0, kMaxTypedStep));
    m_nMeasure = m_nStep / kStepsPerMeasure;
}

bool CGoToStepDlg::OnInitDialog() {
    SetStep(m_nStep);
    return DialogBase::OnInitDialog();
}

void CGoToStepDlg::DeclareBindings(Bindings& b) {
    b.Int(kIdStep, m_nStep);
    b.Int(kIdMeasure, m_nMeasure);
}

void CGoToStepDlg::OnStepButton(const StepButtonDef&, int, int after) { SetStep(after); }

void CGoToStepDlg::OnNotify(int id, Event event) {
    // Only leaving the step or measure edit sets the other field. If the quiet read fails, both
    // fields stay as typed.
    if (event != Event::KillFocus || (id != kIdStep && id != kIdMeasure)) return;
    if (!UpdateDataQuietly()) return;
    if (id == kIdStep)
        SetStep(m_nStep);
    else
        SetStep(static_cast<long long>(std::max(m_nMeasure, 0)) * kStepsPerMeasure);
    // Writes both fields back, so the one not being edited shows its new value.
    UpdateData(false);
}

std::vector<OkCheck> CGoToStepDlg::Checks() {
    // Steps out of the show are brought in without a word.
    return {OkCheck::Adjust([this] { SetStep(m_nStep); })};
}

}  // namespace ko::dlg
