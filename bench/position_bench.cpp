// Positions of every member on every step of a show of 300 members over 1000 steps that
// marches in every mode (Float with waits, Flex, Pivot full and simple, Follow Leader, X-Y,
// Y-X, Arc Expand, Skew, step instructions), animation order (step by step, every member).
//
//   cached:  Save Steps To Memory on, the per-step cache filled by the first pass
//   nocache: Save Steps To Memory off; the slot positions cached in the places stay warm
//   cold:    every cache forgotten before each pass (Save Steps on / off)
#include <benchmark/benchmark.h>

#include "model/demo_show.h"
#include "model/document.h"

namespace ko {
namespace {

CKoDoc& Show() {
    static CKoDoc* doc = [] {
        auto* d = new CKoDoc;
        BuildDemoShow(*d, DemoShowOptions{300, 1000, 16});
        return d;
    }();
    return *doc;
}

int64_t AllPositions(CKoDoc& doc) {
    int64_t sum = 0;
    for (int s = 0; s <= doc.m_nLastStep; ++s)
        for (const auto& p : doc.m_people) {
            CPoint out;
            p->GetPosition(out, s);
            sum += out.x;
        }
    return sum;
}

void Run(benchmark::State& state, bool saveSteps, bool cold) {
    CKoDoc& doc = Show();
    doc.m_bSaveStepsToMemory = saveSteps;
    doc.InvalidateAllPositions();
    AllPositions(doc);  // warm
    for (auto _ : state) {
        if (cold) doc.InvalidateAllPositions();
        benchmark::DoNotOptimize(AllPositions(doc));
    }
    const int64_t memberSteps =
        static_cast<int64_t>(doc.m_people.size()) * (doc.m_nLastStep + 1);
    state.SetItemsProcessed(state.iterations() * memberSteps);
    state.counters["member_steps"] = static_cast<double>(memberSteps);
}

void BM_Positions_Cached(benchmark::State& state) { Run(state, true, false); }
void BM_Positions_NoCache(benchmark::State& state) { Run(state, false, false); }
void BM_Positions_ColdSaveStepsOn(benchmark::State& state) { Run(state, true, true); }
void BM_Positions_ColdSaveStepsOff(benchmark::State& state) { Run(state, false, true); }
BENCHMARK(BM_Positions_Cached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Positions_NoCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Positions_ColdSaveStepsOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Positions_ColdSaveStepsOff)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ko
