// The flat Standard MIDI File reader: a handle over one file held in memory, one read state per
// track, and event reading from the song's start tick.
//
// The file is untrusted. It is read whole (up to kMaxMidiFileSize), every read stops at the end of
// its track's data, the track count is bounded by the bytes the file has, and nothing is allocated
// from a size field that the bytes present do not back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "midi/midi_event.h"

namespace ko {

constexpr size_t kMaxMidiFileSize = size_t{64} << 20;

// Why a file could not be opened.
enum class MidiFileError {
    none,
    badMode,        // mode other than 'r' ('w' is not supported)
    cannotRead,     // missing or unreadable file
    tooLarge,       // larger than kMaxMidiFileSize
    notMidi,        // does not begin with "MThd"
    badHeader,      // header chunk cut short or shorter than 6 bytes
    zeroDivision,   // division 0
    tooManyTracks,  // more tracks than the file has room for chunk headers
};

// A sentence for the error, for messages and tools.
const char* MidiFileErrorText(MidiFileError error);

// The reading state of one track.
struct TrackReadState {
    uint32_t chunkLength = 0;    // from the chunk header
    uint8_t runningStatus = 0;   // 0 = none yet
    uint32_t dataStart = 0;      // file offset of the chunk's first data byte
    uint32_t dataEnd = 0;        // one past the last byte this track may read
    uint32_t next = 0;           // file offset of the next unread byte
    uint32_t sysexPending = 0;   // system-exclusive bytes still to deliver
    bool ended = false;          // the end-of-track event (or the data's end) was reached
    uint16_t flags = 0;          // bit 0: inside a system-exclusive message (bytes pending)
    uint64_t carriedDelta = 0;   // delta of skipped events, added to the next event
    uint64_t trackTicks = 0;     // track position of the last event read
    uint64_t lastKeptTicks = 0;  // track position of the last event kept
    bool keptAny = false;        // an event of this track has been kept since the rewind
};

constexpr uint16_t kTrackInSysex = 1;

struct MidiFileHandle {
    uint8_t mode = 'r';
    std::vector<uint8_t> bytes;  // the whole file
    uint16_t format = 0;
    uint16_t tracks = 0;
    uint16_t division = 0;       // ticks per quarter note, as the file gives it
    std::vector<TrackReadState> trackStates;
    int currentTrack = 0;
    std::vector<uint8_t> metaData;  // data of the last meta event found by ReadMetaEvent
};

// Opens a file for reading ('r'). On success gives the format (2 reads as 1) and the number of
// tracks; on failure returns null and, when `error` is given, the reason.
std::unique_ptr<MidiFileHandle> OpenMidiFile(const std::string& path, int* format, int mode,
                                             int* tracks, MidiFileError* error = nullptr);
// The same over bytes already in memory.
std::unique_ptr<MidiFileHandle> OpenMidiMemory(std::vector<uint8_t> bytes, int* format, int mode,
                                               int* tracks, MidiFileError* error = nullptr);

// Locates every track chunk and resets every track's state. FALSE for a handle not opened for
// reading. Each chunk begins where the one before it ends, and chunks of other types are passed
// over; only where a length leads to no chunk header (a damaged file) is the next track searched
// for by its tag, from the previous track's data.
bool RewindMidiFile(MidiFileHandle& handle);

// Searches for a four-letter chunk tag from `position`. Found: 0, `position` is the chunk's first
// data byte and `length` its length from the chunk header. Not found: -1, both unchanged.
int FindMidiChunk(const MidiFileHandle& handle, const char* tag, uint32_t& position,
                  uint32_t& length);

// Reads the header chunk into format, tracks and division: 0, or -1 (with the reason).
int ReadMidiHeader(MidiFileHandle& handle, MidiFileError* error = nullptr);

// Reads the next event of the current track: 0 when one was delivered, 1 when the track ended.
int ReadMidiEvent(MidiFileHandle& handle, MidiEvent& event);

// Reads `track` from where it stopped, keeping the events at or after g_songStartTick (sysex
// bytes dropped), timed as deltas between kept events; `out` needs room for `max` events.
// Returns the number kept, fewer than `max` only when the track ended.
int ReadMidiEvents(MidiFileHandle& handle, int track, MidiEvent* out, int max);

// Whether a track has been read to its end (a track that does not exist has).
bool MidiTrackEnded(const MidiFileHandle& handle, int track);
// The bytes a track has left to read: no more events than this remain in it.
uint32_t MidiTrackBytesLeft(const MidiFileHandle& handle, int track);

// Finds a track's first meta event of `type`: 0 with its data (valid until the next call on this
// handle) and length, or 0xFFFFFFFF when the track has none whose data lies within the track.
// The reading position of the track is not disturbed.
uint32_t ReadMetaEvent(MidiFileHandle& handle, int track, int type, const uint8_t** data,
                       uint32_t* length);

// The division in the low 16 bits.
uint32_t MidiFileGetResolution(const MidiFileHandle& handle);

// Frees the handle and everything it holds.
void CloseMidiFile(std::unique_ptr<MidiFileHandle> handle);

}  // namespace ko
