// Band members and their drill: `CPerson` (a marker on the field with its places and step
// instructions), `CPlace` (standing in one slot of one formation on its step, and how the member
// marches there) and `CStepInst` (a manual instruction from a count on).
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "model/archive.h"
#include "model/formation.h"
#include "model/geometry.h"

namespace ko {

class CPerson;
class CRgn;

// The markers of a show's present people, sorted from left to right, so an ID label finds the
// markers it would touch without walking the whole band. Built once per paint of the people;
// stale as soon as anyone moves.
class CMarkerIndex {
public:
    CMarkerIndex(const std::vector<std::unique_ptr<CPerson>>& people, int shapeSize);
    // Whether the rectangle meets the marker of anyone other than `self`.
    bool Blocks(const CRect& rect, const CPerson* self) const;

private:
    struct Entry {
        CRect marker;  // normalised
        const CPerson* person;
    };
    std::vector<Entry> m_entries;  // by marker.left
    int m_nMaxWidth = 0;
};

// The wait of the member at `index` (0 for the first) when waits stagger by `perStep` a member
// from `first`: never below 0, nor past the 65535 steps a show file keeps.
int StaggeredWait(int first, int perStep, int index);

class CPlace : public CObject {
    KO_DECLARE_SERIAL(CPlace)

public:
    CPlace() = default;
    ~CPlace() override;
    void Serialize(CArchive& ar) override;

    // A copy with every member.
    std::unique_ptr<CPlace> Clone() const;
    // Forgets the march into this place: no position, Float, no anchor, waits, person number,
    // selection, reverse or clockwise flags (flex and simple stay).
    void ResetTransition();
    // "Start at position 0 on formation 1 (...) on step 0" and the like: waits, how the member
    // marches here and where (model/drill_sheet.cpp). Not oneLine: the formation on its own line.
    std::string GetDescription(BOOL oneLine);

    static constexpr WORD kRecordVersion = 3;

    // In the order the position engine reads them: what lining up a group of a formation's
    // slots reads first (it visits every place of two formations), then what a march reads,
    // so that each mostly lies in one cache line.
    CPerson* m_pPerson = nullptr;  // the owner
    CFormation* m_pFormation = nullptr;  // not owned
    int m_nMode = modeFloat;
    bool m_bFlex = false;
    bool m_bReverse = false;
    bool m_bAnchor = false;
    bool m_bSimple = false;
    int m_nStep = 0;
    int m_nSlot = 0;
    int m_nWaitBefore = 0;
    int m_nWaitAfter = 0;
    CPoint m_ptPos = kNoPoint;
    double m_dPathLength = 0.0;
    int m_nFormation = 0;
    int m_nPersonId = 0;
    bool m_bSelected = false;
    bool m_bClockwise = false;
    bool m_bEndClockwise = false;
    bool m_bBeginClockwise = false;
    WORD m_wVersion = kRecordVersion;
};

class CStepInst : public CObject {
    KO_DECLARE_SERIAL(CStepInst)

public:
    CStepInst() = default;
    void Serialize(CArchive& ar) override;
    std::unique_ptr<CStepInst> Clone() const;
    // "On count 4, for 8 steps, march toward stands." with the step size in inches; the default
    // step size is not used.
    std::string GetDescription(double defaultStepSize, BOOL multiLine) const;

    static constexpr WORD kRecordVersion = 1;

    bool m_bSelected = false;
    bool m_bTowardStands = false;
    bool m_bAwayFromStands = false;
    bool m_bLeft = false;
    bool m_bRight = false;
    int m_nSteps = 0;
    int m_nCount = 0;
    double m_dStepSize = 0.0;
    WORD m_wVersion = kRecordVersion;
};

// An entry of a member's per-step cache. Its positions are on the field (kFieldMin .. kFieldMax
// on each axis), kNoPoint (a step not computed yet) or a marker of a step known to have none
// (kNoPosition, kNoPosition - 1), all of which 16 bits an axis hold exactly: half the memory of
// a CPoint a step. Trivial, so that the cache grows and empties at the speed of memory: an entry
// is always made with its value (kNoPoint for a step not computed yet).
struct CStepCacheEntry {
    int16_t x;
    int16_t y;

