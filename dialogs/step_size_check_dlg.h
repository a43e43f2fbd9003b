// Step Size Check: the longest step allowed (inches), and whether longer steps are fixed.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

class CStepSizeCheckDlg : public DialogBase {
public:
    enum { IDD = 139 };
    enum : int { kIdMaxLength = 322, kIdFixLongSteps = 323 };
    CStepSizeCheckDlg();

    std::string m_strMaxLength;
    int m_bFixLongSteps = 0;

protected:
    void DeclareBindings(Bindings& b) override;
    std::vector<OkCheck> Checks() override;
};

}  // namespace ko::dlg
