// Reordering the people of one formation: reversing, shifting, sorting, shuffling and
// interleaving them, and the orders that shorten the march from the previous formation.
//
// The re-placing rules take people off their slots and put them back, which makes new places;
// each keeps its march settings through CopyTransition / PasteTransition. The sorts and the
// shuffle are worked out on a list of slot indices first (every move they make, early stops
// included), and the final order is then applied to the formation once: the people moved in
// front of others get new places, the others keep theirs, exactly as the moves one by one
// would leave them.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <new>
#include <numeric>
#include <optional>
#include <vector>

#include "model/document.h"
#include "model/formation.h"
#include "model/geometry.h"
#include "model/people_order.h"
#include "model/person.h"
#include "platform/base/numbers.h"
#include "platform/base/random.h"

namespace ko {

double Min4(double a, double b, double c, double d) { return std::min({a, b, c, d}); }

SlotOrder::SlotOrder(size_t n) : order(n), moved(n, 0) {
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<int>(i);
}

void SlotOrder::PutBefore(size_t b, size_t a) {
    const int who = order[b];
    const int before = order[a];
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(b));
    order.insert(std::find(order.begin(), order.end(), before), who);
    moved[static_cast<size_t>(who)] = 1;
}

SlotOrder BubbleSortOrder(const std::vector<std::optional<double>>& keys) {
    const size_t n = keys.size();
    SlotOrder o(n);
    const size_t firstMissing = static_cast<size_t>(
        std::find_if(keys.begin(), keys.end(), [](const auto& k) { return !k; }) - keys.begin());
    if (firstMissing < n) {
        // The first pass reaches the pair with the member without a key and ends the sort: one
        // pass over the slots before it is all that happens.
        for (size_t i = 0; i + 1 < firstMissing; ++i) {
            if (*keys[static_cast<size_t>(o.order[i])] > *keys[static_cast<size_t>(o.order[i + 1])]) {
                o.moved[static_cast<size_t>(o.order[i + 1])] = 1;
                std::swap(o.order[i], o.order[i + 1]);
            }
        }
        return o;
    }
    // Passes to the end give the stable ascending order. Each pair out of order is swapped once,
    // the later member moving in front: a member moves when an earlier one has a greater key.
    std::stable_sort(o.order.begin(), o.order.end(), [&](int a, int b) {
        return *keys[static_cast<size_t>(a)] < *keys[static_cast<size_t>(b)];
    });
    double greatest = 0.0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && greatest > *keys[i]) o.moved[i] = 1;
        greatest = i == 0 ? *keys[i] : std::max(greatest, *keys[i]);
    }
    return o;
}

