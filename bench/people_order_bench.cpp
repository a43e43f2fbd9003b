// Reordering a formation of 300 members (the order rules of the People menu).
//
//   SortById/reversed:        300 members in descending ID order sorted ascending (the bubble
//                             passes' worst case: every pair swaps)
//   SortByPreviousHorizontal: the same, keyed on the previous formation's slot positions
//   Shuffle, Interleave4:     the random order and four groups
// Shows of 24 steps and of 1000 steps with Save Steps To Memory caches sized for every step
// (each moved member forgets its cached positions from its previous place on).
#include <benchmark/benchmark.h>

#include <memory>

#include "model/document.h"
#include "model/testing/small_shows.h"

namespace ko {
namespace {

constexpr int kMembers = 300;

// A line across the field at `y`.
CFormation* AddLineAcross(CKoDoc& doc, int step, int y) {
    return test::AddLine(doc, step, CRect(720, y, 7920, y));
}

struct Show {
    explicit Show(int lastStep) {
        CFormation* before = AddLineAcross(doc, 0, 720);
        target = AddLineAcross(doc, 8, 1440);
        CFormation* after = AddLineAcross(doc, lastStep, 2160);
        for (int id = 1; id <= kMembers; ++id) {
            auto* p = new CPerson();
            p->m_pDocument = &doc;
            p->m_nIdNumber = id;
            doc.m_people.emplace_back(p);
        }
        // Previous order ascending, this formation descending.
        for (auto& p : doc.m_people) p->AddPlace(nullptr, before, TRUE);
        for (size_t i = doc.m_people.size(); i-- > 0;) doc.m_people[i]->AddPlace(nullptr, target, TRUE);
        for (auto& p : doc.m_people) p->AddPlace(nullptr, after, TRUE);
        doc.RecalcLastStep();
        for (int s = 0; s <= doc.m_nLastStep; ++s)
            for (auto& p : doc.m_people) p->GetPosition(s);
    }
    CKoDoc doc;
    CFormation* target = nullptr;
};

template <class Rule>
void RunRule(benchmark::State& state, Rule rule) {
    Show show(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Back to descending ID order, keeping place objects.
        show.target->SortPeopleById();
        show.target->ReversePeople();
        state.ResumeTiming();
        rule(*show.target);
        benchmark::DoNotOptimize(show.target->m_places.data());
    }
}

void BM_SortById(benchmark::State& state) {
    RunRule(state, [](CFormation& f) { f.SortPeopleById(); });
}
void BM_SortByPreviousHorizontal(benchmark::State& state) {
    RunRule(state, [](CFormation& f) { f.SortPeopleByPreviousHorizontal(); });
}
void BM_Shuffle(benchmark::State& state) {
    RunRule(state, [](CFormation& f) { f.ShufflePeople(); });
}
void BM_Interleave4(benchmark::State& state) {
    RunRule(state, [](CFormation& f) { f.InterleavePeople(4); });
}

BENCHMARK(BM_SortById)->Arg(24)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortByPreviousHorizontal)->Arg(24)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Shuffle)->Arg(24)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Interleave4)->Arg(24)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ko
