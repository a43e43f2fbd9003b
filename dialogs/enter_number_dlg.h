// Enter Number: asks for one integer, with +-1 and +-N buttons and a spin. The caption, the
// prompt and N come from the caller.
#pragma once

#include <string>

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

class CEnterNumberDlg : public DialogBase {
public:
    enum { IDD = 111 };
    enum : int {
        kIdNumber = 140, kIdSpin = 363, kIdPlusN = 116, kIdPlus = 107, kIdMinusN = 117,
        kIdMinus = 115,
        kIdPrompt = 1000,  // the label beside the number
    };

    CEnterNumberDlg(int nBigStep, std::string caption, std::string prompt);

    int m_nBigStep;
    std::string m_strCaption;
    std::string m_strPrompt;
    int m_nNumber = 0;

protected:
    bool OnInitDialog() override;
    void DeclareBindings(Bindings& b) override;
    void OnNotify(int id, Event event) override;
};

}  // namespace ko::dlg
