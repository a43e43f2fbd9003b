// Members that every OK check of a dialog accepts, for the tests that change one field of it.
#pragma once

#include "dialogs/formation_props_dlg.h"
#include "dialogs/view_options_dlg.h"

namespace ko::dlg::testing {

inline void ValidViewOptions(CViewOptionsDlg& dlg) {
    dlg.m_strDefaultInterval = "22.50";
    dlg.m_strSnapInches = "6";
    dlg.m_nShapeSize = 30;
    dlg.m_nIdSize = 10;
    dlg.m_nLetterSize = 10;
    dlg.m_nShapeHandleSize = 40;
    dlg.m_nControlHandleSize = 40;
    dlg.m_nPrintMode = 0;
    dlg.m_nLabelSide = 0;
}

inline void ValidFormationProps(CFormationPropsDlg& dlg) {
    dlg.m_strWidth = "100";
    dlg.m_strHeight = "100";
    dlg.m_strInterval = "22.50";
    dlg.m_strStar = "0.0";
    dlg.m_strSkew = "0";
    dlg.m_strRotation = "0";
}

}  // namespace ko::dlg::testing
