/*
 * Defines the Reassign People dialog's fixed template and its bindings. Fourteen radios spread
 * over four titled groups form one exclusive set, because only the first radio carries
 * kGroupStart. Two digit-only count edits sit beside the Shift Multiple and Interleave radios.
 * DeclareBindings maps the chosen radio to m_nMode and each edit to a range-checked count.
 */
#include "dialogs/reassign_people_dlg.h"

namespace ko::dlg {

namespace {

using C = CReassignPeopleDlg;

enum Group { kReverse, kShift, kShuffle, kSort };

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Reassign People On Selected Formations";
    t.messageCaption = t.caption;
    t.groups = {{"Reverse", 0}, {"Shift", 0}, {"Shuffle", 0}, {"Sort", 1}};
    // The order of the controls, not the order of their ids, matches ReassignMode. Interleave
    // (166) comes before Random (165), so choosing Random gives 6.
    t.controls = {
        {160, Ctl::Radio, "&Reverse People", kReverse, kGroupStart},
        {161, Ctl::Radio, "Reverse &Selected People", kReverse},
        {162, Ctl::Radio, "Reverse To Shortest &Distance From Previous Formation", kReverse},
        {163, Ctl::Radio, "Shift People &Multiple", kShift},
        {C::kIdShift, Ctl::Edit, "", kShift, kSameRow | kDigitsOnly, 6},
        {164, Ctl::Radio, "Shift To Shortest Dis&tance From Previous Formation", kShift},
        {166, Ctl::Radio, "&Interleave", kShuffle},
        {C::kIdInterleave, Ctl::Edit, "", kShuffle, kSameRow | kDigitsOnly, 6},
        {165, Ctl::Radio, "R&andom", kShuffle},
        {144, Ctl::Radio, "By &ID", kSort},
        {150, Ctl::Radio, "By &Height", kSort},
        {149, Ctl::Radio, "By &Next Index", kSort},
        {147, Ctl::Radio, "By &Previous Index", kSort},
        {146, Ctl::Radio, "By Previous &Vertical", kSort},
        {145, Ctl::Radio, "By Previous H&orizontal", kSort},
        {148, Ctl::Radio, "To Shortest Distan&ce From Previous Formation", kSort},
    };
    return t;
}();

}  // namespace

CReassignPeopleDlg::CReassignPeopleDlg() : DialogBase(kTemplate) {}

void CReassignPeopleDlg::DeclareBindings(Bindings& b) {
    // The whole radio set is bound through its first radio, 160.
    b.Radio(160, m_nMode);
    b.Int(kIdShift, m_nShift, 1, 1000);
    b.Int(kIdInterleave, m_nInterleave, 2, 100);
}

}  // namespace ko::dlg
