// libFuzzer target: arbitrary bytes as an installer payload block, expanded as the installation
// expands each file.
#include <cstdio>
#include <cstdlib>

#include "fuzz/payload_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* problem = ko::fuzz::CheckPayloadInput(data, size)) {
        std::fprintf(stderr, "payload_fuzz: %s\n", problem);
        std::abort();
    }
    return 0;
}
