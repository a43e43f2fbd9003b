/*
 * Asks for a range of steps to copy and refuses it on OK unless both ends are at least 0, the to
 * step is above the from step and it is within kMaxTypedStep.
 */
#include "dialogs/copy_show_dlg.h"

#include "dialogs/help_keywords.h"

namespace ko::dlg {

namespace {

using C = CCopyShowDlg;

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Copy Show";
    t.messageCaption = "Maneuver";
    t.controls = {
        {C::kIdFromStep, Ctl::Edit, "&From Step:", -1, 0, 6},
        {C::kIdToStep, Ctl::Edit, "&To Step:", -1, 0, 6},
    };
    t.helpId = kIdHelp;
    t.helpKeyword = help::kCopyShow;
    return t;
}();

}  // namespace

CCopyShowDlg::CCopyShowDlg() : DialogBase(kTemplate) {}

void CCopyShowDlg::DeclareBindings(Bindings& b) {
    b.Int(kIdFromStep, m_nFromStep);
    b.Int(kIdToStep, m_nToStep);
}

std::vector<OkCheck> CCopyShowDlg::Checks() {
    // From 5 to 5 is refused, as is any negative end; checks run in order, so this message comes
    // before the range one.
    return {
        OkCheck::Refuse(
            [this] { return m_nFromStep < 0 || m_nToStep < 0 || m_nToStep <= m_nFromStep; },
            "The to step must be greater than the from step, and both must be greater than "
            "zero."),
        // A step beyond what a show can hold would size every member's position cache.
        OkCheck::Refuse([this] { return m_nToStep > kMaxTypedStep; },
                        IntegerRangeText(0, kMaxTypedStep)),
    };
}

}  // namespace ko::dlg
