// Select People (Advanced Select): which members to select by group, formation, assignment,
// interval and id range.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

class CSelectPeopleDlg : public DialogBase {
public:
    enum { IDD = 130 };
    // The group checks in PersonGroup order.
    static constexpr int kIdGroups[8] = {293, 286, 287, 288, 289, 290, 291, 125};
    enum : int {
        kIdOnSelected = 277,
        kIdOnUnselected = 278,
        kIdAssigned = 279,
        kIdUnassigned = 280,
        kIdEvery = 282,
        kIdStartWith = 283,
        kIdIdFrom = 284,
        kIdIdTo = 285,
    };
    CSelectPeopleDlg();

    int m_bGroup[8] = {};
    int m_bOnSelected = 0;
    int m_bOnUnselected = 0;
    int m_bAssigned = 0;
    int m_bUnassigned = 0;
    int m_nEvery = 0;
    int m_nStartWith = 0;
    int m_nIdFrom = 0;
    int m_nIdTo = 0;

protected:
    void DeclareBindings(Bindings& b) override;
};

}  // namespace ko::dlg
