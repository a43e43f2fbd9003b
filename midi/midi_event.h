// The 8-byte event of every track buffer and output queue, and the song-positioning globals that
// the field view sets before a song is read from a given tick.
#pragma once

#include <cstdint>

namespace ko {

// One event. `kind` is 0 for a tempo change, 1..127 for a meta event type, 0x80..0xEF for a
// channel message (its status byte), 0xF0 for one system-exclusive byte and 0xF1..0xFE (but not
// 0xF7) for a system message. For a tempo change `data` holds the microseconds per quarter note,
// big-endian; otherwise data[0] and data[1] are the message's data bytes and data[2] is 0, so
// bytes 4..7 read as a little-endian number are the short message to send.
struct MidiEvent {
    uint32_t time;  // delta ticks since the previous event of the same track
    uint8_t kind;
    uint8_t data[3];
};
static_assert(sizeof(MidiEvent) == 8, "a MidiEvent is 8 bytes");

constexpr uint8_t kMidiKindTempo = 0;
constexpr uint8_t kMidiKindSysex = 0xF0;

// The number of data bytes that follow a status byte.
constexpr int MidiDataBytes(uint8_t status) {
    if (status < 0x80) return 0;
    if (status < 0xC0) return 2;
    if (status < 0xE0) return 1;
    if (status < 0xF0) return 2;
    if (status == 0xF1 || status == 0xF3) return 1;
    if (status == 0xF2) return 2;
    return 0;
}

// Microseconds per quarter note of a tempo event.
constexpr uint32_t MidiEventTempo(const MidiEvent& e) {
    return (uint32_t{e.data[0]} << 16) | (uint32_t{e.data[1]} << 8) | e.data[2];
}

// Song positioning, written by the field view and by the reader on the user-interface thread.
extern uint32_t g_songStartTick;    // events before this tick are dropped
extern uint32_t g_songLengthTicks;  // largest track position reached by any track
extern uint8_t g_songStartReached;  // set once an event at or after the start tick is kept
extern uint32_t g_songStartTempo;   // last tempo before the start while not reached; 0 = none

// Prepares the globals for reading a song from `startTick`: length 0, start not reached, no tempo.
void PrepareSongRead(uint32_t startTick);

}  // namespace ko
