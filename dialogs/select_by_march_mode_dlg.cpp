/*
 * Defines the Select People By Marching Mode template and its bindings. Seven mode radios share
 * one group box, and each option check box sits on the row of the radio it belongs to. Help is
 * reached through kIdHelp with the kSelectByMarchMode keyword. DeclareBindings sends the chosen
 * radio to m_nMode and each check box to its own flag.
 */
#include "dialogs/select_by_march_mode_dlg.h"

#include "dialogs/help_keywords.h"

namespace ko::dlg {

namespace {

using C = CSelectByMarchModeDlg;

enum Group { kMode };

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Select People By Marching Mode";
    t.messageCaption = t.caption;
    t.groups = {{"Mode", 0}};
    // kSameRow puts Tail and Reverse beside Follow Leader, Clockwise beside Pivot, and Begin and
    // End Clockwise beside Arc Expand.
    t.controls = {
        {C::kIdFloat, Ctl::Radio, "F&loat", kMode, kGroupStart},
        {C::kIdFollowLeader, Ctl::Radio, "Follow &Leader", kMode},
        {C::kIdTail, Ctl::Check, "&Tail", kMode, kSameRow},
        {C::kIdReverse, Ctl::Check, "&Reverse", kMode, kSameRow},
        {C::kIdPivot, Ctl::Radio, "&Pivot", kMode},
        {C::kIdClockwise, Ctl::Check, "&Clockwise", kMode, kSameRow},
        {C::kIdXY, Ctl::Radio, "&X - Y", kMode},
        {C::kIdYX, Ctl::Radio, "&Y - X", kMode},
        {C::kIdArcExpand, Ctl::Radio, "Arc &Expand", kMode},
        {C::kIdBeginClockwise, Ctl::Check, "&Begin Clockwise", kMode, kSameRow},
        {C::kIdEndClockwise, Ctl::Check, "En&d Clockwise", kMode, kSameRow},
        {C::kIdSkew, Ctl::Radio, "S&kew", kMode},
    };
    t.helpId = kIdHelp;
    t.helpKeyword = help::kSelectByMarchMode;
    return t;
}();

}  // namespace

CSelectByMarchModeDlg::CSelectByMarchModeDlg() : DialogBase(kTemplate) {}

void CSelectByMarchModeDlg::DeclareBindings(Bindings& b) {
    // The radio set is bound through Float, the first radio and the only control with kGroupStart.
    b.Radio(kIdFloat, m_nMode);
    b.Check(kIdTail, m_bTail);
    b.Check(kIdReverse, m_bReverse);
    b.Check(kIdClockwise, m_bClockwise);
    b.Check(kIdEndClockwise, m_bEndClockwise);
    b.Check(kIdBeginClockwise, m_bBeginClockwise);
}

}  // namespace ko::dlg
