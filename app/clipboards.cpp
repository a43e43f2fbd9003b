#include "app/clipboards.h"

namespace ko {

void CFormationClipboard::AddTail(std::unique_ptr<CFormation> formation) {
    Entry entry;
    for (CPlace* place : formation->m_places) {
        if (!place) continue;
        bool owned = false;  // a place in two slots is still one place
        for (const auto& p : entry.places)
            if (p.get() == place) owned = true;
        if (!owned) entry.places.emplace_back(place);
    }
    entry.formation = std::move(formation);
    m_entries.push_back(std::move(entry));
}

void CFormationClipboard::RemoveAll() {
    for (Entry& e : m_entries) {
        // The formation goes first: nothing may reach its slots' places once they are gone.
        e.formation.reset();
        e.places.clear();
    }
    m_entries.clear();
}

}  // namespace ko
