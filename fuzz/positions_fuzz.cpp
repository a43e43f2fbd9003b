// libFuzzer target: arbitrary bytes as a show file, and the positions of the show it gives.
#include <cstdio>
#include <cstdlib>

#include "fuzz/show_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* problem = ko::fuzz::CheckPositionsInput(data, size)) {
        std::fprintf(stderr, "positions_fuzz: %s\n", problem);
        std::abort();
    }
    return 0;
}
