// The full Maneuver dialog: the target step, copies, merging or splitting, which people go,
// moving, a change of shape, the marching mode with its options, expanding and the waits. Its
// option rules keep the choices that do not go together apart.
#pragma once

#include <string>

#include "dialogs/engine/dialog_base.h"
#include "dialogs/maneuver_context.h"
#include "dialogs/maneuver_steps.h"

namespace ko {

// The Choose People radio.
enum ChoosePeopleMode { chooseAll = 0, chooseSelected = 1, chooseUnselected = 2, chooseEvery = 3 };

}  // namespace ko

namespace ko::dlg {

// The dialog's members, as the command presets and reads them.
struct ManeuverMembers {
    void SetContext(const ManeuverContext& context) { m_context = context; }
    const ManeuverContext& Context() const { return m_context; }

    // Step
    int m_nSteps = 0;
    int m_nStepOfShow = 0;
    int m_nCurrentStep = 0;  // the show's current step, preset by the command
    // Marching Mode
    int m_bFloat = 0;
    int m_bFlex = 0;
    int m_bPivot = 0;
    int m_nDegrees = 0;
    int m_bClockwise = 0;
    int m_bSimple = 0;
    int m_bFollowLead = 0;
    int m_bReverse = 0;
    int m_bXY = 0;
    int m_bYX = 0;
    int m_bArcChange = 0;  // copied from the Arc Change button's check
    int m_bStartClockwise = 0;
    int m_bEndClockwise = 0;
    int m_bSkew = 0;
    std::string m_strSkewAmount;
    // Change Shape
    int m_bChangeShape = 0;
    int m_nShape = -1;  // FormationKind 0..6
    // Move (inches)
    std::string m_strMoveInches;
    int m_bMoveLeft = 0;
    int m_bMoveRight = 0;
    int m_bMoveUp = 0;
    int m_bMoveDown = 0;
    // Expand
    int m_bExpandLeft = 0;
    int m_bExpandRight = 0;
    int m_bExpandUp = 0;
    int m_bExpandDown = 0;
    std::string m_strExpandFactor;
    std::string m_strExpandHorz;  // inches
    std::string m_strExpandVert;  // inches
    // Merge Or Split
    int m_nFormations = 1;
    int m_nPeoplePerFormation = 0;
    std::string m_strFactors;
    int m_bSplitInterleave = 0;
    int m_bMerge = 0;
    int m_bInterleave = 0;
    // Wait / Mark Time
    int m_nWaitBeforeFirst = 0;
    int m_nWaitBeforeStep = 0;
    int m_nWaitAfterFirst = 0;
    int m_nWaitAfterStep = 0;
    // Multiple Copies
    int m_bMultipleCopies = 0;
    int m_nCopyEvery = 0;
    // Choose People
    int m_nChoosePeople = -1;  // ChoosePeopleMode
    int m_nChooseEvery = 0;
    int m_nChooseFrom = 0;

    ManeuverContext m_context;
};

class CManeuverDlg : public DialogBase, public dlg::ManeuverStepRowIds,
                     public ManeuverMembers {
public:
    enum { IDD = 108 };
    enum : int {
        kIdSteps = 106,
        kIdFloat = 359, kIdFlex = 358, kIdPivot = 175, kIdDegrees = 177, kIdClockwise = 162,
        kIdSimple = 163, kIdFollowLead = 181, kIdReverse = 216, kIdXY = 236, kIdYX = 237,
        kIdArcChange = 244, kIdStartClockwise = 245, kIdEndClockwise = 159, kIdSkew = 249,
        kIdSkewAmount = 251,
        kIdChangeShape = 206, kIdRectangle = 204, kIdEllipse = 198, kIdLine = 199,
        kIdPolygon = 201, kIdCurve = 203, kIdClosedPolygon = 202, kIdArc = 200,
        kIdMoveInches = 167, kIdMoveInchesS = 266, kIdMoveLeft = 168, kIdMoveRight = 169,
        kIdMoveUp = 170, kIdMoveDown = 171,
        kIdExpandLeft = 193, kIdExpandRight = 173, kIdExpandUp = 174, kIdExpandDown = 176,
        kIdExpandFactor = 190, kIdExpandHorz = 264, kIdExpandHorzS = 262, kIdExpandVert = 265,
        kIdExpandVertS = 263,
        kIdFormations = 234, kIdPeoplePerFormation = 238, kIdFactors = 325,
        kIdSplitInterleave = 235, kIdMerge = 252, kIdInterleave = 253,
        kIdWaitBeforeFirst = 188, kIdWaitBeforeStep = 184, kIdWaitAfterFirst = 186,
        kIdWaitAfterStep = 185,
        kIdMultipleCopies = 178, kIdCopyEvery = 180,
        kIdChooseAll = 226, kIdChooseSelected = 224, kIdChooseUnselected = 229,
        kIdChooseEveryRadio = 225, kIdChooseEvery = 227, kIdChooseFrom = 228,
    };

    CManeuverDlg();

protected:
    void DeclareBindings(Bindings& b) override;
    bool OnInitDialog() override;
    void OnNotify(int id, Event event) override;
    void OnStepButton(const StepButtonDef& def, int before, int after) override;
    std::vector<OkCheck> Checks() override;
    double DocumentStepSize() const override { return m_context.m_dDefaultStepSize; }
    int MarchSteps() const override { return m_nSteps; }

private:
    // Clears the named groups of options (a mask of the groups in the .cpp).
    void Clear(unsigned groups);
    // Sets the Arc Change button and its member.
    void SetArcChange(bool on);
    // Empty move inches become the distance the people cover in the steps from here.
    void UpdateMoveDistance();
    // The leaves and factors after Formations or People left the focus.
    void RecountFormations(int id);
    bool AllSelectedAreArcs() const;
    void OnClicked(int id);
};

}  // namespace ko::dlg

namespace ko {
using dlg::CManeuverDlg;
using dlg::ManeuverMembers;
}  // namespace ko
