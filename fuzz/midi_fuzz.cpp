// libFuzzer target: arbitrary bytes as a song's MIDI file.
#include <cstdio>
#include <cstdlib>

#include "fuzz/midi_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* problem = ko::fuzz::CheckMidiInput(data, size)) {
        std::fprintf(stderr, "midi_fuzz: %s\n", problem);
        std::abort();
    }
    return 0;
}
