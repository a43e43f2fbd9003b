// The full Maneuver dialog: the target step, copies, merging or splitting, which people go,
// moving, a change of shape, the marching mode with its options, expanding and the waits.
#pragma once

#include <string>

#include "dialogs/maneuver_context.h"
#include "model/wintypes.h"

namespace ko {

// The Choose People radio.
enum ChoosePeopleMode { chooseAll = 0, chooseSelected = 1, chooseUnselected = 2, chooseEvery = 3 };

class CManeuverDlg {
public:
    void SetContext(const ManeuverContext& context) { m_context = context; }
    const ManeuverContext& Context() const { return m_context; }

    // Step
    int m_nSteps = 0;
    int m_nStepOfShow = 0;
    int m_nCurrentStep = 0;  // the show's current step, preset by the command
    // Marching Mode
    BOOL m_bFloat = FALSE;
    BOOL m_bFlex = FALSE;
    BOOL m_bPivot = FALSE;
    int m_nDegrees = 0;
    BOOL m_bClockwise = FALSE;
    BOOL m_bSimple = FALSE;
    BOOL m_bFollowLead = FALSE;
    BOOL m_bReverse = FALSE;
    BOOL m_bXY = FALSE;
    BOOL m_bYX = FALSE;
    BOOL m_bArcChange = FALSE;
    BOOL m_bStartClockwise = FALSE;
    BOOL m_bEndClockwise = FALSE;
    BOOL m_bSkew = FALSE;
    std::string m_strSkewAmount;
    // Change Shape
    BOOL m_bChangeShape = FALSE;
    int m_nShape = -1;  // FormationKind 0..6
    // Move (inches)
    std::string m_strMoveInches;
    BOOL m_bMoveLeft = FALSE;
    BOOL m_bMoveRight = FALSE;
    BOOL m_bMoveUp = FALSE;
    BOOL m_bMoveDown = FALSE;
    // Expand
    BOOL m_bExpandLeft = FALSE;
    BOOL m_bExpandRight = FALSE;
    BOOL m_bExpandUp = FALSE;
    BOOL m_bExpandDown = FALSE;
    std::string m_strExpandFactor;
    std::string m_strExpandHorz;  // inches
    std::string m_strExpandVert;  // inches
    // Merge Or Split
    int m_nFormations = 1;
    int m_nPeoplePerFormation = 0;
    std::string m_strFactors;
    BOOL m_bSplitInterleave = FALSE;
    BOOL m_bMerge = FALSE;
    BOOL m_bInterleave = FALSE;
    // Wait / Mark Time
    int m_nWaitBeforeFirst = 0;
    int m_nWaitBeforeStep = 0;
    int m_nWaitAfterFirst = 0;
    int m_nWaitAfterStep = 0;
    // Multiple Copies
    BOOL m_bMultipleCopies = FALSE;
    int m_nCopyEvery = 0;
    // Choose People
    int m_nChoosePeople = -1;  // ChoosePeopleMode
    int m_nChooseEvery = 0;
    int m_nChooseFrom = 0;

private:
    ManeuverContext m_context;
};

}  // namespace ko
