/*
 * Runs the Mirror dialog: one radio group for the axis and a Delete Original check, with the help
 * topic chosen by the command that opened it.
 */
#include "dialogs/mirror_dlg.h"

#include "dialogs/help_keywords.h"

namespace ko::dlg {

namespace {

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = CMirrorDlg::IDD;
    t.caption = "Mirror";
    t.messageCaption = t.caption;
    t.controls = {
        {141, Ctl::Radio, "&Horizontal", -1, kGroupStart},
        {142, Ctl::Radio, "&Vertical"},
        {143, Ctl::Radio, "&Both"},
        {247, Ctl::Check, "&Delete Original"},
    };
    t.helpId = kIdHelp;
    t.helpKeyword = help::kMirrorFormation;
    return t;
}();

}  // namespace

CMirrorDlg::CMirrorDlg() : DialogBase(kTemplate) {}

std::string CMirrorDlg::HelpKeyword() const {
    // kContextShow gives the Mirror Show keyword; any other m_nContext gives the formation one.
    return m_nContext == kContextShow ? help::kMirrorShow : help::kMirrorFormation;
}

void CMirrorDlg::DeclareBindings(Bindings& b) {
    // m_nMode holds the index within the group that starts at 141, read as MirrorMode.
    b.Radio(141, m_nMode);
    b.Check(247, m_bDeleteOriginal);
}

}  // namespace ko::dlg
