/*
 * Shows the caller's texts in a list box that OnSize stretches to fill the dialog below the Close
 * button. On open, the texts are moved out of the caller's std::list into m_list, which leaves
 * that list empty. The template has no OK or Cancel, only Close, and the hidden Blit check carries
 * m_bBlit in and out.
 */
#include "dialogs/master_list_dlg.h"

#include <algorithm>

namespace ko::dlg {

namespace {

using C = CMasterListDlg;

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Master List";
    t.messageCaption = "Master List";
    t.okButton = false;
    t.cancelButton = false;
    t.resizable = true;
    t.controls = {
        {C::kIdClose, Ctl::Push, "Close", -1, kDefault},
        {C::kIdList, Ctl::List, "", -1, 0, 60},
        {C::kIdBlit, Ctl::Check, "Blit", -1, kHidden},
    };
    return t;
}();

}  // namespace

ListBoxPlace MasterListLayout(int clientWidth, int clientHeight, int buttonHeight) {
    // Uses a margin of 5 on each side and places the list 10 below the button; for example, a 400
    // by 300 client with a 23-high button gives left 5, top 33, width 390 and height 262.
    return {5, buttonHeight + 10, clientWidth - 10, clientHeight - buttonHeight - 15};
}

CMasterListDlg::CMasterListDlg() : DialogBase(kTemplate) {}

bool CMasterListDlg::OnInitDialog() {
    m_list.clear();
    if (m_pList) {
        // Each text is moved, so the caller's list ends empty; a null pointer gives an empty list
        // box.
        while (!m_pList->empty()) {
            m_list.push_back(std::move(m_pList->front()));
            m_pList->pop_front();
        }
    }
    const bool focusFirst = DialogBase::OnInitDialog();
    const CSize client = Window().GetClientSize();
    // Lays the list out for the opening size as well as on later resizes.
    OnSize(client.cx, client.cy);
    return focusFirst;
}

void CMasterListDlg::OnSize(int clientWidth, int clientHeight) {
    // The list fills the window below the Close button, which keeps its place.
    const int buttonHeight = Window().GetControlRect(kIdClose).Height();
    const ListBoxPlace p = MasterListLayout(clientWidth, clientHeight, buttonHeight);
    // Negative sizes from a very small window are clamped to 0, so the rectangle never inverts.
    Window().MoveControl(kIdList, CRect(p.left, p.top, p.left + std::max(p.width, 0),
                                        p.top + std::max(p.height, 0)));
}

void CMasterListDlg::DeclareBindings(Bindings& b) {
    b.List(kIdList, m_list, m_nSelection);
    b.Check(kIdBlit, m_bBlit);
}

}  // namespace ko::dlg