    CStepCacheEntry() = default;
    constexpr CStepCacheEntry(int px, int py) : x(static_cast<int16_t>(px)), y(static_cast<int16_t>(py)) {}
    constexpr CStepCacheEntry(CPoint p) : CStepCacheEntry(p.x, p.y) {}
    constexpr operator CPoint() const { return {x, y}; }
    friend constexpr bool operator==(CStepCacheEntry a, CPoint b) { return a.x == b.x && a.y == b.y; }
};
static_assert(INT16_MIN <= kFieldMin && kFieldMax <= INT16_MAX && INT16_MIN <= kNoPosition - 1,
              "the per-step cache's values fit 16 bits an axis");
static_assert(std::is_trivial_v<CStepCacheEntry>);

// Aligned to a cache line, so that what a cached query touches (the marker rectangle and the
// document, then the position and the cache) lies in two lines of every member.
class alignas(64) CPerson : public CDrawRect {
    KO_DECLARE_SERIAL(CPerson)

public:
    CPerson();
    // A member with the marker rectangle given; with a formation it gets a place on it at once.
    CPerson(const CRect& rect, CFormation* formation);
    ~CPerson() override;

    void Serialize(CArchive& ar) override;
    int GetHandleCount() const override;
    CPoint GetHandle(int handle) const override;
    void DrawTracker(DrawContext* dc, int state) override;
    BOOL OnEditProperties(IFieldView* view) override;

    // The same marker, position, group, height, name, card and selection; no places, no
    // instructions, number -1, no label, no document. Null when memory runs out.
    std::unique_ptr<CPerson> Duplicate() const;

    // Places. Step -99 for RemovePlace removes every place.
    static constexpr int kAllPlaces = -99;
    CPlace* AddPlace(CPerson* insertBefore, CFormation* formation, BOOL keepExisting);
    CPlace* GetPlace(int step) const;
    CPlace* GetNextPlace(int step) const;
    CPlace* GetPlaceAtOrBefore(int step) const;
    CPlace* GetPlaceOn(const CFormation* formation) const;
    void RemovePlace(int step);
    void SetAnchor(int step, BOOL flexGroup);
    // 0, or 1 / 2 when this member and `other` follow the same leader from the same formation
    // into the same formation (2: other is the anchor). Uses both members' from and to places.
    int GetFollowRelation(const CPerson* other) const;
    // GetFollowRelation of two members by their from and to places.
    static int FollowRelation(const CPlace* myFrom, const CPlace* myTo, const CPlace* hisFrom,
                              const CPlace* hisTo);
    void CopyTransition(int step);
    void PasteTransition(int step);
    // CopyTransition of a given place of this member (null: nothing).
    void CopyTransitionFrom(const CPlace* place);
    // Removes that place of this member: it leaves its formation's slots, which close up, and
    // is deleted. Positions are invalidated as RemovePlace does.
    void RemovePlaceObject(CPlace* place);
    // After the place's step was changed in place: it goes back to its sorted position among
    // this member's places (after any of an equal step), and the cached positions are forgotten.
    void ResortPlace(CPlace* place);

    // Step instructions.
    CStepInst* GetStepInst(int count) const;
    CStepInst* FindStepInst(int step, CStepInst** firstOfRun) const;
    CStepInst* AddStepInst(int count);
    void TrimStepInsts();

