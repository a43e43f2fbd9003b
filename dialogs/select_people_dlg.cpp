/*
 * Defines the Select People template and its bindings. Eight group check boxes fill a titled box.
 * A second, untitled box holds the formation and assignment filters and four number edits of width
 * 5, the last two forming an ID range on one row. DeclareBindings pairs kIdGroups[g] with
 * m_bGroup[g] for g from 0 to 7 and binds the edits as plain ints.
 */
#include "dialogs/select_people_dlg.h"

#include "dialogs/help_keywords.h"

namespace ko::dlg {

namespace {

using C = CSelectPeopleDlg;

enum Group { kGroup, kOther };

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Select People";
    t.messageCaption = "Select People";
    t.groups = {{"Group", 0}, {"", 1}};
    t.controls = {
        {C::kIdGroups[0], Ctl::Check, "B&aton", kGroup},
        {C::kIdGroups[1], Ctl::Check, "B&rass", kGroup},
        {C::kIdGroups[2], Ctl::Check, "&Drums", kGroup},
        {C::kIdGroups[3], Ctl::Check, "&Flags", kGroup},
        {C::kIdGroups[4], Ctl::Check, "Honor &Guard", kGroup},
        {C::kIdGroups[5], Ctl::Check, "&Horns", kGroup},
        {C::kIdGroups[6], Ctl::Check, "Rif&les", kGroup},
        {C::kIdGroups[7], Ctl::Check, "&Woodwinds", kGroup},
        {C::kIdOnSelected, Ctl::Check, "On &selected formations", kOther},
        {C::kIdOnUnselected, Ctl::Check, "On &unselected formations", kOther},
        {C::kIdAssigned, Ctl::Check, "Assig&ned", kOther},
        {C::kIdUnassigned, Ctl::Check, "Unassign&ed", kOther},
        {C::kIdEvery, Ctl::Edit, "E&very", kOther, 0, 5},
        {C::kIdStartWith, Ctl::Edit, "S&tarting with", kOther, 0, 5},
        {C::kIdIdFrom, Ctl::Edit, "&ID Range", kOther, 0, 5},
        {C::kIdIdTo, Ctl::Edit, "t&o", kOther, kSameRow, 5},
    };
    t.helpId = kIdHelp;
    t.helpKeyword = help::kSelectPeople;
    return t;
}();

}  // namespace

CSelectPeopleDlg::CSelectPeopleDlg() : DialogBase(kTemplate) {}

void CSelectPeopleDlg::DeclareBindings(Bindings& b) {
    // The loop needs kIdGroups and m_bGroup to hold at least eight entries each, matching the
    // eight group check boxes in the template.
    for (int g = 0; g < 8; ++g) b.Check(kIdGroups[g], m_bGroup[g]);
    b.Check(kIdOnSelected, m_bOnSelected);
    b.Check(kIdOnUnselected, m_bOnUnselected);
    b.Check(kIdAssigned, m_bAssigned);
    b.Check(kIdUnassigned, m_bUnassigned);
    // Unlike the reassign counts, these four edits are bound without a range.
    b.Int(kIdEvery, m_nEvery);
    b.Int(kIdStartWith, m_nStartWith);
    b.Int(kIdIdFrom, m_nIdFrom);
    b.Int(kIdIdTo, m_nIdTo);
}

}  // namespace ko::dlg
