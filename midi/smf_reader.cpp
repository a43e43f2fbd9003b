#include "midi/smf_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace ko {

uint32_t g_songStartTick = 0;
uint32_t g_songLengthTicks = 0;
uint8_t g_songStartReached = 0;
uint32_t g_songStartTempo = 0;

void PrepareSongRead(uint32_t startTick) {
    g_songStartTick = startTick;
    g_songLengthTicks = 0;
    g_songStartReached = 0;
    g_songStartTempo = 0;
}

const char* MidiFileErrorText(MidiFileError error) {
    switch (error) {
    case MidiFileError::none: return "no error";
    case MidiFileError::badMode: return "MIDI files can only be opened for reading";
    case MidiFileError::cannotRead: return "the file cannot be read";
    case MidiFileError::tooLarge: return "the file is too large for a MIDI file";
    case MidiFileError::notMidi:
        return "not a Standard MIDI File: it does not begin with \"MThd\"";
    case MidiFileError::badHeader:
        return "the MIDI header chunk is cut short or shorter than 6 bytes";
    case MidiFileError::zeroDivision: return "the MIDI header gives a division of 0";
    case MidiFileError::tooManyTracks:
        return "the MIDI header gives more tracks than the file can hold";
    }
    return "unknown error";
}

namespace {

constexpr uint32_t kChunkHeaderSize = 8;  // tag and length

uint32_t Saturate32(uint64_t value) {
    return value > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                        : static_cast<uint32_t>(value);
}

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint16_t BigEndian16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

void Fail(MidiFileError* out, MidiFileError error) {
    if (out) *out = error;
}

// Reads a whole regular file of at most kMaxMidiFileSize bytes. The open does not wait (a FIFO
// would block it until a writer came), and anything but a regular file is refused.
MidiFileError ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return MidiFileError::cannotRead;
    struct stat st {};
    MidiFileError result = MidiFileError::none;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = MidiFileError::cannotRead;
    } else if (static_cast<uint64_t>(st.st_size) > kMaxMidiFileSize) {
        result = MidiFileError::tooLarge;
    } else {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // the file shrank: keep what was there
            done += static_cast<size_t>(n);
        }
        bytes.resize(done);
        // A file that grew while it was read is still bounded by what was allocated.
    }
    ::close(fd);
    return result;
}

// Byte-level reads of one track, all bounded by the track's data end.
bool ReadByte(const MidiFileHandle& h, TrackReadState& t, uint8_t& b) {
    if (t.next >= t.dataEnd) return false;
    b = h.bytes[t.next++];
    return true;
}

// A variable-length number: 7 bits a byte, most significant first, high bit = more follow.
// Longer than the format allows, it saturates.
bool ReadVarLen(const MidiFileHandle& h, TrackReadState& t, uint32_t& value) {
    uint64_t v = 0;
    uint8_t b = 0;
    do {
        if (!ReadByte(h, t, b)) return false;
        v = std::min<uint64_t>((v << 7) | (b & 0x7F), std::numeric_limits<uint32_t>::max());
    } while (b & 0x80);
    value = static_cast<uint32_t>(v);
    return true;
}

void Skip(TrackReadState& t, uint32_t count) {
    t.next = count >= t.dataEnd - t.next ? t.dataEnd : t.next + count;
}

int EndTrack(TrackReadState& t) {
    t.ended = true;
    return 1;
}

void SetSysexByte(MidiEvent& e, uint8_t b) {
    e.kind = kMidiKindSysex;
    e.data[0] = b;
}

// A system-exclusive message (or packet) lasts while counted bytes are pending.
void SetSysexPending(TrackReadState& t, uint32_t count) {
    t.sysexPending = count;
    if (count > 0) {
        t.flags |= kTrackInSysex;
    } else {
        t.flags &= static_cast<uint16_t>(~kTrackInSysex);
    }
}

void TakeSysexByte(TrackReadState& t) {
    if (t.sysexPending > 0) SetSysexPending(t, t.sysexPending - 1);
}