    // Position caches.
    // Every position forgotten: the per-step cache lets go of its entries (their storage is
    // kept for the steps asked next), so forgetting a long show costs nothing a step.
    void InvalidatePositions();
    void InvalidatePositions(int from) { InvalidatePositions(from, kThroughEnd); }
    void InvalidatePositions(int from, int to);
    // The steps below n may be cached (entries of the steps from the old length on are emptied),
    // and the entries of steps 0 .. n - 1 are made at once (Save Steps on only).
    void GrowPositionCache(int n);
    // The cached entry of a step: kNoPoint when it is not held.
    CPoint CachedStep(int step) const {
        const unsigned long long i =
            static_cast<unsigned long long>(static_cast<long long>(step) - m_nCacheFirst);
        return step < m_nCachedSteps && i < m_stepCache.size() ? CPoint(m_stepCache[i]) : kNoPoint;
    }
    // The cache entries of steps first .. last (within 0 .. m_nCachedSteps - 1), made when not yet
    // held: a pointer to the entry of `first`, the others after it. Null when a step lies outside
    // or memory runs out; the steps are then simply not cached.
    CStepCacheEntry* CacheEntries(int first, int last) {
        const long long begin = m_nCacheFirst;
        if (first >= begin && first <= last && last < m_nCachedSteps &&
            last - begin < static_cast<long long>(m_stepCache.size()))
            return m_stepCache.data() + (first - begin);
        return MakeCacheEntries(first, last);
    }
    void GrowPathPoints(int n);
    void GrowPathLengths(int n);

    // Position engine (model/position_engine.cpp).
    // The member's position at `step` into out ((-999, -999) for none). With a formation, the
    // position of that formation's slot. Sets m_ptPos (with the displacement of step
    // instructions) and the marker rectangle, and fills the caches; the last argument is unused.
    void GetPosition(CPoint& out, int step, CFormation* formation = nullptr, int slot = 0,
                     BOOL flag = FALSE);
    CPoint GetPosition(int step) {
        CPoint p;
        GetPosition(p, step);
        return p;
    }
    // The place's slot position, computed and cached in the place when not yet known.
    static CPoint GetPlacePosition(CPlace* place) {
        if (place && place->m_pFormation && place->m_ptPos.x != kNoPosition) return place->m_ptPos;
        return ComputePlacePosition(place);
    }
    // The position of a slot on a formation by its kind. The skew is the formation's own unless
    // given; for an Arc, given angles replace its start and end angles for this computation.
    // Nothing stored changes, except that a Fill layout computed with the formation's own
    // transform caches the positions of the other slots' places.
    static CPoint CalcSlotPosition(CFormation* formation, int slot);
    static CPoint CalcSlotPosition(CFormation* formation, int slot, const double* arcStart,
                                   const double* arcEnd, const double* skew);
    // CalcSlotPosition with each of count skews, into out.
    static void CalcSlotPositions(CFormation* formation, int slot, const double* skews, int count,
                                  CPoint* out);
    // The slot positions P0 on `from` and P1 on `to` computed with rotation 0: base = P0 and
    // offset = (P1 - to's pivot) - (P0 - from's pivot).
    static void GetRelativeOffset(CFormation* from, CFormation* to, int fromSlot, int toSlot,
                                  CPoint& offset, CPoint& base);
    // Orders this member's Follow Leader group on the formation marched to (toLine) with each
    // member's place on the formation marched from (fromLine). Uses the from / to scratch
    // places of the group, which the caller has set; changes no stored flag.
    void BuildFollowLine(std::vector<CPlace*>& fromLine, std::vector<CPlace*>& toLine);
    // Whether this member leads its Follow Leader group into `toPlace` (one of its places): the
    // leader the march is computed with, which the stored anchor flags need not name (texts
    // such as "Lead to" ask this).
    BOOL LeadsFollowGroup(CPlace* toPlace);
    // Whether the Follow Leader place is its group's leader as every text names it (the march
    // letter "T", the drill sheet's "Lead to"): its member's LeadsFollowGroup, or the stored
    // anchor flag for a place of no member.
    static bool IsFollowLeader(CPlace& place);
    // Moves m_ptPos by the instructions of the run that begins with `first`, up to `step`.
    void ApplyStepInsts(const CStepInst* first, int step);
    // Inches per step of the transition that arrives at or after `step` (0.0 for none).
    // Leaves the member's position and marker as they were.
    double GetStepSize(int step);

