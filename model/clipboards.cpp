#include "model/clipboards.h"

#include <algorithm>

namespace ko {

void CFormationClipboard::AddTail(std::unique_ptr<CFormation> formation) {
    if (!formation) return;
    Entry entry;
    for (CPlace* place : formation->m_places) {
        if (!place) continue;
        const bool owned =  // a place in two slots is still one place
            std::any_of(entry.places.begin(), entry.places.end(),
                        [&](const auto& p) { return p.get() == place; });
        if (owned) continue;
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
