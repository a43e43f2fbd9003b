// libFuzzer target: arbitrary bytes as a show file, saved and read again.
#include <cstdio>
#include <cstdlib>

#include "fuzz/show_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* problem = ko::fuzz::CheckShowLoadInput(data, size)) {
        std::fprintf(stderr, "show_load_fuzz: %s\n", problem);
        std::abort();
    }
    return 0;
}
