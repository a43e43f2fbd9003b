// Copy Show: the range of steps copied.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

class CCopyShowDlg : public DialogBase {
public:
    enum { IDD = 134 };
    enum : int { kIdFromStep = 303, kIdToStep = 304 };
    CCopyShowDlg();

    int m_nFromStep = 0;
    int m_nToStep = 0;

protected:
    void DeclareBindings(Bindings& b) override;
    std::vector<OkCheck> Checks() override;
};

}  // namespace ko::dlg
