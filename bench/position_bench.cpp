// Positions of every member on every step of a show of 300 members over 1000 steps that
// marches in every mode (Float with waits, Flex, Pivot full and simple, Follow Leader, X-Y,
// Y-X, Arc Expand, Skew, step instructions), animation order (step by step, every member).
//
//   cached:  Save Steps To Memory on, the per-step cache filled by the first pass
//   nocache: Save Steps To Memory off; the slot positions cached in the places stay warm
//   cold:    every cache forgotten before each pass (Save Steps on / off)
//
// The cold walks also run member by member (every step of member 1, then member 2 ..., the
// order of showdump --positions, drill sheets and the step view), and on generated shows of 300
// and 600 members over about 1000 steps with formations, modes, waits and flags at random.
//
// One step: every member's position at one step with every position forgotten before (the first
// paint of a step, the repaint after each edit), on the 1000-member demo (as makedemo --people
// 1000 builds it) and the generated 300-member show; the steps asked go round eight steps spread
// over the show. items_per_second is members per second.
//
// Growth: the cost of a member-step should not depend on the band's size or the show's length.
// Generated shows of 300 (Generated300 above) and 3000 members over about 1000 steps, and of 300
// members over about 10000 steps (two formations every fourth step, as above), and the 24-member demo over 1000
// and 10000 steps, walked cold both ways; items_per_second is member-steps per second.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "model/demo_show.h"
#include "model/document.h"
#include "model/testing/show_generator.h"

namespace ko {
namespace {

template <int People>
CKoDoc& DemoShow() {
    static CKoDoc* doc = [] {
        auto* d = new CKoDoc;
        BuildDemoShow(*d, DemoShowOptions{People, 1000, 16});
        return d;
    }();
    return *doc;
}

CKoDoc& Show() { return DemoShow<300>(); }

// Two formations on every fourth step, each member on one of them: Steps / 4 places each.
template <int People, int Steps = 1000>
CKoDoc& GeneratedShow() {
    static CKoDoc* doc = [] {
        auto* d = new CKoDoc;
        test::GenerateShow(*d, 1000 + People + (Steps - 1000), Steps / 2, People, Steps / 4);
        return d;
    }();
    return *doc;
}

template <int People, int Steps>
CKoDoc& LongDemoShow() {
    static CKoDoc* doc = [] {
        auto* d = new CKoDoc;
        BuildDemoShow(*d, DemoShowOptions{People, Steps, 16});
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

int64_t AllPositionsMemberByMember(CKoDoc& doc) {
    int64_t sum = 0;
    for (const auto& p : doc.m_people)
        for (int s = 0; s <= doc.m_nLastStep; ++s) {
            CPoint out;
            p->GetPosition(out, s);
            sum += out.x;
        }
    return sum;
}

void Run(benchmark::State& state, CKoDoc& doc, bool saveSteps, bool cold,
         int64_t (*walk)(CKoDoc&)) {
    doc.m_bSaveStepsToMemory = saveSteps;
    doc.InvalidateAllPositions();
    walk(doc);  // warm
    for (auto _ : state) {
        if (cold) doc.InvalidateAllPositions();
        benchmark::DoNotOptimize(walk(doc));
    }
    const int64_t memberSteps =
        static_cast<int64_t>(doc.m_people.size()) * (doc.m_nLastStep + 1);
    state.SetItemsProcessed(state.iterations() * memberSteps);
    state.counters["member_steps"] = static_cast<double>(memberSteps);
}

void Run(benchmark::State& state, bool saveSteps, bool cold) {
    Run(state, Show(), saveSteps, cold, AllPositions);
}

void BM_Positions_Cached(benchmark::State& state) { Run(state, true, false); }
void BM_Positions_NoCache(benchmark::State& state) { Run(state, false, false); }
void BM_Positions_ColdSaveStepsOn(benchmark::State& state) { Run(state, true, true); }
void BM_Positions_ColdSaveStepsOff(benchmark::State& state) { Run(state, false, true); }
BENCHMARK(BM_Positions_Cached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Positions_NoCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Positions_ColdSaveStepsOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Positions_ColdSaveStepsOff)->Unit(benchmark::kMillisecond);

// Cold, Save Steps on: the show and the walk.
void BM_Positions_Cold(benchmark::State& state, CKoDoc& (*show)(), int64_t (*walk)(CKoDoc&)) {
    Run(state, show(), true, true, walk);
}
BENCHMARK_CAPTURE(BM_Positions_Cold, Demo300MemberByMember, Show, AllPositionsMemberByMember)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Positions_Cold, Demo600StepByStep, DemoShow<600>, AllPositions)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Positions_Cold, Demo600MemberByMember, DemoShow<600>, AllPositionsMemberByMember)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Positions_Cold, Generated300StepByStep, GeneratedShow<300>, AllPositions)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Positions_Cold, Generated300MemberByMember, GeneratedShow<300>,
                  AllPositionsMemberByMember)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Positions_Cold, Generated600StepByStep, GeneratedShow<600>, AllPositions)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Positions_Cold, Generated600MemberByMember, GeneratedShow<600>,
                  AllPositionsMemberByMember)
    ->Unit(benchmark::kMillisecond);

CKoDoc& Demo1000() {
    static CKoDoc* doc = [] {
        auto* d = new CKoDoc;
        BuildDemoShow(*d, DemoShowOptions{1000});
        return d;
    }();
    return *doc;
}

void BM_Positions_OneStep(benchmark::State& state, CKoDoc& (*show)()) {
    CKoDoc& doc = show();
    doc.m_bSaveStepsToMemory = true;
    doc.InvalidateAllPositions();
    AllPositions(doc);  // the storage of a show looked through
    constexpr int kSteps = 8;
    int k = 0;
    for (auto _ : state) {
        const int step = static_cast<int>((2LL * k + 1) * doc.m_nLastStep / (2 * kSteps));
        k = (k + 1) % kSteps;
        doc.InvalidateAllPositions();
        for (const auto& p : doc.m_people) {
            CPoint out;
            p->GetPosition(out, step);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(doc.m_people.size()));
}
BENCHMARK_CAPTURE(BM_Positions_OneStep, Demo1000, Demo1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Positions_OneStep, Generated300, GeneratedShow<300>)
    ->Unit(benchmark::kMicrosecond);

// Growth in the band's size and the show's length (Generated300 above is 300 members x 1000),
// each show walked step by step and member by member.
const bool kGrowthRegistered = [] {
    struct Show {
        const char* name;
        CKoDoc& (*make)();
    };
    const Show shows[] = {{"Generated3000x1000", GeneratedShow<3000, 1000>},
                          {"Generated300x10000", GeneratedShow<300, 10000>},
                          {"Demo24x1000", LongDemoShow<24, 1000>},
                          {"Demo24x10000", LongDemoShow<24, 10000>}};
    for (const Show& show : shows)
        for (auto [order, walk] :
             {std::pair<const char*, int64_t (*)(CKoDoc&)>{"StepByStep", AllPositions},
              std::pair<const char*, int64_t (*)(CKoDoc&)>{"MemberByMember", AllPositionsMemberByMember}})
            benchmark::RegisterBenchmark(
                (std::string("BM_Positions_Cold/Growth_") + show.name + order).c_str(),
                [make = show.make, walk = walk](benchmark::State& state) {
                    BM_Positions_Cold(state, make, walk);
                })
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
}  // namespace ko
