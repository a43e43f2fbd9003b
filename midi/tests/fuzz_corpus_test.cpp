// Replays the MIDI fuzzer's seed corpus through the fuzzer's own entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/midi_input.h"

namespace ko {
namespace {

TEST(MidiFuzzCorpus, EveryInputIsHandledSoundly) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KO_MIDI_CORPUS_DIR)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        const char* problem = fuzz::CheckMidiInput(bytes.data(), bytes.size());
        EXPECT_EQ(problem, nullptr) << entry.path() << ": " << (problem ? problem : "");
        ++files;
    }
    EXPECT_GE(files, 10) << "the seed corpus is missing";
}

}  // namespace
}  // namespace ko
