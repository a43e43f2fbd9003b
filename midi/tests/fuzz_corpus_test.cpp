// Replays the MIDI fuzzers' seed corpora through the fuzzers' own entries.
#include <gtest/gtest.h>

#include "fuzz/corpus_replay.h"
#include "fuzz/midi_input.h"
#include "fuzz/midi_queue_input.h"

namespace ko {
namespace {

TEST(MidiFuzzCorpus, EveryInputIsHandledSoundly) {
    EXPECT_GE(fuzz::ReplayCorpus(KO_MIDI_CORPUS_DIR, fuzz::CheckMidiInput), 10)
        << "the seed corpus is missing";
}

TEST(MidiFuzzCorpus, EverySongPlaysThroughTheOutputQueueSoundly) {
    EXPECT_GE(fuzz::ReplayCorpus(KO_MIDI_QUEUE_CORPUS_DIR, fuzz::CheckMidiQueueInput), 10)
        << "the seed corpus is missing";
}

}  // namespace
}  // namespace ko
