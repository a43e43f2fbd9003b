/*
 * Builds a format 1 Standard MIDI File in memory from four tracks, each made by its own
 * TrackWriter. Meta and plain events are encoded at once with delta times, while notes are only
 * collected; Finish sorts and encodes them, adds the end of track and wraps the bytes in an MTrk
 * chunk. BuildDemoSong puts the MThd header before the four chunks.
 */
#include "midi/demo_song.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace ko {

namespace {

constexpr int kDivision = 480;

// Deltas are unsigned, so each Event or Meta must come no earlier than the one before. Notes are
// written only in Finish, so every direct event must come before them.
class TrackWriter {
public:
    // An event `at` ticks from the start of the track (events come in time order).
    void Event(uint32_t at, std::initializer_list<uint8_t> bytes) {
        VarLen(at - m_last);
        m_last = at;
        m_data.insert(m_data.end(), bytes);
    }
    void Meta(uint32_t at, uint8_t type, const std::string& text) {
        VarLen(at - m_last);
        m_last = at;
        m_data.push_back(0xFF);
        m_data.push_back(type);
        VarLen(static_cast<uint32_t>(text.size()));
        m_data.insert(m_data.end(), text.begin(), text.end());
    }
    void Note(uint32_t at, uint32_t length, uint8_t channel, uint8_t note, uint8_t velocity) {
        m_notes.push_back({at, uint8_t(0x90 | channel), note, velocity});
        // The note ends with a note-off of velocity 0.
        m_notes.push_back({at + length, uint8_t(0x80 | channel), note, 0});
    }
    // The notes in time order (note-offs before note-ons at the same tick), then the end.
    std::vector<uint8_t> Finish(uint32_t end) {
        std::stable_sort(m_notes.begin(), m_notes.end(), [](const Pending& a, const Pending& b) {
            if (a.at != b.at) return a.at < b.at;
            // At the same tick an off sorts before an on, so a note that ends where the same note
            // starts again does not silence the new one. stable_sort keeps other ties in the order
            // they were added.
            return (a.status & 0xF0) == 0x80 && (b.status & 0xF0) == 0x90;
        });
        for (const Pending& n : m_notes) Event(n.at, {n.status, n.note, n.velocity});
        // End of track, with no text, never placed before the last event written.
        Meta(std::max(end, m_last), 0x2F, "");
        std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
        Big(chunk, static_cast<uint32_t>(m_data.size()), 4);
        chunk.insert(chunk.end(), m_data.begin(), m_data.end());
        return chunk;
    }

    static void Big(std::vector<uint8_t>& v, uint32_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) v.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

private:
    struct Pending {
        uint32_t at;
        uint8_t status, note, velocity;
    };
    // Writes seven bits a byte, most significant group first, with the top bit set on all but the
    // last byte. For 480 the groups are 0x60 and 0x03, written as 0x83 0x60.
    void VarLen(uint32_t value) {
        uint8_t groups[5];
        int n = 0;
        do {
            groups[n++] = value & 0x7F;
            value >>= 7;
        } while (value);
        while (n > 1) m_data.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
        m_data.push_back(groups[0]);
    }

    std::vector<uint8_t> m_data;
    std::vector<Pending> m_notes;
    uint32_t m_last = 0;
};

// Eight bars of tune, one entry a beat: a note number, or 0 for a rest.
constexpr uint8_t kTune[32] = {67, 67, 72, 76, 74, 72, 71, 72, 69, 71, 72, 74, 76, 0, 74, 0,
                               67, 67, 72, 76, 79, 77, 76, 74, 72, 74, 76, 74, 72, 0, 72, 0};
// The bass note of each bar.
constexpr uint8_t kBass[8] = {36, 41, 43, 36, 36, 41, 43, 36};

}  // namespace

std::vector<uint8_t> BuildDemoSong(int beats) {
    // Fewer than 4 beats become 4. With 8 beats, every track ends at tick 3840.
    beats = std::max(beats, 4);
    const uint32_t end = static_cast<uint32_t>(beats) * kDivision;

    TrackWriter tempo;
    tempo.Meta(0, 0x03, "Ko Demo March");
    tempo.Event(0, {0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08});  // 4/4
    tempo.Event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});        // 500000 us a beat

    TrackWriter trumpet, tuba, drums;
    trumpet.Meta(0, 0x03, "Trumpet");
    trumpet.Event(0, {0xC0, 56});
    tuba.Meta(0, 0x03, "Tuba");
    tuba.Event(0, {0xC1, 58});
    drums.Meta(0, 0x03, "Drums");
    for (int b = 0; b < beats; ++b) {
        const uint32_t at = static_cast<uint32_t>(b) * kDivision;
        // The tune repeats every 32 beats. Each note lasts 432 of the beat's 480 ticks, leaving a
        // short gap before the next.
        if (uint8_t note = kTune[b % 32]) trumpet.Note(at, kDivision * 9 / 10, 0, note, 100);
        // The tuba plays on even beats. Its note is chosen by bar of four beats and cycles over
        // eight bars.
        if (b % 2 == 0) tuba.Note(at, kDivision * 3 / 4, 1, kBass[(b / 4) % 8], 90);
        drums.Note(at, kDivision / 4, 9, b % 2 == 0 ? 36 : 38, b % 4 == 0 ? 110 : 85);
        drums.Note(at + kDivision / 2, kDivision / 8, 9, 42, 60);  // the hi-hat off the beat
    }

    // Header of length 6, format 1, four tracks, then the division 480 as the two bytes 0x01 0xE0.
    std::vector<uint8_t> bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 4};
    TrackWriter::Big(bytes, kDivision, 2);
    for (TrackWriter* track : {&tempo, &trumpet, &tuba, &drums}) {
        const std::vector<uint8_t> chunk = track->Finish(end);
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    }
    return bytes;
}

}  // namespace ko
