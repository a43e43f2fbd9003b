// The output engine under a timer fired by hand, with recording devices: the song clock, beats,
// clocks, due events, the queue and its refill request, silencing, the end of a song.
#include "midi/output/midi_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "midi/devices/recording_device.h"
#include "midi/output/sync_timer.h"

namespace ko {
namespace {

using Lines = std::vector<std::string>;

MidiEvent Ev(uint32_t time, uint8_t kind, uint8_t d1 = 0, uint8_t d2 = 0) {
    return MidiEvent{time, kind, {d1, d2, 0}};
}

MidiEvent Tempo(uint32_t time, uint32_t us) {
    return MidiEvent{time, kMidiKindTempo,
                     {uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)}};
}

struct RecordingReceiver : IPostReceiver {
    void OnPosted(int message, uintptr_t lparam) override { got.emplace_back(message, lparam); }
    int Count(int message) const {
        int n = 0;
        for (const auto& m : got) n += m.first == message ? 1 : 0;
        return n;
    }
    std::vector<std::pair<int, uintptr_t>> got;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        syncId = queue.Register(&syncWindow);
        outId = queue.Register(&outWindow);
        sync = AsSync(CreateSync(nullptr, {&queue, syncId}, 0, 10));
        ASSERT_NE(sync, nullptr);
        out = AsMidiOut(OpenMidiOut({&queue, outId}, 0, sync, kProgramMidiOutFlags));
        ASSERT_NE(out, nullptr);
    }
    void TearDown() override {
        CloseMidiOut(out);
        DestroySync(sync);
        g_syncClockRunning.store(0);
    }

    // Fires the timer and delivers what was posted.
    void Tick(int times = 1) {
        timers.Fire(times);
        queue.Dispatch();
    }

    CManualTimerService timers;
    testing::RecordingCatalog devices{2};
    CPostQueue queue;
    RecordingReceiver syncWindow, outWindow;
    int syncId = 0, outId = 0;
    SyncState* sync = nullptr;
    MidiOutState* out = nullptr;
};

TEST_F(EngineTest, TheSongClockAdvancesInWholeTicksWithTheRemainderCarried) {
    StartSync(sync);
    std::vector<uint32_t> steps;
    uint32_t last = 0;
    for (int i = 0; i < 6; ++i) {
        Tick();
        steps.push_back(sync->songTick - last);
        last = sync->songTick;
    }
    EXPECT_EQ(steps, (std::vector<uint32_t>{9, 10, 9, 10, 10, 9}));
    Tick(94);  // one second in all
    EXPECT_EQ(sync->songTick, 960u);
    EXPECT_EQ(sync->msRun, 1000u);
}

TEST_F(EngineTest, OneSecondAt120BpmIsTwoBeatsAnd48Clocks) {
    StartSync(sync);
    Tick(100);
    EXPECT_EQ(syncWindow.Count(WM_SYNC_BEAT), 2);
    int clocks = 0;
    for (const std::string& line : devices.log->Lines()) clocks += line == "F8" ? 1 : 0;
    EXPECT_EQ(clocks, 48);
    EXPECT_EQ(devices.log->Lines().front(), "FA");
}

// However fast the song, a period posts at most one beat, which counts every whole beat that
// passed, and sends at most one beat's 24 clocks; up to a beat a period (6,000 a minute) every
// beat and clock goes out as it comes.
TEST_F(EngineTest, APeriodPostsAtMostOneBeatAndTwentyFourClocks) {
    struct Case {
        int resolution;
        uint32_t tempo;          // microseconds a quarter note
        int beatMessages;        // in 100 periods
        uintptr_t beats;         // the beats they count
        int clocks;
    };
    const Case cases[] = {
        {480, 500000, 2, 2, 48},          // 120 a minute
        {480, 10000, 100, 100, 2400},     // 6,000 a minute: a beat a period
        {96, 10000, 100, 100, 2400},
        {24, 1000, 100, 1000, 2400},      // ten beats a period
        {480, 1, 100, 13653, 2400},       // 65,535 ticks a period, the most it counts
        {192, 1, 100, 34132, 2400},
        {1, 1, 100, 1000000, 2400},       // 10,000 ticks a period, each a beat and a clock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.resolution << " ticks, " << c.tempo << " us");
        SetSyncResolution(sync, c.resolution);
        SetSyncTempo(sync, c.tempo);
        StartSync(sync);
        syncWindow.got.clear();
        devices.log->Clear();
        int mostClocks = 0;
        int clocks = 0;
        for (int i = 0; i < 100; ++i) {
            const size_t before = devices.log->Lines().size();
            Tick();
            const int sent = static_cast<int>(devices.log->Lines().size() - before);
            mostClocks = std::max(mostClocks, sent);
            clocks += sent;
        }
        uintptr_t beats = 0;
        for (const auto& [message, count] : syncWindow.got)
            if (message == WM_SYNC_BEAT) beats += count;
        EXPECT_EQ(syncWindow.Count(WM_SYNC_BEAT), c.beatMessages);
        EXPECT_EQ(beats, c.beats);
        EXPECT_EQ(clocks, c.clocks);
        EXPECT_LE(mostClocks, 24);
        StopSync(sync);
    }
}

