// What the commands that add members change and a show file keeps, cheap to compare for shows of
// tens of thousands of members (where comparing whole show files costs seconds under the
// sanitizers): every formation's step and the IDs in its slots, every member's ID and places.
#pragma once

#include <algorithm>
#include <vector>

#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"

namespace ko::test {

inline std::vector<long long> MembersFingerprint(const CKoDoc& show) {
    std::vector<long long> out;
    for (const auto& f : show.m_formations) {
        out.insert(out.end(), {-1, f->m_nStep, f->m_nPeople});
        for (int i = 0; i < f->m_nPeople; ++i) {
            const CPlace* place = f->m_places[static_cast<size_t>(i)];
            out.push_back(place && place->m_pPerson ? place->m_pPerson->m_nIdNumber : -2);
        }
    }
    for (const auto& p : show.m_people) {
        out.insert(out.end(), {-3, p->m_nIdNumber});
        for (const auto& place : p->m_places)
            out.insert(out.end(), {place->m_nStep, place->m_nSlot, place->m_nMode,
                                   place->m_nWaitBefore, place->m_nWaitAfter});
    }
    return out;
}

// The most members on one formation of the show.
inline int MostOnAFormation(const CKoDoc& show) {
    int most = 0;
    for (const auto& f : show.m_formations) most = std::max(most, f->m_nPeople);
    return most;
}

}  // namespace ko::test
