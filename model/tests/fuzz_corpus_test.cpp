// Replays the show fuzzers' seed corpora through the fuzzers' own entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/corpus_replay.h"
#include "fuzz/show_input.h"

namespace ko {
namespace {

// Pairs a corpus subfolder with the fuzz entry point that checks one input from it.
struct Corpus {
    const char* folder;
    const char* (*check)(const uint8_t*, size_t);
};

class ShowFuzzCorpus : public ::testing::TestWithParam<Corpus> {};

TEST_P(ShowFuzzCorpus, EveryInputIsHandledSoundly) {
    // The corpus root comes from the KO_FUZZ_CORPUS_DIR macro.
    const std::filesystem::path folder = std::filesystem::path(KO_FUZZ_CORPUS_DIR) / GetParam().folder;
    // Requires at least three replayed inputs, so an empty or absent folder fails instead of
    // passing.
    EXPECT_GE(fuzz::ReplayCorpus(folder, GetParam().check), 3)
        << "the seed corpus in " << folder << " is missing";
}

// Each instance is named after its corpus folder.
INSTANTIATE_TEST_SUITE_P(Targets, ShowFuzzCorpus,
                         ::testing::Values(Corpus{"records", fuzz::CheckRecordsInput},
                                           Corpus{"show_load", fuzz::CheckShowLoadInput},
                                           Corpus{"positions", fuzz::CheckPositionsInput}),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
}  // namespace ko
