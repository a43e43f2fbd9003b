/*
 * Keeps a member's places in formations, its step instructions, and its per-step position caches.
 * AddPlace keeps m_places ordered by step, and each place also fills a slot in its formation's
 * m_places; AddPlace, LeaveFormation and the remove methods keep the two lists in agreement.
 * Removing places invalidates the cached positions from just after the previous remaining place
 * onward. Records go through CArchive, and a version word decides which fields a loaded record
 * holds. The step cache is a window of entries starting at m_nCacheFirst, which MakeCacheEntries
 * grows or restarts on demand.
 */
#include "model/person.h"

#include <algorithm>
#include <array>
#include <new>

#include "model/document.h"
#include "model/geometry.h"
#include "model/position_engine.h"
#include "model/show_limits.h"
#include "platform/base/numbers.h"

namespace ko {

// ---------------------------------------------------------------------------------------------
// Place and step instruction

void CPlace::Serialize(CArchive& ar) {
    // Storing writes kRecordVersion and every field, so a saved record is always in the current
    // layout.
    if (ar.IsStoring()) {
        m_wVersion = kRecordVersion;
        ar << m_wVersion;
        ar.WriteWordInt(m_nStep);
        ar.WriteWordInt(m_nMode);
        ar.WriteWordBool(m_bAnchor);
        ar.WriteWordBool(m_bReverse);
        ar.WriteWordBool(m_bClockwise);
        ar.WriteWordBool(m_bEndClockwise);
        ar.WriteWordBool(m_bBeginClockwise);
        ar.WriteWordInt(m_nFormation);
        ar.WriteWordInt(m_nSlot);
        ar.WriteWordInt(m_nWaitBefore);
        ar.WriteWordInt(m_nWaitAfter);
        ar << m_ptPos;
        ar.WriteWordBool(m_bFlex);
        ar.WriteWordBool(m_bSimple);
        return;
    }
    ar >> m_wVersion;
    m_nStep = ar.ReadWordInt();
    m_nMode = ar.ReadWordInt();
    m_bAnchor = ar.ReadWordBool();
    m_bReverse = ar.ReadWordBool();
    m_bClockwise = ar.ReadWordBool();
    m_bEndClockwise = ar.ReadWordBool();
    m_bBeginClockwise = ar.ReadWordBool();
    m_nFormation = ar.ReadWordInt();
    m_nSlot = ar.ReadWordInt();
    m_nWaitBefore = ar.ReadWordInt();
    m_nWaitAfter = ar.ReadWordInt();
    // Version 0 records hold the position as words; later versions use the archive's own point
    // form.
    if (m_wVersion == 0) {
        m_ptPos = ar.ReadWordPoint();
    } else {
        ar >> m_ptPos;
    }
    // Loaded positions are brought into the coordinate range.
    m_ptPos = ClampCoordinates(m_ptPos);
    // Fields that older records lack get defaults: flex is off before version 2, and simple is on
    // before version 3.
    m_bFlex = m_wVersion >= 2 ? ar.ReadWordBool() : false;
    m_bSimple = m_wVersion >= 3 ? ar.ReadWordBool() : true;
}

// The formation and person pointers are copied as they are. The clone therefore refers to the same
// formation and member, but it is not entered in any slot array.
std::unique_ptr<CPlace> CPlace::Clone() const {
    auto c = std::make_unique<CPlace>();
    c->m_bSelected = m_bSelected;
    c->m_nStep = m_nStep;
    c->m_nFormation = m_nFormation;
    c->m_nSlot = m_nSlot;
    c->m_bSimple = m_bSimple;
    c->m_pFormation = m_pFormation;
    c->m_ptPos = m_ptPos;
    c->m_pPerson = m_pPerson;
    c->m_nPersonId = m_nPersonId;
    c->m_nMode = m_nMode;
    c->m_bFlex = m_bFlex;
    c->m_nWaitBefore = m_nWaitBefore;
    c->m_nWaitAfter = m_nWaitAfter;
    c->m_bReverse = m_bReverse;
    c->m_bAnchor = m_bAnchor;
    c->m_bClockwise = m_bClockwise;
    c->m_bEndClockwise = m_bEndClockwise;
    c->m_bBeginClockwise = m_bBeginClockwise;
    c->m_dPathLength = m_dPathLength;
    c->m_wVersion = m_wVersion;
    return c;
}

// The sum is made in 64 bits and clamped to 0..kLastWordValue so that it fits a word field. For
// example, first 4, perStep -3 and index 2 give -2, which is stored as 0.
int StaggeredWait(int first, int perStep, int index) {
    const long long wait = static_cast<long long>(first) + static_cast<long long>(perStep) * index;
    return static_cast<int>(std::clamp<long long>(wait, 0, kLastWordValue));
}

// Step, formation, slot, flex and simple are kept, so the place stays where it stands in its
// formation. Only the transition settings, the position and the person id are cleared.
void CPlace::ResetTransition() {
    m_ptPos = kNoPoint;
    m_nMode = modeFloat;
    m_bAnchor = false;
    m_nWaitBefore = 0;
    m_nWaitAfter = 0;
    m_nPersonId = 0;
    m_bSelected = false;
    m_bReverse = false;
    m_bClockwise = false;
    m_bEndClockwise = false;
    m_bBeginClockwise = false;
}

void CStepInst::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        m_wVersion = kRecordVersion;
        ar << m_wVersion;
        ar.WriteWordInt(m_nCount);
        ar.WriteWordBool(m_bTowardStands);
        ar.WriteWordBool(m_bAwayFromStands);
        ar.WriteWordBool(m_bRight);
        ar.WriteWordBool(m_bLeft);
        ar.WriteWordInt(m_nSteps);
        ar << m_dStepSize;
        return;
    }
    ar >> m_wVersion;
    m_nCount = ar.ReadWordInt();
    m_bTowardStands = ar.ReadWordBool();
    m_bAwayFromStands = ar.ReadWordBool();
    m_bRight = ar.ReadWordBool();
    m_bLeft = ar.ReadWordBool();
    m_nSteps = ar.ReadWordInt();
    ar >> m_dStepSize;
}

