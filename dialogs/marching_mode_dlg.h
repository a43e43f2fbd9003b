// Marching Mode: how the selected members march into their places (the mode and its options)
// and their wait steps, which stagger from one member to the next.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko {
class CPlace;
}

namespace ko::dlg {

class CMarchingModeDlg : public DialogBase {
public:
    enum { IDD = 113 };
    enum : int {
        kIdFloat = 155,
        kIdFollowLeader = 154,
        kIdPivot = 161,
        kIdXY = 236,
        kIdYX = 237,
        kIdArcExpand = 189,
        kIdSkew = 249,
        kIdFlex = 358,
        kIdAnchorFloat = 157,
        kIdAnchorFollow = 156,
        kIdReverse = 216,
        kIdClockwise = 162,
        kIdSimple = 163,
        kIdBeginClockwise = 245,
        kIdEndClockwise = 159,
        kIdWaitBeforeFirst = 183,
        kIdWaitBeforeStep = 184,
        kIdWaitAfterFirst = 182,
        kIdWaitAfterStep = 185,
    };
    CMarchingModeDlg();

    int m_nMode = -1;  // MarchMode
    int m_bFlex = 0;
    int m_bAnchorFloat = 0;
    int m_bAnchorFollow = 0;
    int m_bReverse = 0;
    int m_bClockwise = 0;
    int m_bSimple = 0;
    int m_bBeginClockwise = 0;
    int m_bEndClockwise = 0;
    int m_nWaitBeforeFirst = 0;
    int m_nWaitBeforeStep = 0;  // added per member
    int m_nWaitAfterFirst = 0;
    int m_nWaitAfterStep = 0;  // added per member
    int m_bAnchorEnabled = 1;
    int m_nPersonId = -1;  // -1: several members

    void LoadFromPlace(const CPlace* place);
    // The place of the member at `index` (0 the first) of the caller's list.
    void ApplyToPlace(CPlace* place, int index) const;

protected:
    bool OnInitDialog() override;
    void DeclareBindings(Bindings& b) override;
    void OnNotify(int id, Event event) override;
    std::vector<OkCheck> Checks() override;

private:
    void ClearForeignOptions();
};

}  // namespace ko::dlg
