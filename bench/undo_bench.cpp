// The undo snapshot before every edit and its restore, on a large show: 500 members with 200
// places each on 200 formations, in memory and through the scratch file.
#include <benchmark/benchmark.h>

#include "bench/large_show.h"
#include "model/document.h"

namespace ko {
namespace {

using bench::LargeShowBytes;

void BM_SaveUndo(benchmark::State& state) {
    CKoDoc doc;
    doc.LoadShow(LargeShowBytes());
    doc.m_bUndoToMemory = static_cast<int>(state.range(0));
    for (auto _ : state) {
        doc.SaveUndo();
        benchmark::DoNotOptimize(doc.m_undoPeople.data());
    }
    state.SetLabel(state.range(0) ? "memory" : "file");
}
BENCHMARK(BM_SaveUndo)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SaveUndoAndUndo(benchmark::State& state) {
    CKoDoc doc;
    doc.LoadShow(LargeShowBytes());
    doc.m_bUndoToMemory = static_cast<int>(state.range(0));
    for (auto _ : state) {
        doc.SaveUndo();
        doc.Undo();
        benchmark::DoNotOptimize(doc.m_people.data());
    }
    state.SetLabel(state.range(0) ? "memory" : "file");
}
BENCHMARK(BM_SaveUndoAndUndo)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ko