TEST_F(EngineTest, ATempoEventHalvesTheRateFromTheNextPeriod) {
    ASSERT_EQ(PutMidiOut(out, Tempo(0, 1000000)), 0);
    ASSERT_EQ(PutMidiOut(out, Ev(100000, 0x90, 60, 1)), 0);  // keeps the queue busy
    StartSync(sync);
    Tick();  // plays the tempo; this period still ran at the old rate
    EXPECT_EQ(sync->songTick, 9u);
    Tick(100);
    EXPECT_EQ(sync->songTick, 9u + 480u);
}

TEST_F(EngineTest, TempoAndResolutionLimits) {
    EXPECT_EQ(SetSyncTempo(sync, 0), static_cast<int>(kMidiErrorTempo));
    EXPECT_EQ(sync->tempo256, uint64_t{500000} << 8);
    struct Case {
        int resolution;
        int expectResolution;
        int expectTicksPerClock;
    };
    for (const Case& c : {Case{960, 960, 40}, Case{961, 960, 40}, Case{23, 23, 1},
                          Case{96, 96, 4}, Case{0, 96, 4}}) {
        SetSyncResolution(sync, c.resolution);
        EXPECT_EQ(sync->resolution, c.expectResolution) << c.resolution;
        EXPECT_EQ(sync->ticksPerClock, c.expectTicksPerClock) << c.resolution;
        EXPECT_EQ(sync->numerator, uint64_t{10} * c.expectResolution * 256000) << c.resolution;
    }
}

TEST_F(EngineTest, EventsAreSentWhenDueAndWithTheirOwnStatus) {
    // Deltas: 0, 9 (due at tick 9), 1 (tick 10), 9 (tick 19).
    PutMidiOut(out, Ev(0, 0x90, 60, 100));
    PutMidiOut(out, Ev(9, 0x90, 62, 100));
    PutMidiOut(out, Ev(1, 0x80, 60, 0));
    PutMidiOut(out, Ev(9, 0xC1, 5));
    StartSync(sync);
    devices.log->Clear();
    Tick();  // tick 9
    EXPECT_EQ(devices.log->WithoutClocks(), (Lines{"90 3C 64", "90 3E 64"}));
    devices.log->Clear();
    Tick();  // tick 19
    EXPECT_EQ(devices.log->WithoutClocks(), (Lines{"80 3C 00", "C1 05"}));
}

TEST_F(EngineTest, StoppingSilencesExactlyTheSoundingNotesBeforeTheReset) {
    PutMidiOut(out, Ev(0, 0x90, 60, 100));
    PutMidiOut(out, Ev(0, 0x91, 60, 100));
    PutMidiOut(out, Ev(0, 0x92, 64, 100));
    PutMidiOut(out, Ev(0, 0x91, 60, 0));   // note-on velocity 0 ends the note
    PutMidiOut(out, Ev(0, 0x85, 70, 0));   // a note-off for a note never started
    StartSync(sync);
    Tick();
    devices.log->Clear();
    StopSync(sync);
    Lines expected = {"FC", "90 3C 00", "92 40 00"};
    for (int c = 0; c < 16; ++c) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02X 7B 00", 0xB0 + c);
        expected.push_back(buf);
    }
    expected.push_back("reset");
    EXPECT_EQ(devices.log->Lines(), expected);
    // Nothing sounds any more: a second silencing sends no note-offs.
    devices.log->Clear();
    AllNotesOff(out);
    EXPECT_EQ(devices.log->Lines().size(), 17u);
}

