// The MIDI output queue's fuzzing entry: arbitrary bytes as a song that the program's output and
// sync clock play on a recording device, the timer fired by hand. Shared by the fuzzer and the
// corpus replay test.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ko::fuzz {

// Null when the song was refused by the reader, or played and stopped soundly: every batch
// merged in time order within its size, at most a beat's clocks a period, the queue stopped
// with the clock; otherwise what went wrong.
const char* CheckMidiQueueInput(const uint8_t* data, size_t size);

}  // namespace ko::fuzz
