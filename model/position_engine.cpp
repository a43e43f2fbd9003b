// The position engine: where a member stands on any step, computed from its places, the
// formations they lie on, the march mode and waits of the place marched into, and its step
// instructions. Marching is never stored as a path; every drawn step, animation frame, check and
// drill sheet asks CPerson::GetPosition.
//
// A position depends only on the show, never on the order in which steps or members are asked
// for nor on whether Save Steps To Memory is on: every cache holds exactly what computing afresh
// would give, and computing changes nothing that the show file stores.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <vector>

#include "model/document.h"
#include "model/geometry.h"
#include "model/position_engine.h"
#include "platform/base/numbers.h"

namespace ko {

namespace {

int Sat(long long v) { return SaturateToInt(v); }

// A cached step found to have no position; kNoPoint in the cache marks a step not computed yet.
constexpr CPoint kKnownNone{kNoPosition, kNoPosition - 1};

bool OnField(CPoint p) {
    return p.x >= kFieldMin && p.x <= kFieldMax && p.y >= kFieldMin && p.y <= kFieldMax;
}

bool IsNone(CPoint p) { return p.x == kNoPosition && p.y == kNoPosition; }

namespace {
CPoint Cached(CPoint p) { return IsNone(p) ? kKnownNone : p; }
// A cache entry that answers its step: a position, or known to have none (not kNoPoint).
bool Answers(CPoint cached) { return cached.x != kNoPosition || cached.y == kKnownNone.y; }
}  // namespace

// a + (b - a) * k / n on each axis, with MulDiv's rounding.
CPoint Interpolate(CPoint a, CPoint b, int k, int n) {
    return {Sat(a.x + static_cast<long long>(MulDiv(Sat(static_cast<long long>(b.x) - a.x), k, n))),
            Sat(a.y + static_cast<long long>(MulDiv(Sat(static_cast<long long>(b.y) - a.y), k, n)))};
}

// Interpolate at k = k0 .. k0 + count - 1, into out.
void InterpolateRun(CPoint a, CPoint b, int k0, int n, int count, CPoint* out) {
    MulDivRun x(Sat(static_cast<long long>(b.x) - a.x), k0, n);
    MulDivRun y(Sat(static_cast<long long>(b.y) - a.y), k0, n);
    for (int i = 0; i < count; ++i)
        out[i] = {Sat(a.x + static_cast<long long>(x.Next())), Sat(a.y + static_cast<long long>(y.Next()))};
}

// Open outlines: a group that does not go round keeps the order of its slots.
bool IsOpenKind(int kind) {
    return kind == kindLine || kind == kindPolygon || kind == kindCurve || kind == kindArc;
}

// Turns a list so that its first entry for which `isHead` holds is its head, the entries before
// it going to its tail; unchanged when there is none (damaged data may hold no such entry).
template <class T, class Pred>
void RotateToHead(std::vector<T>& list, Pred isHead) {
    const auto head = std::find_if(list.begin(), list.end(), isHead);
    if (head != list.end()) std::rotate(list.begin(), head, list.end());
}

int SlotCount(const CFormation* f) {
    return std::min<int>(f->m_nPeople, static_cast<int>(f->m_places.size()));
}

// The moving steps of a march between two places, in 64 bits: waits are WORD-coded.
long long MovingSteps(const CPlace* prev, const CPlace* next) {
    const long long wb = next->m_nWaitBefore, wa = next->m_nWaitAfter;
    return std::max(static_cast<long long>(next->m_nStep) - prev->m_nStep - wa - wb, 1LL);
}

// The index of p among the member's places when q is the place right after it, so that the
// member's own transition is the one from p to q; -1 otherwise. `likely` is tried first (the
// members of a group mostly have as many places before it as the member who asks): it is the
// answer when p is there, after a place of an earlier step, and q follows it.
std::ptrdiff_t TransitionIndex(const CPerson& member, const CPlace* p, const CPlace* q,
                               size_t likely = SIZE_MAX) {
    const auto& places = member.m_places;
    if (places.size() >= 2 && likely <= places.size() - 2 && places[likely].get() == p &&
        places[likely + 1].get() == q && (likely == 0 || places[likely - 1]->m_nStep < p->m_nStep))
        return static_cast<std::ptrdiff_t>(likely);
    const auto at = std::partition_point(places.begin(), places.end(),
                                         [p](const auto& x) { return x->m_nStep < p->m_nStep; });
    if (at == places.end() || at->get() != p || at + 1 == places.end() || (at + 1)->get() != q)
        return -1;
    return at - places.begin();
}

// The last step a step instruction reaches: its count and, with steps, the steps after it.
long long LastStepReached(const CStepInst& si) {
    return static_cast<long long>(si.m_nCount) + std::max(si.m_nSteps, 0);
}

unsigned long long g_generation = 1;

}  // namespace

unsigned long long PositionGeneration() { return g_generation; }
void ForgetSharedPositions() { ++g_generation; }

void PrefetchSlots(const CFormation* f) {
    CPlace* const* slots = f->m_places.data();
    for (int i = 0, n = SlotCount(f); i < n; ++i) __builtin_prefetch(slots[i]);
}

namespace {

// The summaries of f's slots in use read into `into`.
const SlotSummary* ReadSlotSummaries(CFormation* f, std::vector<SlotSummary>& into) {
    const size_t count = static_cast<size_t>(std::max(SlotCount(f), 0));
    PrefetchSlots(f);
    into.resize(count);
    CPlace* const* slots = f->m_places.data();
    for (size_t i = 0; i < count; ++i) {
        const CPlace* place = slots[i];
        into[i] = place && place->m_pPerson
                      ? SlotSummary{place->m_pPerson, place->m_nMode, place->m_pFormation == f,
                                    place->m_bReverse}
                      : SlotSummary{};
    }
    return into.data();
}

// f's summaries kept for this generation, read now when they are not.
const SlotSummary* KeptSlotSummaries(CFormation* f) {
    FollowLinesCache& kept = f->m_followLines;
    if (kept.summaryGeneration == g_generation &&
        kept.summaries.size() == static_cast<size_t>(std::max(SlotCount(f), 0)))
        return kept.summaries.data();
    kept.summaryGeneration = g_generation;
    return ReadSlotSummaries(f, kept.summaries);
}

}  // namespace

MarchSummaries SummarizeMarch(CFormation* to, CFormation* from, bool kept) {
    if (kept) return {KeptSlotSummaries(to), KeptSlotSummaries(from)};
    thread_local std::vector<SlotSummary> freshTo, freshFrom;
    return {ReadSlotSummaries(to, freshTo), ReadSlotSummaries(from, freshFrom)};
}

// ---------------------------------------------------------------------------------------------
// The member's position

inline bool CPerson::StepInstsMayReach(long long from, long long to) {
    if (m_stepInstReach.generation != g_generation) MakeStepInstReach();
    return from <= m_stepInstReach.last && to >= m_stepInstReach.first;
}

inline void CPerson::SetCurrentPosition(CPoint p) {
    m_ptPos = p;
    const int size = m_pDocument ? m_pDocument->m_nShapeSize : 24;
    // Positions on the field or none and marker sizes of any drawn size need no saturation.
    constexpr int kSmall = 1 << 29;
    if (p.x > -kSmall && p.x < kSmall && p.y > -kSmall && p.y < kSmall && size > -kSmall &&
        size < kSmall) {
        m_rcPosition = {p.x - size, p.y - size, p.x + size, p.y + size};
        return;
    }
    m_rcPosition = {Sat(static_cast<long long>(p.x) - size), Sat(static_cast<long long>(p.y) - size),
                    Sat(static_cast<long long>(p.x) + size), Sat(static_cast<long long>(p.y) + size)};
}

void CPerson::GetPosition(CPoint& out, int step, CFormation* formation, int slot, BOOL) {
    // The per-step cache first: most queries end here.
    if (!formation && m_pDocument && m_pDocument->m_bSaveStepsToMemory) {
        const CPoint cached = CachedStep(step);
        if (Answers(cached)) {
            // A cached position is on the field or none: only the marker size can be large.
            const CPoint p = cached.x != kNoPosition ? cached : kNoPoint;
            const int size = m_pDocument->m_nShapeSize;
            constexpr int kSmall = 1 << 29;
            m_ptPos = p;
            if (size > -kSmall && size < kSmall)
                m_rcPosition = {p.x - size, p.y - size, p.x + size, p.y + size};
            else
                SetCurrentPosition(p);
            out = p;
            return;
        }
    }
    ComputePosition(out, step, formation, slot);
}

void CPerson::ComputePosition(CPoint& out, int step, CFormation* formation, int slot) {
    const bool saveSteps = m_pDocument && m_pDocument->m_bSaveStepsToMemory;
    auto cache = [&](int at, CPoint p) {
        if (!saveSteps) return;
        PrepareStepCache();
        if (CStepCacheEntry* entry = CacheEntries(at, at)) *entry = at == step ? Cached(p) : p;
    };

    if (formation) {
        CPlace* place = slot >= 0 && slot < SlotCount(formation) ? formation->m_places[slot] : nullptr;
        CPoint p = GetPlacePosition(place);
        if (!OnField(p)) p = kNoPoint;
        SetCurrentPosition(p);
        // Only a member's own place on its own step is what the member stands on at that step.
        if (place && place->m_pPerson == this && place->m_nStep == step) cache(step, p);
        out = p;
        return;
    }

    // The places around the step.
    const auto at = m_places.begin() + static_cast<std::ptrdiff_t>(FirstPlaceAtOrAfter(step));
    CPlace* prev = at == m_places.begin() ? nullptr : std::prev(at)->get();
    CPlace* current = at != m_places.end() && (*at)->m_nStep == step ? at->get() : nullptr;
    CPlace* next = at != m_places.end() && !current ? at->get() : nullptr;

    CPoint result;
    int evaluated = step;
    const CStepInst* run = nullptr;
    bool cachedWithTransition = false;  // the transition's caching put the step in the cache
    if (current) {
        result = GetPlacePosition(current);
    } else {
        // A run of step instructions freezes the transition at the run's first count.
        CStepInst* first = nullptr;
        if (!m_stepInsts.empty() && StepInstsMayReach(step, step) && FindStepInst(step, &first) && first &&
            (!prev || first->m_nCount >= prev->m_nStep)) {
            run = first;
            evaluated = first->m_nCount;
        }
        // No position before the first place or after the last.
        const size_t prevIndex = prev ? static_cast<size_t>(std::prev(at) - m_places.begin()) : 0;
        if (!prev || !next)
            result = kNoPoint;
        else if (saveSteps && !run) {
            result = CacheTransition(prevIndex, prev, next, step, cachedWithTransition);
            // The step right after the steps the member's last computed query cached: a walk
            // along the steps, which will ask for the steps ahead too. A query on its own (a
            // paint after the positions were forgotten) computes its transition alone.
            if (cachedWithTransition) {
                if (static_cast<long long>(step) == m_nWalkEnd + 1LL)
                    CacheAhead(prevIndex + 1, step);
                else
                    m_nWalkEnd = next->m_nStep;
            }
        }
        else
            result = TransitionPosition(prevIndex, prev, next, evaluated);
    }

    // Off the field is no position. Step instructions move only the drawn position; the value
    // returned and cached is the transition's.
    if (!OnField(result)) result = kNoPoint;
    m_ptPos = result;
    if (run && !IsNone(result)) ApplyStepInsts(run, step);
    SetCurrentPosition(m_ptPos);
    if (!cachedWithTransition) cache(evaluated, result);
    out = result;
}

bool CPerson::PrepareStepCache() {
    if (!m_pDocument || !m_pDocument->m_bSaveStepsToMemory) return false;
    // Steps are WORD-coded: only a damaged song entry makes a show longer than this, and the
    // steps past it are then simply not cached.
    constexpr int kMaxCachedSteps = 65536 + 10;
    const int n = std::clamp(m_pDocument->m_nLastStep, 0, kMaxCachedSteps - 1) + 1;
    if (n != m_nCachedSteps) SetCacheLength(n);
    return true;
}

namespace {
// Only damaged data makes a transition longer than this; its steps are computed one by one.
constexpr long long kMaxTogether = 4096;
}  // namespace

CPoint CPerson::CacheTransition(size_t prevIndex, CPlace* prev, CPlace* next, int step, bool& stepCached) {
    const long long span = static_cast<long long>(next->m_nStep) - prev->m_nStep;
    const long long offset = static_cast<long long>(step) - prev->m_nStep;
    stepCached = false;
    if (span > kMaxTogether || offset <= 0 || offset >= span || !PrepareStepCache())
        return TransitionPosition(prevIndex, prev, next, step);
    // The steps between the places, each as its own query gives it.
    thread_local std::vector<CPoint> positions;  // only grows: its first `between` are used
    const int between = static_cast<int>(span - 1);
    if (positions.size() < static_cast<size_t>(between)) positions.resize(static_cast<size_t>(between));
    TransitionPositions(prevIndex, prev, next, prev->m_nStep + 1, between, positions.data());
    const CPoint result = positions[static_cast<size_t>(offset - 1)];
    stepCached = FillTransitionCache(prev, next, positions.data(), step);
    return result;
}

bool CPerson::FillTransitionCache(CPlace* prev, CPlace* next, const CPoint* positions, long long asked) {
    // The entries of the steps between the places and of the place marched into; without them
    // (memory ran out) the steps are not cached.
    const long long firstStep = prev->m_nStep + 1LL;
    const long long endStep = std::min<long long>(next->m_nStep, m_nCachedSteps);
    const long long firstEntry = std::max(firstStep, 0LL);
    CStepCacheEntry* entries = firstEntry < m_nCachedSteps
                          ? CacheEntries(static_cast<int>(firstEntry),
                                         static_cast<int>(std::min<long long>(next->m_nStep, m_nCachedSteps - 1LL)))
                          : nullptr;
    if (!entries) return false;
    CStepCacheEntry* cache = entries - firstEntry;  // cache[s]: the entry of step s
    const CPoint* at = positions - firstStep;  // at[s]: the position at step s
    // A step off the field is known to have none; a step that a step instruction covers is
    // left to its own query, which may freeze it.
    if (m_stepInsts.empty() || !StepInstsMayReach(firstStep, endStep - 1)) {
        for (long long s = firstEntry; s < endStep; ++s) cache[s] = OnField(at[s]) ? at[s] : kKnownNone;
    } else {
        const auto& covered = StepInstCover().covered;
        // The first run that ends at or after the first step, then on along the steps.
        auto run = std::partition_point(covered.begin(), covered.end(),
                                        [firstEntry](const auto& c) { return c.second < firstEntry; });
        for (long long s = firstEntry; s < endStep; ++s) {
            while (run != covered.end() && run->second < s) ++run;
            if (s != asked && run != covered.end() && run->first <= s) continue;
            cache[s] = OnField(at[s]) ? at[s] : kKnownNone;
        }
    }
    // The place marched into is what the member stands on at its step.
    if (next->m_nStep < m_nCachedSteps && cache[next->m_nStep].x == kNoPosition) {
        const CPoint p = GetPlacePosition(next);
        cache[next->m_nStep] = OnField(p) ? p : kKnownNone;
    }
    return true;
}

void CPerson::CacheAhead(size_t index, int step) {
    // Far enough for a run of steps to be answered from the cache, near enough that a member
    // asked for on a few steps computes little more than those.
    constexpr long long kAhead = 48;
    const long long until = std::min<long long>(static_cast<long long>(step) + kAhead, m_nCachedSteps - 1LL);
    thread_local std::vector<CPoint> positions(1);  // only grows
    size_t i = index;
    for (; i + 1 < m_places.size(); ++i) {
        CPlace* prev = m_places[i].get();
        CPlace* next = m_places[i + 1].get();
        if (next->m_nStep > until) break;
        const long long span = static_cast<long long>(next->m_nStep) - prev->m_nStep;
        if (span < 1 || span > kMaxTogether) break;
        // A transition cached before (its first step known) is left as it is.
        if (Answers(CachedStep(prev->m_nStep + 1))) continue;
        const int between = static_cast<int>(span - 1);
        if (positions.size() < static_cast<size_t>(between)) positions.resize(static_cast<size_t>(between));
        if (between > 0) TransitionPositions(i, prev, next, prev->m_nStep + 1, between, positions.data());
        if (!FillTransitionCache(prev, next, positions.data(), -1)) break;
    }
    // The next step not cached lies after m_places[i]: the place search starts there, and a
    // query of it walks on.
    m_nPlaceHint = i;
    m_nWalkEnd = i < m_places.size() ? m_places[i]->m_nStep : kNoWalk;
}

const CPerson::StepInstReach& CPerson::StepInstCover() {
    StepInstsMayReach(0, 0);  // made for the present generation
    return m_stepInstReach;
}

void CPerson::MakeStepInstReach() {
    StepInstReach& r = m_stepInstReach;
    r.generation = PositionGeneration();
    r.first = LLONG_MAX;
    r.last = LLONG_MIN;
    r.covered.clear();
    for (const auto& si : m_stepInsts) {
        r.first = std::min<long long>(r.first, si->m_nCount);
        r.last = std::max(r.last, LastStepReached(*si));
        r.covered.emplace_back(si->m_nCount, LastStepReached(*si));
    }
    std::sort(r.covered.begin(), r.covered.end());
    size_t kept = 0;
    for (const auto& c : r.covered) {
        if (kept > 0 && c.first <= r.covered[kept - 1].second + 1)
            r.covered[kept - 1].second = std::max(r.covered[kept - 1].second, c.second);
        else
            r.covered[kept++] = c;
    }
    r.covered.resize(kept);
}

size_t CPerson::FirstPlaceAtOrAfter(int step) {
    // Steps are mostly asked for one after another: the last answer, or the one after it, is
    // tried before a bisection (the places are in ascending step).
    const size_t n = m_places.size();
    auto fits = [&](size_t i) {
        return i <= n && (i == 0 || m_places[i - 1]->m_nStep < step) &&
               (i == n || m_places[i]->m_nStep >= step);
    };
    if (fits(m_nPlaceHint)) return m_nPlaceHint;
    if (fits(m_nPlaceHint + 1)) return ++m_nPlaceHint;
    m_nPlaceHint = static_cast<size_t>(
        std::partition_point(m_places.begin(), m_places.end(),
                             [step](const auto& p) { return p->m_nStep < step; }) -
        m_places.begin());
    return m_nPlaceHint;
}

CPerson::TransitionScratch& CPerson::Scratch(size_t prevIndex, const CPlace* prev, const CPlace* next) {
    if (m_transitions.size() < m_places.size()) m_transitions.resize(m_places.size());
    std::unique_ptr<TransitionScratch>& kept = m_transitions[prevIndex];
    if (!kept) kept = std::make_unique<TransitionScratch>();
    TransitionScratch& t = *kept;
    const unsigned long long generation = PositionGeneration();
    if (t.generation != generation || t.fromStep != prev->m_nStep || t.toStep != next->m_nStep) {
        t.generation = generation;
        t.fromStep = prev->m_nStep;
        t.toStep = next->m_nStep;
        t.flex.clear();
        t.relative = false;
        t.corner = false;
        t.followAsked = false;
        t.follow = false;
        t.followIndex = -1;
    }
    return t;
}

CPoint CPerson::TransitionPosition(size_t prevIndex, CPlace* prev, CPlace* next, int step) {
    CPoint p;
    TransitionPositions(prevIndex, prev, next, step, 1, &p);
    return p;
}

void CPerson::TransitionPositions(size_t prevIndex, CPlace* prev, CPlace* next, int first, int count,
                                  CPoint* out) {
    CFormation* from = prev->m_pFormation;
    CFormation* to = next->m_pFormation;
    if (!from || !to) {
        std::fill(out, out + count, kNoPoint);
        return;
    }
    // Phases: waiting before, moving, waiting after (in 64 bits: waits are WORD-coded).
    const long long wb = next->m_nWaitBefore;
    const long long moving = MovingSteps(prev, next);
    // The steps moved of out[0]; the moving steps are those with 0 < moved < moving.
    const long long moved0 = static_cast<long long>(first) - prev->m_nStep - wb;
    // out[begin .. end) are the moving steps; those before stand on the from slot, those after
    // on the to slot.
    const int begin = static_cast<int>(std::clamp(1 - moved0, 0LL, static_cast<long long>(count)));
    const int end = static_cast<int>(std::clamp(moving - moved0, static_cast<long long>(begin),
                                                static_cast<long long>(count)));
    if (begin > 0) std::fill(out, out + begin, GetPlacePosition(prev));
    if (end < count) std::fill(out + end, out + count, GetPlacePosition(next));
    if (begin >= end) return;
    const int n = static_cast<int>(moving);
    const int k0 = static_cast<int>(moved0 + begin);  // the steps moved of out[begin]
    CPoint* at = out + begin;
    const int steps = end - begin;

    // The from and to positions.
    const CPoint a = GetPlacePosition(prev);
    const CPoint b = GetPlacePosition(next);
    if (IsNone(a) || IsNone(b)) {
        std::fill(at, at + steps, kNoPoint);
        return;
    }

    switch (next->m_nMode) {
    case modeFloat:
        if (next->m_bFlex) {
            // The first step computes the group's positions of every step into the scratch;
            // the others are read from there while it holds them.
            const int step0 = first + begin;
            const std::vector<CPoint>* flex = nullptr;
            for (int i = 0; i < steps; ++i) {
                const size_t offset = static_cast<size_t>(static_cast<long long>(step0) + i - prev->m_nStep);
                if (flex && offset < flex->size() && (*flex)[offset].x != kNoPosition) {
                    at[i] = (*flex)[offset];
                    continue;
                }
                at[i] = FlexPosition(prevIndex, prev, next, n, k0 + i, step0 + i);
                flex = &Scratch(prevIndex, prev, next).flex;
            }
            return;
        }
        InterpolateRun(a, b, k0, n, steps, at);
        return;
    case modeFollowLeader:
        FollowLeaderPositions(prevIndex, prev, next, n, k0, steps, at);
        return;
    case modePivot: {
        const double r0 = from->m_dRotation, r1 = to->m_dRotation;
        const double d = TurnBetween(r0, r1, next->m_bClockwise, true);
        if (next->m_bSimple) {
            for (int i = 0; i < steps; ++i) {
                const double angle = d * (k0 + i) / n;
                at[i] = ko::TransformPoint(a.x, a.y, from->m_ptPivot, angle, 0.0, from->m_rcPosition, false);
            }
            return;
        }
        // The unrotated slots are computed without touching any place's cached position, so
        // nothing needs clearing afterwards; they are the same on every step of the turn. A
        // single step keeps them in the transition's scratch for the steps asked after it; the
        // steps asked together use them at once.
        CPoint offset, base;
        if (steps > 1) {
            GetRelativeOffset(from, to, prev->m_nSlot, next->m_nSlot, offset, base);
        } else {
            TransitionScratch& t = Scratch(prevIndex, prev, next);
            if (!t.relative) {
                GetRelativeOffset(from, to, prev->m_nSlot, next->m_nSlot, t.offset, t.base);
                t.relative = true;
            }
            offset = t.offset;
            base = t.base;
        }
        const long long pdx = static_cast<long long>(to->m_ptPivot.x) - from->m_ptPivot.x;
        const long long pdy = static_cast<long long>(to->m_ptPivot.y) - from->m_ptPivot.y;
        const Turn first = TurnOf(r0);
        MulDivRun mx(Sat(pdx), k0, n), my(Sat(pdy), k0, n), ox(offset.x, k0, n), oy(offset.y, k0, n);
        for (int i = 0; i < steps; ++i) {
            const int k = k0 + i;
            const double angle = d * k / n;
            const CPoint m(mx.Next(), my.Next());
            const CPoint pivot(Sat(static_cast<long long>(from->m_ptPivot.x) + m.x),
                               Sat(static_cast<long long>(from->m_ptPivot.y) + m.y));
            CPoint p(Sat(static_cast<long long>(base.x) + ox.Next() + m.x),
                     Sat(static_cast<long long>(base.y) + oy.Next() + m.y));
            p = TurnPoint(p.x, p.y, pivot, first);
            at[i] = ko::TransformPoint(p.x, p.y, pivot, angle, 0.0, from->m_rcPosition, false);
        }
        return;
    }
    case modeXY:
    case modeYX: {
        const CPoint corner = next->m_nMode == modeXY ? CPoint(b.x, a.y) : CPoint(a.x, b.y);
        // The steps are n + 1 evenly spread points along the path, with no transform.
        if (steps > 1) {
            CPoint path[3] = {a, corner, b};
            double seg[3], cum[3];
            const double total = PathLengths(path, 3, false, seg, cum);
            CornerPathPositions(path, seg, cum, total, n, k0, steps, at);
            return;
        }
        // A single step keeps the path in the transition's scratch for the steps asked after it.
        TransitionScratch& t = Scratch(prevIndex, prev, next);
        if (!t.corner || t.path[0] != a || t.path[1] != corner || t.path[2] != b) {
            t.path[0] = a;
            t.path[1] = corner;
            t.path[2] = b;
            t.total = PathLengths(t.path, 3, false, t.seg, t.cum);
            t.corner = true;
        }
        CornerPathPositions(t.path, t.seg, t.cum, t.total, n, k0, steps, at);
        return;
    }
    case modeArcExpand: {
        const double ds = TurnBetween(from->m_dArcStart, to->m_dArcStart, next->m_bBeginClockwise, false);
        const double de = TurnBetween(from->m_dArcEnd, to->m_dArcEnd, next->m_bEndClockwise, false);
        ArcExpandPositions(from, prev->m_nSlot, ds, de, n, k0, steps, at);
        return;
    }
    case modeSkew: {
        thread_local std::vector<double> skews;
        skews.resize(static_cast<size_t>(steps));
        for (int i = 0; i < steps; ++i)
            skews[static_cast<size_t>(i)] = from->m_dSkew + (to->m_dSkew - from->m_dSkew) * (k0 + i) / n;
        CalcSlotPositions(from, prev->m_nSlot, skews.data(), steps, at);
        return;
    }
    default: std::fill(at, at + steps, kNoPoint); return;
    }
}

void CPerson::ApplyStepInsts(const CStepInst* first, int step) {
    bool inRun = false;
    for (const auto& up : m_stepInsts) {
        const CStepInst* si = up.get();
        if (si == first) inRun = true;
        if (!inRun) continue;
        if (si->m_nCount >= step) break;
        const long long m = std::min<long long>(si->m_nSteps, static_cast<long long>(step) - si->m_nCount);
        const long long d = TruncToInt(static_cast<double>(m) * si->m_dStepSize);
        // A damaged show's huge step size takes the member no further than the limit.
        if (si->m_bTowardStands) m_ptPos.y = LimitCoordinate(m_ptPos.y + d);
        if (si->m_bAwayFromStands) m_ptPos.y = LimitCoordinate(m_ptPos.y - d);
        if (si->m_bLeft) m_ptPos.x = LimitCoordinate(m_ptPos.x + d);
        if (si->m_bRight) m_ptPos.x = LimitCoordinate(m_ptPos.x - d);
    }
}

// ---------------------------------------------------------------------------------------------
// Follow Leader

namespace {

// A member of a Follow Leader group: its place on the formation marched into and its place on
// the formation marched from.
struct FollowPair {
    CPlace* to = nullptr;
    CPlace* from = nullptr;
};

// Orders the Follow Leader group of the march from prev into next on next's formation (toLine)
// with each member's place on prev's formation (fromLine), and returns its leader (null when
// there is none). `member(slot, place, from)` tells whether the place in that slot of the
// formation marched into is one of the group's (it has a person), and then sets it and its
// member's from place.
template <class Member>
CPlace* OrderFollowLines(const CPlace* prev, const CPlace* next, Member member,
                         std::vector<CPlace*>& fromLine, std::vector<CPlace*>& toLine) {
    fromLine.clear();
    toLine.clear();
    if (!next || !next->m_pFormation || !prev || !prev->m_pFormation) return nullptr;
    const CFormation* to = next->m_pFormation;
    const CFormation* from = prev->m_pFormation;

    // The group in slot order; members after the first gap come first, so that a group that
    // wraps past the last slot of a closed formation stays together.
    thread_local std::vector<FollowPair> line, wrapped;
    line.clear();
    wrapped.clear();
    bool inGroup = false, pastGap = false;
    const int slotCount = SlotCount(to);
    for (int i = 0; i < slotCount; ++i) {
        CPlace* place = nullptr;
        CPlace* fromPlace = nullptr;
        if (member(i, place, fromPlace)) {
            (pastGap ? wrapped : line).push_back({place, fromPlace});
            inGroup = true;
        } else if (inGroup) {
            pastGap = true;
        }
    }
    line.insert(line.begin(), wrapped.begin(), wrapped.end());
    if (line.empty()) return nullptr;

    // The leader. A group that does not fill a closed formation is led by its head (its
    // tail when the head is reversed), which the order already expresses. A group that fills
    // one is led by its first anchored member, or, when it came from a formation it did not
    // fill or from an open one, by the member from the lowest slot; the line starts at the
    // leader. The stored anchor flags are read, never rewritten: the leader is worked out
    // afresh each time.
    CPlace* leader = nullptr;
    const bool fillsClosed =
        static_cast<int>(line.size()) >= to->m_nPeople && !IsOpenKind(to->m_nKind);
    if (!fillsClosed) {
        leader = line.front().to->m_bReverse ? line.back().to : line.front().to;
    } else {
        for (const FollowPair& m : line)
            if (m.to->m_bAnchor) {
                leader = m.to;
                break;
            }
        if (static_cast<int>(line.size()) < from->m_nPeople || IsOpenKind(from->m_nKind)) {
            leader = nullptr;
            int lowest = 30000;
            for (const FollowPair& m : line)
                if (m.from && m.from->m_nSlot < lowest) {
                    lowest = m.from->m_nSlot;
                    leader = m.to;
                }
        }
        if (leader) RotateToHead(line, [leader](const FollowPair& m) { return m.to == leader; });
    }

    if (next->m_bReverse) std::reverse(line.begin(), line.end());
    toLine.reserve(line.size());
    fromLine.reserve(line.size());
    for (const FollowPair& m : line) {
        toLine.push_back(m.to);
        fromLine.push_back(m.from);
    }
    return leader;
}

}  // namespace

void CPerson::BuildFollowLine(std::vector<CPlace*>& fromLine, std::vector<CPlace*>& toLine) {
    OrderFollowLines(
        m_pFromPlace, m_pToPlace,
        [this](int slot, CPlace*& place, CPlace*& from) {
            place = m_pToPlace->m_pFormation->m_places[slot];
            if (!place || !place->m_pPerson) return false;
            const CPerson* member = place->m_pPerson;
            if (member->m_nFollowRelation <= 0) return false;
            from = member->m_pFromPlace;
            return true;
        },
        fromLine, toLine);
}

CPlace* CPerson::GroupFollowLines(CPlace* prev, CPlace* next, std::vector<CPlace*>& fromLine,
                                  std::vector<CPlace*>& toLine, bool kept) {
    fromLine.clear();
    toLine.clear();
    if (!prev->m_pFormation || !next->m_pFormation) return nullptr;
    CFormation* from = prev->m_pFormation;
    CFormation* to = next->m_pFormation;
    // The slots as their places stand, read once: the generation's kept summaries, or afresh.
    const MarchSummaries summaries = SummarizeMarch(to, from, kept);
    const SlotSummary* toSlots = summaries.to;
    const SlotSummary* fromSlots = summaries.from;
    const int toCount = SlotCount(to), fromCount = SlotCount(from);
    // Each person's place on `to` and on `from`, by slot: the last in each one's slots, none on
    // `from` for a person of `to` without one there; this member's are prev and next (kOwn).
    // The entry of the person in each slot of `to` is kept by slot (the table does not move
    // while in use).
    constexpr int kNone = -1, kOwn = -2;
    struct Slots {
        int to = kNone;
        int from = kNone;
    };
    thread_local PersonTable<Slots> places;
    thread_local std::vector<const Slots*> bySlot;
    places.Start(toCount + fromCount + 1);
    bySlot.resize(static_cast<size_t>(std::max(toCount, 0)));
    for (int i = 0; i < fromCount; ++i)
        if (const CPerson* person = fromSlots[i].person) places.At(person).from = i;
    for (int i = 0; i < toCount; ++i)
        if (const CPerson* person = toSlots[i].person) {
            Slots& own = places.At(person);
            own.to = i;
            bySlot[static_cast<size_t>(i)] = &own;
        }
    places.At(this) = {kOwn, kOwn};
    const SlotSummary ownTo{this, next->m_nMode, true, next->m_bReverse};
    const SlotSummary ownFrom{this, prev->m_nMode, true, prev->m_bReverse};
    // The group: everyone of `to` who follows the same leader as this member (FollowRelation
    // of this member's places and the person's, on the summaries: a place in a slot of `from`
    // lies on prev's formation when it names the formation it stands in).
    return OrderFollowLines(
        prev, next,
        [&](int slot, CPlace*& place, CPlace*& fromPlace) {
            if (!toSlots[slot].person) return false;
            const Slots& own = *bySlot[static_cast<size_t>(slot)];
            if (own.from == kNone) return false;
            const SlotSummary& hisTo = own.to == kOwn ? ownTo : toSlots[own.to];
            const SlotSummary& hisFrom = own.from == kOwn ? ownFrom : fromSlots[own.from];
            if (!hisFrom.onFormation || !hisTo.onFormation || next->m_bReverse != hisTo.reverse ||
                next->m_nMode != modeFollowLeader || hisTo.mode != modeFollowLeader)
                return false;
            place = to->m_places[slot];
            fromPlace = own.from == kOwn ? prev : from->m_places[own.from];
            return true;
        },
        fromLine, toLine);
}

BOOL CPerson::LeadsFollowGroup(CPlace* toPlace) {
    if (!toPlace || toPlace->m_nMode != modeFollowLeader || !toPlace->m_pFormation) return FALSE;
    CPlace* prev = nullptr;
    for (const auto& up : m_places) {
        if (up.get() == toPlace) break;
        prev = up.get();
    }
    if (!prev || !prev->m_pFormation) return FALSE;
    std::vector<CPlace*> fromLine, toLine;
    return GroupFollowLines(prev, toPlace, fromLine, toLine, false) == toPlace;
}

bool CPerson::IsFollowLeader(CPlace& place) {
    return place.m_pPerson ? place.m_pPerson->LeadsFollowGroup(&place) != FALSE : place.m_bAnchor;
}

bool CPerson::EnsureFollowPath(size_t prevIndex, CPlace* prev, CPlace* next) {
    // The path of this transition is kept until the previous place changes or anything moves.
    const unsigned long long generation = PositionGeneration();
    if (m_nPathStep != prev->m_nStep || m_nPathGeneration != generation) m_nPathPointsUsed = 0;
    if (m_nPathPointsUsed != 0 && !m_pathPoints.empty() && m_pathPoints[0].x != kNoPosition)
        return true;
    SetFollowPath(prevIndex, prev, next, FollowLines(prev, next));
    m_nPathGeneration = generation;
    return true;
}

FollowGroupLines& CPerson::FollowLines(CPlace* prev, CPlace* next) {
    // The group is everyone on `to` with a place on `from` who marches into `to` as its
    // follower with the same Reverse: the same lines whichever of them asks, found by the
    // formation marched from and the Reverse among the few groups marching into `to`.
    CFormation* to = next->m_pFormation;
    const CFormation* from = prev->m_pFormation;
    const unsigned long long generation = PositionGeneration();
    auto& entries = to->m_followLines.entries;
    for (FollowGroupLines& e : entries)
        if (e.generation == generation && e.from == from && e.reverse == next->m_bReverse) return e;
    // An entry of another generation is made over, with its buffers; there are never more
    // entries than groups marching into the formation in one generation.
    FollowGroupLines* lines = nullptr;
    for (FollowGroupLines& e : entries)
        if (e.generation != generation) {
            lines = &e;
            break;
        }
    if (!lines) lines = &entries.emplace_back();
    lines->from = from;
    lines->reverse = next->m_bReverse;
    lines->generation = generation;
    lines->measured = false;
    lines->shared = false;
    GroupFollowLines(prev, next, lines->fromLine, lines->toLine, true);
    return *lines;
}

namespace {

// The positions of fromLine then toLine, and the length of each step from one to the next.
void MeasureFollowLines(FollowGroupLines& lines) {
    if (lines.measured) return;
    lines.points.clear();
    lines.points.reserve(lines.fromLine.size() + lines.toLine.size());
    for (CPlace* place : lines.fromLine) lines.points.push_back(CPerson::GetPlacePosition(place));
    for (CPlace* place : lines.toLine) lines.points.push_back(CPerson::GetPlacePosition(place));
    lines.segments.assign(lines.points.size(), 0.0);
    for (size_t i = 1; i < lines.points.size(); ++i)
        lines.segments[i - 1] = PointDistance(lines.points[i - 1], lines.points[i]);
    lines.measured = true;
}

// The stretch of a group's lines one member walks: from its place on the from line to its
// place on the to line (to the end of a line it is not found on). `index` is the member's own
// in lines where everyone stands once (-1: not known, the lines are read).
struct FollowStretch {
    size_t first, end;
};

FollowStretch StretchOf(const FollowGroupLines& lines, const CPlace* prev, const CPlace* next, int index) {
    const std::vector<CPlace*>& fromLine = lines.fromLine;
    const std::vector<CPlace*>& toLine = lines.toLine;
    if (index >= 0) return {static_cast<size_t>(index), fromLine.size() + static_cast<size_t>(index) + 1};
    const size_t first =
        static_cast<size_t>(std::find(fromLine.begin(), fromLine.end(), prev) - fromLine.begin());
    const auto own = std::find(toLine.begin(), toLine.end(), next);
    const size_t end = fromLine.size() + (own == toLine.end() ? toLine.size()
                                                              : static_cast<size_t>(own - toLine.begin()) + 1);
    return {first, end};
}

// The marches of longer transitions (only damaged data has them) are worked out step by step.
constexpr long long kMaxSharedMoving = 4096;

// The running totals of B paths of segs segments each, the b-th along seg + first[b]: each
// summed in order from 0.0, as PathLengths sums, into cum + b * segs, and its total into
// total[b]. The B sums run side by side, none waiting for another.
template <int B>
void RunningTotals(const double* seg, const size_t* first, size_t segs, double* cum, double* total) {
    double sum[B];
    const double* from[B];
    double* into[B];
    for (int b = 0; b < B; ++b) {
        sum[b] = 0.0;
        from[b] = seg + first[b];
        into[b] = cum + static_cast<size_t>(b) * segs;
    }
    for (size_t j = 0; j < segs; ++j)
        for (int b = 0; b < B; ++b) {
            sum[b] += from[b][j];
            into[b][j] = sum[b];
        }
    for (int b = 0; b < B; ++b) total[b] = sum[b];
}

}  // namespace

void CPerson::SetFollowPath(size_t prevIndex, CPlace* prev, CPlace* next, FollowGroupLines& lines) {
    const std::vector<CPlace*>& fromLine = lines.fromLine;
    const std::vector<CPlace*>& toLine = lines.toLine;
    const CFormation* from = prev->m_pFormation;
    const CFormation* to = next->m_pFormation;
    const auto [first, end] = StretchOf(lines, prev, next, Scratch(prevIndex, prev, next).followIndex);
    m_nPathStep = prev->m_nStep;
    GrowPathPoints(static_cast<int>(fromLine.size() + toLine.size() + 10));
    // The path: along the from formation to this member's own slot when both formations
    // have the same shape, else to the end of the from line and on through the to line.
    if (from->IsSameShape(to) && prev->m_nSlot != next->m_nSlot) {
        // The from line read from this member's place on (from its head when it is not on
        // it), round to the head and on, up to the place in the member's new slot.
        const size_t size = fromLine.size();
        const size_t start = first < size ? first : 0;
        if (m_pathPoints.size() < size) m_pathPoints.resize(size, kNoPoint);
        size_t used = 0;
        for (size_t k = 0; k < size; ++k) {
            CPlace* place = fromLine[(start + k) % size];
            m_pathPoints[used++] = GetPlacePosition(place);
            if (place->m_nSlot == next->m_nSlot) break;
        }
        m_nPathPointsUsed = static_cast<int>(used);
        GrowPathLengths(m_nPathPointsUsed);
        next->m_dPathLength = PathLengths(m_pathPoints.data(), m_nPathPointsUsed, false,
                                          m_pathSegLengths.data(), m_pathCumLengths.data());
        return;
    }

    // The stretch of the group's lines from this member's place on the from line to its place
    // on the to line, with the lengths PathLengths gives: the same step lengths, summed from the
    // stretch's start.
    MeasureFollowLines(lines);
    const size_t count = end - first;
    if (m_pathPoints.size() < count) m_pathPoints.resize(count, kNoPoint);
    std::copy(lines.points.begin() + static_cast<std::ptrdiff_t>(first),
              lines.points.begin() + static_cast<std::ptrdiff_t>(end), m_pathPoints.begin());
    m_nPathPointsUsed = static_cast<int>(count);
    GrowPathLengths(m_nPathPointsUsed);
    double total = 0.0;
    for (size_t i = 1; i < count; ++i) {
        const double seg = lines.segments[first + i - 1];
        m_pathSegLengths[i - 1] = seg;
        total += seg;
        m_pathCumLengths[i - 1] = total;
    }
    next->m_dPathLength = total;
}

void CPerson::ShareFollowPaths(FollowGroupLines& lines, const CFormation* from, const CFormation* to,
                               size_t likelyIndex) {
    lines.shared = true;
    const std::vector<CPlace*>& fromLine = lines.fromLine;
    const std::vector<CPlace*>& toLine = lines.toLine;
    const size_t size = std::min(fromLine.size(), toLine.size());
    if (size == 0) return;
    // Member i walks from fromLine[i] to toLine[i] when everyone stands in the lines once, with
    // a place of its own on each (only damaged data has it otherwise): everyone then walks as
    // many points, the rest of the from line and the to line up to its own slot.
    thread_local std::vector<const CPerson*> who;
    who.clear();
    for (size_t i = 0; i < size; ++i) {
        const CPerson* member = toLine[i] ? toLine[i]->m_pPerson : nullptr;
        if (!member || !fromLine[i] || fromLine[i]->m_pPerson != member) return;
        who.push_back(member);
    }
    std::sort(who.begin(), who.end(), std::less<const CPerson*>());
    if (fromLine.size() != toLine.size() || std::adjacent_find(who.begin(), who.end()) != who.end()) return;
    // Same shapes send the members with another slot along the from formation instead.
    const bool sameShape = from->IsSameShape(to);

    struct Sharer {
        CPerson* person;
        size_t index;  // of the from place in the member's places
        CPlace* prev;
        CPlace* next;
        size_t first;
        int moving;
    };
    thread_local std::vector<Sharer> sharers;
    sharers.clear();
    for (size_t i = 0; i < size; ++i) {
        CPlace* p = fromLine[i];
        CPlace* q = toLine[i];
        CPerson* member = q->m_pPerson;
        if (p->m_pFormation != from || q->m_pFormation != to || q->m_nMode != modeFollowLeader ||
            q->m_bReverse != lines.reverse)
            continue;
        // The member's own transition must be this one.
        const std::ptrdiff_t index = TransitionIndex(*member, p, q, likelyIndex);
        if (index < 0) continue;
        // A march without moving steps needs no positions; its length is left to the member,
        // as is a march along the from formation. Such a member finds its stretch of the lines
        // by its index in them.
        const long long moving = MovingSteps(p, q);
        if (moving < 2 || moving > kMaxSharedMoving || (sameShape && p->m_nSlot != q->m_nSlot)) {
            member->Scratch(static_cast<size_t>(index), p, q).followIndex = static_cast<int>(i);
            continue;
        }
        sharers.push_back({member, static_cast<size_t>(index), p, q, i, static_cast<int>(moving)});
    }
    if (sharers.empty()) return;

    MeasureFollowLines(lines);
    const CPoint* points = lines.points.data();
    const double* segments = lines.segments.data();
    const size_t count = fromLine.size() + 1;  // every member's path points
    const size_t segs = count - 1;
    thread_local std::vector<double> cum;
    constexpr int kSide = 8;  // sums run side by side
    cum.resize(segs * kSide + 1);
    for (size_t done = 0; done < sharers.size();) {
        const size_t left = sharers.size() - done;
        const int batch = left >= 8 ? 8 : left >= 4 ? 4 : left >= 2 ? 2 : 1;
        size_t first[kSide];
        double total[kSide];
        for (int b = 0; b < batch; ++b) first[b] = sharers[done + static_cast<size_t>(b)].first;
        switch (batch) {
        case 8: RunningTotals<8>(segments, first, segs, cum.data(), total); break;
        case 4: RunningTotals<4>(segments, first, segs, cum.data(), total); break;
        case 2: RunningTotals<2>(segments, first, segs, cum.data(), total); break;
        default: RunningTotals<1>(segments, first, segs, cum.data(), total); break;
        }
        for (int b = 0; b < batch; ++b) {
            const Sharer& m = sharers[done + static_cast<size_t>(b)];
            TransitionScratch& t = m.person->Scratch(m.index, m.prev, m.next);
            t.follow = true;
            t.followMoving = m.moving;
            t.followLength = total[b];
            t.followAt.assign(static_cast<size_t>(m.moving), kNoPoint);
            PositionsOnPolyline(m.moving + 1, 1, m.moving - 1, points + m.first, static_cast<int>(count),
                                total[b], segments + m.first, cum.data() + static_cast<size_t>(b) * segs,
                                t.followAt.data() + 1);
        }
        done += static_cast<size_t>(batch);
    }
}

const CPerson::TransitionScratch* CPerson::FollowScratch(size_t prevIndex, CPlace* prev, CPlace* next) {
    {
        TransitionScratch& t = Scratch(prevIndex, prev, next);
        if (t.follow) return &t;
        if (t.followAsked) return nullptr;
        t.followAsked = true;
    }
    FollowGroupLines& lines = FollowLines(prev, next);
    if (!lines.shared) ShareFollowPaths(lines, prev->m_pFormation, next->m_pFormation, prevIndex);
    // The group's work may have moved this member's scratch.
    TransitionScratch& t = Scratch(prevIndex, prev, next);
    return t.follow ? &t : nullptr;
}

double CPerson::FollowPathLength(size_t prevIndex, CPlace* prev, CPlace* next) {
    if (const TransitionScratch* t = FollowScratch(prevIndex, prev, next)) {
        next->m_dPathLength = t->followLength;
        return t->followLength;
    }
    EnsureFollowPath(prevIndex, prev, next);
    return next->m_dPathLength;
}

void CPerson::FollowLeaderPositions(size_t prevIndex, CPlace* prev, CPlace* next, int n, int k0, int steps,
                                    CPoint* out) {
    if (const TransitionScratch* t = FollowScratch(prevIndex, prev, next);
        t && t->followMoving == n && k0 >= 1 && static_cast<long long>(k0) + steps <= n) {
        next->m_dPathLength = t->followLength;
        std::copy(t->followAt.begin() + k0, t->followAt.begin() + k0 + steps, out);
        return;
    }
    if (!EnsureFollowPath(prevIndex, prev, next)) {
        std::fill(out, out + steps, kNoPoint);
        return;
    }
    GrowPathLengths(m_nPathPointsUsed);
    PositionsOnPolyline(n + 1, k0, steps, m_pathPoints.data(), m_nPathPointsUsed, next->m_dPathLength,
                        m_pathSegLengths.data(), m_pathCumLengths.data(), out);
}

// ---------------------------------------------------------------------------------------------
// Flex: the group floats together and keeps its spacing.

CPoint CPerson::FlexPosition(size_t prevIndex, CPlace* prev, CPlace* next, int n, int k, int step) {
    const size_t offset = static_cast<size_t>(step - prev->m_nStep);
    auto cached = [&]() -> const CPoint* {
        const TransitionScratch& t = Scratch(prevIndex, prev, next);
        if (offset >= t.flex.size()) return nullptr;
        return t.flex[offset].x != kNoPosition ? &t.flex[offset] : nullptr;
    };
    if (const CPoint* p = cached()) return *p;

    // Nothing below asks for another member's position: the buffers are kept between groups.
    thread_local std::vector<CPlace*> fromPlaces, toPlaces;
    CollectCommonPlaces(next, prev, fromPlaces, toPlaces, true);
    const int size = static_cast<int>(fromPlaces.size());
    int me = -1;
    for (int i = 0; i < size; ++i)
        if (fromPlaces[i] == prev && toPlaces[i] == next) me = i;
    if (me < 0) return Interpolate(GetPlacePosition(prev), GetPlacePosition(next), k, n);

    // The working positions start on the from slots; the targets are the to slots.
    thread_local std::vector<CPoint> start, work, target;
    start.assign(static_cast<size_t>(size), CPoint());
    target.assign(static_cast<size_t>(size), CPoint());
    int anchor = -1, closest = size / 2;
    double best = 1000000.0;
    for (int i = 0; i < size; ++i) {
        start[i] = GetPlacePosition(fromPlaces[i]);
        target[i] = GetPlacePosition(toPlaces[i]);
        if (toPlaces[i]->m_bAnchor) anchor = i;
        const double d = PointDistance(target[i], start[i]);
        if (d < best) {
            best = d;
            closest = i;
        }
    }
    const CFormation* from = prev->m_pFormation;
    const CFormation* to = next->m_pFormation;
    auto perPerson = [](const CFormation* f) {
        return f->m_nPeople > 0 ? TruncToInt(f->m_dPathLength / f->m_nPeople) : INT_MAX;
    };
    // Beyond any field-sized spacing only damaged data goes; the spreading stays in int range.
    const int spacing = std::min({perPerson(to), perPerson(from), 100000});

    // The group's members whose own transition is theirs from this from step into a Flex place
    // on this to step get the group's positions for their waits: the group moves the same
    // whoever asks, and only the waits set its pace. Each pair of waits is worked out once.
    struct Sharer {
        int waitBefore, waitAfter;
        int slot;  // in the group
        size_t index;
    };
    thread_local std::vector<Sharer> sharers;
    sharers.clear();
    for (int i = 0; i < size; ++i) {
        CPlace* p = fromPlaces[i];
        CPlace* q = toPlaces[i];
        if (!q->m_bFlex || q->m_nStep != next->m_nStep || p->m_nStep != prev->m_nStep) continue;
        // Without a moving step in between there is nothing to share.
        const long long moving = MovingSteps(p, q);
        if (moving < 2 || moving + q->m_nWaitBefore > INT_MAX) continue;
        const std::ptrdiff_t index = TransitionIndex(*p->m_pPerson, p, q, prevIndex);
        if (index < 0) continue;
        sharers.push_back({q->m_nWaitBefore, q->m_nWaitAfter, i, static_cast<size_t>(index)});
    }
    // Mostly the whole group has the same waits.
    const auto byWaits = [](const Sharer& a, const Sharer& b) {
        return a.waitBefore != b.waitBefore ? a.waitBefore < b.waitBefore : a.waitAfter < b.waitAfter;
    };
    if (!std::is_sorted(sharers.begin(), sharers.end(), byWaits))
        std::sort(sharers.begin(), sharers.end(), byWaits);

    thread_local std::vector<std::vector<CPoint>*> flexes;
    for (size_t first = 0, last; first < sharers.size(); first = last) {
        const int wb = sharers[first].waitBefore, wa = sharers[first].waitAfter;
        for (last = first + 1; last < sharers.size() && sharers[last].waitBefore == wb &&
                               sharers[last].waitAfter == wa;
             ++last) {
        }
        const int moving = static_cast<int>(MovingSteps(prev, toPlaces[sharers[first].slot]));
        const int lastOffset = wb + moving - 1;  // the last moving step
        flexes.clear();
        for (size_t j = first; j < last; ++j) {
            CPlace* p = fromPlaces[sharers[j].slot];
            CPlace* q = toPlaces[sharers[j].slot];
            std::vector<CPoint>& flex = p->m_pPerson->Scratch(sharers[j].index, p, q).flex;
            flex.assign(static_cast<size_t>(lastOffset) + 1, kNoPoint);
            flexes.push_back(&flex);
        }
        work = start;
        for (int s = 1; s <= lastOffset; ++s) {
            const int moved = std::max(s - wb, 0);
            const long long divisor = static_cast<long long>(moving) - moved + 1;
            for (int i = 0; i < size; ++i)
                work[i] = {Sat(work[i].x + (static_cast<long long>(target[i].x) - work[i].x) / divisor),
                           Sat(work[i].y + (static_cast<long long>(target[i].y) - work[i].y) / divisor)};
            if (moved <= 0) continue;  // waiting: the members stand on their from slots
            SpreadPoints(work.data(), size, anchor >= 0 ? anchor : closest, spacing);
            for (size_t j = first; j < last; ++j) (*flexes[j - first])[s] = work[sharers[j].slot];
        }
    }
    if (const CPoint* p = cached()) return *p;
    return Interpolate(GetPlacePosition(prev), GetPlacePosition(next), k, n);
}

// ---------------------------------------------------------------------------------------------
// Step size

double CPerson::GetStepSize(int step) {
    if (step <= 0) return 0.0;
    const auto at = std::partition_point(m_places.begin(), m_places.end(),
                                         [step](const auto& p) { return p->m_nStep < step; });
    CPlace* prev = at == m_places.begin() ? nullptr : std::prev(at)->get();
    CPlace* next = at == m_places.end() ? nullptr : at->get();
    if (!prev || !next || !prev->m_pFormation || !next->m_pFormation) return 0.0;
    const CPoint a = GetPlacePosition(prev);
    const CPoint b = GetPlacePosition(next);
    const double s = static_cast<double>(next->m_nStep) - prev->m_nStep;
    switch (next->m_nMode) {
    case modeFloat:
    case modeSkew:
    case modeArcExpand: return PointDistance(a, b) * 0.5 / s;
    case modeXY:
    case modeYX:
        return (std::fabs(static_cast<double>(b.y) - a.y) * 0.5 +
                std::fabs(static_cast<double>(b.x) - a.x) * 0.5) / s;
    case modePivot: {
        const CFormation* from = prev->m_pFormation;
        const double d = std::fabs(
            TurnBetween(from->m_dRotation, next->m_pFormation->m_dRotation, next->m_bClockwise, true));
        return PointDistance(b, from->m_ptPivot) * 0.5 * d / s;
    }
    case modeFollowLeader:
        if (step <= 1) return 0.0;
        // The length of this transition's follow path; the member's position stays as it is.
        return FollowPathLength(static_cast<size_t>(std::prev(at) - m_places.begin()), prev, next) * 0.5 / s;
    default: return 0.0;
    }
}

// ---------------------------------------------------------------------------------------------
// The people of one formation

void CFormation::ResetPeople() {
    for (int i = 0; i < SlotCount(this); ++i)
        if (CPlace* place = m_places[i]; place && place->m_pPerson)
            place->m_pPerson->InvalidatePositions();
}

void CFormation::PlacePeople(BOOL reset) {
    if (reset) ResetPeople();
    for (int i = 0; i < SlotCount(this); ++i)
        if (CPlace* place = m_places[i]; place && place->m_pPerson) {
            CPoint out;
            place->m_pPerson->GetPosition(out, m_nStep, this, i, TRUE);
        }
}

}  // namespace ko
