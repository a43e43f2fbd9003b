// The MIDI file reader's fuzzing entry: reads arbitrary bytes as a song's MIDI file the way the
// field view does and checks what the reader gives. Shared by the fuzzer and the corpus replay test.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ko::fuzz {

// Null when the input was handled soundly; otherwise what went wrong.
const char* CheckMidiInput(const uint8_t* data, size_t size);

}  // namespace ko::fuzz