namespace {

// The double nearest 1 / 32767: a generator number times it lies in 0 .. 1.
constexpr double kUnitFactor = 3.051850947599719e-05;
// The nearest-slot search measures formations up to this size.
constexpr int kMaxNearestSlots = 300;

int SlotCount(const CFormation& f) {
    return std::min<int>(std::max(f.m_nPeople, 0), static_cast<int>(f.m_places.size()));
}

CPerson* PersonInSlot(const CFormation& f, int slot) {
    CPlace* place = slot >= 0 && slot < SlotCount(f) ? f.m_places[slot] : nullptr;
    return place ? place->m_pPerson : nullptr;
}

// The people in slot order (null for a slot without one).
std::vector<CPerson*> SlotPeople(const CFormation& f) {
    std::vector<CPerson*> people(SlotCount(f));
    for (size_t i = 0; i < people.size(); ++i) people[i] = PersonInSlot(f, static_cast<int>(i));
    return people;
}

// The member's previous place before the formation's step, and its next place after it.
CPlace* PreviousPlace(const CPerson* person, const CFormation& f) {
    return person ? person->GetPlaceAtOrBefore(f.m_nStep - 1) : nullptr;
}
CPlace* NextPlace(const CPerson* person, const CFormation& f) {
    return person ? person->GetNextPlace(f.m_nStep + 1) : nullptr;
}

// The member's positions from the step after its last place before `step` on (what taking a
// place at `step` away invalidates).
void InvalidateAround(CPerson* person, int step) {
    const CPlace* prev = person->GetPlaceAtOrBefore(step - 1);
    person->InvalidatePositions(prev ? prev->m_nStep + 1 : 0);
}

// The march settings of every slot's member, saved and written back.
void CopyTransitions(const CFormation& f) {
    for (CPerson* p : SlotPeople(f))
        if (p) p->CopyTransition(f.m_nStep);
}

void PasteTransitions(const CFormation& f) {
    for (CPerson* p : SlotPeople(f))
        if (p) p->PasteTransition(f.m_nStep);
}

// Applies the order: the moved people leave their slots, then each is put back in front of
// whoever stands in its new slot (or at the end). People whose slot changed forget their
// positions around the formation's step.
void ApplySlotOrder(CFormation& f, const std::vector<CPerson*>& people, const SlotOrder& o) {
    const int step = f.m_nStep;
    for (size_t i = people.size(); i-- > 0;)
        if (o.moved[i] && people[i]) people[i]->RemovePlace(step);
    for (size_t k = 0; k < o.order.size(); ++k) {
        const size_t who = static_cast<size_t>(o.order[k]);
        if (!people[who]) continue;
        if (o.moved[who]) {
            people[who]->AddPlace(PersonInSlot(f, static_cast<int>(k)), &f, TRUE);
        } else if (who != k) {
            InvalidateAround(people[who], step);
        }
    }
}

// The re-placing frame: saves every slot person's march settings, reorders and writes them back
// (the caller marks the show modified).
template <class Reorder>
void Replace(CFormation& f, Reorder reorder) {
    const std::vector<CPerson*> people = SlotPeople(f);
    CopyTransitions(f);
    SlotOrder o(people.size());
    reorder(people, o);
    ApplySlotOrder(f, people, o);
    PasteTransitions(f);
}

std::optional<double> IndexKey(const CPlace* place) {
    if (!place) return std::nullopt;
    return static_cast<double>(place->m_nFormation) * 1000.0 + place->m_nSlot;
}

// A person's key in a sort of formation f (none: the sort stops there).
std::optional<double> SortKeyOf(const CFormation& f, CFormation::SortKey key, const CPerson* p) {
    using Key = CFormation::SortKey;
    switch (key) {
    case Key::height: return ParseDouble(p->m_strHeight);
    case Key::id: return p->m_nIdNumber;
    case Key::previousIndex: return IndexKey(PreviousPlace(p, f));
    case Key::nextIndex: return IndexKey(NextPlace(p, f));
    case Key::previousHorizontal:
    case Key::previousVertical: {
        CPlace* prev = PreviousPlace(p, f);
        if (!prev) return std::nullopt;
        const CPoint at = CPerson::GetPlacePosition(prev);
        return key == Key::previousHorizontal ? at.x : at.y;
    }
    }
    return std::nullopt;
}

// The order the sort leaves the slots' people in.
SlotOrder SortedOrder(const CFormation& f, CFormation::SortKey key,
                      const std::vector<CPerson*>& people) {
    std::vector<std::optional<double>> keys(people.size());
    for (size_t i = 0; i < people.size(); ++i)
        if (people[i]) keys[i] = SortKeyOf(f, key, people[i]);
    return BubbleSortOrder(keys);
}

void SortBy(CFormation& f, CFormation::SortKey key) {
    Replace(f, [&](const std::vector<CPerson*>& people, SlotOrder& o) {
        o = SortedOrder(f, key, people);
    });
}

// An order of 0 .. n - 1 that leaves everyone where they are.
bool IsIdentity(const std::vector<int>& order) { return std::is_sorted(order.begin(), order.end()); }

// The old slots of the new order of interleaving: the `count % groups` people past the dealt
// ones first, then one of each group in turn. Empty for a group count out of range or fewer
// people than groups; `dealt` is how many were dealt. Throws when memory runs out.
std::vector<int> InterleavedSlots(int count, int groups, int& dealt) {
    dealt = 0;
    if (groups < 2 || groups > 100) return {};
    const int perGroup = count / groups;
    if (perGroup < 1) return {};
    dealt = groups * perGroup;
    std::vector<int> order;
    order.reserve(static_cast<size_t>(count));
    for (int i = dealt; i < count; ++i) order.push_back(i);
    for (int r = 0; r < perGroup; ++r)
        for (int k = 0; k < groups; ++k) order.push_back(k * perGroup + r);
    return order;
}

// The slots in the order of the people's nearest slots (ties in slot order).
std::vector<int> NearestSlotOrder(CFormation& f, const std::vector<CPerson*>& people) {
    std::vector<int> nearest(people.size(), 0);
    for (size_t i = 0; i < people.size(); ++i)
        if (people[i]) nearest[i] = f.FindNearestSlot(people[i]);
    std::vector<int> order(people.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return nearest[static_cast<size_t>(a)] < nearest[static_cast<size_t>(b)];
    });
    return order;
}

