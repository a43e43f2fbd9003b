// The demo song: a short march of our own for the demo show, as Standard MIDI File bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace ko {

// A march of `beats` beats (at least 4) at 120 beats a minute, 480 ticks a beat: a tempo track
// and trumpet, tuba and drum tracks. Format 1.
std::vector<uint8_t> BuildDemoSong(int beats);

}  // namespace ko