std::unique_ptr<CStepInst> CStepInst::Clone() const { return std::make_unique<CStepInst>(*this); }

// ---------------------------------------------------------------------------------------------
// Person: construction, record, copies

CPerson::CPerson() { m_nKind = kindSquare; }

// With a formation, the new member gets a place on it at the formation's step, appended after its
// last slot.
CPerson::CPerson(const CRect& rect, CFormation* formation) : CDrawRect(rect) {
    m_nKind = kindSquare;
    if (formation) AddPlace(nullptr, formation, TRUE);
}

CPerson::~CPerson() = default;

CPlace::~CPlace() { ForgetSharedPositions(); }

void CPerson::Serialize(CArchive& ar) {
    // The formation part of the record comes first, then the member's own fields; loading reads
    // them in the same order.
    CFormation::Serialize(ar);
    if (ar.IsStoring()) {
        m_wPersonVersion = kRecordVersion;
        ar << m_wPersonVersion << m_ptPos;
        SerializeObjectList(ar, m_places, {RUNTIME_CLASS(CPlace)});
        SerializeObjectList(ar, m_stepInsts, {RUNTIME_CLASS(CStepInst)});
        ar.WriteWordInt(m_nGroup);
        ar << m_strHeight;
        ar << WORD{0};
        return;
    }
    ar >> m_wPersonVersion;
    if (m_wPersonVersion == 0) {
        m_ptPos = ar.ReadWordPoint();
    } else {
        ar >> m_ptPos;
    }
    m_ptPos = ClampCoordinates(m_ptPos);
    // Loading appends to m_places, so only the places read now get their back-pointer to this
    // member.
    const size_t firstNew = m_places.size();
    SerializeObjectList(ar, m_places, {RUNTIME_CLASS(CPlace)});
    for (size_t i = firstNew; i < m_places.size(); ++i) m_places[i]->m_pPerson = this;
    SerializeObjectList(ar, m_stepInsts, {RUNTIME_CLASS(CStepInst)});
    m_nGroup = ar.ReadWordInt();
    ar >> m_strHeight;
    WORD reserved;
    ar >> reserved;
    // m_nHeight is derived in half inches, the same way the properties dialog derives it.
    m_nHeight = TruncToInt(2.0 * ParseDouble(m_strHeight));
}

