// Select People By Marching Mode: the mode (and options) of the members to select.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

class CSelectByMarchModeDlg : public DialogBase {
public:
    enum { IDD = 136 };
    enum : int {
        kIdFloat = 155,
        kIdFollowLeader = 154,
        kIdPivot = 161,
        kIdXY = 236,
        kIdYX = 237,
        kIdArcExpand = 189,
        kIdSkew = 249,
        kIdTail = 156,
        kIdReverse = 216,
        kIdClockwise = 162,
        kIdEndClockwise = 159,
        kIdBeginClockwise = 245,
    };
    CSelectByMarchModeDlg();

    int m_nMode = -1;  // MarchMode
    int m_bTail = 0;
    int m_bReverse = 0;
    int m_bClockwise = 0;
    int m_bEndClockwise = 0;
    int m_bBeginClockwise = 0;

protected:
    void DeclareBindings(Bindings& b) override;
};

}  // namespace ko::dlg
