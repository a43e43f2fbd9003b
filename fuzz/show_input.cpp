/*
 * Reads arbitrary bytes through the show model and checks what must hold of the result. One check
 * reads a formation list and a people list through archives and requires them to store again.
 * Another loads a show and saves it, and requires the second and third round trips to agree byte
 * for byte. The third loads a show and computes member positions in several orders, with Save
 * Steps To Memory on and off. Positions always forgets cached positions first and writes into a
 * flat [step][member] table, so tables from different passes compare with a plain equality.
 */
#include "fuzz/show_input.h"

#include <algorithm>
#include <vector>

#include "model/archive.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/geometry.h"
#include "model/person.h"

namespace ko::fuzz {

namespace {

// A CArchiveException from either the load or the save propagates to the caller, which decides
// whether it is a failure.
std::vector<uint8_t> LoadAndSave(const std::vector<uint8_t>& bytes) {
    CKoDoc doc;
    doc.LoadShow(bytes);
    return doc.SaveShow();
}

// These caps bound the work per input, whatever step count or people count the show declares.
constexpr int kMaxSteps = 64;
constexpr size_t kMaxPeople = 64;

enum class Order { StepByStep, MemberByMember, Backward };

// The positions of the first members on the first steps, [step][member], computed in the order
// given from forgotten caches; null when one is neither on the field nor none.
const char* Positions(CKoDoc& doc, bool saveSteps, Order order, std::vector<CPoint>& out) {
    doc.m_bSaveStepsToMemory = saveSteps;
    doc.InvalidateAllPositions();
    // Covers the steps through one past the last. A stored last step of -5 gives -3, which becomes
    // 0 below, so the table is empty and the loop never divides by steps.
    const int steps = std::min(doc.m_nLastStep + 2, kMaxSteps);
    const size_t people = std::min(doc.m_people.size(), kMaxPeople);
    // The slot is always s * people + p, whatever the order, so every order fills the same layout.
    out.assign(static_cast<size_t>(std::max(steps, 0)) * people, kNoPoint);
    const size_t count = out.size();
    for (size_t i = 0; i < count; ++i) {
        size_t s, p;
        // Member by member, steps vary fastest. With 3 steps and 2 people, i = 4 gives member 1,
        // step 1. Backward, i = 0 starts at the last step's last member.
        if (order == Order::MemberByMember) {
            p = i / static_cast<size_t>(steps);
            s = i % static_cast<size_t>(steps);
        } else {
            const size_t j = order == Order::Backward ? count - 1 - i : i;
            s = j / people;
            p = j % people;
        }
        CPerson& person = *doc.m_people[p];
        CPoint at;
        person.GetPosition(at, static_cast<int>(s));
        // "None" means both coordinates equal kNoPosition. Anything else must lie inside the field
        // bounds on both axes.
        const bool none = at.x == kNoPosition && at.y == kNoPosition;
        if (!none && (at.x < kFieldMin || at.x > kFieldMax || at.y < kFieldMin || at.y > kFieldMax))
            return "a position off the field";
        // Only asked, to show that a step size can be computed for every step.
        person.GetStepSize(static_cast<int>(s));
        out[s * people + p] = at;
    }
    return nullptr;
}

}  // namespace

const char* CheckRecordsInput(const uint8_t* data, size_t size) {
    MemorySource source(data, size);
    CArchive ar(source);
    OwnedList<CFormation> formations;
    OwnedList<CPerson> people;
    try {
        // Only these runtime classes are accepted while reading. A read that throws keeps whatever
        // entries were read before the throw, and those must still store.
        SerializeObjectList(ar, formations,
                            {RUNTIME_CLASS(CFormation), RUNTIME_CLASS(CDrawRect),
                             RUNTIME_CLASS(CDrawPoly)});
        SerializeObjectList(ar, people, {RUNTIME_CLASS(CPerson)});
    } catch (const CArchiveException&) {
    }
    MemorySink sink;
    CArchive out(sink);
    try {
        // Storing needs no class list.
        SerializeObjectList(out, formations, {});
        SerializeObjectList(out, people, {});
        out.Flush();
    } catch (const CArchiveException&) {
        return "what loaded does not store again";
    }
    return nullptr;
}

const char* CheckShowLoadInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> first;
    try {
        // A refused read is acceptable. The first save may still differ after settling once, so
        // only the second and third saves are compared.
        first = LoadAndSave(std::vector<uint8_t>(data, data + size));
    } catch (const CArchiveException&) {
        return nullptr;
    }
    try {
        const std::vector<uint8_t> second = LoadAndSave(first);
        if (LoadAndSave(second) != second) return "a saved show reads back differently";
    } catch (const CArchiveException&) {
        return "a saved show does not read back";
    }
    return nullptr;
}

const char* CheckPositionsInput(const uint8_t* data, size_t size) {
    CKoDoc doc;
    try {
        doc.LoadShow(std::vector<uint8_t>(data, data + size));
    } catch (const CArchiveException&) {
        return nullptr;
    }
    // Counts must be non-decreasing within each member's instructions. Equal counts pass, because
    // std::is_sorted with < allows ties.
    for (const auto& person : doc.m_people)
        if (!std::is_sorted(person->m_stepInsts.begin(), person->m_stepInsts.end(),
                            [](const auto& a, const auto& b) { return a->m_nCount < b->m_nCount; }))
            return "step instructions out of order after reading";
    std::vector<CPoint> reference, other;
    // The reference table: Save Steps on, step by step. Every other pass must reproduce it
    // exactly.
    if (const char* problem = Positions(doc, true, Order::StepByStep, reference)) return problem;
    const struct {
        bool saveSteps;
        Order order;
        const char* problem;
    } others[] = {
        {false, Order::Backward, "positions differ with Save Steps off, backward"},
        {false, Order::MemberByMember, "positions differ with Save Steps off, member by member"},
        {true, Order::MemberByMember, "positions differ with Save Steps on, member by member"},
    };
    // Each pass starts again from invalidated caches, so a cache filled in one order cannot carry
    // into another.
    for (const auto& o : others) {
        if (const char* problem = Positions(doc, o.saveSteps, o.order, other)) return problem;
        if (other != reference) return o.problem;
    }
    return nullptr;
}

}  // namespace ko::fuzz
