// The small Maneuver dialog: how many steps to march, and Float, Pivot or Follow with their
// options. "More Options" ends it with kManeuverMoreOptions, and the command goes on to the full
// Maneuver dialog with these values.
#pragma once

#include "dialogs/engine/dialog_base.h"
#include "dialogs/maneuver_context.h"
#include "dialogs/maneuver_steps.h"

namespace ko {

// The result of the small dialog's "More Options" button.
constexpr int kManeuverMoreOptions = 9999;

// The mode radio of the small dialog (not the MarchMode order).
enum QuickManeuverMode { quickFloat = 0, quickPivot = 1, quickFollow = 2 };

}  // namespace ko

namespace ko::dlg {

// The dialog's members, as the command presets and reads them.
struct ManeuverQuickMembers {
    // What the dialog knows of the show (the field view's selection, the current step).
    void SetContext(const ManeuverContext& context) { m_context = context; }
    const ManeuverContext& Context() const { return m_context; }

    int m_nSteps = 0;          // "Steps from here:", 0..9999
    int m_nStepOfShow = 0;     // "Step of show:", 0..9999
    int m_nMode = -1;          // QuickManeuverMode
    int m_bFlex = 0;           // Float option
    int m_nDegrees = 0;        // Pivot options
    int m_bClockwise = 0;
    int m_bSimple = 0;
    int m_bReverse = 0;        // Follow option
    ManeuverContext m_context;
};

class CManeuverQuickDlg : public DialogBase, public dlg::ManeuverStepRowIds,
                          public ManeuverQuickMembers {
public:
    enum { IDD = 158 };
    enum : int {
        kIdSteps = 106, kIdFloat = 144, kIdPivot = 145, kIdFollow = 146, kIdFlex = 358,
        kIdDegrees = 177, kIdClockwise = 162, kIdSimple = 163, kIdReverse = 216,
        kIdMoreOptions = 361,
    };

    CManeuverQuickDlg();

protected:
    void DeclareBindings(Bindings& b) override;
    void OnNotify(int id, Event event) override;
    void OnStepButton(const StepButtonDef& def, int before, int after) override;
    std::vector<OkCheck> Checks() override;
    // The checks see the members as the focused field's focus-loss rule left them (every edit
    // has one, and it runs before OK); the base OK then exchanges with the range checks.
    bool ExchangeBeforeChecks() const override { return false; }

private:
    // Clears the options that do not belong to the mode.
    void ClearOtherModesOptions();
};

}  // namespace ko::dlg

namespace ko {
using dlg::CManeuverQuickDlg;
using dlg::ManeuverQuickMembers;
}  // namespace ko
