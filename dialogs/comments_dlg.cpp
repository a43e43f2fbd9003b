/*
 * Shows one multi-line text under the caption the caller sets, with the help keyword chosen by
 * mode.
 */
#include "dialogs/comments_dlg.h"

#include "dialogs/help_keywords.h"

namespace ko::dlg {

namespace {

using C = CCommentsDlg;

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Comments";
    t.messageCaption = "Comments";
    t.controls = {
        {C::kIdText, Ctl::MultiEdit, "", -1, kWantReturn, 60},
    };
    t.helpId = kIdHelp;
    t.helpKeyword = help::kCommentsOther;
    return t;
}();

}  // namespace

CCommentsDlg::CCommentsDlg() : DialogBase(kTemplate) {}

std::string CCommentsDlg::HelpKeyword() const {
    return m_nMode == kModeCurrentStep ? help::kCommentsCurrentStep : help::kCommentsOther;
}

// The base exchange fills the text first; returning false keeps Open from placing the focus again
// after SetFocus.
bool CCommentsDlg::OnInitDialog() {
    DialogBase::OnInitDialog();
    Window().SetCaption(m_strCaption);
    Window().SetFocus(kIdText);
    return false;  // the focus stays in the text
}

void CCommentsDlg::DeclareBindings(Bindings& b) { b.Text(kIdText, m_strText); }

}  // namespace ko::dlg
