#include "model/clipboards.h"

#include <unordered_set>

namespace ko {

void CFormationClipboard::AddTail(std::unique_ptr<CFormation> formation) {
    if (!formation) return;
    Entry entry;
    std::unordered_set<const CPlace*> owned;  // a place in two slots is still one place
    owned.reserve(formation->m_places.size());
    for (CPlace* place : formation->m_places) {
        if (!place || !owned.insert(place).second) continue;
        // The member and the show's formation may go while the copy stays.
        place->m_pPerson = nullptr;
        if (place->m_pFormation != formation.get()) place->m_pFormation = nullptr;
        entry.places.emplace_back(place);
    }
    formation->m_pDocument = nullptr;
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

namespace {

CFormationClipboard& OwnFormations() {
    static CFormationClipboard clipboard;
    return clipboard;
}

CPeopleClipboard& OwnPeople() {
    static CPeopleClipboard clipboard;
    return clipboard;
}

CFormationClipboard* g_formations = nullptr;
CPeopleClipboard* g_people = nullptr;

}  // namespace

CFormationClipboard& FormationClipboard() { return g_formations ? *g_formations : OwnFormations(); }

CPeopleClipboard& PeopleClipboard() { return g_people ? *g_people : OwnPeople(); }

void SetClipboards(CFormationClipboard* formations, CPeopleClipboard* people) {
    g_formations = formations;
    g_people = people;
    if (!formations) OwnFormations().RemoveAll();
    if (!people) OwnPeople().clear();
}

}  // namespace ko
