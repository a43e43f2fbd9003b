// Comments: a step's comment (mode 1) or a listing, in one multi-line text under a caption the
// command gives.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

class CCommentsDlg : public DialogBase {
public:
    enum { IDD = 115 };
    enum : int { kIdText = 104 };
    enum : int { kModeCurrentStep = 1 };
    CCommentsDlg();

    std::string m_strText;  // lines end in "\r\n"
    std::string m_strCaption = "Comments";
    int m_nMode = 0;

    std::string HelpKeyword() const override;

protected:
    bool OnInitDialog() override;
    void DeclareBindings(Bindings& b) override;
};

}  // namespace ko::dlg