// One event of a track: 0 delivered (with its full delta in `time`), 1 the track has ended.
int ReadTrackEvent(const MidiFileHandle& h, TrackReadState& t, MidiEvent& e, uint64_t& time) {
    if (t.ended) return 1;
    e = MidiEvent{};
    time = 0;
    if (t.sysexPending > 0) {
        // Inside a system-exclusive or escape packet the bytes follow without deltas, and every
        // one is data whatever its value: none becomes a status or the running status.
        uint8_t b = 0;
        if (!ReadByte(h, t, b)) return EndTrack(t);
        SetSysexByte(e, b);
        TakeSysexByte(t);
        return 0;
    }
    for (;;) {
        uint32_t delta = 0;
        if (!ReadVarLen(h, t, delta)) return EndTrack(t);
        time = t.carriedDelta + delta;
        t.carriedDelta = 0;
        uint8_t b = 0;
        if (!ReadByte(h, t, b)) return EndTrack(t);

        if (b == 0xFF) {
            uint8_t type = 0;
            uint32_t length = 0;
            if (!ReadByte(h, t, type) || !ReadVarLen(h, t, length)) return EndTrack(t);
            if (type == 0x2F) return EndTrack(t);
            if (type == 0x51 && length >= 3) {
                e.kind = kMidiKindTempo;
                for (uint8_t& d : e.data) {
                    if (!ReadByte(h, t, d)) return EndTrack(t);
                }
                Skip(t, length - 3);
                return 0;
            }
            // Other meta events (and a tempo too short to hold one) are not delivered: their
            // delta goes to the next event.
            t.carriedDelta += time;
            Skip(t, length);
            continue;
        }
        if (b == 0xF0) {
            // The first packet of a message: its bytes follow, the last normally F7.
            uint32_t count = 0;
            if (!ReadVarLen(h, t, count)) return EndTrack(t);
            SetSysexPending(t, count);
            SetSysexByte(e, 0xF0);
            return 0;
        }
        if (b == 0xF7) {
            // A packet of its own: the continuation of a message whose first packet had no
            // closing F7, or an escape of bytes that go out as they are.
            uint32_t count = 0;
            if (!ReadVarLen(h, t, count)) return EndTrack(t);
            if (count == 0) {
                t.carriedDelta += time;
                continue;
            }
            SetSysexPending(t, count);
            uint8_t first = 0;
            if (!ReadByte(h, t, first)) return EndTrack(t);
            SetSysexByte(e, first);
            TakeSysexByte(t);
            return 0;
        }
        if (b < 0x80) {
            if (t.runningStatus == 0) {
                // A data byte with no status to run on: dropped, its delta kept.
                t.carriedDelta += time;
                continue;
            }
            e.kind = t.runningStatus;
            e.data[0] = b;
            if (MidiDataBytes(t.runningStatus) == 2 && !ReadByte(h, t, e.data[1])) {
                return EndTrack(t);
            }
            return 0;
        }
        t.runningStatus = b;
        e.kind = b;
        for (int i = 0; i < MidiDataBytes(b); ++i) {
            if (!ReadByte(h, t, e.data[i])) return EndTrack(t);
        }
        return 0;
    }
}

// Whether four bytes can be a chunk's type: printable ASCII, blanks and punctuation included
// ("X-RM", "cue_", "~~~~" name chunks as well as "MTrk" does).
bool IsChunkType(const uint8_t* p) {
    return std::all_of(p, p + 4, [](uint8_t c) { return c >= 0x20 && c <= 0x7E; });
}

enum class ChunkWalk {
    track,    // a track chunk was reached
    fileEnd,  // the chunks end with the file
    lost,     // a length led to something that is not a chunk header
};

// Follows the chunk lengths from the chunk header at `at` to the next track chunk, passing
// chunks of other types over. Reached: `position` is its first data byte, `length` its length,
// and `at` where it ends.
ChunkWalk NextTrackChunk(const MidiFileHandle& h, uint64_t& at, uint32_t& position,
                         uint32_t& length) {
    const uint64_t size = h.bytes.size();
    while (at < size) {
        if (size - at < kChunkHeaderSize) return ChunkWalk::lost;
        const uint8_t* p = &h.bytes[static_cast<size_t>(at)];
        if (!IsChunkType(p)) return ChunkWalk::lost;
        const uint32_t chunkLength = BigEndian32(p + 4);
        const uint64_t data = at + kChunkHeaderSize;
        if (std::memcmp(p, "MTrk", 4) == 0) {
            position = static_cast<uint32_t>(data);
            length = chunkLength;
            at = data + chunkLength;
            return ChunkWalk::track;
        }
        // A chunk of another type is passed over only when the file holds all of it.
        if (chunkLength > size - data) return ChunkWalk::lost;
        at = data + chunkLength;
    }
    return at == size ? ChunkWalk::fileEnd : ChunkWalk::lost;
}

TrackReadState* TrackState(MidiFileHandle& h, int track) {
    if (track < 0 || static_cast<size_t>(track) >= h.trackStates.size()) return nullptr;
    return &h.trackStates[static_cast<size_t>(track)];
}

const TrackReadState* TrackState(const MidiFileHandle& h, int track) {
    return TrackState(const_cast<MidiFileHandle&>(h), track);
}

}  // namespace

