// The list views' option dialogs: Formation View Options, People View Options and Step View
// Options. Each list view copies its display flags in and out.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

class CFormationViewOptionsDlg : public DialogBase {
public:
    enum { IDD = 123 };
    enum : int { kIdShowNames = 231, kIdShowShapes = 230 };
    CFormationViewOptionsDlg();

    int m_bShowNames = 0;
    int m_bShowShapes = 0;

protected:
    void DeclareBindings(Bindings& b) override;
};

class CPeopleViewOptionsDlg : public DialogBase {
public:
    enum { IDD = 124 };
    enum : int { kIdShowNames = 231, kIdShowGroup = 232, kIdShowHeight = 233 };
    CPeopleViewOptionsDlg();

    int m_bShowNames = 0;
    int m_bShowGroup = 0;
    int m_bShowHeight = 0;

protected:
    void DeclareBindings(Bindings& b) override;
};

class CStepViewOptionsDlg : public DialogBase {
public:
    enum { IDD = 122 };
    enum : int { kIdAllPeople = 223, kIdThisPerson = 222 };
    CStepViewOptionsDlg();

    int m_nPrint = -1;  // 0 all people, 1 this person

protected:
    void DeclareBindings(Bindings& b) override;
};

}  // namespace ko::dlg
