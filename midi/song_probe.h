// Measuring a song without playing it: the Song dialog's check of a file.
#pragma once

#include <cstdint>
#include <string>

namespace ko {

// Reads the song at `path` as a play from `offsetSteps` beats after its start would, and gives
// its length in beats (rounded up). False when the file is not a Standard MIDI File that reads.
// The song-positioning globals are left as they were, so a song that is playing is not disturbed.
bool CountSongBeats(const std::string& path, int offsetSteps, int* beats);

// The length in beats of `lengthTicks` at `division` ticks a beat, rounded up.
int SongBeats(uint32_t lengthTicks, int division);

// The tick at which a play `offsetSteps` beats in starts reading, held within 32 bits.
uint32_t SongStartTick(int division, int offsetSteps);

}  // namespace ko
