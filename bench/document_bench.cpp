// Loading and saving a large show: 500 members with 200 places each on 200 formations; and
// File > Save of the generated 3,000-member show (250 places each on 500 formations, as the
// position benchmark's Generated3000x1000), the check of what the file can hold included.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/large_show.h"
#include "model/document.h"
#include "model/testing/show_generator.h"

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

void BM_SaveShowToFile(benchmark::State& state) {
    CKoDoc doc;
    test::GenerateShow(doc, 4000, 500, 3000, 250);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("ko-save-bench-" + std::to_string(::getpid()) + ".sho"))
                                 .string();
    for (auto _ : state) {
        doc.SetModifiedFlag();
        if (!doc.OnSaveDocument(path)) state.SkipWithError("the show was not saved");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() *
                                                 std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveShowToFile)->Name("BM_SaveShowToFile/Generated3000")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ko
