// Document Information: the show's eight information texts.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

// Callers set the public texts before running the dialog and read them back after IDOK.
class CDocInfoDlg : public DialogBase {
public:
    enum { IDD = 155 };
    enum : int {
        kIdTitle = 343,
        kIdDesigner = 344,
        kIdCompany = 345,
        kIdContact = 346,
        kIdClient = 347,
        kIdClientContact = 348,
        kIdDate = 349,
        kIdOther = 350,
    };
    CDocInfoDlg();

    std::string m_strTitle;
    std::string m_strDesigner;
    std::string m_strCompany;
    // Multi-line, as are m_strClientContact and m_strOther.
    std::string m_strContact;
    std::string m_strClient;
    std::string m_strClientContact;
    std::string m_strDate;
    std::string m_strOther;

protected:
    void DeclareBindings(Bindings& b) override;
};

}  // namespace ko::dlg
