/*
 * Describes the Align Selected Formations dialog as fourteen radio buttons in four labelled
 * groups, read through a single radio binding, so a button's position in the list is the mode.
 */
#include "dialogs/align_formations_dlg.h"

namespace ko::dlg {

namespace {

enum Group { kToEachOther, kLines, kToField, kCenter };

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = CAlignFormationsDlg::IDD;
    t.caption = "Align Selected Formations";
    t.messageCaption = t.caption;
    t.groups = {{"To Each Other", 0}, {"Lines", 0}, {"To Field", 1}, {"Center", 1, kToField}};
    t.controls = {
        {144, Ctl::Radio, "&Left", kToEachOther, kGroupStart},
        {145, Ctl::Radio, "&Right", kToEachOther},
        {146, Ctl::Radio, "&Top", kToEachOther},
        {147, Ctl::Radio, "&Bottom", kToEachOther},
        {351, Ctl::Radio, "&Pivot Points", kToEachOther},
        {243, Ctl::Radio, "Make &Vertical", kLines},
        {244, Ctl::Radio, "Make &Horizontal", kLines},
        {148, Ctl::Radio, "L&eft", kToField},
        {149, Ctl::Radio, "R&ight", kToField},
        {150, Ctl::Radio, "T&op", kToField},
        {151, Ctl::Radio, "Botto&m", kToField},
        {240, Ctl::Radio, "Verti&cal", kCenter},
        {241, Ctl::Radio, "Hori&zontal", kCenter},
        {242, Ctl::Radio, "Bot&h", kCenter},
    };
    return t;
}();

}  // namespace

CAlignFormationsDlg::CAlignFormationsDlg() : DialogBase(kTemplate) {}

// The binding names only the first button; the exchange finds the others through the template's
// RadioGroup and stores the checked one's index, or -1 when none is checked.
void CAlignFormationsDlg::DeclareBindings(Bindings& b) { b.Radio(144, m_nMode); }

}  // namespace ko::dlg
