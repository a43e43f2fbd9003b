/*
 * Implements the Step Size Check dialog: a decimal maximum length bound to m_strMaxLength and a
 * Fix Long Steps check bound to m_bFixLongSteps. OK refuses any maximum that is not greater than
 * 0.
 */
#include "dialogs/step_size_check_dlg.h"

#include "dialogs/help_keywords.h"
#include "platform/base/numbers.h"

namespace ko::dlg {

namespace {

using C = CStepSizeCheckDlg;

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Step Size Check";
    t.messageCaption = "Step Check";
    t.controls = {
        {C::kIdMaxLength, Ctl::Edit, "&Maximum Length:", -1, 0, 8},
        {C::kIdFixLongSteps, Ctl::Check, "&Fix Long Steps"},
    };
    t.helpId = kIdHelp;
    t.helpKeyword = help::kStepSizeCheck;
    return t;
}();

}  // namespace

CStepSizeCheckDlg::CStepSizeCheckDlg() : DialogBase(kTemplate) {}

void CStepSizeCheckDlg::DeclareBindings(Bindings& b) {
    b.Decimal(kIdMaxLength, m_strMaxLength);
    b.Check(kIdFixLongSteps, m_bFixLongSteps);
}

// Written as !(x > 0), so 0, negatives and any value that fails the comparison are all refused.
std::vector<OkCheck> CStepSizeCheckDlg::Checks() {
    return {
        OkCheck::RefuseNumbers({&m_strMaxLength},
                               [this] { return !(ParseDouble(m_strMaxLength) > 0.0); },
                               "Maximum step length must be greater than 0."),
    };
}

}  // namespace ko::dlg
