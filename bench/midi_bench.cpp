// Reading songs as the field view does before a play: a long format 1 song from its start and
// from the middle, and a file that announces the most tracks a header can (each one empty).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "midi/midi_file.h"
#include "midi/testing/smf_bytes.h"

namespace ko {
namespace {

using test::ByteVec;
using test::TrackBytes;
using test::operator+=;

// 16 tracks of 10000 notes each (about 80 minutes at 120 bpm), with tempo changes.
const ByteVec& LongSong() {
    static const ByteVec bytes = [] {
        ByteVec v = test::Header(1, 16, 480);
        for (int t = 0; t < 16; ++t) {
            TrackBytes track;
            track.text(0, 3, "Track");
            for (int i = 0; i < 10000; ++i) {
                if (t == 0 && i % 100 == 0) track.tempo(0, 400000 + static_cast<uint32_t>(i));
                track.on(i == 0 ? 0 : 240, static_cast<uint8_t>(36 + (i + t) % 60), 90,
                         static_cast<uint8_t>(t));
                track.raw({0x81, 0x70, static_cast<uint8_t>(36 + (i + t) % 60), 0});
            }
            v += test::Chunk("MTrk", track.end().v);
        }
        return v;
    }();
    return bytes;
}

const ByteVec& ManyTracks() {
    static const ByteVec bytes = [] {
        ByteVec v = test::Header(1, 0xFFFF, 96);
        for (int t = 0; t < 0xFFFF; ++t) v += test::Chunk("MTrk", TrackBytes{}.end().v);
        return v;
    }();
    return bytes;
}

// Open, one track per file track, read from `startTick`, free the tracks.
void ReadSong(const ByteVec& bytes, uint32_t startTick) {
    CMidiFile file;
    file.OpenMemory(bytes, 'r', 1);
    std::vector<std::unique_ptr<CMidiTrack>> tracks;
    for (int i = 0; i < file.GetHeaderTracks(); ++i) {
        tracks.push_back(std::make_unique<CMidiTrack>());
        file.AddTrack(tracks.back().get());
    }
    PrepareSongRead(startTick);
    file.ReadAll();
    benchmark::DoNotOptimize(g_songLengthTicks);
    for (auto& track : tracks) track->Free();
}

void BM_ReadLongSong(benchmark::State& state) {
    const uint32_t start = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) ReadSong(LongSong(), start);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * LongSong().size()));
    state.SetLabel(start ? "from the middle" : "from the start");
}
BENCHMARK(BM_ReadLongSong)->Arg(0)->Arg(480 * 5000)->Unit(benchmark::kMillisecond);

void BM_ReadManyTracks(benchmark::State& state) {
    for (auto _ : state) ReadSong(ManyTracks(), 0);
}
BENCHMARK(BM_ReadManyTracks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ko