int FindMidiChunk(const MidiFileHandle& handle, const char* tag, uint32_t& position,
                  uint32_t& length) {
    const std::vector<uint8_t>& bytes = handle.bytes;
    if (position >= bytes.size()) return -1;
    auto at = std::search(bytes.begin() + position, bytes.end(), tag, tag + 4);
    size_t p = static_cast<size_t>(at - bytes.begin());
    if (at == bytes.end() || bytes.size() - p < kChunkHeaderSize) return -1;
    length = BigEndian32(&bytes[p + 4]);
    position = static_cast<uint32_t>(p + kChunkHeaderSize);
    return 0;
}

int ReadMidiHeader(MidiFileHandle& handle, MidiFileError* error) {
    uint32_t position = 0;
    uint32_t length = 0;
    if (FindMidiChunk(handle, "MThd", position, length) != 0) {
        Fail(error, MidiFileError::notMidi);
        return -1;
    }
    const size_t size = handle.bytes.size();
    if (length < 6 || length > size - position) {
        Fail(error, MidiFileError::badHeader);
        return -1;
    }
    const uint8_t* data = &handle.bytes[position];
    handle.format = BigEndian16(data);
    handle.tracks = BigEndian16(data + 2);
    handle.division = BigEndian16(data + 4);
    if (handle.division == 0) {
        Fail(error, MidiFileError::zeroDivision);
        return -1;
    }
    // Every track needs at least its chunk header after the header chunk.
    const size_t rest = size - position - length;
    if (handle.tracks > rest / kChunkHeaderSize) {
        Fail(error, MidiFileError::tooManyTracks);
        return -1;
    }
    return 0;
}

std::unique_ptr<MidiFileHandle> OpenMidiMemory(std::vector<uint8_t> bytes, int* format, int mode,
                                               int* tracks, MidiFileError* error) {
    Fail(error, MidiFileError::none);
    const int m = mode & 0xFF;
    if (m != 'r') {  // the writer is not part of this program
        Fail(error, MidiFileError::badMode);
        return nullptr;
    }
    if (bytes.size() > kMaxMidiFileSize) {
        Fail(error, MidiFileError::tooLarge);
        return nullptr;
    }
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "MThd", 4) != 0) {
        Fail(error, MidiFileError::notMidi);
        return nullptr;
    }
    auto handle = std::make_unique<MidiFileHandle>();
    handle->mode = static_cast<uint8_t>(m);
    handle->bytes = std::move(bytes);
    if (ReadMidiHeader(*handle, error) != 0) return nullptr;
    if (handle->format == 2) handle->format = 1;
    handle->trackStates.resize(handle->tracks);
    RewindMidiFile(*handle);
    if (format) *format = handle->format;
    if (tracks) *tracks = handle->tracks;
    return handle;
}

