// What the maneuver dialogs may know of the show: the current step, the default step size and
// the selected formations and people, as the field view hands them over. The dialogs never see
// the document itself.
#pragma once

#include <vector>

namespace ko {

struct ManeuverContext {
    // One selected formation of the current step.
    struct Formation {
        int m_nKind = 0;    // FormationKind
        int m_nPeople = 0;  // the people standing on it
    };

    int m_nCurrentStep = 0;
    double m_dDefaultStepSize = 45.0;  // half-inches
    std::vector<Formation> m_formations;  // in selection order
    int m_nSelectedPeople = 0;            // the field view's people selection

    // The people of all selected formations.
    int TotalPeople() const {
        int total = 0;
        for (const Formation& f : m_formations) total += f.m_nPeople;
        return total;
    }
};

}  // namespace ko
