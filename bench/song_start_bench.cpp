// The first Start of a show with a song on the built-in synthesizer, as the window's thread lives
// it: the Start command's time with the synthesizer not loaded yet (the user starts at once
// after opening the show), and the synthesizer's load itself, which runs on a thread of its own.
// A soundfont must be installed (the General MIDI one of the machine); without one both measure
// a synthesizer that fails at once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fieldview/koview.h"
#include "fieldview/testing/view_fakes.h"
#include "midi/demo_song.h"
#include "midi/devices/system_devices.h"
#include "model/document.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

std::string DemoSongFile() {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "ko-song-start-bench.mid";
    const std::vector<uint8_t> bytes = BuildDemoSong(64);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

// Start (the U key) on a show whose synthesizer has not been loaded: the window's thread waits
// only for this.
void BM_FirstStartWithTheSynthesizerNotLoaded(benchmark::State& state) {
    testing::ScriptedMessages messages;  // "No audio output" on a machine without sound
    testing::RecordingLog log;
    const std::string song = DemoSongFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto devices = std::make_unique<CSystemMidiDevices>();
        SetMidiDevices(devices.get());
        auto host = std::make_unique<test::FakeViewHost>();
        CKoDoc doc;
        doc.m_nMidiDevice = 0;
        doc.m_songs = {"0 64 " + song};
        auto view = std::make_unique<CKoView>(&doc);
        view->OnActivateView(true);
        state.ResumeTiming();
        view->OnAnimateStart();
        state.PauseTiming();
        if (!doc.m_bSongPlaying) state.SkipWithError("the song did not start");
        view->OnAnimateStop();
        view->OnDestroy();
        view.reset();
        host.reset();
        SetMidiDevices(nullptr);
        devices.reset();  // waits for the load
        state.ResumeTiming();
    }
    std::filesystem::remove(song);
}
BENCHMARK(BM_FirstStartWithTheSynthesizerNotLoaded)->Unit(benchmark::kMillisecond)->Iterations(5);

// The synthesizer's load, on its own thread (what the first Start used to wait for).
void BM_SynthesizerLoad(benchmark::State& state) {
    testing::RecordingLog log;
    for (auto _ : state) {
        CSystemMidiDevices devices;
        benchmark::DoNotOptimize(devices.Synthesizer());
    }
}
BENCHMARK(BM_SynthesizerLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace ko
