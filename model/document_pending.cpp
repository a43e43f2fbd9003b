// Stand-ins for operations that the position engine and the document operations provide. Each
// body here is the least that keeps a show consistent; the real operation replaces it (and is
// then deleted from this file).
#include "model/document.h"

#include <algorithm>

#include "model/show_entries.h"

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

// Every person forgets its cached positions.
void CKoDoc::InvalidateAllPositions() {
    for (auto& p : m_people) p->InvalidatePositions();
}

// Puts every person without a position at the current step on a parking spot. Stand-in: does
// nothing.
void CKoDoc::ParkPeople(IFieldView* view) {}

// The last step: the greatest of 0, every formation's step, and the end of every song.
void CKoDoc::RecalcLastStep() {
    int last = 0;
    for (const auto& f : m_formations) last = std::max(last, f->m_nStep);
    for (const std::string& song : m_songs) last = std::max(last, ParseSongText(song).EndStep());
    m_nLastStep = last;
}

}  // namespace ko
