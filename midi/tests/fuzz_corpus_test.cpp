// Replays the MIDI fuzzers' seed corpora through the fuzzers' own entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/midi_input.h"
#include "fuzz/midi_queue_input.h"

namespace ko {
namespace {

// Every input of the folder through the check; the number of inputs.
int Replay(const char* folder, const char* (*check)(const uint8_t*, size_t)) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        const char* problem = check(bytes.data(), bytes.size());
        EXPECT_EQ(problem, nullptr) << entry.path() << ": " << (problem ? problem : "");
        ++files;
    }
    return files;
}

TEST(MidiFuzzCorpus, EveryInputIsHandledSoundly) {
    EXPECT_GE(Replay(KO_MIDI_CORPUS_DIR, fuzz::CheckMidiInput), 10) << "the seed corpus is missing";
}

TEST(MidiFuzzCorpus, EverySongPlaysThroughTheOutputQueueSoundly) {
    EXPECT_GE(Replay(KO_MIDI_QUEUE_CORPUS_DIR, fuzz::CheckMidiQueueInput), 10)
        << "the seed corpus is missing";
}

}  // namespace
}  // namespace ko