// The slot array rewritten in the given order of its places, each renumbered.
void WriteSlots(CFormation& f, const std::vector<CPlace*>& places) {
    for (size_t i = 0; i < places.size(); ++i) {
        f.m_places[i] = places[i];
        if (places[i]) places[i]->m_nSlot = static_cast<int>(i);
    }
}

// `shifts` shifts at once; one shift moves slots 1 .. count - 1 down one and slot 0 last.
void RotateSlots(CFormation& f, int shifts) {
    std::vector<CPlace*> places = f.CopyPlaces();
    if (places.size() < 2) return;
    const int n = static_cast<int>(places.size());
    std::rotate(places.begin(), places.begin() + ((shifts % n) + n) % n, places.end());
    WriteSlots(f, places);
}

void Replant(CFormation& f) {
    f.ResetPeople();
    f.PlacePeople(FALSE);
}

// Reverses the direction the outline runs, and the vertices with it.
void ToggleDirection(CFormation& f) {
    f.m_bReversed = f.m_bReversed ? 0 : 1;
    if (f.m_nPoints > 0 && static_cast<size_t>(f.m_nPoints) <= f.m_points.size())
        ReversePointArray(f.m_points.data(), f.m_nPoints);
    f.RecalcOutline();
}

// Everything a flip changes in a formation's geometry, to try flips and go back exactly (a
// vertex flip and its reverse need not give the vertices back).
struct ShapeSnapshot {
    explicit ShapeSnapshot(const CFormation& f)
        : rect(f.m_rcPosition), points(f.m_points), nPoints(f.m_nPoints),
          nAllocPoints(f.m_nAllocPoints), pivot(f.m_ptPivot), pivotMarker(f.m_ptPivotMarker),
          arcStartPoint(f.m_ptArcStart), arcEndPoint(f.m_ptArcEnd), arcStart(f.m_dArcStart),
          arcEnd(f.m_dArcEnd), rotation(f.m_dRotation), skew(f.m_dSkew), reversed(f.m_bReversed),
          samples(f.m_samples), nSamples(f.m_nSamples), segLengths(f.m_segLengths),
          cumLengths(f.m_cumLengths), nAllocLengths(f.m_nAllocLengths),
          pathLength(f.m_dPathLength) {}
    bool operator==(const ShapeSnapshot&) const = default;
    void RestoreTo(CFormation& f) const {
        f.m_rcPosition = rect;
        f.m_points = points;
        f.m_nPoints = nPoints;
        f.m_nAllocPoints = nAllocPoints;
        f.m_ptPivot = pivot;
        f.m_ptPivotMarker = pivotMarker;
        f.m_ptArcStart = arcStartPoint;
        f.m_ptArcEnd = arcEndPoint;
        f.m_dArcStart = arcStart;
        f.m_dArcEnd = arcEnd;
        f.m_dRotation = rotation;
        f.m_dSkew = skew;
        f.m_bReversed = reversed;
        f.m_samples = samples;
        f.m_nSamples = nSamples;
        f.m_segLengths = segLengths;
        f.m_cumLengths = cumLengths;
        f.m_nAllocLengths = nAllocLengths;
        f.m_dPathLength = pathLength;
    }

