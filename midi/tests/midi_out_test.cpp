// CMidiOut, CMidiSync and CSongSync under a timer fired by hand: merging tracks into time order
// in batches, keeping the queue filled, the end of a song, beats to steps, and the order in which
// the objects may go away.
#include "midi/output/midi_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "midi/devices/recording_device.h"
#include "midi/output/sync_timer.h"
#include "midi/testing/smf_bytes.h"

namespace ko {
namespace {

using test::ByteVec;
using test::TrackBytes;
using test::operator+=;
using Lines = std::vector<std::string>;

struct BeatLog : IMidiBeatTarget {
    void OnMidiBeat(int beatNumber) override { beats.push_back(beatNumber); }
    std::vector<int> beats;
};

// The program's pair of objects on one queue, and a song read into tracks attached to both the
// file and the output, as the field view does it.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sync = std::make_unique<CSongSync>();
        sync->Create(queue);
        ASSERT_TRUE(sync->Open(0, 10));
        out = std::make_unique<CMidiOut>();
        out->Create(queue);
        out->SetSync(sync.get());
        ASSERT_TRUE(out->Open(0, kProgramMidiOutFlags));
        sync->m_pView = &view;
    }
    void TearDown() override {
        tracks.clear();
        sync.reset();
        out.reset();
        PrepareSongRead(0);
        g_syncClockRunning.store(0);
    }

    void Load(const std::vector<TrackBytes>& songTracks, uint16_t division = 480) {
        ByteVec bytes = test::Header(1, static_cast<uint16_t>(songTracks.size()), division);
        for (const TrackBytes& t : songTracks) bytes += test::Chunk("MTrk", t.v);
        ASSERT_TRUE(file.OpenMemory(bytes, 'r', 1));
        tracks.clear();
        for (size_t i = 0; i < songTracks.size(); ++i) {
            tracks.push_back(std::make_unique<CMidiTrack>());
            file.AddTrack(tracks.back().get());
            out->AttachTrack(tracks.back().get());
        }
        PrepareSongRead(0);
        ASSERT_TRUE(file.ReadAll());
    }

    void Play() {
        out->Start();
        sync->Start();
    }

    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i) {
            timers.Fire();
            queue.Dispatch();
        }
    }

    CManualTimerService timers;
    testing::RecordingCatalog devices{1};
    CPostQueue queue;
    std::unique_ptr<CSongSync> sync;
    std::unique_ptr<CMidiOut> out;
    CMidiFile file;
    std::vector<std::unique_ptr<CMidiTrack>> tracks;
    BeatLog view;
};

// A track of `n` notes (note-on then note-off, alternating) `gap` ticks apart.
TrackBytes Notes(int n, uint32_t gap, uint8_t channel = 0) {
    TrackBytes t;
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 0)
            t.on(i == 0 ? 0 : gap, 60, 100, channel);
        else
            t.off(gap, 60, channel);
    }
    return t.end();
}

TEST_F(PlayerTest, EventsAtTheSameTickGoEarlierTrackFirst) {
    Load({TrackBytes{}.on(10, 60, 1, 0).end(), TrackBytes{}.on(10, 61, 1, 1).on(0, 62, 1, 1).end(),
          TrackBytes{}.on(5, 63, 1, 2).end()});
    ASSERT_EQ(out->MergeTracks(), 4);
    std::vector<std::pair<uint32_t, int>> got;
    for (int i = 0; i < 4; ++i) got.emplace_back(out->Merged()[i].time, out->Merged()[i].data[0]);
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, int>>{{5, 63}, {5, 60}, {0, 61}, {0, 62}}));
}

