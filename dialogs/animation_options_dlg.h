// Animation Options: the default step size, the end rules, the timer's tempo, playing songs and
// keeping steps in memory.
#pragma once

#include <string>
#include <vector>

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

class CAnimationOptionsDlg : public DialogBase {
public:
    enum { IDD = 117 };
    enum : int {
        kIdStepSize = 172,
        kIdStepCalc = 260,
        kIdLoopAtEnd = 248,
        kIdStopAtEnd = 271,
        kIdStopAtPicture = 307,
        kIdTempo = 173,
        kIdTempoSpin = 362,
        kIdPlaySongs = 330,
        kIdSaveSteps = 342,
    };
    CAnimationOptionsDlg();

    std::string m_strStepSize;  // inches
    int m_bLoopAtEnd = 0;
    int m_bStopAtEnd = 0;
    int m_bStopAtPicture = 0;
    int m_nTempo = 0;
    int m_bPlaySongs = 0;
    int m_bSaveStepsToMemory = 0;

protected:
    void DeclareBindings(Bindings& b) override;
    void OnNotify(int id, Event event) override;
    std::vector<OkCheck> Checks() override;
};

}  // namespace ko::dlg
