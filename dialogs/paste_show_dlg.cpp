/*
 * Sets up the Paste Show dialog: a start-step edit and two checks, one for keeping person
 * assignments and one for merging people with equal ID numbers. It binds all three to the public
 * fields and refuses OK while the step is below 0 or above kMaxTypedStep, the same range that
 * Paste Formations accepts.
 */
#include "dialogs/paste_show_dlg.h"

#include "dialogs/help_keywords.h"

namespace ko::dlg {

namespace {

using C = CPasteShowDlg;

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Paste Show";
    t.messageCaption = "Paste Formations";
    // The -1 puts the edit in the top grid rather than a group box; the 6 sets its width in
    // characters.
    t.controls = {
        {C::kIdStep, Ctl::Edit, "&Paste starting at step:", -1, 0, 6},
        {C::kIdPreserve, Ctl::Check, "P&reserve Person Assigments"},
        {C::kIdMerge, Ctl::Check, "&Merge People with Same ID numbers"},
    };
    t.helpId = kIdHelp;
    t.helpKeyword = help::kPasteShow;
    return t;
}();

}  // namespace

CPasteShowDlg::CPasteShowDlg() : DialogBase(kTemplate) {}

void CPasteShowDlg::DeclareBindings(Bindings& b) {
    b.Int(kIdStep, m_nStep);
    b.Check(kIdPreserve, m_bPreserveAssignments);
    b.Check(kIdMerge, m_bMergePeople);
}

std::vector<OkCheck> CPasteShowDlg::Checks() {
    return {
        OkCheck::Refuse([this] { return m_nStep < 0; }, "Step must be at least 0."),
        OkCheck::Refuse([this] { return m_nStep > kMaxTypedStep; },
                        IntegerRangeText(0, kMaxTypedStep)),
    };
}

}  // namespace ko::dlg