// Copies appearance, geometry and member fields, but no places, step instructions, caches or id.
// The duplicate therefore stands on no formation. Running out of memory gives nullptr.
std::unique_ptr<CPerson> CPerson::Duplicate() const {
    try {
        auto c = std::make_unique<CPerson>();
        c->m_nKind = m_nKind;
        c->m_logpen = m_logpen;
        c->m_logbrush = m_logbrush;
        c->m_ptPivot = m_ptPivot;
        c->m_ptPivotMarker = m_ptPivotMarker;
        c->m_dRotation = m_dRotation;
        c->m_dArcStart = m_dArcStart;
        c->m_dArcEnd = m_dArcEnd;
        c->m_dInterval = m_dInterval;
        c->m_dPathLength = m_dPathLength;
        c->m_bSpreadPeople = m_bSpreadPeople;
        c->m_bReversed = m_bReversed;
        c->m_bBlock = m_bBlock;
        c->m_nRows = m_nRows;
        c->m_bFillPeople = m_bFillPeople;
        c->m_bArrow = m_bArrow;
        c->m_bPoint = m_bPoint;
        c->m_points = m_points;
        c->m_nPoints = m_nPoints;
        c->m_nAllocPoints = m_nAllocPoints;
        c->m_ptPos = m_ptPos;
        c->m_nGroup = m_nGroup;
        c->m_strHeight = m_strHeight;
        c->m_nHeight = m_nHeight;
        c->m_strName = m_strName;
        c->m_rcListCell = m_rcListCell;
        c->m_bSelected = m_bSelected;
        return c;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Marker handles

int CPerson::GetHandleCount() const { return 1; }

// The single handle is the centre of the position rectangle, with integer division; for example,
// left 10 and right 15 give 12.
CPoint CPerson::GetHandle(int) const {
    const CRect& r = m_rcPosition;
    return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
}

// ---------------------------------------------------------------------------------------------
// Places

CPlace* CPerson::AddPlace(CPerson* insertBefore, CFormation* formation, BOOL keepExisting) {
    if (!formation) return nullptr;
    std::unique_ptr<CPlace> place;
    // Both reservations happen before either list gains an entry, so running out of memory returns
    // nullptr with no place added.
    try {
        place = std::make_unique<CPlace>();
        m_places.reserve(m_places.size() + 1);
        // Grown by doubling: a formation that takes its members one by one copies its slots
        // a few times, not once for each member.
        std::vector<CPlace*>& slots = formation->m_places;
        // Room for one slot more than the people count, where a negative count counts as zero.
        const size_t needed = static_cast<size_t>(std::max(formation->m_nPeople, 0)) + 1;
        if (slots.capacity() < needed) slots.reserve(std::max(needed, slots.capacity() * 2));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // Without keepExisting, this member's place at the same step is removed first, which also
    // closes up that place's old slot.
    if (!keepExisting) RemovePlace(formation->m_nStep);

    place->m_nStep = formation->m_nStep;
    place->m_nFormation = formation->m_nIdNumber;
    place->m_pFormation = formation;
    place->m_pPerson = this;
    place->m_nPersonId = m_nIdNumber;

    // The displaced member's place must stand on this formation for its slot to mean anything.
    CPlace* displaced = insertBefore ? insertBefore->GetPlace(formation->m_nStep) : nullptr;
    // The new place takes the displaced member's slot only when that place really is on this
    // formation at a slot within range. Otherwise the new place is appended at slot m_nPeople.
    if (displaced && displaced->m_pFormation == formation && displaced->m_nSlot >= 0 &&
        displaced->m_nSlot < formation->m_nPeople) {
        const int s = displaced->m_nSlot;
        formation->InsertPlace(0, nullptr, FALSE);
        formation->OpenSlot(s);
        formation->InsertPlace(s, place.get(), TRUE);
        place->m_nSlot = s;
    } else {
        place->m_nSlot = formation->m_nPeople;
        formation->InsertPlace(formation->m_nPeople, place.get(), FALSE);
    }

    CPlace* result = place.get();
    // The new place goes before the first place of a later step, so the order by step holds and
    // places of equal step keep their insertion order.
    auto it = std::find_if(m_places.begin(), m_places.end(),
                           [&](const auto& p) { return p->m_nStep > result->m_nStep; });
    m_places.insert(it, std::move(place));  // capacity reserved above
    return result;
}

CPlace* CPerson::GetPlace(int step) const {
    for (const auto& p : m_places)
        if (p->m_nStep == step) return p.get();
    return nullptr;
}

CPlace* CPerson::GetNextPlace(int step) const {
    // Step 0 is looked up as step 1, so a place at step 0 is never returned. Because m_places is
    // ordered, the first match is the earliest place at or after the step.
    if (step == 0) step = 1;
    for (const auto& p : m_places)
        if (p->m_nStep >= step) return p.get();
    return nullptr;
}

// Relies on the order by step: returns the last place at or before the step, or nullptr when every
// place is later.
CPlace* CPerson::GetPlaceAtOrBefore(int step) const {
    CPlace* last = nullptr;
    for (const auto& p : m_places) {
        if (p->m_nStep > step) break;
        last = p.get();
    }
    return last;
}

// Returns the earliest place on that formation, whatever its step.
CPlace* CPerson::GetPlaceOn(const CFormation* formation) const {
    for (const auto& p : m_places)
        if (p->m_pFormation == formation) return p.get();
    return nullptr;
}

void CPerson::LeaveFormation(CPlace* place) {
    CFormation* f = place->m_pFormation;
    if (!f) return;
    // Only entries below both the people count and the array size are looked at.
    const int count = std::min<int>(f->m_nPeople, static_cast<int>(f->m_places.size()));
    int slot = place->m_nSlot;
    // The stored slot is used only if that entry really holds this place; otherwise the search
    // keeps the last entry that matches.
    if (slot < 0 || slot >= count || f->m_places[slot] != place) {
        // A slot number that does not match: find the entry that points at the place.
        slot = -1;
        for (int i = 0; i < count; ++i)
            if (f->m_places[i] == place) slot = i;
    }
    if (slot < 0) return;  // not in the slot array: nothing to close up
    --f->m_nPeople;
    f->m_places[slot] = nullptr;
    f->CloseSlot(slot);
}

// Positions are invalidated from the step after the latest place before the removed step, through
// the end of the show. For example, with places at 2 and 8, removing 8 invalidates from 3. Step 0,
// kAllPlaces, or no earlier place invalidates from step 0.
void CPerson::InvalidateAfterRemoval(int step) {
    int from = 0;
    if (step != 0 && step != kAllPlaces) {
        CPlace* earlier = nullptr;
        for (const auto& p : m_places)
            if (p->m_nStep < step) earlier = p.get();
        if (earlier) from = earlier->m_nStep + 1;
    }
    InvalidatePositions(from, kThroughEnd);
}

void CPerson::RemovePlace(int step) {
    if (step == kAllPlaces) {
        while (!m_places.empty()) {
            // Each place leaves its formation before it is destroyed, so its slot entry is emptied
            // before the place is freed.
            LeaveFormation(m_places.back().get());
            m_places.pop_back();
        }
    } else {
        auto it = std::find_if(m_places.begin(), m_places.end(),
                               [&](const auto& p) { return p->m_nStep == step; });
        if (it != m_places.end()) {
            LeaveFormation(it->get());
            m_places.erase(it);
        }
    }
    InvalidateAfterRemoval(step);
}

void CPerson::RemovePlaceObject(CPlace* place) {
    auto it = std::find_if(m_places.begin(), m_places.end(),
                           [&](const auto& p) { return p.get() == place; });
    if (it == m_places.end()) return;
    // The step is read before erase destroys the place.
    const int step = place->m_nStep;
    LeaveFormation(place);
    m_places.erase(it);
    InvalidateAfterRemoval(step);
}

void CPerson::CopyTransitionFrom(const CPlace* place) {
    if (!place) return;
    try {
        std::unique_ptr<CPlace> copy = place->Clone();
        copy->m_ptPos = kNoPoint;
        m_pClipboardPlace = std::move(copy);
    } catch (const std::bad_alloc&) {
        m_pClipboardPlace.reset();
    }
}

void CPerson::CopyTransition(int step) { CopyTransitionFrom(GetPlace(step)); }

// Only transition settings are pasted, not step, formation or slot. The clipboard is then emptied,
// so each copy pastes once.
void CPerson::PasteTransition(int step) {
    CPlace* p = GetPlace(step);
    if (!p || !m_pClipboardPlace) return;
    const CPlace& c = *m_pClipboardPlace;
    p->m_ptPos = kNoPoint;
    p->m_nMode = c.m_nMode;
    p->m_nWaitBefore = c.m_nWaitBefore;
    p->m_nWaitAfter = c.m_nWaitAfter;
    p->m_bReverse = c.m_bReverse;
    p->m_bFlex = c.m_bFlex;
    p->m_bAnchor = c.m_bAnchor;
    p->m_bClockwise = c.m_bClockwise;
    p->m_bEndClockwise = c.m_bEndClockwise;
    p->m_bBeginClockwise = c.m_bBeginClockwise;
    p->m_bSimple = c.m_bSimple;
    m_pClipboardPlace.reset();
}

void CPerson::SetAnchor(int step, BOOL flexGroup) {
    CPlace* to = GetPlace(step);
    if (!to) return;
    // The from place is the latest place before the step; without one there is no transition, and
    // nothing changes.
    CPlace* from = GetPlaceAtOrBefore(step - 1);
    if (!from) return;
    CKoDoc* doc = m_pDocument;
    // Without a document or any members, only this place is anchored.
    if (!doc || doc->m_people.empty()) {
        to->m_bAnchor = true;
        return;
    }
    const CFormation* fromFormation = from->m_pFormation;
    const CFormation* toFormation = to->m_pFormation;
    m_pFromPlace = from;
    m_pToPlace = to;
    // Every member's m_pFromPlace and m_pToPlace scratch is set to its places on the two
    // formations before the tests below read them.
    for (const auto& otherPtr : doc->m_people) {
        CPerson* other = otherPtr.get();
        other->m_pFromPlace = other->GetPlaceOn(fromFormation);
        other->m_pToPlace = other->GetPlaceOn(toFormation);
        // GetPlaceOn returns the earliest place on a formation, which may not be the place at this
        // step, so this member's scratch is set back to from and to.
        if (other == this) {  // its own scratch stays the two places found above
            m_pFromPlace = from;
            m_pToPlace = to;
        }
        CPlace* otherAtStep = other->GetPlace(step);
        if (!otherAtStep) continue;
        // In a flex group, a member loses its anchor at this step if it has places on both
        // formations, has the same reverse setting, and both it and this member float into the new
        // formation. Outside a flex group, any member with a nonzero follow relation loses its
        // anchor.
        if (flexGroup) {
            if (other->m_pFromPlace && other->m_pToPlace &&
                other->m_pToPlace->m_bReverse == to->m_bReverse &&
                to->m_nMode == modeFloat && other->m_pToPlace->m_nMode == modeFloat)
                otherAtStep->m_bAnchor = false;
        } else if (GetFollowRelation(other) != 0) {
            otherAtStep->m_bAnchor = false;
        }
    }
    // This is set last because the loop may have cleared this member's own anchor.
    to->m_bAnchor = true;
}

// ---------------------------------------------------------------------------------------------
// Step instructions

CStepInst* CPerson::GetStepInst(int count) const {
    for (const auto& s : m_stepInsts)
        if (s->m_nCount == count) return s.get();
    return nullptr;
}

// Picks the first instruction whose count equals the step, or whose run of m_nSteps after its
// count reaches the step; the sum is made in 64 bits. For example, count 10 with 4 steps covers
// steps 10 to 14.
CStepInst* CPerson::FindStepInst(int step, CStepInst** firstOfRun) const {
    size_t found = m_stepInsts.size();
    for (size_t i = 0; i < m_stepInsts.size(); ++i) {
        const CStepInst& s = *m_stepInsts[i];
        if (s.m_nCount == step ||
            (s.m_nCount < step && static_cast<long long>(s.m_nCount) + s.m_nSteps >= step)) {
            found = i;
            break;
        }
    }
    if (found == m_stepInsts.size()) {
        if (firstOfRun) *firstOfRun = nullptr;
        return nullptr;
    }
    if (firstOfRun) {
        // Every earlier instruction that reaches the current first's count - 1 begins the run,
        // walking back to the head.
        CStepInst* first = m_stepInsts[found].get();
        // An earlier instruction whose run reaches within one step of the current first becomes
        // the new first. For example, count 2 with 3 steps comes before count 6: 5 >= 5, so the
        // run starts at 2.
        for (size_t j = found; j-- > 0;) {
            const CStepInst& s = *m_stepInsts[j];
            if (static_cast<long long>(s.m_nCount) + s.m_nSteps >=
                static_cast<long long>(first->m_nCount) - 1)
                first = m_stepInsts[j].get();
        }
        *firstOfRun = first;
    }
    return m_stepInsts[found].get();
}

CStepInst* CPerson::AddStepInst(int count) {
    // An instruction already at this count is returned as it is. New instructions go in count
    // order, and only an appended one marks the document modified.
    if (CStepInst* existing = GetStepInst(count)) return existing;
    try {
        auto inst = std::make_unique<CStepInst>();
        CStepInst* result = inst.get();
        auto it = std::find_if(m_stepInsts.begin(), m_stepInsts.end(),
                               [&](const auto& s) { return s->m_nCount > count; });
        const bool append = it == m_stepInsts.end();
        m_stepInsts.insert(it, std::move(inst));
        if (append && m_pDocument) m_pDocument->SetModifiedFlag();
        return result;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Cuts each run so that it does not pass the next instruction's count; for example, counts 4 and
// 10 with 8 steps at 4 leave 6 steps. The last instruction keeps its run.
void CPerson::TrimStepInsts() {
    for (size_t i = 0; i + 1 < m_stepInsts.size(); ++i) {
        CStepInst& s = *m_stepInsts[i];
        const int gap = m_stepInsts[i + 1]->m_nCount - s.m_nCount;
        s.m_nSteps = std::min(s.m_nSteps, gap);
    }
}

// ---------------------------------------------------------------------------------------------
// Position caches

namespace {

// The per-step cache is made and emptied at the speed of memory: std::fill and a vector's growth
// by a value write a struct one entry at a time, reading the value again for each; a copy of
// trivial entries, and a loop over a value of its own, move whole words.
constexpr size_t kNoneBlock = 256;
constexpr std::array<CStepCacheEntry, kNoneBlock> NoneBlock() {
    std::array<CStepCacheEntry, kNoneBlock> block{};
    for (CStepCacheEntry& e : block) e = kNoPoint;
    return block;
}
constexpr std::array<CStepCacheEntry, kNoneBlock> kNoneEntries = NoneBlock();

// Entries of steps not computed yet appended to the cache up to n entries, in storage grown as
// a vector's resize grows it.
void GrowEntries(std::vector<CStepCacheEntry>& cache, size_t n) {
    // Reserving at least double the size keeps repeated growth amortised, as a vector's resize
    // does.
    if (n > cache.capacity()) cache.reserve(std::max(n, 2 * cache.size()));
    while (cache.size() < n) {
        // Entries are appended in blocks of at most kNoneBlock, copied from the constant table.
        const size_t k = std::min(kNoneBlock, n - cache.size());
        cache.insert(cache.end(), kNoneEntries.begin(),
                     kNoneEntries.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

void EmptyEntries(CStepCacheEntry* first, CStepCacheEntry* last) {
    const CStepCacheEntry none = kNoPoint;
    for (; first != last; ++first) *first = none;
}

}  // namespace

void CPerson::InvalidatePositions() {
    for (const auto& p : m_places) p->m_ptPos = kNoPoint;
    // A few entries are emptied where they stand, which costs less than making them again.
    constexpr size_t kEmptiedInPlace = 64;
    // A larger cache is dropped whole and its window restarts at step 0. m_nCachedSteps is kept,
    // so MakeCacheEntries makes the entries again on demand.
    if (m_stepCache.size() <= kEmptiedInPlace) {
        EmptyEntries(m_stepCache.data(), m_stepCache.data() + m_stepCache.size());
    } else {
        m_stepCache.clear();
        m_nCacheFirst = 0;
    }
    ForgetScratch();
}

void CPerson::InvalidatePositions(int from, int to) {
    // kThroughEnd reaches every step, however long the show.
    const long long last = to >= kThroughEnd ? (1LL << 40) : to;
    for (const auto& p : m_places)
        if (p->m_nStep >= from && p->m_nStep <= last) p->m_ptPos = kNoPoint;
    ClearCachedSteps(from, last + 1);
    ForgetScratch();
}

void CPerson::ForgetScratch() {
    m_nWalkEnd = kNoWalk;
    // No path is kept: the next one is written over the points before they are read.
    if (!m_pathPoints.empty()) m_pathPoints[0] = kNoPoint;
    m_nPathPointsUsed = 0;
    m_nPathStep = -1;
    // The transitions' scratch, this member's and what other members share.
    ForgetSharedPositions();
}

namespace {

// Grows an array to n entries with `fill`, and makes the entries count..n-1 `fill` as well
// (after a shrink, entries beyond the count may hold stale values).
template <class T>
void GrowArray(std::vector<T>& a, int count, int n, const T& fill) {
    // Does nothing when n is not above count; a negative count refills from entry 0.
    if (n <= count) return;
    if (static_cast<size_t>(n) > a.size()) a.resize(n, fill);
    std::fill(a.begin() + std::max(count, 0), a.begin() + n, fill);
}

}  // namespace

void CPerson::ClearCachedSteps(long long from, long long end) {
    const long long first = m_nCacheFirst, held = static_cast<long long>(m_stepCache.size());
    // Only the part of [from, end) that overlaps the held window is emptied. For example, a window
    // of 32..63 and a range of 40..100 empty entries 8..31.
    const long long begin = std::max(from, first), stop = std::min(end, first + held);
    if (begin < stop)
        EmptyEntries(m_stepCache.data() + (begin - first), m_stepCache.data() + (stop - first));
}

void CPerson::SetCacheLength(int n) {
    if (n < 0) n = 0;
    // Entries beyond the old length may hold the values of a longer show before a shrink.
    if (n > m_nCachedSteps) ClearCachedSteps(m_nCachedSteps, n);
    m_nCachedSteps = n;
}

void CPerson::GrowPositionCache(int n) {
    // Without a document the cache is still grown; with one, only if it keeps steps in memory.
    if (m_pDocument && !m_pDocument->m_bSaveStepsToMemory) return;
    SetCacheLength(n);
    // Makes entries for every step from 0 to n - 1 at once.
    if (m_nCachedSteps > 0) CacheEntries(0, m_nCachedSteps - 1);
}

CStepCacheEntry* CPerson::MakeCacheEntries(int first, int last) {
    first = std::max(first, 0);
    // The request is clipped to 0..m_nCachedSteps - 1; if nothing is left, the result is nullptr.
    last = std::min(last, m_nCachedSteps - 1);
    if (first > last) return nullptr;
    const long long begin = m_nCacheFirst, held = static_cast<long long>(m_stepCache.size());
    const long long end = begin + held;
    if (first >= begin && last < end) return m_stepCache.data() + (first - begin);
    // The entries held grow toward the steps asked at least by as many as they hold, in blocks;
    // steps far from those held start the cache afresh there (a cache may forget), so that
    // looking at a few steps far apart holds a few blocks, not every step between them.
    constexpr long long kBlock = 16;
    const long long asked = static_cast<long long>(last) - first + 1;
    long long newBegin = first, newEnd = static_cast<long long>(last) + 1;
    bool keep = held > 0;
    if (keep) {
        // For example, with window 32..48 (16 held), asking for step 100 gives a span of 32..101.
        // That is 69, which is within 2*(16+1)+64 = 98, so the held entries are kept. Asking for
        // step 500 instead gives a span of 469 and restarts the window at 500.
        newBegin = std::min(newBegin, first < begin ? std::min<long long>(first, begin - held) : begin);
        newEnd = std::max(newEnd, last >= end ? std::max<long long>(last + 1LL, end + held) : end);
        keep = newEnd - newBegin <= 2 * (held + asked) + 4 * kBlock;
        if (!keep) newBegin = first, newEnd = static_cast<long long>(last) + 1;
    }
    // The window is rounded outward to multiples of 16 and capped at the cache length; for
    // example, 500..501 becomes 496..512.
    newBegin = std::max(0LL, newBegin / kBlock * kBlock);
    newEnd = std::min<long long>(m_nCachedSteps, (newEnd + kBlock - 1) / kBlock * kBlock);
    const size_t size = static_cast<size_t>(newEnd - newBegin);
    try {
        if (!keep) {
            m_stepCache.clear();  // in the storage there is when it is enough
            GrowEntries(m_stepCache, size);
        } else if (newBegin == begin && newEnd >= end) {
            GrowEntries(m_stepCache, size);
        } else {
            // The new window is built apart and swapped in only when complete. If it cannot be
            // allocated, the held entries and m_nCacheFirst stay as they were.
            std::vector<CStepCacheEntry> grown;
            grown.reserve(size);
            GrowEntries(grown, size);
            // (After the show was shortened, entries held may lie beyond its end.)
            const long long keepEnd = std::min(end, newEnd);
            if (keepEnd > begin)
                std::copy(m_stepCache.begin(), m_stepCache.begin() + (keepEnd - begin),
                          grown.begin() + (begin - newBegin));
            m_stepCache.swap(grown);
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The window start changes only after the storage has been made.
    m_nCacheFirst = static_cast<int>(newBegin);
    return m_stepCache.data() + (first - newBegin);
}

void CPerson::GrowPathPoints(int n) {
    if (n <= 0) return;
    // Only the entries beyond the old count are set to kNoPoint. A smaller n just lowers the
    // count, and a later growth refills those entries.
    GrowArray(m_pathPoints, m_nPathPoints, n, kNoPoint);
    m_nPathPoints = n;
}

void CPerson::GrowPathLengths(int n) {
    if (n < 0) n = 0;
    // The arrays only grow, with new entries at 0.0; a smaller n just lowers m_nPathLengths.
    if (static_cast<size_t>(n) > m_pathSegLengths.size()) m_pathSegLengths.resize(n, 0.0);
    if (static_cast<size_t>(n) > m_pathCumLengths.size()) m_pathCumLengths.resize(n, 0.0);
    m_nPathLengths = n;
}

}  // namespace ko
