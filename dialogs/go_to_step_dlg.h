// Go To Step: a step, and the measure it falls in (four steps a measure), each following the
// other.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

class CGoToStepDlg : public DialogBase {
public:
    enum { IDD = 110 };
    enum : int {
        kIdStep = 135,
        kIdMeasure = 136,
        kIdStepPlus = 107,
        kIdStepMinus = 115,
        kIdStepPlus8 = 110,
        kIdStepMinus8 = 111,
        kIdMeasurePlus = 108,
        kIdMeasureMinus = 116,
        kIdMeasurePlus8 = 112,
        kIdMeasureMinus8 = 113,
    };
    static constexpr int kStepsPerMeasure = 4;
    CGoToStepDlg();

    int m_nStep = 0;
    int m_nMeasure = 0;

protected:
    bool OnInitDialog() override;
    void DeclareBindings(Bindings& b) override;
    void OnNotify(int id, Event event) override;
    void OnStepButton(const StepButtonDef& def, int before, int after) override;
    std::vector<OkCheck> Checks() override;

private:
    // The step brought into 0..kMaxTypedStep and the measure following it.
    void SetStep(long long step);
};

}  // namespace ko::dlg
