// Master List: the field view's list of texts shown in a list box that fills the dialog, with
// the view's hidden "Blit" setting.
#pragma once

#include <list>

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

// Where the list box goes in a client area of the size given.
struct ListBoxPlace {
    int left, top, width, height;
    bool operator==(const ListBoxPlace&) const = default;
};
ListBoxPlace MasterListLayout(int clientWidth, int clientHeight, int buttonHeight);

class CMasterListDlg : public DialogBase {
public:
    enum { IDD = 104 };
    enum : int { kIdList = 105, kIdClose = kIdOk, kIdBlit = 158 };
    CMasterListDlg();

    // The texts the dialog takes over when it opens (the list ends empty).
    void SetList(std::list<std::string>* list) { m_pList = list; }

    std::vector<std::string> m_list;  // the rows shown
    int m_nSelection = -1;
    int m_bBlit = 0;
    std::list<std::string>* m_pList = nullptr;

protected:
    bool OnInitDialog() override;
    void DeclareBindings(Bindings& b) override;
    void OnSize(int clientWidth, int clientHeight) override;
};

}  // namespace ko::dlg
