// Replays the payload expansion fuzzer's seed corpus through the fuzzer's own entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/payload_input.h"

namespace {

TEST(PayloadFuzzCorpus, EveryBlockIsExpandedOrRefusedSoundly) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KO_PAYLOAD_CORPUS_DIR)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        const char* problem = ko::fuzz::CheckPayloadInput(bytes.data(), bytes.size());
        EXPECT_EQ(problem, nullptr) << entry.path() << ": " << (problem ? problem : "");
        ++files;
    }
    EXPECT_GE(files, 5) << "the seed corpus is missing";
}

}  // namespace