    // Drawing: the marker (or its letter, march letters or step size), trail and ID label.
    // With `markers` (the show's index for this paint) the label looks up its neighbours there.
    // With `into` the marker is drawn in that rectangle instead of the member's own (a list
    // card's symbol); nothing stored changes.
    void DrawOnField(DrawContext* dc, IFieldView* view, const CMarkerIndex* markers = nullptr,
                     const CRect* into = nullptr);
    void DrawLabel(DrawContext* dc, IFieldView* view, const CMarkerIndex* markers = nullptr);
    void DrawTrail(DrawContext* dc, IFieldView* view);
    // The march letters of the transition out of the current step ("?" when none): "4F2".
    std::string MarchModeText() const;
    // The marker rectangle meets the rectangle (normalised first), or the region.
    BOOL IntersectsRect(const CRect& rect) const;
    BOOL IntersectsRgn(const CRgn* rgn) const;

    // Drill sheet (model/drill_sheet.cpp).
    // Where a field point lies in yard lines and hash lines, on the standard field.
    static std::string DescribePosition(int x, int y);
    // Every place and step instruction of the member with positions, step sizes, comments and
    // neighbours; lineCount receives the printed line count. The member's position and marker
    // stay as they were.
    std::string BuildDrillSheet(int& lineCount);

    static constexpr WORD kRecordVersion = 1;

