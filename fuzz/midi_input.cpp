/*
 * Opens the bytes as a read-only MIDI file and attaches one more track than the header claims. It
 * reads the whole song from tick 0, then again from half the song's length, and compares the two
 * reads event by event. ReadSong prepares each read with PrepareSongRead and records every kept
 * event with its absolute tick. The global g_songLengthTicks, set by the read, is checked after
 * each ReadSong. CheckFile then asks each track for meta events and a copy of its events. Finally
 * it frees the tracks, which must leave none attached.
 */
#include "fuzz/midi_input.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "midi/midi_file.h"

namespace ko::fuzz {
namespace {

// An event paired with its absolute tick, so reads started at different ticks can be compared
// position by position.
struct Kept {
    uint64_t position;
    MidiEvent event;
};

// Every track read from `startTick`, with the absolute position of each kept event.
const char* ReadSong(CMidiFile& file, uint32_t startTick, std::vector<std::vector<Kept>>& out) {
    // PrepareSongRead must come before ReadAll. Its start tick is also the base that the delta
    // times below are summed onto.
    PrepareSongRead(startTick);
    if (!file.ReadAll()) return "ReadAll failed with tracks attached";
    out.assign(static_cast<size_t>(file.GetTrackCount()), {});
    for (int i = 0; i < file.GetTrackCount(); ++i) {
        CMidiTrack* track = file.GetTrack(i);
        // Each event's time is a delta added to the running position. For example, start 480 and
        // deltas 0 and 96 give positions 480 and 576.
        uint64_t position = startTick;
        for (int k = 0; k < track->GetCount(); ++k) {
            const MidiEvent* e = track->GetEvent(k);
            if (!e) return "GetEvent gave null below the count";
            if (e->kind == kMidiKindSysex) return "a system-exclusive byte was kept";
            position += e->time;
            out[static_cast<size_t>(i)].push_back({position, *e});
        }
        // An index equal to the count must give null.
        if (track->GetEvent(track->GetCount())) return "GetEvent gave an event past the count";
        // A song length of the uint32 maximum counts as unknown, so the bound is skipped. An empty
        // track is also skipped, since its position never left the start.
        if (track->GetCount() > 0 && g_songLengthTicks < std::numeric_limits<uint32_t>::max() &&
            position > g_songLengthTicks) {
            return "an event lies past the song's length";
        }
        track->GetName();
    }
    return nullptr;
}

// Time is left out: the callers compare absolute positions separately.
bool SameEvent(const MidiEvent& a, const MidiEvent& b) {
    return a.kind == b.kind && a.data[0] == b.data[0] && a.data[1] == b.data[1] &&
           a.data[2] == b.data[2];
}

const char* CheckFile(CMidiFile& file) {
    // One track per header track, as the field view attaches them, and one more than the file has.
    std::vector<std::unique_ptr<CMidiTrack>> tracks;
    // `<=` attaches one track more than the header has. That extra track must come back empty.
    for (int i = 0; i <= file.GetHeaderTracks(); ++i) {
        tracks.push_back(std::make_unique<CMidiTrack>());
        file.AddTrack(tracks.back().get());
    }

    std::vector<std::vector<Kept>> whole;
    if (const char* problem = ReadSong(file, 0, whole)) return problem;
    // Kept aside because the second ReadSong sets the global length again.
    const uint32_t length = g_songLengthTicks;
    // The extra track is the last one attached.
    if (!whole.back().empty()) return "a track the file does not have has events";

    // From the middle of the song: exactly the events at or after the start, at the same places.
    std::vector<std::vector<Kept>> tail;
    if (const char* problem = ReadSong(file, length / 2, tail)) return problem;
    if (g_songLengthTicks != length) return "the song's length depends on the start";
    // The comparison needs a known length to find the middle.
    if (length < std::numeric_limits<uint32_t>::max()) {
        for (size_t i = 0; i < whole.size(); ++i) {
            size_t k = 0;
            while (k < whole[i].size() && whole[i][k].position < length / 2) ++k;
            // k has skipped every event before the middle, and exactly the rest must appear in the
            // tail. For example, with positions 0, 100 and 300 and length 400, k stops at 2, so
            // the tail must hold exactly one event, at 300.
            if (whole[i].size() - k != tail[i].size()) return "a start inside the song lost events";
            for (size_t j = 0; j < tail[i].size(); ++j, ++k) {
                if (whole[i][k].position != tail[i][j].position) return "a start moved an event";
                if (!SameEvent(whole[i][k].event, tail[i][j].event)) return "a start changed an event";
            }
        }
    }

    for (auto& track : tracks) {
        std::string data;
        for (int type : {1, 3, 0x2F, 0x51, 0x7F}) file.GetMetaEvent(track.get(), type, data);
        int n = 600;
        // The returned size must equal n as it stands after the call.
        std::vector<MidiEvent> copy = track->CopyEvents(track->GetCount() / 2, n);
        if (copy.size() != static_cast<size_t>(n)) return "CopyEvents gave another count";
    }
    for (auto& track : tracks) track->Free();
    // Freeing each track must detach it from the file.
    if (file.GetTrackCount() != 0) return "a freed track stayed attached";
    return nullptr;
}

}  // namespace

// A refused open is acceptable only when the file records an error. An opened file must have a
// nonzero division.
const char* CheckMidiInput(const uint8_t* data, size_t size) {
    CMidiFile file;
    if (!file.OpenMemory(std::vector<uint8_t>(data, data + size), 'r', 1)) {
        return file.GetLastError() == MidiFileError::none ? "a failed open gave no reason" : nullptr;
    }
    if (file.GetResolution() == 0) return "an open file has division 0";
    return CheckFile(file);
}

}  // namespace ko::fuzz
