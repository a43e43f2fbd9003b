// Reassign People On Selected Formations: which people-order rule runs on the selected
// formations, with the shift and interleave counts.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

// The radio order of the dialog (not the order of the control ids).
enum ReassignMode {
    reassignReverse = 0, reassignReverseSelected, reassignReverseShortest, reassignShiftMultiple,
    reassignShiftShortest, reassignInterleave, reassignRandom, reassignById, reassignByHeight,
    reassignByNextIndex, reassignByPreviousIndex, reassignByPreviousVertical,
    reassignByPreviousHorizontal, reassignShortest,
};

class CReassignPeopleDlg : public DialogBase {
public:
    enum { IDD = 157 };
    enum : int { kIdShift = 352, kIdInterleave = 105 };
    CReassignPeopleDlg();

    int m_nMode = -1;  // ReassignMode
    int m_nShift = 0;       // 1..1000 on OK, whichever rule is chosen
    int m_nInterleave = 0;  // 2..100 on OK, whichever rule is chosen

protected:
    void DeclareBindings(Bindings& b) override;
};

}  // namespace ko::dlg
