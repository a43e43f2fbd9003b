// Paste Show: the step the copied show is pasted at, and how its people join the show.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

class CPasteShowDlg : public DialogBase {
public:
    enum { IDD = 138 };
    enum : int { kIdStep = 243, kIdPreserve = 242, kIdMerge = 252 };
    CPasteShowDlg();

    int m_nStep = 0;
    int m_bPreserveAssignments = 0;
    int m_bMergePeople = 0;

protected:
    void DeclareBindings(Bindings& b) override;
    std::vector<OkCheck> Checks() override;
};

}  // namespace ko::dlg
