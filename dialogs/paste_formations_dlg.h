// Paste Formations: the step the formations on the clipboard are pasted at, and whether their
// people keep their assignments.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

class CPasteFormationsDlg : public DialogBase {
public:
    enum { IDD = 127 };
    enum : int { kIdStep = 243, kIdPreserve = 242 };
    CPasteFormationsDlg();

    int m_nStep = 0;
    int m_bPreserveAssignments = 0;

protected:
    void DeclareBindings(Bindings& b) override;
    std::vector<OkCheck> Checks() override;
};

}  // namespace ko::dlg
