// Align Selected Formations: which edge, centre or axis the selected formations are aligned by.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

// The radio order of the dialog.
enum AlignMode {
    alignLeft = 0, alignRight, alignTop, alignBottom, alignPivotPoints, alignMakeVertical,
    alignMakeHorizontal, alignFieldLeft, alignFieldRight, alignFieldTop, alignFieldBottom,
    alignCenterVertical, alignCenterHorizontal, alignCenterBoth,
};

class CAlignFormationsDlg : public DialogBase {
public:
    enum { IDD = 156 };
    CAlignFormationsDlg();

    int m_nMode = -1;  // AlignMode; -1 while nothing is chosen

protected:
    void DeclareBindings(Bindings& b) override;
};

}  // namespace ko::dlg
