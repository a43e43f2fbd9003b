// Step changes that keep the show's order: the document's formations stay ordered by (step,
// number) and every member's places by step, which the position engine, the Time Line and the
// step commands rely on.
#include <algorithm>
#include <memory>

#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"

namespace ko {

// Reorders one place after its step has changed: the place is taken out of the person's list and
// put back before the first place with a larger step. This keeps the list in ascending step order.
// A place that does not belong to this person leaves everything unchanged.
void CPerson::ResortPlace(CPlace* place) {
    auto it = std::find_if(m_places.begin(), m_places.end(),
                           [&](const auto& p) { return p.get() == place; });
    if (it == m_places.end()) return;
    // Ownership moves out before the erase, so erasing the slot does not destroy the place being
    // moved.
    std::unique_ptr<CPlace> owned = std::move(*it);
    m_places.erase(it);
    auto at = std::find_if(m_places.begin(), m_places.end(),
                           [&](const auto& p) { return p->m_nStep > place->m_nStep; });
    m_places.insert(at, std::move(owned));
    // Cached positions depend on the order of the places, so they are dropped after any reorder.
    InvalidatePositions();
}

// Refuses the move when any member on the formation already has a different place at the target
// step, since a member keeps one place a step. A null formation is refused. The loop stops at
// whichever is smaller, the count or the slot array.
bool CKoDoc::CanMoveFormationToStep(const CFormation* formation, int step) const {
    if (!formation) return false;
    for (int i = 0; i < formation->m_nPeople && i < static_cast<int>(formation->m_places.size());
         ++i) {
        const CPlace* place = formation->m_places[i];
        if (!place || !place->m_pPerson) continue;
        const CPlace* there = place->m_pPerson->GetPlace(step);
        // A member whose place at `step` is this very place is no conflict, so a formation can be
        // moved to the step it is already on.
        if (there && there != place) return false;
    }
    return true;
}

bool CKoDoc::MoveFormationToStep(CFormation* formation, int step) {
    if (!CanMoveFormationToStep(formation, step)) return false;
    // The step is set first because ResortFormation reads it both for the formation's new position
    // and for its places.
    formation->m_nStep = step;
    ResortFormation(formation);
    return true;
}

// Reinserts the formation before the first one with a larger (step, number). For example, given
// formations at (4,1), (4,3) and (8,1), formation 2 moved to step 4 lands between (4,1) and (4,3).
void CKoDoc::ResortFormation(CFormation* formation) {
    auto it = std::find_if(m_formations.begin(), m_formations.end(),
                           [&](const auto& f) { return f.get() == formation; });
    if (it == m_formations.end()) return;
    std::unique_ptr<CFormation> owned = std::move(*it);
    m_formations.erase(it);
    const int step = formation->m_nStep;
    const int number = formation->m_nIdNumber;
    auto at = std::find_if(m_formations.begin(), m_formations.end(), [&](const auto& f) {
        return f->m_nStep > step || (f->m_nStep == step && f->m_nIdNumber > number);
    });
    m_formations.insert(at, std::move(owned));
    // Every place follows the formation to its step and loses its cached point, then is reordered
    // in its member's list.
    for (CPlace* place : formation->CopyPlaces()) {
        if (!place) continue;
        place->m_nStep = step;
        place->m_ptPos = kNoPoint;
        if (place->m_pPerson) place->m_pPerson->ResortPlace(place);
    }
    // The move can change the show's last step.
    RecalcLastStep();
    SetModifiedFlag();
}

}  // namespace ko
