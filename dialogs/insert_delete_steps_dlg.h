// Insert or Delete Steps: how many steps are inserted or deleted where, up to which step the
// formations after it shift, and the step the next formation ends up on, each computed from the
// others.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko {
class CKoDoc;
}

namespace ko::dlg {

class CInsertDeleteStepsDlg : public DialogBase {
public:
    enum { IDD = 137 };
    enum : int {
        kIdInsert = 144,
        kIdDelete = 240,
        kIdSteps = 305,
        kIdAtStep = 306,
        kIdLimitStep = 304,
        kIdTargetStep = 307,
        kIdStepsSpin = 365,
        kIdAtStepSpin = 368,
        kIdLimitStepSpin = 366,
        kIdTargetStepSpin = 367,
    };
    enum : int { kModeInsert = 0, kModeDelete = 1 };
    CInsertDeleteStepsDlg();

    int m_nMode = 0;
    int m_nSteps = 0;
    int m_nAtStep = 0;
    int m_nLimitStep = 0;
    int m_nTargetStep = 0;
    int m_nNextStep = -1;  // the first formation step at or after the at step, -1 none
    const CKoDoc* m_pDoc = nullptr;  // the show whose formations are asked

protected:
    bool OnInitDialog() override;
    void DeclareBindings(Bindings& b) override;
    void OnNotify(int id, Event event) override;
    std::vector<OkCheck> Checks() override;

private:
    void FindNextStep();
    void RecalcTarget();  // the target from the next step and the number of steps
    void RecalcSteps();   // the number of steps and the mode from the target
};

}  // namespace ko::dlg