TEST_F(EngineTest, TheQueueHolds512AndAsksForMoreWhenItFallsFrom128To127) {
    // One tick a period, one event a tick.
    SetSyncTempo(sync, 4800000);
    for (int i = 0; i < 512; ++i) ASSERT_EQ(PutMidiOut(out, Ev(1, 0xB0, 7, 1)), 0) << i;
    EXPECT_EQ(PutMidiOut(out, Ev(1, 0xB0, 7, 1)), -1);
    StartSync(sync);
    Tick(384);
    EXPECT_EQ(out->count, 128);
    EXPECT_EQ(outWindow.Count(WM_MIDIOUT_REFILL), 0);
    Tick();
    EXPECT_EQ(out->count, 127);
    ASSERT_EQ(outWindow.Count(WM_MIDIOUT_REFILL), 1);
    EXPECT_EQ(outWindow.got.back().second, reinterpret_cast<uintptr_t>(out));
    Tick(127);
    EXPECT_EQ(outWindow.Count(WM_MIDIOUT_REFILL), 1);
}

TEST_F(EngineTest, TheEndIsPostedOnceAndAgainAfterANewStart) {
    PutMidiOut(out, Ev(5, 0x90, 60, 100));
    StartSync(sync);
    Tick();  // plays the note: the queue was busy this period
    EXPECT_EQ(syncWindow.Count(WM_SYNC_END), 0);
    Tick(5);
    EXPECT_EQ(syncWindow.Count(WM_SYNC_END), 1);
    StartSync(sync);
    Tick(3);
    EXPECT_EQ(syncWindow.Count(WM_SYNC_END), 2);
}

TEST_F(EngineTest, NoEndWhileAnOutputHasMoreToCome) {
    SetMidiOutSourceExhausted(out, false);
    StartSync(sync);
    Tick(10);
    EXPECT_EQ(syncWindow.Count(WM_SYNC_END), 0);
    SetMidiOutSourceExhausted(out, true);
    Tick();
    EXPECT_EQ(syncWindow.Count(WM_SYNC_END), 1);
}

TEST_F(EngineTest, ASyncWithoutOutputsEndsAtItsFirstPeriod) {
    CloseMidiOut(out);
    out = nullptr;
    StartSync(sync);
    Tick();
    EXPECT_EQ(syncWindow.Count(WM_SYNC_END), 1);
}

TEST_F(EngineTest, TheClockRunningByteFollowsTheSync) {
    StartSync(sync);
    Tick();
    EXPECT_EQ(g_syncClockRunning.load(), 1);
    StopSync(sync);
    Tick();
    EXPECT_EQ(g_syncClockRunning.load(), 0);
}

TEST_F(EngineTest, MetaEventsArePostedToTheOutputsWindow) {
    PutMidiOut(out, MidiEvent{0, 5, {1, 2, 3}});
    StartSync(sync);
    Tick();
    ASSERT_EQ(outWindow.Count(WM_MIDIOUT_META + 5), 1);
    EXPECT_EQ(outWindow.got.front().second, 0x010203u);
}

TEST_F(EngineTest, AnImmediateEventIsSentAtOnce) {
    devices.log->Clear();
    PutMidiOut(out, Ev(0xFFFFFFFF, 0xB2, 10, 64));
    EXPECT_EQ(devices.log->Lines(), (Lines{"B2 0A 40"}));
    EXPECT_EQ(out->count, 0);
}

TEST_F(EngineTest, AnOutputWithoutASyncSendsWhatItIsGiven) {
    MidiOutState* lone = AsMidiOut(OpenMidiOut({&queue, outId}, 1, nullptr, kProgramMidiOutFlags));
    ASSERT_NE(lone, nullptr);
    devices.log->Clear();
    PutMidiOut(lone, Ev(500, 0x90, 60, 1));
    EXPECT_EQ(devices.log->Lines(), (Lines{"90 3C 01"}));
    CloseMidiOut(lone);
}

TEST_F(EngineTest, DevicesThatDoNotExistOrDoNotOpen) {
    struct Case {
        int device;
        bool refuse;
        uintptr_t expect;  // 0: opens
    };
    for (const Case& c : {Case{2, false, kMidiErrorDevice}, Case{-5, false, kMidiErrorDevice},
                          Case{1, true, kMidiErrorDevice}, Case{kMidiMapper, false, 0},
                          Case{-1, false, 0}}) {
        testing::RecordingCatalog catalog(2);
        if (c.refuse) catalog.Refuse(c.device);
        const uintptr_t h = OpenMidiOut({&queue, outId}, c.device, sync, kProgramMidiOutFlags);
        if (c.expect) {
            EXPECT_EQ(h, c.expect) << c.device;
            EXPECT_EQ(sync->outputs.size(), 1u) << c.device;
        } else {
            ASSERT_FALSE(IsMidiError(h)) << c.device;
            EXPECT_EQ(AsMidiOut(h)->deviceId, kMidiMapper);
            CloseMidiOut(AsMidiOut(h));
        }
    }
    SetMidiDevices(&devices);
}

