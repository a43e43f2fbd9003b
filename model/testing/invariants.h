// Test support: the invariants that tie formations' slot arrays to their people's places. Use
// EXPECT_TRUE(SlotArraysConsistent(doc)) after every operation that changes places or slots.
#pragma once

#include <set>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"

namespace ko::test {

// For every formation: each slot below the count holds a place that names this formation, this
// slot and this formation's step, and that its person owns; the count equals the number of
// places that point at the formation. For every person: places in strictly ascending step (one
// a step), each owned place back-linked to the person and, when it names a formation, standing
// in that formation's slot.
inline ::testing::AssertionResult SlotArraysConsistent(const std::vector<CFormation*>& formations,
                                                       const std::vector<CPerson*>& people) {
    std::ostringstream why;
    std::set<const CFormation*> known(formations.begin(), formations.end());
    for (const CFormation* f : formations) {
        if (f->m_nPeople < 0 || static_cast<size_t>(f->m_nPeople) > f->m_places.size()) {
            why << "formation " << f->m_nIdNumber << ": count " << f->m_nPeople
                << " with an array of " << f->m_places.size();
            return ::testing::AssertionFailure() << why.str();
        }
        int pointing = 0;
        for (const CPerson* person : people)
            for (const auto& p : person->m_places)
                if (p->m_pFormation == f) ++pointing;
        if (pointing != f->m_nPeople)
            return ::testing::AssertionFailure()
                   << "formation " << f->m_nIdNumber << ": count " << f->m_nPeople << " but "
                   << pointing << " places point at it";
        for (int i = 0; i < f->m_nPeople; ++i) {
            const CPlace* p = f->m_places[i];
            if (!p)
                return ::testing::AssertionFailure()
                       << "formation " << f->m_nIdNumber << ": slot " << i << " is empty";
            if (p->m_nSlot != i || p->m_pFormation != f || p->m_nStep != f->m_nStep)
                return ::testing::AssertionFailure()
                       << "formation " << f->m_nIdNumber << ": slot " << i
                       << " holds a place of slot " << p->m_nSlot << ", step " << p->m_nStep;
            bool owned = false;
            if (p->m_pPerson)
                for (const auto& q : p->m_pPerson->m_places) owned = owned || q.get() == p;
            if (!owned)
                return ::testing::AssertionFailure() << "formation " << f->m_nIdNumber
                                                     << ": slot " << i << " is not owned";
        }
    }
    for (const CPerson* person : people) {
        int lastStep = -1;
        bool first = true;
        for (const auto& p : person->m_places) {
            if (p->m_pPerson != person)
                return ::testing::AssertionFailure()
                       << "person " << person->m_nIdNumber << ": a place names another owner";
            if (!first && p->m_nStep <= lastStep)
                return ::testing::AssertionFailure()
                       << "person " << person->m_nIdNumber << ": step " << p->m_nStep
                       << " after step " << lastStep;
            first = false;
            lastStep = p->m_nStep;
            const CFormation* f = p->m_pFormation;
            if (!f) continue;
            if (!known.count(f))
                return ::testing::AssertionFailure()
                       << "person " << person->m_nIdNumber << ": a place on an unknown formation";
            if (p->m_nSlot < 0 || p->m_nSlot >= f->m_nPeople || f->m_places[p->m_nSlot] != p.get())
                return ::testing::AssertionFailure()
                       << "person " << person->m_nIdNumber << ": place at step " << p->m_nStep
                       << " is not in slot " << p->m_nSlot;
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult SlotArraysConsistent(const CKoDoc& doc) {
    std::vector<CFormation*> formations;
    std::vector<CPerson*> people;
    for (const auto& f : doc.m_formations) formations.push_back(f.get());
    for (const auto& p : doc.m_people) people.push_back(p.get());
    return SlotArraysConsistent(formations, people);
}

}  // namespace ko::test
