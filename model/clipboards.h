// The application's two clipboards, shared by every open show and every view. Formations on the
// formation clipboard belong to no show; when they were copied with their people's places, the
// copies of those places belong to the clipboard entry (the formation's slot array points at
// them), pointing at no member and at no formation of a show: they outlive the show they came
// from. The people clipboard holds copies of members that keep their IDs.
//
// The application object owns the pair and installs it (SetClipboards) for as long as it runs;
// cores reach them through FormationClipboard() and PeopleClipboard(). Without an application
// (tests, tools) a pair of the program's own serves.
#pragma once

#include <memory>
#include <vector>

#include "model/archive.h"
#include "model/formation.h"
#include "model/person.h"

namespace ko {

class CFormationClipboard {
public:
    struct Entry {
        std::unique_ptr<CFormation> formation;
        OwnedList<CPlace> places;  // what the formation's slots point at
    };

    CFormationClipboard() = default;
    ~CFormationClipboard() { RemoveAll(); }
    CFormationClipboard(const CFormationClipboard&) = delete;
    CFormationClipboard& operator=(const CFormationClipboard&) = delete;

    // Adds a formation of no show; every place in its slot array becomes the clipboard's and
    // forgets the member it was copied from (and any formation but this one).
    void AddTail(std::unique_ptr<CFormation> formation);
    // Deletes every formation with the places of its slots.
    void RemoveAll();

    bool IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

// Copies of members that keep their IDs; each owns its places and step instructions.
using CPeopleClipboard = OwnedList<CPerson>;

// The program-wide clipboards.
CFormationClipboard& FormationClipboard();
CPeopleClipboard& PeopleClipboard();
// Installs the application's pair; null restores the program's own (which are emptied then).
void SetClipboards(CFormationClipboard* formations, CPeopleClipboard* people);

}  // namespace ko
