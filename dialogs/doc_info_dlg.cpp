/*
 * Binds the eight document texts to labelled fields, with no OK checks.
 */
#include "dialogs/doc_info_dlg.h"

namespace ko::dlg {

namespace {

using C = CDocInfoDlg;

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Document Information";
    t.messageCaption = "Document Information";
    // Contact, client contact and other information carry kWantReturn, so Enter in them adds a
    // line instead of pressing the default button.
    t.controls = {
        {C::kIdTitle, Ctl::Edit, "&Title:", -1, 0, 40},
        {C::kIdDesigner, Ctl::Edit, "&Designer:", -1, 0, 40},
        {C::kIdCompany, Ctl::Edit, "C&ompany:", -1, 0, 40},
        {C::kIdContact, Ctl::MultiEdit, "Co&ntact Info:", -1, kWantReturn, 40, 0, 4},
        {C::kIdClient, Ctl::Edit, "C&lient:", -1, 0, 40},
        {C::kIdClientContact, Ctl::MultiEdit, "Client Cont&act Info:", -1, kWantReturn, 40, 0, 4},
        {C::kIdDate, Ctl::Edit, "Dat&e:", -1, 0, 40},
        {C::kIdOther, Ctl::MultiEdit, "Other &Information:", -1, kWantReturn, 40, 0, 4},
    };
    return t;
}();

}  // namespace

CDocInfoDlg::CDocInfoDlg() : DialogBase(kTemplate) {}

// Each member goes to its field when the dialog opens and comes back only on OK, through the base
// exchange.
void CDocInfoDlg::DeclareBindings(Bindings& b) {
    b.Text(kIdTitle, m_strTitle);
    b.Text(kIdDesigner, m_strDesigner);
    b.Text(kIdCompany, m_strCompany);
    b.Text(kIdContact, m_strContact);
    b.Text(kIdClient, m_strClient);
    b.Text(kIdClientContact, m_strClientContact);
    b.Text(kIdDate, m_strDate);
    b.Text(kIdOther, m_strOther);
}

}  // namespace ko::dlg