// Many tracks of notes at few distinct ticks, merged batch by batch, with a track freed after
// the first batch: every event comes out by its time, at equal times the earlier track's first,
// and the freed track's events stop while the others go on in the same order.
TEST_F(PlayerTest, ManyTracksMergeByTimeThenTrackOrderAcrossBatchesAndAFreedTrack) {
    struct Note {
        uint64_t time;
        int track, seq;
        bool operator==(const Note&) const = default;
    };
    constexpr int kTracks = 40;
    std::mt19937 rng(7);
    std::vector<TrackBytes> song(kTracks);
    std::vector<Note> expected;
    for (int t = 0; t < kTracks; ++t) {
        uint64_t time = 0;
        for (int seq = 0; seq < 10 + t; ++seq) {
            const uint32_t gap = std::uniform_int_distribution<uint32_t>(0, 2)(rng);
            time += gap;
            song[t].on(gap, static_cast<uint8_t>(t), static_cast<uint8_t>(seq + 1));
            expected.push_back({time, t, seq});
        }
        song[t].end();
    }
    std::stable_sort(expected.begin(), expected.end(), [](const Note& a, const Note& b) {
        return a.time != b.time ? a.time < b.time : a.track < b.track;
    });
    Load(song);
    constexpr int kFreed = 3;
    std::vector<Note> got;
    uint64_t clock = 0;
    for (int n; (n = out->MergeTracks()) > 0;) {
        for (int i = 0; i < n; ++i) {
            const MidiEvent& e = out->Merged()[i];
            got.push_back({clock += e.time, e.data[0], e.data[1] - 1});
        }
        if (tracks[kFreed]->GetOutput()) tracks[kFreed]->Free();
    }
    ASSERT_GT(expected.size(), size_t{CMidiOut::kBatch});
    std::vector<Note> left(expected.begin(), expected.begin() + CMidiOut::kBatch);
    for (size_t i = CMidiOut::kBatch; i < expected.size(); ++i)
        if (expected[i].track != kFreed) left.push_back(expected[i]);
    EXPECT_EQ(got, left);
    EXPECT_EQ(out->GetTrackCount(), kTracks - 1);
}

TEST_F(PlayerTest, ALongSongIsMergedInBatchesThatFollowOnInTime) {
    Load({Notes(1000, 3), Notes(500, 7, 1)});  // 1500 events
    struct Batch {
        int count;
        uint32_t firstDelta;
    };
    std::vector<Batch> batches;
    uint64_t clock = 0;
    std::vector<uint64_t> absolute;
    for (int n; (n = out->MergeTracks()) > 0;) {
        batches.push_back({n, out->Merged()[0].time});
        for (int i = 0; i < n; ++i) absolute.push_back(clock += out->Merged()[i].time);
    }
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].count, 512);
    EXPECT_EQ(batches[1].count, 512);
    EXPECT_EQ(batches[2].count, 476);
    // Deltas across batches add up to the events' places in the song: no time lost or doubled.
    EXPECT_TRUE(std::is_sorted(absolute.begin(), absolute.end()));
    EXPECT_EQ(absolute.back(), 3493u);  // the second track's last note: 499 x 7
}

TEST_F(PlayerTest, TheWholeSongPlaysInOrderThroughRefillsAndEndsOnce) {
    Load({Notes(1200, 2)});
    Play();
    EXPECT_EQ(MidiOutQueued(out->GetHandle()), 512);
    Tick(400);  // 1200 events 2 ticks apart: about 250 periods
    int notes = 0;
    for (const std::string& line : devices.log->Lines())
        notes += (line == "90 3C 64" || line == "80 3C 00") ? 1 : 0;
    EXPECT_EQ(notes, 1200);
    EXPECT_FALSE(sync->IsRunning());  // the end came and stopped the sync
    const Lines lines = devices.log->WithoutClocks();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "FC"), 1);
}

TEST_F(PlayerTest, AnEmptiedQueueWithMoreToMergeIsNotTheEnd) {
    Load({Notes(1200, 1)});
    Play();
    // The timer runs on while the refill requests wait undelivered.
    timers.Fire(60);
    EXPECT_EQ(MidiOutQueued(out->GetHandle()), 0);
    queue.Dispatch();
    EXPECT_TRUE(sync->IsRunning());
    EXPECT_GT(MidiOutQueued(out->GetHandle()), 0);
}

TEST_F(PlayerTest, ARefillThatArrivesAfterTheStopQueuesNothing) {
    Load({Notes(1200, 1)});
    Play();
    timers.Fire(40);  // the refill request is posted, not yet delivered
    ASSERT_GT(queue.Pending(), 0u);
    sync->Stop();
    queue.Dispatch();
    EXPECT_EQ(MidiOutQueued(out->GetHandle()), 0);
}

TEST_F(PlayerTest, BeatsCountFromThePlayOffset) {
    Load({Notes(40, 480)});
    sync->m_nBeatCount = 0;
    sync->m_nBeatNumber = 4;
    Play();
    Tick(100);
    EXPECT_EQ(view.beats, (std::vector<int>{5, 6}));
    EXPECT_EQ(sync->m_nBeatCount, 2);
}

