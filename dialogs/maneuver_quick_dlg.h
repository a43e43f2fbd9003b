// The small Maneuver dialog: how many steps to march, and Float, Pivot or Follow with their
// options. "More Options" ends it with kManeuverMoreOptions, and the command goes on to the full
// Maneuver dialog with these values.
#pragma once

#include <string>

#include "dialogs/maneuver_context.h"
#include "model/wintypes.h"

namespace ko {

// The result of the small dialog's "More Options" button.
constexpr int kManeuverMoreOptions = 9999;

// The mode radio of the small dialog (not the MarchMode order).
enum QuickManeuverMode { quickFloat = 0, quickPivot = 1, quickFollow = 2 };

class CManeuverQuickDlg {
public:
    // Control ids.
    enum {
        IDC_STEPS = 106,
        IDC_STEP_OF_SHOW = 112,
        IDC_FLOAT = 144,
        IDC_PIVOT = 145,
        IDC_FOLLOW = 146,
        IDC_FLEX = 358,
        IDC_DEGREES = 177,
        IDC_CLOCKWISE = 162,
        IDC_SIMPLE = 163,
        IDC_REVERSE = 216,
        IDC_PLUS = 107,
        IDC_MINUS = 113,
        IDC_PLUS8 = 110,
        IDC_MINUS8 = 111,
        IDC_HELP = 309,
        IDC_MORE_OPTIONS = 361,
    };

    void SetContext(const ManeuverContext& context) { m_context = context; }
    const ManeuverContext& Context() const { return m_context; }

    int m_nSteps = 0;        // "Steps from here:", 0..9999
    int m_nStepOfShow = 0;   // "Step of show:", 0..9999
    int m_nMode = -1;        // QuickManeuverMode
    BOOL m_bFlex = FALSE;    // Float option
    int m_nDegrees = 0;      // Pivot option
    BOOL m_bClockwise = FALSE;
    BOOL m_bSimple = FALSE;
    BOOL m_bReverse = FALSE;  // Follow option

private:
    ManeuverContext m_context;
};

}  // namespace ko
