// Set Bitmaps: the picture file of each group (empty: the built-in picture).
#pragma once

#include <array>

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

class CSetBitmapsDlg : public DialogBase {
public:
    enum { IDD = 145 };
    // The path edits and their Browse buttons, in PersonGroup order.
    static constexpr int kIdPaths[8] = {129, 126, 121, 124, 127, 122, 123, 125};
    static constexpr int kIdBrowse[8] = {335, 336, 337, 338, 339, 340, 341, 342};
    CSetBitmapsDlg();

    std::array<std::string, 8> m_strPath;

protected:
    void DeclareBindings(Bindings& b) override;
    void AfterOk() override;
};

}  // namespace ko::dlg