    // The position and the per-step cache lie together, as a query answered from the cache
    // reads and writes nothing else of the member but its marker rectangle.
    CPoint m_ptPos = kNoPoint;
    // The steps below m_nCachedSteps (the show's length) may be cached. The entries held are
    // those of the steps from m_nCacheFirst on, one a step, made as positions are asked for (a
    // member asked for on one step of a long show holds a few entries, not one for every
    // step); kNoPoint marks a step not computed yet.
    int m_nCachedSteps = 0;
    int m_nCacheFirst = 0;
    std::vector<CStepCacheEntry> m_stepCache;
    OwnedList<CPlace> m_places;       // ascending step, one a step
    OwnedList<CStepInst> m_stepInsts;  // ascending count
    int m_nGroup = groupHorns;
    std::string m_strHeight = "60";
    int m_nHeight = 120;
    WORD m_wPersonVersion = kRecordVersion;
    int m_nFollowRelation = 0;
    CPlace* m_pFromPlace = nullptr;  // scratch, not owned
    CPlace* m_pToPlace = nullptr;    // scratch, not owned
    std::unique_ptr<CPlace> m_pClipboardPlace;
    int m_nPathPoints = 0;
    std::vector<CPoint> m_pathPoints;
    int m_nPathPointsUsed = 0;
    int m_nPathStep = -1;
    unsigned long long m_nPathGeneration = 0;  // the position generation the path was made in
    int m_nPathLengths = 0;
    std::vector<double> m_pathSegLengths;
    std::vector<double> m_pathCumLengths;
    // What a transition shares between its steps, by the index in m_places of the place it
    // starts from: the Flex group's positions (by step - from step; (-999, -999) where not a
    // moving step) and a gate turn's unrotated slot offset. Not stored; an entry holds only
    // for the position generation it was made in (model/position_engine.h).
    struct TransitionScratch {
        unsigned long long generation = 0;
        int fromStep = -1;
        int toStep = -1;
        std::vector<CPoint> flex;
        bool relative = false;
        CPoint offset, base;
        // An X-Y or Y-X march's path (from, corner, to) with its lengths.
        bool corner = false;
        CPoint path[3];
        double seg[3], cum[3], total = 0.0;
        // A Follow Leader march worked out with its group (followAsked: the group was asked):
        // the path's length and the position after k of followMoving moving steps at
        // followAt[k], 0 < k < followMoving.
        bool followAsked = false;
        bool follow = false;
        // The member's index in its group's lines when the group handed it (everyone stands
        // in them once); -1 when not known.
        int followIndex = -1;
        int followMoving = 0;
        double followLength = 0.0;
        std::vector<CPoint> followAt;
    };
    // Made for a transition when first asked for: most transitions never need one.
    std::vector<std::unique_ptr<TransitionScratch>> m_transitions;

private:
    // CacheEntries when the entries are not all held yet.
    CStepCacheEntry* MakeCacheEntries(int first, int last);
    static CPoint ComputePlacePosition(CPlace* place);
    // GetPosition past the per-step cache.
    void ComputePosition(CPoint& out, int step, CFormation* formation, int slot);
    // The index in m_places of the first place at or after `step`.
    size_t FirstPlaceAtOrAfter(int step);
    size_t m_nPlaceHint = 0;  // the last answer of FirstPlaceAtOrAfter, tried first
    // With Save Steps on: the step of the place that the transitions the last computed query
    // cached end on (a query of the step after it walks along the steps: CacheAhead); kNoWalk
    // when the positions were forgotten since.
    static constexpr long long kNoWalk = LLONG_MIN / 2;
    long long m_nWalkEnd = kNoWalk;
    // Whether a step instruction can reach a step of [from, to]: the steps from the lowest count
    // to the highest count plus its steps, worked out once a position generation (step
    // instructions change only with the positions invalidated).
    bool StepInstsMayReach(long long from, long long to);
    // m_stepInstReach worked out afresh for the present generation.
    void MakeStepInstReach();
    struct StepInstReach {
        unsigned long long generation = 0;
        long long first = 0, last = -1;
        // The steps the instructions cover (each from its count to the last step it reaches),
        // as ascending runs that neither overlap nor touch.
        std::vector<std::pair<long long, long long>> covered;
    };
    StepInstReach m_stepInstReach;
    // m_stepInstReach made for the present generation.
    const StepInstReach& StepInstCover();
    // With Save Steps on: the transition's steps between the places and the place marched into
    // go into the per-step cache as their own queries would put them (`asked`, when one of
    // them, also when a step instruction covers it); positions holds the steps' positions from
    // prev's step + 1 on. False when the cache cannot hold them.
    bool FillTransitionCache(CPlace* prev, CPlace* next, const CPoint* positions, long long asked);
    // With Save Steps on, after the transition into m_places[index] was cached: the transitions
    // after it up to a few dozen steps past `step` are cached too, each as its own first query
    // would cache it, so that the steps that follow are answered from the cache.
    void CacheAhead(size_t index, int step);

