// The Maneuver People dialog: the selected people go to new formations of a chosen shape at a
// later step, divided among them by position, ID or section.
#pragma once

#include <string>

#include "dialogs/maneuver_context.h"
#include "model/wintypes.h"

namespace ko {

// The Divide radio.
enum DivideMode { divideByX = 0, divideByY = 1, divideById = 2, divideBySection = 3 };

class CManeuverPeopleDlg {
public:
    void SetContext(const ManeuverContext& context) { m_context = context; }
    const ManeuverContext& Context() const { return m_context; }

    int m_nSteps = 0;
    int m_nStepOfShow = 0;
    BOOL m_bFlex = FALSE;
    int m_nShape = -1;  // FormationKind 0..6
    int m_nFormations = 0;
    int m_nPeoplePerFormation = 0;
    int m_nDivide = -1;  // DivideMode
    std::string m_strFactors;

private:
    ManeuverContext m_context;
};

}  // namespace ko
