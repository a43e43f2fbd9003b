// libFuzzer target: arbitrary bytes as a formation list followed by a people list.
#include <cstdio>
#include <cstdlib>

#include "fuzz/show_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* problem = ko::fuzz::CheckRecordsInput(data, size)) {
        std::fprintf(stderr, "records_fuzz: %s\n", problem);
        std::abort();
    }
    return 0;
}
