// Replays the payload expansion fuzzer's seed corpus through the fuzzer's own entry.
#include <gtest/gtest.h>

#include "fuzz/corpus_replay.h"
#include "fuzz/payload_input.h"

namespace {

TEST(PayloadFuzzCorpus, EveryBlockIsExpandedOrRefusedSoundly) {
    EXPECT_GE(ko::fuzz::ReplayCorpus(KO_PAYLOAD_CORPUS_DIR, ko::fuzz::CheckPayloadInput), 5)
        << "the seed corpus is missing";
}

}  // namespace