    // The position between two places at (evaluated) step, by the next place's march mode;
    // prev is m_places[prevIndex].
    CPoint TransitionPosition(size_t prevIndex, CPlace* prev, CPlace* next, int step);
    // TransitionPosition at the count steps from `first` on, into out: the waits, the mode and
    // what it shares worked out once.
    void TransitionPositions(size_t prevIndex, CPlace* prev, CPlace* next, int first, int count,
                             CPoint* out);
    // With Save Steps on: TransitionPosition at `step` (which no step instruction freezes),
    // computed with the transition's other steps, which go into the per-step cache as their own
    // queries would put them; stepCached tells whether `step` went there too (as its query
    // would put it), or was only computed.
    CPoint CacheTransition(size_t prevIndex, CPlace* prev, CPlace* next, int step, bool& stepCached);
    // The per-step cache's length set to the show's (Save Steps on only); whether the cache is
    // in use.
    bool PrepareStepCache();
    // The show's length changed to n steps: the entries of steps from the old length on are
    // emptied.
    void SetCacheLength(int n);
    // What InvalidatePositions forgets besides the per-step cache and the places' positions:
    // the follow path, the walk along the steps and the shared scratch of the transitions.
    void ForgetScratch();
    // The held cache entries of steps from .. end - 1 emptied.
    void ClearCachedSteps(long long from, long long end);
    // The scratch of the transition from m_places[prevIndex] to next, emptied when it was made
    // for another transition or generation.
    TransitionScratch& Scratch(size_t prevIndex, const CPlace* prev, const CPlace* next);
    // The Follow Leader lines of the group marching from prev's formation into next's, from
    // the formation's cache or made now.
    FollowGroupLines& FollowLines(CPlace* prev, CPlace* next);
    // The positions at the steps moved k0 .. k0 + steps - 1 of n along the follow path; prev
    // is m_places[prevIndex].
    void FollowLeaderPositions(size_t prevIndex, CPlace* prev, CPlace* next, int n, int k0, int steps,
                               CPoint* out);
    // The length of the transition's follow path, which also goes into next->m_dPathLength.
    double FollowPathLength(size_t prevIndex, CPlace* prev, CPlace* next);
    // The transition's scratch when its group worked out its march (the group is asked once a
    // generation); null when this member's march is its own to work out.
    const TransitionScratch* FollowScratch(size_t prevIndex, CPlace* prev, CPlace* next);
    // Works out the march of every member of the group whose own transition is the group's
    // one, into the members' transition scratch; likelyIndex is the index in m_places of the
    // asking member's from place, which most members share.
    static void ShareFollowPaths(FollowGroupLines& lines, const CFormation* from, const CFormation* to,
                                 size_t likelyIndex);
    // Builds (or finds kept) this member's own follow path of the transition; false when there
    // is none. prev is m_places[prevIndex].
    bool EnsureFollowPath(size_t prevIndex, CPlace* prev, CPlace* next);
    // This member's follow path of the transition from prev (m_places[prevIndex]) to next on the
    // group's lines.
    void SetFollowPath(size_t prevIndex, CPlace* prev, CPlace* next, FollowGroupLines& lines);
    // The lines of this member's Follow Leader group from prev's formation into next's, as
    // BuildFollowLine orders them with every member's scratch set for this march, worked out
    // from the two formations' slots alone (no member's scratch is read or written); returns
    // the group's leader (null when there is none). With `kept` the slots may be read from the
    // position generation's kept summaries (the engine's own questions), else as they stand.
    CPlace* GroupFollowLines(CPlace* prev, CPlace* next, std::vector<CPlace*>& fromLine,
                             std::vector<CPlace*>& toLine, bool kept);
    CPoint FlexPosition(size_t prevIndex, CPlace* prev, CPlace* next, int n, int k, int step);
    // Sets m_ptPos, the marker rectangle.
    void SetCurrentPosition(CPoint p);
    // Takes the place out of its formation's slot array (the slots close up).
    static void LeaveFormation(CPlace* place);
    // Invalidates from the step after the last place before `step` (0 when none).
    void InvalidateAfterRemoval(int step);
};

inline int CPerson::GetFollowRelation(const CPerson* other) const {
    return FollowRelation(m_pFromPlace, m_pToPlace, other->m_pFromPlace, other->m_pToPlace);
}

inline int CPerson::FollowRelation(const CPlace* myFrom, const CPlace* myTo, const CPlace* hisFrom,
                                   const CPlace* hisTo) {
    if (!myFrom || !myTo || !hisFrom || !hisTo) return 0;
    if (myFrom->m_pFormation != hisFrom->m_pFormation) return 0;
    if (myTo->m_pFormation != hisTo->m_pFormation) return 0;
    if (myTo->m_bReverse != hisTo->m_bReverse) return 0;
    if (myTo->m_nMode != modeFollowLeader || hisTo->m_nMode != modeFollowLeader) return 0;
    return hisTo->m_bAnchor ? 2 : 1;
}

}  // namespace ko
