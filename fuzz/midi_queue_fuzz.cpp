// libFuzzer target: arbitrary bytes as a song played through the MIDI output queue, the timer
// fired by hand.
#include <cstdio>
#include <cstdlib>

#include "fuzz/midi_queue_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* problem = ko::fuzz::CheckMidiQueueInput(data, size)) {
        std::fprintf(stderr, "midi_queue_fuzz: %s\n", problem);
        std::abort();
    }
    return 0;
}
