/*
 * Builds the Enter Number template and dialog. One integer edit is bound to m_nNumber. The shared
 * step rules handle "+" (no limit) and "-" (nothing at 0), and the spin has no limit. OnNotify
 * handles the two +-N buttons itself, because N comes from the caller.
 */
#include "dialogs/enter_number_dlg.h"

#include <algorithm>
#include <climits>

#include "platform/base/numbers.h"

namespace ko::dlg {

namespace {

using C = CEnterNumberDlg;

// Built once for every instance. The "- 10" and "+ 10" captions are placeholders that OnInitDialog
// overwrites.
const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.controls = {
        {C::kIdPrompt, Ctl::Label, "Number:"},
        {C::kIdNumber, Ctl::Edit, "", -1, kSameRow, 8},
        {C::kIdSpin, Ctl::Spin, "", -1, kSameRow, 0, C::kIdNumber},
        {C::kIdMinusN, Ctl::Push, "- 10"},
        {C::kIdMinus, Ctl::Push, "-", -1, kSameRow},
        {C::kIdPlus, Ctl::Push, "+", -1, kSameRow},
        {C::kIdPlusN, Ctl::Push, "+ 10", -1, kSameRow},
    };
    t.stepButtons = {{C::kIdPlus, C::kIdNumber, 1, StepRule::NoLimit},
                     {C::kIdMinus, C::kIdNumber, -1, StepRule::UnlessZero}};
    t.spins = {{C::kIdSpin, C::kIdNumber, SpinRule::IntNoLimit}};
    return t;
}();

}  // namespace

CEnterNumberDlg::CEnterNumberDlg(int nBigStep, std::string caption, std::string prompt)
    : DialogBase(kTemplate),
      m_nBigStep(nBigStep),
      m_strCaption(std::move(caption)),
      m_strPrompt(std::move(prompt)) {}

bool CEnterNumberDlg::OnInitDialog() {
    Window().SetCaption(m_strCaption);
    Window().SetText(kIdPrompt, m_strPrompt);
    // The captions are set before the base OnInitDialog runs.
    Window().SetText(kIdPlusN, "+ " + IntToStr(m_nBigStep));
    Window().SetText(kIdMinusN, "- " + IntToStr(m_nBigStep));
    return DialogBase::OnInitDialog();
}

void CEnterNumberDlg::DeclareBindings(Bindings& b) { b.Int(kIdNumber, m_nNumber); }

void CEnterNumberDlg::OnNotify(int id, Event event) {
    // Every other event is left to the shared rules.
    if (event != Event::Clicked || (id != kIdPlusN && id != kIdMinusN)) return;
    if (!UpdateData(true)) return;
    // "+" clamps to the int range: INT_MAX - 3 plus 10 stays INT_MAX. "-" with N = 10 turns 25
    // into 15, but 10 or 4 into 0, since only a value greater than N is reduced.
    if (id == kIdPlusN)
        m_nNumber = static_cast<int>(
            std::clamp<long long>(static_cast<long long>(m_nNumber) + m_nBigStep, INT_MIN, INT_MAX));
    else
        m_nNumber = m_nNumber > m_nBigStep ? m_nNumber - m_nBigStep : 0;
    UpdateData(false);
}

}  // namespace ko::dlg
