/*
 * Builds the Animation Options dialog and binds its fields. The tempo is held between 10 and 300
 * by the spin, the binding and an OK check, and the step size must be a number of at least 12
 * inches. Clicks keep looping and stopping at the end from both being checked. Its message boxes
 * use the caption March Options, not the window's.
 */
#include "dialogs/animation_options_dlg.h"

#include "dialogs/help_keywords.h"
#include "platform/base/numbers.h"

namespace ko::dlg {

namespace {

// Shared by the spin's wrap, the tempo binding's range and the OK check.
constexpr int kMinTempo = 10;
constexpr int kMaxTempo = 300;

using A = CAnimationOptionsDlg;

const DialogTemplate kAnimationTemplate = [] {
    DialogTemplate t;
    t.templateId = A::IDD;
    t.caption = "Animation Options";
    t.messageCaption = "March Options";
    t.groups = {{"Tempo", 0}};
    t.controls = {
        {A::kIdStepSize, Ctl::Edit, "&Default Step Size:", -1, 0, 8},
        {A::kIdStepCalc, Ctl::Push, "S", -1, kSameRow},
        {A::kIdLoopAtEnd, Ctl::Check, "&Loop At End Of Show"},
        {A::kIdStopAtEnd, Ctl::Check, "Stop At &End Of Show"},
        {A::kIdStopAtPicture, Ctl::Check, "Stop At Each &Picture"},
        {A::kIdTempo, Ctl::Edit, "&Internal Timer Tempo:", 0, 0, 5},
        {A::kIdTempoSpin, Ctl::Spin, "", 0, kSameRow, 0, A::kIdTempo},
        {A::kIdPlaySongs, Ctl::Check, "Play / S&ynch To MIDI"},
        {A::kIdSaveSteps, Ctl::Check, "Save Steps To &Memory"},
    };
    // IntWrap: stepping down from 10 gives 300, and up from 300 gives 10.
    t.spins = {{A::kIdTempoSpin, A::kIdTempo, SpinRule::IntWrap, kMinTempo, kMaxTempo}};
    t.sButtons = {{A::kIdStepCalc, A::kIdStepSize, StepCalcFill::OneStep}};
    t.helpId = kIdHelp;
    t.helpKeyword = help::kAnimationOptions;
    return t;
}();

}  // namespace

CAnimationOptionsDlg::CAnimationOptionsDlg() : DialogBase(kAnimationTemplate) {}

void CAnimationOptionsDlg::DeclareBindings(Bindings& b) {
    // Text over 10 characters is refused by the exchange before any check runs.
    b.Decimal(kIdStepSize, m_strStepSize, 10);
    b.Check(kIdLoopAtEnd, m_bLoopAtEnd);
    b.Check(kIdStopAtEnd, m_bStopAtEnd);
    b.Check(kIdStopAtPicture, m_bStopAtPicture);
    b.Int(kIdTempo, m_nTempo, kMinTempo, kMaxTempo);
    b.Check(kIdPlaySongs, m_bPlaySongs);
    b.Check(kIdSaveSteps, m_bSaveStepsToMemory);
}

void CAnimationOptionsDlg::OnNotify(int id, Event event) {
    if (event != Event::Clicked) return;
    // Looping and stopping at the end exclude each other.
    if (id == kIdLoopAtEnd && Window().GetCheck(kIdLoopAtEnd)) {
        Window().SetCheck(kIdStopAtEnd, 0);
        Window().SetCheck(kIdStopAtPicture, 0);
    } else if ((id == kIdStopAtEnd || id == kIdStopAtPicture) && Window().GetCheck(id)) {
        Window().SetCheck(kIdLoopAtEnd, 0);
    }
}

std::vector<OkCheck> CAnimationOptionsDlg::Checks() {
    return {
        OkCheck::RefuseNumbers({&m_strStepSize}, [this] { return ParseDouble(m_strStepSize) < 12.0; },
                               "Step size must be at least 12 inches."),
        OkCheck::RefuseF([this] { return m_nTempo < kMinTempo || m_nTempo > kMaxTempo; },
                         [] { return "Tempo must be between 10 and " + IntToStr(kMaxTempo) + "."; }),
    };
}

}  // namespace ko::dlg
