// libFuzzer target: arbitrary bytes as a show file whose formations and whole show are copied
// and pasted through the clipboards.
#include <cstdio>
#include <cstdlib>

#include "fuzz/view_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* problem = ko::fuzz::CheckClipboardInput(data, size)) {
        std::fprintf(stderr, "clipboard_fuzz: %s\n", problem);
        std::abort();
    }
    return 0;
}