    CRect rect;
    std::vector<CPoint> points;
    int nPoints, nAllocPoints;
    CPoint pivot, pivotMarker, arcStartPoint, arcEndPoint;
    double arcStart, arcEnd, rotation, skew;
    int reversed;
    std::vector<CPoint> samples;
    int nSamples;
    std::vector<double> segLengths, cumLengths;
    int nAllocLengths;
    double pathLength;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// In place

void CFormation::ReversePeople() {
    std::vector<CPlace*> places = CopyPlaces();
    std::reverse(places.begin(), places.end());
    WriteSlots(*this, places);
    ResetPeople();
}

void CFormation::ShiftPeople() { ShiftPeople(1); }

void CFormation::ShiftPeople(int shifts) {
    const int count = SlotCount(*this);
    if (count < 2 || shifts <= 0) return;
    RotateSlots(*this, shifts);
    ResetPeople();
}

bool CFormation::ShiftChangesOrder(int shifts) const {
    const int count = SlotCount(*this);
    return count >= 2 && shifts > 0 && shifts % count != 0;
}

// ---------------------------------------------------------------------------------------------
// Re-placing

void CFormation::SortPeopleByHeight() {
    SortBy(*this, SortKey::height);
    MarkModified();
}

void CFormation::SortPeopleById() {
    SortBy(*this, SortKey::id);
    MarkModified();
}

void CFormation::SortPeopleByPreviousIndex() {
    SortBy(*this, SortKey::previousIndex);
    MarkModified();
}

void CFormation::SortPeopleByNextIndex() {
    SortBy(*this, SortKey::nextIndex);
    MarkModified();
}

void CFormation::SortPeopleByPreviousHorizontal() {
    SortBy(*this, SortKey::previousHorizontal);
    MarkModified();
}

void CFormation::SortPeopleByPreviousVertical() {
    SortBy(*this, SortKey::previousVertical);
    MarkModified();
}

bool CFormation::SortMovesPeople(SortKey key) const {
    const SlotOrder o = SortedOrder(*this, key, SlotPeople(*this));
    return std::find(o.moved.begin(), o.moved.end(), 1) != o.moved.end();
}

void CFormation::ShufflePeople() {
    IRandomPort& random = Random();
    random.Seed(static_cast<uint32_t>(std::time(nullptr)));
    Replace(*this, [&](const std::vector<CPerson*>& people, SlotOrder& o) {
        const int count = static_cast<int>(people.size());
        for (int i = 0; i + 1 < count; ++i) {
            const int r = random.Next();
            int j = TruncToInt(count * (r * kUnitFactor));
            j = std::clamp(j, 0, count - 1);  // r = 32767 gives count
            if (j != i) o.PutBefore(static_cast<size_t>(j), static_cast<size_t>(i));
        }
    });
    MarkModified();
}

void CFormation::InterleavePeople(int groups) {
    // The new order first: without memory for it nothing changes.
    int dealt = 0;
    std::vector<int> order;
    try {
        order = InterleavedSlots(SlotCount(*this), groups, dealt);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (dealt == 0) return;
    Replace(*this, [&](const std::vector<CPerson*>&, SlotOrder& o) {
        o.order = std::move(order);
        std::fill(o.moved.begin(), o.moved.begin() + dealt, 1);
    });
    MarkModified();
}

bool CFormation::InterleaveChangesOrder(int groups) const {
    int dealt = 0;
    try {
        return !IsIdentity(InterleavedSlots(SlotCount(*this), groups, dealt));
    } catch (const std::bad_alloc&) {
        return false;  // interleaving would change nothing either
    }
}

// ---------------------------------------------------------------------------------------------
// Travel

double CFormation::GetTravelDistance(CPerson* person) {
    CPlace* prev = PreviousPlace(person, *this);
    if (!prev) return 0.0;
    person->InvalidatePositions(prev->m_nStep);
    CPlace* here = person->GetPlace(m_nStep);
    if (!here) return 0.0;
    // Through the engine: the caches were just forgotten and may have been empty before.
    return PointDistance(CPerson::GetPlacePosition(prev), CPerson::GetPlacePosition(here));
}

double CFormation::GetAverageTravel() {
    const std::vector<CPerson*> people = SlotPeople(*this);
    if (people.empty()) return 0.0;
    double sum = 0.0;
    for (CPerson* p : people) sum += GetTravelDistance(p);
    return sum / static_cast<double>(people.size());
}

int CFormation::FindNearestSlot(CPerson* person) {
    if (m_nPeople > kMaxNearestSlots) return 0;
    CPlace* prev = PreviousPlace(person, *this);
    if (!prev) return -1;
    const CPoint from = CPerson::GetPlacePosition(prev);
    double best = 1000000.0;
    int bestSlot = 0;
    for (int i = 0; i < SlotCount(*this); ++i) {
        if (!m_places[i]) continue;
        const double d = PointDistance(from, CPerson::GetPlacePosition(m_places[i]));
        if (d < best) {
            best = d;
            bestSlot = i;
        }
    }
    return bestSlot;
}

std::optional<int> CFormation::ShortestDistanceShift() {
    const double a0 = GetAverageTravel();
    if (a0 == 0.0) return std::nullopt;
    const int count = SlotCount(*this);
    // Each trial shift s puts the member of slot (i + s) mod count into slot i. A slot's position
    // depends on the formation and the slot alone, and a previous position on the member alone:
    // both are computed once, and each trial's average sums the same distances in the same slot
    // order as re-placing everybody and measuring would.
    const std::vector<CPerson*> people = SlotPeople(*this);
    std::vector<CPoint> slotPos(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) slotPos[i] = CPerson::CalcSlotPosition(this, i);
    struct Travel {
        bool none = true;       // no previous place or no place at this step: distance 0
        bool here = true;       // the place at this step stands on this formation
        CPoint from;
        double fixed = 0.0;     // the distance to a place of this step on another formation
    };
    std::vector<Travel> travel(people.size());
    for (size_t k = 0; k < people.size(); ++k) {
        CPerson* p = people[k];
        CPlace* prev = PreviousPlace(p, *this);
        CPlace* here = p ? p->GetPlace(m_nStep) : nullptr;
        if (!prev || !here) continue;
        p->InvalidatePositions(prev->m_nStep);
        travel[k].none = false;
        travel[k].from = CPerson::GetPlacePosition(prev);
        travel[k].here = here->m_pFormation == this;
        if (!travel[k].here)
            travel[k].fixed = PointDistance(travel[k].from, CPerson::GetPlacePosition(here));
    }
    double best = a0;
    int bestShift = 0;
    for (int s = 1; s <= count; ++s) {
        double sum = 0.0;
        for (int i = 0; i < count; ++i) {
            const Travel& t = travel[static_cast<size_t>((i + s) % count)];
            if (t.none) continue;
            sum += t.here ? PointDistance(t.from, slotPos[i]) : t.fixed;
        }
        const double a = sum / static_cast<double>(count);
        if (a < best) {
            best = a;
            bestShift = s;
        }
    }
    return bestShift;
}

namespace {

// ShiftToShortestDistance with its shifts worked out.
void ShiftBy(CFormation& f, std::optional<int> shift) {
    if (!shift) return;
    CopyTransitions(f);
    RotateSlots(f, *shift);
    PasteTransitions(f);
    f.PlacePeople(TRUE);
}

// AssignToShortestDistance's re-placing in the nearest-slot order.
void PlaceInOrder(CFormation& f, const std::vector<int>& order) {
    Replace(f, [&order](const std::vector<CPerson*>&, SlotOrder& o) {
        o.order = order;
        std::fill(o.moved.begin(), o.moved.end(), 1);
    });
}

}  // namespace

void CFormation::ShiftToShortestDistance() {
    const std::optional<int> shift = ShortestDistanceShift();
    if (!shift) return;
    ShiftBy(*this, shift);
    MarkModified();
}

namespace {

enum class Reversal { noMarch, kept, reversed };

// Reverses the direction when that makes the march no longer (a tie reverses), and says what it
// did; with nobody marching the direction stays.
Reversal ReverseWhenNoLonger(CFormation& f) {
    Replant(f);
    const double a0 = f.GetAverageTravel();
    if (a0 == 0.0) return Reversal::noMarch;
    ToggleDirection(f);
    Replant(f);
    const double a1 = f.GetAverageTravel();
    if (a1 > a0) {
        ToggleDirection(f);
        Replant(f);
        return Reversal::kept;
    }
    return Reversal::reversed;
}

// What ReverseWhenNoLonger would do, the formation left in its direction with its people placed
// on it. The marches measure the formation as it stands (each member's march is computed
// afresh), so the people are placed once, at the end.
Reversal ReversalNoLonger(CFormation& f) {
    const double a0 = f.GetAverageTravel();
    Reversal r = Reversal::noMarch;
    if (a0 != 0.0) {
        ToggleDirection(f);
        const double a1 = f.GetAverageTravel();
        ToggleDirection(f);
        r = a1 > a0 ? Reversal::kept : Reversal::reversed;
    }
    Replant(f);
    return r;
}

// Keeps the show's modified flag as it was when made, whatever trials do meanwhile.
class ModifiedFlagKept {
public:
    explicit ModifiedFlagKept(const CFormation& f)
        : m_doc(f.m_pDocument), m_modified(m_doc && m_doc->IsModified()) {}
    ~ModifiedFlagKept() {
        if (m_doc) m_doc->SetModifiedFlag(m_modified);
    }
    ModifiedFlagKept(const ModifiedFlagKept&) = delete;
    ModifiedFlagKept& operator=(const ModifiedFlagKept&) = delete;

private:
    CKoDoc* m_doc;
    bool m_modified;
};

struct Mirroring {
    bool horizontal = false;
    bool vertical = false;
};

void ApplyMirroring(CFormation& f, const Mirroring& m, IFieldView* view) {
    if (m.horizontal) f.FlipHorizontal(view);
    if (m.vertical) f.FlipVertical(view);
}

// The mirroring that makes the march shortest, each tried with the people placed on it; the
// formation's geometry, and the show's modified flag, are then as they were. None when nobody
// marches. `changes` (when given) tells whether the mirroring chosen changes the shape: a mirror
// image can be the shape itself, a line across mirrored top to bottom.
std::optional<Mirroring> ShortestMirroring(CFormation& f, IFieldView* view, bool* changes = nullptr) {
    f.ClearPlaceCaches();
    Replant(f);
    if (changes) *changes = false;
    const double a0 = f.GetAverageTravel();
    if (a0 == 0.0) return std::nullopt;
    const ShapeSnapshot original(f);
    const ModifiedFlagKept kept(f);
    bool changed[3] = {};
    int tried = 0;
    auto trial = [&](const Mirroring& m) {
        ApplyMirroring(f, m, view);
        changed[tried++] = !(ShapeSnapshot(f) == original);
        Replant(f);
        const double a = f.GetAverageTravel();
        original.RestoreTo(f);
        return a;
    };
    const double ah = trial({true, false});
    const double av = trial({false, true});
    const double ahv = trial({true, true});
    const double m = Min4(a0, ah, av, ahv);
    auto chosen = [&](int k, Mirroring mirroring) {
        if (changes) *changes = changed[k];
        return mirroring;
    };
    if (m == ah) return chosen(0, {true, false});
    if (m == av) return chosen(1, {false, true});
    if (m == ahv) return chosen(2, {true, true});
    return Mirroring{};
}

}  // namespace

void CFormation::ReverseToShortestDistance() {
    if (ReverseWhenNoLonger(*this) != Reversal::noMarch) MarkModified();
}

void CFormation::AssignToShortestDistance() {
    PlaceInOrder(*this, NearestSlotOrder(*this, SlotPeople(*this)));
    ShiftToShortestDistance();
    MarkModified();
}

void CFormation::FlipToMinimumPath(IFieldView* view) {
    const std::optional<Mirroring> m = ShortestMirroring(*this, view);
    if (!m) return;
    ApplyMirroring(*this, *m, view);
    InvalidateThrough(view);
    PlacePeople(TRUE);
    MarkModified();
}

CFormation::RuleTrial CFormation::TryShiftToShortestDistance() {
    const std::optional<int> shift = ShortestDistanceShift();
    return {shift && ShiftChangesOrder(*shift), [this, shift] {
                if (!shift) return;
                ShiftBy(*this, shift);
                MarkModified();
            }};
}

CFormation::RuleTrial CFormation::TryAssignToShortestDistance() {
    std::vector<int> order = NearestSlotOrder(*this, SlotPeople(*this));
    if (!IsIdentity(order))
        return {true, [this, order = std::move(order)] {
                    PlaceInOrder(*this, order);
                    ShiftToShortestDistance();
                    MarkModified();
                }};
    // Everyone keeps their slot: re-placing them in it leaves the slots' positions and the
    // marches as they are, and so the shifts the rule then makes.
    const std::optional<int> shift = ShortestDistanceShift();
    return {shift && ShiftChangesOrder(*shift), [this, order = std::move(order), shift] {
                PlaceInOrder(*this, order);
                ShiftBy(*this, shift);
                MarkModified();
            }};
}

CFormation::RuleTrial CFormation::TryReverseToShortestDistance() {
    const Reversal r = ReversalNoLonger(*this);
    return {r == Reversal::reversed, [this, r] {
                if (r == Reversal::reversed) ToggleDirection(*this);
                Replant(*this);
                if (r != Reversal::noMarch) MarkModified();
            }};
}

CFormation::RuleTrial CFormation::TryFlipToMinimumPath(IFieldView* view) {
    bool changes = false;
    const std::optional<Mirroring> m = ShortestMirroring(*this, view, &changes);
    if (!m)
        return {false, [this] {
                    ClearPlaceCaches();
                    Replant(*this);
                }};
    // The people stand where the unmirrored shape puts them again.
    PlacePeople(TRUE);
    return {changes, [this, m = *m, view] {
                ApplyMirroring(*this, m, view);
                InvalidateThrough(view);
                PlacePeople(TRUE);
                MarkModified();
            }};
}

// ---------------------------------------------------------------------------------------------
// Helpers

CPoint CFormation::GetPreviousCenter() {
    int minX = 9999, minY = 9999, maxX = 0, maxY = 0;
    bool any = false;
    for (CPerson* p : SlotPeople(*this)) {
        CPlace* prev = PreviousPlace(p, *this);
        if (!prev) continue;
        const CPoint pos = CPerson::GetPlacePosition(prev);
        if (pos == kNoPoint) continue;  // a place on no formation has no position
        minX = std::min(minX, pos.x);
        minY = std::min(minY, pos.y);
        maxX = std::max(maxX, pos.x);
        maxY = std::max(maxY, pos.y);
        any = true;
    }
    if (!any) return kNoPoint;
    return {(maxX - minX) / 2 + minX, (maxY - minY) / 2 + minY};
}

}  // namespace ko
