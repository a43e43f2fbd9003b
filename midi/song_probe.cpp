/*
 * Measures a song's length in beats by reading the whole file through PrepareSongRead and ReadAll,
 * then puts back the four song-positioning globals that the read changes. SongStartTick turns an
 * offset in beats into the starting tick, and SongBeats turns the g_songLengthTicks the read
 * leaves into beats, rounded up.
 */
#include "midi/song_probe.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "midi/midi_file.h"

namespace ko {

int SongBeats(uint32_t lengthTicks, int division) {
    if (division <= 0) return 0;
    // Division minus one is added in 64 bits, so a UINT32_MAX length cannot wrap: 481 ticks at 480
    // a beat give (481 + 479) / 480 = 2.
    const uint64_t beats = (uint64_t{lengthTicks} + static_cast<uint64_t>(division) - 1) /
                           static_cast<uint64_t>(division);
    return static_cast<int>(std::min<uint64_t>(beats, INT32_MAX));
}

uint32_t SongStartTick(int division, int offsetSteps) {
    // Negative inputs count as zero; 480 × 4 gives 1920, and an oversized product is held to
    // UINT32_MAX.
    const int64_t tick = int64_t{std::max(division, 0)} * std::max(offsetSteps, 0);
    return static_cast<uint32_t>(std::min<int64_t>(tick, UINT32_MAX));
}

bool CountSongBeats(const std::string& path, int offsetSteps, int* beats) {
    const uint32_t savedStart = g_songStartTick, savedLength = g_songLengthTicks,
                   savedTempo = g_songStartTempo;
    const uint8_t savedReached = g_songStartReached;
    bool ok = false;
    {
        CMidiFile file;
        if (file.Open(path, 'r', 1)) {
            std::vector<std::unique_ptr<CMidiTrack>> tracks;
            for (int i = 0; i < file.GetHeaderTracks(); ++i) {
                tracks.push_back(std::make_unique<CMidiTrack>());
                file.AddTrack(tracks.back().get());
            }
            const int division = file.GetResolution() & 0xFFFF;
            PrepareSongRead(SongStartTick(division, offsetSteps));
            ok = file.ReadAll();
            // beats is written only after a successful read; otherwise it keeps the caller's
            // value.
            if (ok && beats) *beats = SongBeats(g_songLengthTicks, division);
            for (auto& track : tracks) track->Free();
        }
    }
    g_songStartTick = savedStart;
    g_songLengthTicks = savedLength;
    g_songStartTempo = savedTempo;
    g_songStartReached = savedReached;
    return ok;
}

}  // namespace ko