std::unique_ptr<MidiFileHandle> OpenMidiFile(const std::string& path, int* format, int mode,
                                             int* tracks, MidiFileError* error) {
    Fail(error, MidiFileError::none);
    if ((mode & 0xFF) != 'r') {
        Fail(error, MidiFileError::badMode);
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    MidiFileError readError = ReadWholeFile(path, bytes);
    if (readError != MidiFileError::none) {
        Fail(error, readError);
        return nullptr;
    }
    return OpenMidiMemory(std::move(bytes), format, mode, tracks, error);
}

bool RewindMidiFile(MidiFileHandle& handle) {
    if (handle.mode != 'r') return false;
    const std::vector<uint8_t>& bytes = handle.bytes;
    const uint64_t size = bytes.size();
    // Each chunk begins where the one before it ends, the first where the header chunk ends (the
    // open checked that the header lies within the file).
    uint64_t at = size;
    if (size >= kChunkHeaderSize) at = kChunkHeaderSize + uint64_t{BigEndian32(&bytes[4])};
    uint32_t searchFrom = 0;  // the previous track's data start
    bool searching = true;    // once a track is missing, so are all after it
    for (size_t i = 0; i < handle.trackStates.size(); ++i) {
        TrackReadState& t = handle.trackStates[i];
        t = TrackReadState{};
        uint32_t position = 0;
        uint32_t length = 0;
        ChunkWalk walk =
            searching ? NextTrackChunk(handle, at, position, length) : ChunkWalk::fileEnd;
        if (walk == ChunkWalk::lost) {
            // A damaged file: its next track is searched for by its tag, from the previous track.
            position = searchFrom;
            if (FindMidiChunk(handle, "MTrk", position, length) == 0) {
                walk = ChunkWalk::track;
                at = uint64_t{position} + length;
            }
        }
        if (walk == ChunkWalk::track) {
            t.dataStart = position;
            t.chunkLength = length;
            t.dataEnd = Saturate32(std::min<uint64_t>(uint64_t{position} + length, size));
            searchFrom = position;
            // A chunk whose length runs into the next track's chunk ends where that one begins,
            // so no two tracks read the same bytes.
            if (i > 0) {
                TrackReadState& previous = handle.trackStates[i - 1];
                previous.dataEnd = std::min(previous.dataEnd, position - kChunkHeaderSize);
            }
        } else {
            searching = false;  // an empty track
        }
        t.next = t.dataStart;
    }
    handle.currentTrack = 0;
    return true;
}

int ReadMidiEvent(MidiFileHandle& handle, MidiEvent& event) {
    TrackReadState* t = TrackState(handle, handle.currentTrack);
    if (!t) return 1;
    uint64_t time = 0;
    if (ReadTrackEvent(handle, *t, event, time) != 0) return 1;
    event.time = Saturate32(time);
    return 0;
}

int ReadMidiEvents(MidiFileHandle& handle, int track, MidiEvent* out, int max) {
    TrackReadState* t = TrackState(handle, track);
    if (!t) return 0;
    handle.currentTrack = track;
    int kept = 0;
    while (kept < max) {
        MidiEvent& e = out[kept];
        uint64_t time = 0;
        if (ReadTrackEvent(handle, *t, e, time) != 0) break;
        t->trackTicks += time;
        const bool beforeStart = t->trackTicks < g_songStartTick;
        if (beforeStart && e.kind == kMidiKindTempo && !g_songStartReached) {
            g_songStartTempo = MidiEventTempo(e);
        }
        if (beforeStart || e.kind == kMidiKindSysex) continue;  // the slot is reused
        g_songStartReached = 1;
        const uint64_t from = t->keptAny ? t->lastKeptTicks : g_songStartTick;
        e.time = Saturate32(t->trackTicks - from);
        t->lastKeptTicks = t->trackTicks;
        t->keptAny = true;
        ++kept;
    }
    g_songLengthTicks = std::max(g_songLengthTicks, Saturate32(t->trackTicks));
    return kept;
}

bool MidiTrackEnded(const MidiFileHandle& handle, int track) {
    const TrackReadState* t = TrackState(handle, track);
    return !t || t->ended;
}

uint32_t MidiTrackBytesLeft(const MidiFileHandle& handle, int track) {
    const TrackReadState* t = TrackState(handle, track);
    return t && !t->ended ? t->dataEnd - t->next : 0;
}

uint32_t ReadMetaEvent(MidiFileHandle& handle, int track, int type, const uint8_t** data,
                       uint32_t* length) {
    constexpr uint32_t kAbsent = 0xFFFFFFFF;
    const TrackReadState* t = TrackState(handle, track);
    if (!t) return kAbsent;
    // A scan of its own from the track's start: the reading position stays where it is.
    TrackReadState scan;
    scan.next = t->dataStart;
    scan.dataEnd = t->dataEnd;
    uint8_t status = 0;
    for (;;) {
        uint32_t delta = 0;
        uint8_t b = 0;
        if (!ReadVarLen(handle, scan, delta) || !ReadByte(handle, scan, b)) return kAbsent;
        if (b == 0xFF) {
            uint8_t metaType = 0;
            uint32_t metaLength = 0;
            if (!ReadByte(handle, scan, metaType) || !ReadVarLen(handle, scan, metaLength)) {
                return kAbsent;
            }
            if (metaType == type) {
                if (metaLength > scan.dataEnd - scan.next) return kAbsent;
                handle.metaData.assign(handle.bytes.begin() + scan.next,
                                       handle.bytes.begin() + scan.next + metaLength);
                if (data) *data = handle.metaData.data();
                if (length) *length = metaLength;
                return 0;
            }
            if (metaType == 0x2F) return kAbsent;
            Skip(scan, metaLength);
        } else if (b == 0xF0 || b == 0xF7) {
            uint32_t count = 0;
            if (!ReadVarLen(handle, scan, count)) return kAbsent;
            Skip(scan, count);
        } else if (b < 0x80) {
            // Running status: b was the first data byte.
            if (MidiDataBytes(status) == 2) Skip(scan, 1);
        } else {
            status = b;
            Skip(scan, static_cast<uint32_t>(MidiDataBytes(b)));
        }
    }
}

uint32_t MidiFileGetResolution(const MidiFileHandle& handle) {
    return handle.division;
}

void CloseMidiFile(std::unique_ptr<MidiFileHandle> handle) {
    handle.reset();
}

}  // namespace ko
