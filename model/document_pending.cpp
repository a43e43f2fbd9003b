// Stand-ins for operations that the position engine and the document operations provide. Each
// body here is the least that keeps a show consistent; the real operation replaces it (and is
// then deleted from this file).
#include "model/document.h"

namespace ko {

// Positions every person of the formation on its slots (reset: after forgetting their cached
// positions). Stand-in: forgets the cached positions only.
void CFormation::PlacePeople(BOOL reset) {
    if (!reset) return;
    for (CPlace* place : CopyPlaces())
        if (place && place->m_pPerson) place->m_pPerson->InvalidatePositions();
}

// The place's slot position. Stand-in: the cached position as it stands.
CPoint CPerson::GetPlacePosition(CPlace* place) { return place ? place->m_ptPos : kNoPoint; }

// The member's position at a step. Stand-in: the cached position of the slot, or of its place
// at that step.
void CPerson::GetPosition(CPoint& out, int step, CFormation* formation, int slot, BOOL) {
    out = kNoPoint;
    if (formation) {
        if (slot >= 0 && slot < static_cast<int>(formation->m_places.size()) &&
            formation->m_places[slot])
            out = formation->m_places[slot]->m_ptPos;
    } else if (CPlace* place = GetPlace(step)) {
        out = place->m_ptPos;
    }
    if (out.x != kNoPosition) m_ptPos = out;
}

}  // namespace ko
