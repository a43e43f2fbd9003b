// Step Instruction: on which count a member marches how many steps of what size, and which way.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko {
class CStepInst;
}

namespace ko::dlg {

class CStepInstructionDlg : public DialogBase {
public:
    enum { IDD = 121 };
    enum : int {
        kIdCount = 208,
        kIdSteps = 212,
        kIdStepSize = 172,
        kIdStepSizeS = 260,
        kIdLeft = 168,
        kIdRight = 169,
        kIdUp = 170,
        kIdDown = 171,
    };
    CStepInstructionDlg();

    int m_nCount = 0;
    int m_nSteps = 0;
    std::string m_strStepSize;  // inches
    int m_bLeft = 0;
    int m_bRight = 0;
    int m_bUp = 0;
    int m_bDown = 0;

    void LoadFromStepInst(const CStepInst* inst);
    void ApplyToStepInst(CStepInst* inst) const;

protected:
    void DeclareBindings(Bindings& b) override;
    std::vector<OkCheck> Checks() override;
};

}  // namespace ko::dlg