TEST_F(PlayerTest, ABeatForAViewThatHasGoneIsDropped) {
    Load({Notes(40, 480)});
    Play();
    timers.Fire(60);
    sync->m_pView = nullptr;  // the view closed with a beat pending
    queue.Dispatch();
    EXPECT_TRUE(view.beats.empty());
    EXPECT_EQ(sync->m_nBeatCount, 1);
}

TEST_F(PlayerTest, DestroyingTheSyncWithBeatsPendingDropsThem) {
    Load({Notes(40, 480)});
    Play();
    timers.Fire(60);
    ASSERT_GT(queue.Pending(), 0u);
    sync.reset();  // the frame deletes the sync first, then the output
    queue.Dispatch();
    EXPECT_TRUE(view.beats.empty());
    out.reset();
    EXPECT_EQ(queue.Pending(), 0u);
    EXPECT_EQ(timers.LiveTimers(), 0);
}

TEST_F(PlayerTest, AFreedTrackLeavesTheOutput) {
    Load({Notes(4, 1), Notes(4, 1)});
    ASSERT_EQ(out->GetTrackCount(), 2);
    tracks[0]->Free();
    EXPECT_EQ(out->GetTrackCount(), 1);
    out.reset();
    EXPECT_EQ(tracks[1]->GetOutput(), nullptr);
}

TEST_F(PlayerTest, ADeviceThatWillNotOpenLeavesTheOutputClosedAndOffTheList) {
    out->Close();
    devices.Refuse(0);
    EXPECT_FALSE(out->Open(0, kProgramMidiOutFlags));
    EXPECT_FALSE(out->IsOpen());
    EXPECT_TRUE(sync->GetHandle()->outputs.empty());
    EXPECT_TRUE(out->Open(kMidiMapper, kProgramMidiOutFlags));
    EXPECT_EQ(out->GetName(), "Mapper");
}

TEST_F(PlayerTest, ReadingASongGivesTheSyncItsResolution) {
    Load({Notes(4, 96)}, 96);
    EXPECT_EQ(sync->GetHandle()->resolution, 96);
}

TEST(MidiSync, BpmToTempo) {
    struct Case {
        double bpm;
        uint32_t tempo;
    };
    for (const Case& c : {Case{120.0, 500000}, Case{0.0, 500000}, Case{90.0, 666666},
                          Case{-3.0, 500000}, Case{1e12, 0}})
        EXPECT_EQ(CMidiSync::BpmToTempo(c.bpm), c.tempo) << c.bpm;
}

TEST(MidiSync, ARefusedTimerLeavesTheSyncClosedAndEveryCallHarmless) {
    CManualTimerService timers;
    timers.RefuseStarts(true);
    CPostQueue queue;
    CSongSync sync;
    sync.Create(queue);
    EXPECT_FALSE(sync.Open(0, 10));
    sync.Start();
    sync.SetResolution(96);
    EXPECT_FALSE(sync.SetTempo(400000));
    sync.Stop();
    EXPECT_FALSE(sync.IsRunning());
}

// The real timer thread: a short song's beats arrive before its end, in order, and everything
// stops and goes away cleanly.
TEST(MidiThreads, ASongPlaysOnTheTimerThread) {
    testing::RecordingCatalog devices(1);
    CPostQueue queue;
    BeatLog view;
    auto sync = std::make_unique<CSongSync>();
    sync->Create(queue);
    ASSERT_TRUE(sync->Open(0, 10));
    auto out = std::make_unique<CMidiOut>();
    out->Create(queue);
    out->SetSync(sync.get());
    ASSERT_TRUE(out->Open(0, kProgramMidiOutFlags));
    sync->m_pView = &view;

    CMidiFile file;
    ByteVec bytes = test::Header(0, 1, 96);
    bytes += test::Chunk("MTrk", Notes(6, 48).v);  // 240 ticks at 96 a beat: 2.5 beats
    ASSERT_TRUE(file.OpenMemory(bytes, 'r', 0));
    CMidiTrack track;
    file.AddTrack(&track);
    out->AttachTrack(&track);
    PrepareSongRead(0);
    ASSERT_TRUE(file.ReadAll());
    ASSERT_TRUE(sync->SetTempo(100000));  // 0.1 s a beat
    out->Start();
    sync->Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sync->IsRunning() && std::chrono::steady_clock::now() < deadline) {
        queue.Dispatch();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(sync->IsRunning());
    EXPECT_EQ(view.beats, (std::vector<int>{1, 2}));
    sync.reset();
    out.reset();
    PrepareSongRead(0);
}

}  // namespace
}  // namespace ko
