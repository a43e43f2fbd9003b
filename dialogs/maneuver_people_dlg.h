// The Maneuver People dialog: the selected people go to new formations of a chosen shape at a
// later step, divided among them by position, ID or section.
#pragma once

#include <string>

#include "dialogs/engine/dialog_base.h"
#include "dialogs/maneuver_context.h"
#include "dialogs/maneuver_steps.h"

namespace ko {

// The Divide radio.
enum DivideMode { divideByX = 0, divideByY = 1, divideById = 2, divideBySection = 3 };

}  // namespace ko

namespace ko::dlg {

// The dialog's members, as the command presets and reads them.
struct ManeuverPeopleMembers {
    // The number of selected people is the context's m_nSelectedPeople.
    void SetContext(const ManeuverContext& context) { m_context = context; }
    const ManeuverContext& Context() const { return m_context; }

    int m_nSteps = 0;
    int m_nStepOfShow = 0;
    int m_bFlex = 0;
    int m_nShape = -1;  // FormationKind 0..6
    int m_nFormations = 0;
    int m_nPeoplePerFormation = 0;
    int m_nDivide = -1;  // DivideMode
    std::string m_strFactors;

    ManeuverContext m_context;
};

class CManeuverPeopleDlg : public DialogBase, public dlg::ManeuverStepRowIds,
                           public ManeuverPeopleMembers {
public:
    enum { IDD = 135 };
    enum : int {
        kIdSteps = 302, kIdFlex = 358,
        kIdRectangle = 204, kIdEllipse = 198, kIdLine = 199, kIdPolygon = 201, kIdCurve = 203,
        kIdClosedPolygon = 202, kIdArc = 200,
        kIdFormations = 298, kIdPeoplePerFormation = 270,
        kIdDivideByX = 300, kIdDivideByY = 240, kIdDivideById = 297, kIdDivideBySection = 301,
        kIdFactors = 325,
    };

    CManeuverPeopleDlg();

protected:
    void DeclareBindings(Bindings& b) override;
    void OnNotify(int id, Event event) override;
    void OnStepButton(const StepButtonDef& def, int before, int after) override;
    std::vector<OkCheck> Checks() override;
    // The checks see the members as the focused field's focus-loss rule left them (every edit
    // has one, and it runs before OK); the base OK then exchanges with the range checks.
    bool ExchangeBeforeChecks() const override { return false; }
};

}  // namespace ko::dlg

namespace ko {
using dlg::CManeuverPeopleDlg;
using dlg::ManeuverPeopleMembers;
}  // namespace ko
