// People Properties: a member's name, letter, height, shape, group and colours.
#pragma once

#include "dialogs/engine/dialog_base.h"
#include "model/people_props.h"

namespace ko::dlg {

// The dialog inherits the editable values, so the bindings and checks work directly on the
// PeoplePropsValues members.
class CPeoplePropsDlg : public DialogBase, public PeoplePropsValues {
public:
    enum { IDD = 105 };
    enum : int {
        kIdName = 163,
        kIdBold = 205,
        kIdLetter = 164,
        kIdHeight = 173,
        kIdAbsent = 174,
        kIdSquare = 118,
        kIdCircle = 119,
        kIdCross = 128,
        kIdFlag = 144,
        kIdBaton = 129,
        kIdBrass = 126,
        kIdDrums = 121,
        kIdFlags = 124,
        kIdHonorGuard = 127,
        kIdHorns = 122,
        kIdRifles = 123,
        kIdWoodwinds = 125,
        kIdFill = 120,
        kIdFillColor = 145,
        kIdOutlineColor = 197,
    };
    // These caps go to the name and height bindings, and through MaxChars become the edits'
    // maximum length on screen.
    static constexpr int kMaxNameChars = 80;
    static constexpr int kMaxHeightChars = 10;
    CPeoplePropsDlg();

protected:
    bool OnInitDialog() override;
    void DeclareBindings(Bindings& b) override;
    std::vector<OkCheck> Checks() override;
};

}  // namespace ko::dlg
