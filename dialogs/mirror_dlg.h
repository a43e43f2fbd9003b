// Mirror: the axis a formation (or the whole show) is mirrored about, and whether the original
// goes.
#pragma once

#include <string>

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

enum MirrorMode { mirrorHorizontal = 0, mirrorVertical = 1, mirrorBoth = 2 };

class CMirrorDlg : public DialogBase {
public:
    enum { IDD = 112 };
    enum { kContextShow = 2 };  // m_nContext of the Mirror Show command
    CMirrorDlg();

    int m_nMode = -1;  // MirrorMode
    int m_bDeleteOriginal = 0;
    int m_nContext = 0;  // not bound: which command opened the dialog

    std::string HelpKeyword() const override;

protected:
    void DeclareBindings(Bindings& b) override;
};

}  // namespace ko::dlg
