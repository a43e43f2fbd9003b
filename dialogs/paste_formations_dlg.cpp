/*
 * Sets up the Paste Formations dialog: a step edit and a check for keeping person assignments. It
 * binds both controls to m_nStep and m_bPreserveAssignments, and refuses OK while the step is
 * below 0 or above kMaxTypedStep. The template is built once and shared by every instance.
 */
#include "dialogs/paste_formations_dlg.h"

#include "dialogs/help_keywords.h"

namespace ko::dlg {

namespace {

using C = CPasteFormationsDlg;

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Paste Formations";
    t.messageCaption = "Paste Formations";
    // The -1 keeps the step edit out of any group box, so it sits in the dialog's top grid; the 6
    // is its width in characters.
    t.controls = {
        {C::kIdStep, Ctl::Edit, "&Paste at step:", -1, 0, 6},
        {C::kIdPreserve, Ctl::Check, "P&reserve Person Assigments"},
    };
    t.helpId = kIdHelp;
    t.helpKeyword = help::kPasteFormations;
    return t;
}();

}  // namespace

CPasteFormationsDlg::CPasteFormationsDlg() : DialogBase(kTemplate) {}

void CPasteFormationsDlg::DeclareBindings(Bindings& b) {
    b.Int(kIdStep, m_nStep);
    b.Check(kIdPreserve, m_bPreserveAssignments);
}

std::vector<OkCheck> CPasteFormationsDlg::Checks() {
    return {
        OkCheck::Refuse([this] { return m_nStep < 0; }, "Step must be at least 0."),
        // A step beyond what a show can hold would size every member's position cache.
        OkCheck::Refuse([this] { return m_nStep > kMaxTypedStep; },
                        IntegerRangeText(0, kMaxTypedStep)),
    };
}

}  // namespace ko::dlg
