// For the tests that replay a fuzzer's committed seeds: every file of a corpus folder through the
// fuzzer's own check, each problem reported as a test failure.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace ko::fuzz {

// The number of files replayed.
inline int ReplayCorpus(const std::filesystem::path& folder,
                        const char* (*check)(const uint8_t*, size_t)) {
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

}  // namespace ko::fuzz
