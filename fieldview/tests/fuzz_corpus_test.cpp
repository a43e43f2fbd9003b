// Replays the field view's fuzzers' seed corpora through the fuzzers' own entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/view_input.h"

namespace ko {
namespace {

struct Corpus {
    const char* folder;
    const char* (*check)(const uint8_t*, size_t);
};

class ViewFuzzCorpus : public ::testing::TestWithParam<Corpus> {};

TEST_P(ViewFuzzCorpus, EveryInputIsHandledSoundly) {
    const std::filesystem::path folder = std::filesystem::path(KO_FUZZ_CORPUS_DIR) / GetParam().folder;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        const char* problem = GetParam().check(bytes.data(), bytes.size());
        EXPECT_EQ(problem, nullptr) << entry.path() << ": " << (problem ? problem : "");
        ++files;
    }
    EXPECT_GE(files, 3) << "the seed corpus in " << folder << " is missing";
}

INSTANTIATE_TEST_SUITE_P(Targets, ViewFuzzCorpus,
                         ::testing::Values(Corpus{"view", fuzz::CheckViewInput},
                                           Corpus{"clipboards", fuzz::CheckClipboardInput}),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
}  // namespace ko
