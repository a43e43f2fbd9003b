// libFuzzer target: arbitrary bytes as a show file that the field view draws, hit-tests and
// projects in 3-D.
#include <cstdio>
#include <cstdlib>

#include "fuzz/view_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* problem = ko::fuzz::CheckViewInput(data, size)) {
        std::fprintf(stderr, "view_fuzz: %s\n", problem);
        std::abort();
    }
    return 0;
}