TEST_F(EngineTest, Descriptions) {
    std::string name;
    EXPECT_TRUE(GetMidiOutDescription(1, name));
    EXPECT_EQ(name, "Device 1");
    EXPECT_TRUE(GetMidiOutDescription(-1, name));
    EXPECT_EQ(name, "Mapper");
    EXPECT_FALSE(GetMidiOutDescription(2, name));
    EXPECT_EQ(MidiInit(), 315);
}

TEST_F(EngineTest, ClosingAnOutputTakesItOffTheSyncsList) {
    MidiOutState* second = AsMidiOut(OpenMidiOut({&queue, outId}, 1, sync, kProgramMidiOutFlags));
    ASSERT_EQ(sync->outputs.size(), 2u);
    CloseMidiOut(out);
    out = nullptr;
    EXPECT_EQ(sync->outputs, std::vector<MidiOutState*>{second});
    DestroySync(sync);
    sync = nullptr;
    EXPECT_EQ(second->sync, nullptr);  // the sync went first: the output lives on alone
    CloseMidiOut(second);
}

TEST_F(EngineTest, TheTimerSleepsWhileTheSyncIsStopped) {
    // Made stopped: the first period finds nothing to do and the timer sleeps.
    Tick(20);
    EXPECT_EQ(timers.TicksRun(), 1);
    EXPECT_EQ(timers.SleepingTimers(), 1);
    StartSync(sync);
    EXPECT_EQ(timers.SleepingTimers(), 0);
    Tick(30);
    EXPECT_EQ(timers.TicksRun(), 31);
    EXPECT_EQ(g_syncClockRunning.load(), 1);
    // Stopped: one more period tells the view the clock has stopped, then none.
    StopSync(sync);
    Tick(20);
    EXPECT_EQ(timers.TicksRun(), 32);
    EXPECT_EQ(g_syncClockRunning.load(), 0);
    EXPECT_EQ(timers.SleepingTimers(), 1);
    // The end of a song stops the sync the same way.
    const int ends = syncWindow.Count(WM_SYNC_END);
    StartSync(sync);
    Tick(2);  // no events queued: the end is posted at once
    ASSERT_EQ(syncWindow.Count(WM_SYNC_END), ends + 1);
    StopSync(sync);  // what CSongSync::OnSyncEnd does
    Tick(20);
    EXPECT_EQ(timers.TicksRun(), 35);
}

TEST_F(EngineTest, AStartWhileAPeriodRunsKeepsTheTimerAwake) {
    Tick();
    ASSERT_EQ(timers.SleepingTimers(), 1);
    // The period after a stop finds the sync started again: a period that lost the race with
    // the start must not put the timer to sleep under a running clock.
    StartSync(sync);
    Tick();
    StopSync(sync);
    StartSync(sync);
    Tick(10);
    EXPECT_EQ(timers.SleepingTimers(), 0);
    EXPECT_EQ(timers.TicksRun(), 12);
}

TEST(SyncCreation, TheTimerServiceDecidesThePeriodOrRefuses) {
    CManualTimerService timers;
    CPostQueue queue;
    timers.SetMinPeriod(20);
    SyncState* sync = AsSync(CreateSync(nullptr, {&queue, 1}, 0, 10));
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(timers.LastPeriod(), 20);
    StartSync(sync);
    timers.Fire(50);  // one second of 20 ms periods
    EXPECT_EQ(sync->songTick, 960u);
    DestroySync(sync);
    EXPECT_EQ(timers.LiveTimers(), 0);

    timers.RefuseStarts(true);
    EXPECT_EQ(CreateSync(nullptr, {&queue, 1}, 0, 10), kMidiErrorTimer);
}

TEST(SyncCreation, VerySlowTemposDoNotOverflowTheClock) {
    CManualTimerService timers;
    CPostQueue queue;
    SyncState* sync = AsSync(CreateSync(nullptr, {&queue, 1}, 0, 10));
    SetSyncResolution(sync, 960);
    SetSyncTempo(sync, 0xFFFFFF);  // the slowest tempo a file can give
    StartSync(sync);
    timers.Fire(1000);
    // 10 s x 960 ticks per 16.78 s.
    EXPECT_EQ(sync->songTick, 572u);
    DestroySync(sync);
}

}  // namespace
}  // namespace ko
