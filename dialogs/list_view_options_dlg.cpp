/*
 * Builds the templates and bindings of the three list-view option dialogs from one helper. The
 * helper gives each dialog the same caption for its window and messages, and the shared View
 * Options help keyword. The formation and people dialogs bind their checks straight to int flags.
 * The step dialog binds its two radios as one index in m_nPrint.
 */
#include "dialogs/list_view_options_dlg.h"

#include "dialogs/help_keywords.h"

namespace ko::dlg {

namespace {

// Groups and controls are taken by value and moved in, so callers can pass brace lists.
DialogTemplate OptionsTemplate(int id, const char* caption, std::vector<GroupDef> groups,
                               std::vector<ControlDef> controls) {
    DialogTemplate t;
    t.templateId = id;
    t.caption = caption;
    t.messageCaption = caption;
    t.groups = std::move(groups);
    t.controls = std::move(controls);
    t.helpId = kIdHelp;
    t.helpKeyword = help::kViewOptions;
    return t;
}

using F = CFormationViewOptionsDlg;
using P = CPeopleViewOptionsDlg;
using S = CStepViewOptionsDlg;

// The formation and people dialogs both use id 231 for Show Names; they are separate templates, so
// the shared id does not clash.
const DialogTemplate kFormationTemplate =
    OptionsTemplate(F::IDD, "Formation View Options", {},
                    {{F::kIdShowNames, Ctl::Check, "Show &Names"},
                     {F::kIdShowShapes, Ctl::Check, "Show &Shapes"}});
const DialogTemplate kPeopleTemplate =
    OptionsTemplate(P::IDD, "People View Options", {},
                    {{P::kIdShowNames, Ctl::Check, "Show &Names"},
                     {P::kIdShowGroup, Ctl::Check, "Show &Group"},
                     {P::kIdShowHeight, Ctl::Check, "Show &Height"}});
// Both radios sit in group 0, "Print". The first starts the radio group, so the bound index counts
// from All People.
const DialogTemplate kStepTemplate =
    OptionsTemplate(S::IDD, "Step View Options", {{"Print", 0}},
                    {{S::kIdAllPeople, Ctl::Radio, "&All People", 0, kGroupStart},
                     {S::kIdThisPerson, Ctl::Radio, "&This Person", 0}});

}  // namespace

CFormationViewOptionsDlg::CFormationViewOptionsDlg() : DialogBase(kFormationTemplate) {}

void CFormationViewOptionsDlg::DeclareBindings(Bindings& b) {
    b.Check(kIdShowNames, m_bShowNames);
    b.Check(kIdShowShapes, m_bShowShapes);
}

CPeopleViewOptionsDlg::CPeopleViewOptionsDlg() : DialogBase(kPeopleTemplate) {}

void CPeopleViewOptionsDlg::DeclareBindings(Bindings& b) {
    b.Check(kIdShowNames, m_bShowNames);
    b.Check(kIdShowGroup, m_bShowGroup);
    b.Check(kIdShowHeight, m_bShowHeight);
}

CStepViewOptionsDlg::CStepViewOptionsDlg() : DialogBase(kStepTemplate) {}

void CStepViewOptionsDlg::DeclareBindings(Bindings& b) { b.Radio(kIdAllPeople, m_nPrint); }

}  // namespace ko::dlg
