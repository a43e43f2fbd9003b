// The song clock and the output: one sync period with sixteen tracks' events due, merging a long
// song of sixteen tracks, the timer thread's schedule over a minute of real periods, the
// processor time the sync's timer takes while a song plays and while none does, and a song as
// fast as a tempo event can make it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "midi/midi_file.h"
#include "midi/output/midi_engine.h"
#include "midi/output/midi_out.h"
#include "midi/output/sync_timer.h"
#include "midi/testing/smf_bytes.h"

namespace ko {
namespace {

class NullSink : public IMidiSink {
public:
    void SendShort(uint32_t message) override { benchmark::DoNotOptimize(sent += message); }
    void Reset() override {}
    uint64_t sent = 0;
};

class NullCatalog : public IMidiDeviceCatalog {
public:
    NullCatalog() { SetMidiDevices(this); }
    ~NullCatalog() override { SetMidiDevices(nullptr); }
    int Count() override { return 1; }
    bool Name(int, std::string& name) override {
        name = "null";
        return true;
    }
    std::unique_ptr<IMidiSink> Open(int) override { return std::make_unique<NullSink>(); }
};

// One period in which one event of each of 16 tracks comes due (queued, then played).
void BM_SyncTickSixteenTracksDue(benchmark::State& state) {
    CManualTimerService timers;
    NullCatalog devices;
    CPostQueue queue;
    SyncState* sync = AsSync(CreateSync(nullptr, {&queue, 1}, 0, 10));
    MidiOutState* out = AsMidiOut(OpenMidiOut({&queue, 2}, 0, sync, kProgramMidiOutFlags));
    StartSync(sync);
    for (auto _ : state) {
        for (int t = 0; t < 16; ++t)
            PutMidiOut(out, MidiEvent{0, static_cast<uint8_t>(0x90 | t), {60, 100, 0}});
        SyncTick(sync);
        if (queue.Pending() > 1000) queue.Dispatch();
    }
    CloseMidiOut(out);
    DestroySync(sync);
}
BENCHMARK(BM_SyncTickSixteenTracksDue)->Unit(benchmark::kMicrosecond);

// 16 tracks of 20,000 events each, merged from the start to the end (a closed output steps over
// every merged event, so Start merges the whole song).
void BM_MergeSixteenLongTracks(benchmark::State& state) {
    using test::TrackBytes;
    using test::operator+=;
    test::ByteVec bytes = test::Header(1, 16, 480);
    for (int t = 0; t < 16; ++t) {
        TrackBytes track;
        for (int i = 0; i < 10000; ++i) {
            track.on(i == 0 ? static_cast<uint32_t>(t) : 120, static_cast<uint8_t>(40 + t), 90,
                     static_cast<uint8_t>(t));
            track.off(120, static_cast<uint8_t>(40 + t), static_cast<uint8_t>(t));
        }
        bytes += test::Chunk("MTrk", track.end().v);
    }
    CMidiFile file;
    file.OpenMemory(bytes, 'r', 1);
    std::vector<std::unique_ptr<CMidiTrack>> tracks;
    CMidiOut out;
    for (int t = 0; t < 16; ++t) {
        tracks.push_back(std::make_unique<CMidiTrack>());
        file.AddTrack(tracks.back().get());
        out.AttachTrack(tracks.back().get());
    }
    PrepareSongRead(0);
    file.ReadAll();
    for (auto _ : state) {
        out.Start();
        benchmark::DoNotOptimize(out.MergedCount());
    }
    state.SetItemsProcessed(state.iterations() * 16 * 20000);
}
BENCHMARK(BM_MergeSixteenLongTracks)->Unit(benchmark::kMillisecond);

// A song of 65,535 tracks (the most a file's header can count) of one note each, attached to
// the output as the field view attaches them.
struct ManyTrackSong {
    static constexpr int kTracks = 65535;
    ManyTrackSong() {
        using test::operator+=;
        bytes = test::Header(1, kTracks, 480);
        for (int t = 0; t < kTracks; ++t) {
            test::TrackBytes track;
            track.on(static_cast<uint32_t>(t % 480), static_cast<uint8_t>(t % 128), 90,
                     static_cast<uint8_t>(t % 16));
            track.off(120, static_cast<uint8_t>(t % 128), static_cast<uint8_t>(t % 16));
            bytes += test::Chunk("MTrk", track.end().v);
        }
    }
    void Read(CMidiOut& out) {
        file.OpenMemory(bytes, 'r', 1);
        for (int t = 0; t < kTracks; ++t) {
            tracks.push_back(std::make_unique<CMidiTrack>());
            file.AddTrack(tracks.back().get());
            out.AttachTrack(tracks.back().get());
        }
        PrepareSongRead(0);
        file.ReadAll();
    }
    // As stopping does it: each track freed in turn, leaving the file and the output.
    void Free() {
        for (auto& track : tracks) track->Free();
        tracks.clear();
        file.Close();
    }
    test::ByteVec bytes;
    CMidiFile file;
    std::vector<std::unique_ptr<CMidiTrack>> tracks;
};

// Playing's start: the song read into its tracks and merged (a closed output steps over every
// merged event, so Start merges the whole song).
void BM_StartManyOneNoteTracks(benchmark::State& state) {
    ManyTrackSong song;
    for (auto _ : state) {
        CMidiOut out;
        song.Read(out);
        out.Start();
        benchmark::DoNotOptimize(out.MergedCount());
        state.PauseTiming();
        song.Free();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartManyOneNoteTracks)->Unit(benchmark::kMillisecond)->Iterations(3);

// The stop: every track of the song freed, leaving the file and the output.
void BM_StopManyOneNoteTracks(benchmark::State& state) {
    ManyTrackSong song;
    for (auto _ : state) {
        state.PauseTiming();
        CMidiOut out;
        song.Read(out);
        out.Start();
        state.ResumeTiming();
        song.Free();
        benchmark::DoNotOptimize(out.GetTrackCount());
    }
}
BENCHMARK(BM_StopManyOneNoteTracks)->Unit(benchmark::kMillisecond)->Iterations(3);

// Real periods of the timer thread for KO_TIMER_SECONDS (60 by default): the song clock must
// stay exactly on the integer schedule (drift_ticks 0: the ticks counted equal the ticks that
// the elapsed periods are worth), and the lateness of the periods is reported as percentiles.
void BM_TimerScheduleRealPeriods(benchmark::State& state) {
    const char* env = std::getenv("KO_TIMER_SECONDS");
    const int seconds = env ? std::max(1, std::atoi(env)) : 60;
    CManualTimerService manual;  // the sync's own timer stays idle; the thread below drives it
    CPostQueue queue;
    struct BeatCounter : IPostReceiver {
        void OnPosted(int message, uintptr_t) override { beats += message == WM_SYNC_BEAT; }
        int beats = 0;
    } counter;
    const int id = queue.Register(&counter);
    for (auto _ : state) {
        SyncState* sync = AsSync(CreateSync(nullptr, {&queue, id}, 0, 10));
        StartSync(sync);
        CThreadTimer::Lateness lateness;
        lateness.reserve(static_cast<size_t>(seconds) * 110);
        {
            CThreadTimer timer(10, [sync] { return SyncTimerProc(sync); }, &lateness);
            std::this_thread::sleep_for(std::chrono::seconds(seconds));
        }
        const uint64_t periods = sync->msRun / 10;
        // Every period is worth 10 ms x 480 ticks / 0.5 s: 9.6 ticks, carried exactly.
        const uint64_t expected = periods * 10 * 480 * 1000 / 500000;
        const uint64_t beats = periods * 10 * 1000 / 500000;
        state.counters["periods"] = static_cast<double>(periods);
        state.counters["drift_ticks"] =
            static_cast<double>(static_cast<int64_t>(sync->songTick) - static_cast<int64_t>(expected));
        queue.Dispatch();
        state.counters["beats_posted"] = counter.beats;
        state.counters["beats_expected"] = static_cast<double>(beats);
        std::vector<std::chrono::nanoseconds> sorted = lateness;
        std::sort(sorted.begin(), sorted.end());
        auto percentile = [&sorted](double p) {
            if (sorted.empty()) return 0.0;
            const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()));
            return std::chrono::duration<double, std::milli>(sorted[i]).count();
        };
        state.counters["late_p50_ms"] = percentile(0.50);
        state.counters["late_p99_ms"] = percentile(0.99);
        state.counters["late_max_ms"] = percentile(1.0);
        DestroySync(sync);
    }
}
BENCHMARK(BM_TimerScheduleRealPeriods)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The program's sync on its own thread timer: KO_IDLE_SECONDS (10 by default) with a song
// playing (the clock started), then as long after it stopped. The process does nothing else, so
// its processor time is the timer's: cpu_playing_pct and cpu_idle_pct of one core.
void BM_SyncTimerProcessorTime(benchmark::State& state) {
    const char* env = std::getenv("KO_IDLE_SECONDS");
    const int seconds = env ? std::max(1, std::atoi(env)) : 10;
    CPostQueue queue;
    for (auto _ : state) {
        SyncState* sync = AsSync(CreateSync(nullptr, {&queue, 1}, 0, 10));
        StartSync(sync);
        double before = ProcessCpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        state.counters["cpu_playing_pct"] = 100.0 * (ProcessCpuSeconds() - before) / seconds;
        StopSync(sync);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the period that notices
        queue.Dispatch();
        before = ProcessCpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        state.counters["cpu_idle_pct"] = 100.0 * (ProcessCpuSeconds() - before) / seconds;
        DestroySync(sync);
        queue.Dispatch();
    }
}
BENCHMARK(BM_SyncTimerProcessorTime)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A song whose tempo event says a microsecond a quarter note (at 192 ticks a quarter), played as
// the field view plays it: the sync on its own thread timer, the output refilled on this thread,
// for KO_FAST_SONG_SECONDS (5 by default). The device writes each message to /dev/null, a
// system call a message as the ALSA sequencer's direct output makes. clocks is what the device
// was sent, clocks_per_period their number over the periods run, cpu_s and cpu_pct the process's
// processor time (the timer's and the refills') in seconds and in percent of one core.
void BM_OneMicrosecondSongPlays(benchmark::State& state) {
    const char* env = std::getenv("KO_FAST_SONG_SECONDS");
    const int seconds = env ? std::max(1, std::atoi(env)) : 5;
    class ClockCounter : public IMidiSink {
    public:
        explicit ClockCounter(std::shared_ptr<std::atomic<uint64_t>> clocks)
            : m_clocks(std::move(clocks)), m_fd(::open("/dev/null", O_WRONLY | O_CLOEXEC)) {}
        ~ClockCounter() override {
            if (m_fd >= 0) ::close(m_fd);
        }
        void SendShort(uint32_t message) override {
            if (message == kMidiClock) m_clocks->fetch_add(1, std::memory_order_relaxed);
            if (m_fd >= 0) benchmark::DoNotOptimize(::write(m_fd, &message, sizeof message));
        }
        void Reset() override {}

    private:
        std::shared_ptr<std::atomic<uint64_t>> m_clocks;
        int m_fd;
    };
    class CountingCatalog : public NullCatalog {
    public:
        std::unique_ptr<IMidiSink> Open(int) override { return std::make_unique<ClockCounter>(clocks); }
        std::shared_ptr<std::atomic<uint64_t>> clocks = std::make_shared<std::atomic<uint64_t>>(0);
    };
    // The music lasts 40 million ticks: longer than the play at 65,535 ticks a period.
    test::TrackBytes track;
    track.tempo(0, 1);
    for (int i = 0; i < 40; ++i) {
        track.on(i == 0 ? 0 : 1000000, static_cast<uint8_t>(40 + i), 90);
        track.off(96, static_cast<uint8_t>(40 + i));
    }
    using test::operator+=;
    test::ByteVec bytes = test::Header(0, 1, 192);
    bytes += test::Chunk("MTrk", track.end().v);

    for (auto _ : state) {
        CountingCatalog devices;
        CPostQueue queue;
        CSongSync sync;
        CMidiOut out;
        sync.Create(queue);
        sync.Open(0, 10);
        out.Create(queue);
        out.SetSync(&sync);
        out.Open(0, kProgramMidiOutFlags);
        CMidiFile file;
        file.OpenMemory(bytes, 'r', 1);
        CMidiTrack songTrack;
        file.AddTrack(&songTrack);
        out.AttachTrack(&songTrack);
        PrepareSongRead(0);
        file.ReadAll();
        sync.SetTempo(500000);
        out.Start();
        const double before = ProcessCpuSeconds();
        sync.Start();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end && sync.IsRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            queue.Dispatch();
        }
        const double cpu = ProcessCpuSeconds() - before;
        uint32_t ms = 0;
        {
            std::lock_guard<std::recursive_mutex> guard(sync.GetHandle()->lock);
            ms = sync.GetHandle()->msRun;
        }
        sync.Stop();
        queue.Dispatch();
        const double clocks = static_cast<double>(devices.clocks->load());
        state.counters["clocks"] = clocks;
        state.counters["clocks_per_period"] = ms ? clocks / (ms / 10.0) : 0.0;
        state.counters["cpu_s"] = cpu;
        state.counters["cpu_pct"] = 100.0 * cpu / seconds;
        songTrack.Free();
        PrepareSongRead(0);
    }
}
BENCHMARK(BM_OneMicrosecondSongPlays)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace ko
