// The helpers of the position engine that other model code shares: positions along a path or
// inside its area, the turn of a gate turn, and the Flex group of a transition. The engine itself
// is CPerson::GetPosition (model/person.h).
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "model/formation.h"
#include "model/person.h"

namespace ko {

// A count that changes whenever a member's positions are invalidated or a place or formation
// goes away: what the engine keeps for a transition or a group across members and steps holds
// only for the generation it was computed in.
unsigned long long PositionGeneration();
void ForgetSharedPositions();

// Asks the memory for the places in the slots of f in use, before a pass over them reads them:
// they lie apart on the heap, and a group's members are seldom asked for together.
void PrefetchSlots(const CFormation* f);

// The summaries of the slots in use of a march's two formations (as many as each has people and
// slots), as their places stand now. With `kept` each may be kept with its formation from
// earlier in this position generation (or is read now and kept): the places of a formation lie
// apart on the heap, and the groups marching into and out of it read each of them once a
// generation this way. Without, both are read afresh.
struct MarchSummaries {
    const SlotSummary* to;
    const SlotSummary* from;
};
MarchSummaries SummarizeMarch(CFormation* to, CFormation* from, bool kept);

// A value for each person of a group: an open-addressing table kept between uses, looked up by
// the person's address, so that a pass over a formation's slots reads their summaries only,
// never a person. An entry holds only for the use whose stamp it carries, so a use
// starts with an empty table without clearing it.
template <class Value>
class PersonTable {
public:
    // Empties the table for up to `count` people.
    void Start(int count) {
        size_t capacity = 16;
        while (capacity < static_cast<size_t>(count) * 2) capacity *= 2;
        if (capacity > m_entries.size()) m_entries.assign(capacity, Entry{});
        if (++m_stamp == 0) {  // a full turn of the stamp: the oldest entries would hold again
            for (Entry& e : m_entries) e.stamp = 0;
            m_stamp = 1;
        }
        m_mask = capacity - 1;
        m_shift = 64 - std::countr_zero(capacity);
    }
    // The person's value; a person new to this use gets Value{} and `added` is set.
    Value& At(const CPerson* person, bool& added) {
        for (size_t i = Home(person);; i = (i + 1) & m_mask) {
            Entry& e = m_entries[i];
            if (e.stamp != m_stamp) {
                e = {person, m_stamp, Value{}};
                added = true;
                return e.value;
            }
            if (e.person == person) {
                added = false;
                return e.value;
            }
        }
    }
    Value& At(const CPerson* person) {
        bool added;
        return At(person, added);
    }
    // The person's value, null when the person has none in this use.
    const Value* Find(const CPerson* person) const {
        for (size_t i = Home(person);; i = (i + 1) & m_mask) {
            const Entry& e = m_entries[i];
            if (e.stamp != m_stamp) return nullptr;
            if (e.person == person) return &e.value;
        }
    }

private:
    struct Entry {
        const CPerson* person = nullptr;
        unsigned stamp = 0;
        Value value{};
    };
    size_t Home(const CPerson* person) const {
        // Fibonacci hashing of the address: its top bits spread neighbouring objects apart.
        const auto key = static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(person));
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift) & m_mask;
    }
    std::vector<Entry> m_entries;
    unsigned m_stamp = 0;
    size_t m_mask = 0;
    int m_shift = 60;
};

// A rotation change below this (DegToRad(4.0)) is a full turn.
constexpr double kFullTurnThreshold = 4 * 0.017540047338638873;

// The turn from angle r0 to r1: clockwise positive. With fullTurn, a change below
// kFullTurnThreshold becomes a whole turn of +-2*pi.
double TurnBetween(double r0, double r1, bool clockwise, bool fullTurn);

// The index-th of count positions along a polyline (closed: back to the first point) by arc
// length, or with fill the index-th grid point inside its area (winding rule). With spread off
// the distance along the path is capped at index * interval. The point passes through the
// transform when rotation or skew is not 0. A Fill layout stores every numbered point as the
// cached position of the formation's place in that slot when a formation is given.
CPoint PositionOnPath(int count, int index, bool closed, const CPoint* points, int npoints,
                      double total, bool spread, int interval, const double* segLengths,
                      const double* cumLengths, double rotation, CPoint pivot, double skew,
                      const CRect& rect, bool fill, CFormation* formation);

// The index-th of count positions along an open polyline by arc length.
CPoint PositionOnPolyline(int count, int index, const CPoint* points, int npoints, double total,
                          const double* segLengths, const double* cumLengths);

// PositionOnPolyline of the n indexes from `first` on, into out.
void PositionsOnPolyline(int count, int first, int n, const CPoint* points, int npoints,
                         double total, const double* segLengths, const double* cumLengths,
                         CPoint* out);

// The positions of the member in slot `slot` of formation f on the moving steps k0 .. k0 +
// steps - 1 of n of an Arc Expand whose start and end angles turn by ds and de, into out: an
// arc's slot with the step's angles and f's skew, any other kind's slot where it stands.
void ArcExpandPositions(CFormation* f, int slot, double ds, double de, int n, int k0, int steps,
                        CPoint* out);

// PositionsOnPolyline(n + 1, k0, steps, path, 3, total, seg, cum, out) for a three-point path
// (an X-Y or Y-X march: legs along the axes), walked once.
void CornerPathPositions(const CPoint* path, const double* seg, const double* cum, double total,
                         int n, int k0, int steps, CPoint* out);

// The pairs of a Flex group: for each slot of the from place's formation, in slot order, whose
// person also has a place on the to place's formation marching in the to place's mode: the from
// place into fromList and that place into toList. With `kept` the slots may be read from the
// position generation's kept summaries (SummarizeMarch), else as they stand.
void CollectCommonPlaces(const CPlace* toPlace, const CPlace* fromPlace,
                         std::vector<CPlace*>& fromList, std::vector<CPlace*>& toList,
                         bool kept = false);

}  // namespace ko
