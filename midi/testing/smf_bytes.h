// Builders of Standard MIDI File bytes for tests, written from the file format and kept apart from
// the reader they check.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "midi/midi_event.h"

namespace ko::test {

using ByteVec = std::vector<uint8_t>;

inline void AppendVarLen(ByteVec& v, uint32_t value) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (n > 1) v.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
    v.push_back(groups[0]);
}

inline void AppendBig(ByteVec& v, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) v.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The events of one track chunk.
struct TrackBytes {
    ByteVec v;

    TrackBytes& raw(std::initializer_list<uint8_t> bytes) {
        v.insert(v.end(), bytes);
        return *this;
    }
    TrackBytes& delta(uint32_t ticks) {
        AppendVarLen(v, ticks);
        return *this;
    }
    // A channel or system message with its status byte.
    TrackBytes& msg(uint32_t ticks, std::initializer_list<uint8_t> bytes) {
        return delta(ticks).raw(bytes);
    }
    TrackBytes& on(uint32_t ticks, uint8_t note, uint8_t velocity = 100, uint8_t channel = 0) {
        return msg(ticks, {static_cast<uint8_t>(0x90 | channel), note, velocity});
    }
    TrackBytes& off(uint32_t ticks, uint8_t note, uint8_t channel = 0) {
        return msg(ticks, {static_cast<uint8_t>(0x80 | channel), note, 0});
    }
    TrackBytes& meta(uint32_t ticks, uint8_t type, const ByteVec& data) {
        delta(ticks).raw({0xFF, type});
        AppendVarLen(v, static_cast<uint32_t>(data.size()));
        v.insert(v.end(), data.begin(), data.end());
        return *this;
    }
    TrackBytes& text(uint32_t ticks, uint8_t type, const std::string& s) {
        return meta(ticks, type, ByteVec(s.begin(), s.end()));
    }
    TrackBytes& tempo(uint32_t ticks, uint32_t usPerQuarter) {
        ByteVec d;
        AppendBig(d, usPerQuarter, 3);
        return meta(ticks, 0x51, d);
    }
    // F0, the count, then `data` (which normally ends with F7).
    TrackBytes& sysex(uint32_t ticks, const ByteVec& data) {
        delta(ticks).raw({0xF0});
        AppendVarLen(v, static_cast<uint32_t>(data.size()));
        v.insert(v.end(), data.begin(), data.end());
        return *this;
    }
    TrackBytes& end(uint32_t ticks = 0) { return meta(ticks, 0x2F, {}); }
};

inline ByteVec Chunk(const char* tag, const ByteVec& data, uint32_t length) {
    ByteVec v(tag, tag + 4);
    AppendBig(v, length, 4);
    v.insert(v.end(), data.begin(), data.end());
    return v;
}

inline ByteVec Chunk(const char* tag, const ByteVec& data) {
    return Chunk(tag, data, static_cast<uint32_t>(data.size()));
}

inline ByteVec Header(uint16_t format, uint16_t tracks, uint16_t division) {
    ByteVec d;
    AppendBig(d, format, 2);
    AppendBig(d, tracks, 2);
    AppendBig(d, division, 2);
    return Chunk("MThd", d);
}

inline ByteVec& operator+=(ByteVec& a, const ByteVec& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A whole file: the header (with the number of tracks given) and one chunk per track.
inline ByteVec Smf(uint16_t format, uint16_t division, std::initializer_list<TrackBytes> tracks) {
    ByteVec v = Header(format, static_cast<uint16_t>(tracks.size()), division);
    for (const TrackBytes& t : tracks) v += Chunk("MTrk", t.v);
    return v;
}

// An event as "time kind d1 d2 d3", for comparing what the reader delivers.
inline std::string Text(const MidiEvent& e) {
    return std::to_string(e.time) + " " + std::to_string(e.kind) + " " + std::to_string(e.data[0]) +
           " " + std::to_string(e.data[1]) + " " + std::to_string(e.data[2]);
}

}  // namespace ko::test
