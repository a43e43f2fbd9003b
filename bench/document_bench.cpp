// Loading and saving a large show: 500 members with 200 places each on 200 formations.
#include <benchmark/benchmark.h>

#include "bench/large_show.h"
#include "model/document.h"

namespace ko {
namespace {

using bench::LargeShowBytes;

void BM_LoadShow(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = LargeShowBytes();
    for (auto _ : state) {
        CKoDoc doc;
        doc.LoadShow(bytes);
        benchmark::DoNotOptimize(doc.m_people.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadShow)->Unit(benchmark::kMillisecond);

void BM_SaveShow(benchmark::State& state) {
    CKoDoc doc;
    doc.LoadShow(LargeShowBytes());
    size_t size = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = doc.SaveShow();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_SaveShow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ko
