// Replays the field view's fuzzers' seed corpora through the fuzzers' own entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/corpus_replay.h"
#include "fuzz/view_input.h"

namespace ko {
namespace {

// Pairs a corpus folder, taken under KO_FUZZ_CORPUS_DIR, with the fuzzer entry that each file in
// that folder is fed to.
struct Corpus {
    const char* folder;
    // Same signature as fuzz::CheckViewInput and fuzz::CheckClipboardInput, which the
    // instantiation pairs with their folders.
    const char* (*check)(const uint8_t*, size_t);
};

class ViewFuzzCorpus : public ::testing::TestWithParam<Corpus> {};

TEST_P(ViewFuzzCorpus, EveryInputIsHandledSoundly) {
    const std::filesystem::path folder = std::filesystem::path(KO_FUZZ_CORPUS_DIR) / GetParam().folder;
    // ReplayCorpus must return at least 3, so an empty or absent folder fails instead of passing
    // with nothing replayed.
    EXPECT_GE(fuzz::ReplayCorpus(folder, GetParam().check), 3)
        << "the seed corpus in " << folder << " is missing";
}

// The name generator uses the folder, so the test names end in view and clipboards.
INSTANTIATE_TEST_SUITE_P(Targets, ViewFuzzCorpus,
                         ::testing::Values(Corpus{"view", fuzz::CheckViewInput},
                                           Corpus{"clipboards", fuzz::CheckClipboardInput}),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
}  // namespace ko
