// The field view's playback under a timer fired by hand: the animation timer and step, the end
// rules, and songs that drive the show beat by beat, with recording MIDI devices; and once with
// the clock on its own thread and the synthesizer loading on another.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/animation_options_dlg.h"
#include "dialogs/comments_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/midi_out_device_dlg.h"
#include "dialogs/song_dlg.h"
#include "dialogs/song_list_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/testing/view_harness.h"
#include "fieldview/testing/view_probe.h"
#include "midi/devices/recording_device.h"
#include "midi/devices/system_devices.h"
#include "midi/output/sync_timer.h"
#include "midi/testing/smf_bytes.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/testing/small_shows.h"
#include "platform/base/command_target.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

namespace fs = std::filesystem;
using test::ByteVec;
using test::TrackBytes;
using test::operator+=;
using Texts = std::vector<std::string>;
using test::AddShape;
using test::FakeViewHost;
using test::FakeViewWindow;

constexpr CRect kRect(720, 360, 1440, 720);

// A song of `beats` beats at `division`: a note on every beat, on as many tracks as asked.
ByteVec Song(int beats, uint16_t division = 480, int tracks = 1, uint32_t tempo = 0) {
    ByteVec bytes = test::Header(1, static_cast<uint16_t>(tracks), division);
    for (int t = 0; t < tracks; ++t) {
        TrackBytes track;
        if (tempo && t == 0) track.tempo(0, tempo);
        for (int b = 0; b < beats; ++b) {
            track.on(b == 0 ? 0 : division / 2, static_cast<uint8_t>(60 + t), 90);
            track.off(division / 2, static_cast<uint8_t>(60 + t));
        }
        bytes += test::Chunk("MTrk", track.end().v);
    }
    return bytes;
}

struct PlaybackFixture : ::testing::Test, test::BasicViewHarness<test::kServicePorts> {
    // The view is made once the timers and the devices below are installed.
    PlaybackFixture() : BasicViewHarness(test::ViewMade::kByBuildView) {
        BuildView();
    }
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ko-playback-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        view->OnActivateView(true);
        doc.m_bStopAtEnd = 0;  // shows here have few formations, and the end rules are tested alone
    }
    void TearDown() override {
        view.reset();
        host.midi.Destroy();
        fs::remove_all(dir);
        PrepareSongRead(0);
        g_syncClockRunning.store(0);
    }

    std::string Write(const std::string& name, const ByteVec& bytes) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // Delivers the animation ticks posted so far.
    void DeliverTicks() {
        while (delivered < window.postedTicks) {
            ++delivered;
            view->OnPostedAnimationTick();
        }
    }
    // One animation timer period: its tick and what it posted.
    void TimerTick() {
        view->OnTimer(kAnimationTimer);
        DeliverTicks();
    }
    // Sync periods, with their beats delivered and the ticks they post.
    void SyncPeriods(int n) {
        for (int i = 0; i < n; ++i) {
            timers.Fire();
            host.midi.m_queue.Dispatch();
            DeliverTicks();
        }
    }

    CManualTimerService timers;
    testing::RecordingCatalog devices{1};
    fs::path dir;
    int delivered = 0;
};

// ---- The timer

TEST_F(PlaybackFixture, TheTimerPeriodFollowsTheTempoWithinItsRange) {
    struct Case {
        int tempo;
        int ms;
    };
    for (const Case& c : {Case{300, 200}, Case{10, 6000}, Case{120, 500}, Case{0, 6000},
                          Case{65535, 200}, Case{-40, 6000}}) {
        doc.m_nTempo = c.tempo;
        view->OnAnimateStart();
        EXPECT_EQ(window.Running(kAnimationTimer), c.ms) << c.tempo;
        view->OnAnimateStop();
        EXPECT_EQ(window.Running(kAnimationTimer), 0) << c.tempo;
    }
}

TEST_F(PlaybackFixture, TimerTicksAdvanceTheShowAndNeverQueueMoreThanOneStep) {
    AddShape(doc, 40, kindRectangle, kRect);
    view->OnAnimateStart();
    view->OnTimer(kAnimationTimer);
    view->OnTimer(kAnimationTimer);  // the first tick's step has not been taken yet
    EXPECT_EQ(window.postedTicks, 1);
    DeliverTicks();
    EXPECT_EQ(doc.m_nCurrentStep, 1);
    TimerTick();
    EXPECT_EQ(doc.m_nCurrentStep, 2);
    EXPECT_EQ(window.Running(kAnimationTimer), 200);
}

TEST_F(PlaybackFixture, LoopAtEndRunsOnToAMultipleOfTenThenStartsAgain) {
    struct Case {
        int lastFormation;
        std::vector<int> steps;  // from the last formation's step on
    };
    for (const Case& c : {Case{23, {24, 25, 26, 27, 28, 29, 30, 0, 1}}, Case{20, {0, 1}}}) {
        CKoDoc show;
        FakeViewWindow w;
        CKoView v(&show, &w);
        v.OnActivateView(true);
        AddShape(show, c.lastFormation, kindRectangle, kRect);
        show.m_bLoopAtEnd = 1;
        show.m_nCurrentStep = c.lastFormation;
        v.OnAnimateStart();
        std::vector<int> got;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            v.OnPostedAnimationTick();
            got.push_back(show.m_nCurrentStep);
        }
        EXPECT_EQ(got, c.steps) << c.lastFormation;
        show.SetAnimate(FALSE);
    }
}

TEST_F(PlaybackFixture, StopAtEndStopsWhereNoFormationFollows) {
    AddShape(doc, 2, kindRectangle, kRect);
    doc.m_bStopAtEnd = 1;
    doc.m_nCurrentStep = 1;
    view->OnAnimateStart();
    view->OnPostedAnimationTick();
    EXPECT_EQ(doc.m_nCurrentStep, 2);
    view->OnPostedAnimationTick();
    EXPECT_EQ(doc.m_nCurrentStep, 2);
    EXPECT_FALSE(doc.m_bAnimating);
    EXPECT_EQ(window.Running(kAnimationTimer), 0);
}

TEST_F(PlaybackFixture, StopAtEachPictureStillLeavesThePictureItStartedOn) {
    AddShape(doc, 0, kindRectangle, kRect);
    AddShape(doc, 3, kindRectangle, kRect);
    AddShape(doc, 50, kindRectangle, kRect);
    doc.m_bStopAtPicture = 1;
    doc.m_bStopAtEnd = 0;
    view->OnAnimateStart();
    for (int i = 0; i < 5 && doc.m_bAnimating; ++i) view->OnPostedAnimationTick();
    EXPECT_EQ(doc.m_nCurrentStep, 3);
    EXPECT_FALSE(doc.m_bAnimating);
}

TEST_F(PlaybackFixture, StepBeepBeepsEachStep) {
    AddShape(doc, 40, kindRectangle, kRect);
    doc.m_bStepBeep = 1;
    view->OnAnimateStart();
    view->OnPostedAnimationTick();
    view->OnPostedAnimationTick();
    EXPECT_EQ(host.beeps, 2);
}

// ---- Songs

TEST_F(PlaybackFixture, ASongStartedInsideItsRangeReadsFromThatBeatAndItsBeatsMoveTheShow) {
    const std::string path = Write("song.mid", Song(16));
    doc.m_songs = {"0 16 " + path};
    doc.m_nCurrentStep = 4;
    view->OnAnimateStart();
    ASSERT_TRUE(doc.m_bSongPlaying);
    EXPECT_EQ(g_songStartTick, 4u * 480);
    ASSERT_NE(view->SongSync(), nullptr);
    EXPECT_TRUE(view->SongSync()->IsRunning());
    EXPECT_EQ(view->SongSync()->m_nBeatNumber, 4);
    // Half a second at 120 bpm is one beat: the step becomes 5, and the tick takes it to 6.
    SyncPeriods(50);
    EXPECT_EQ(doc.m_nCurrentStep, 6);
    // The first timer tick after the start does not start the song again.
    const std::vector<int> opened = devices.opened;
    TimerTick();
    EXPECT_TRUE(view->SongSync()->IsRunning());
    EXPECT_EQ(view->SongSync()->m_nBeatNumber, 5);
    EXPECT_EQ(doc.m_nCurrentStep, 6);  // the beats move the show, not the timer
    // The notes reached the device.
    const Texts lines = devices.log->WithoutClocks();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "90 3C 5A"), lines.end());
}

TEST_F(PlaybackFixture, ASongShorterThanItsEntryShortensTheEntry) {
    const std::string path = Write("short.mid", Song(12));
    doc.m_songs = {"0 16 " + path};
    view->OnAnimateStart();
    EXPECT_EQ(doc.m_songs, (Texts{"0000    0012    " + path}));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(PlaybackFixture, ASongIsMeasuredByAllItsTracksWhateverTheirBytesHold) {
    // The first track's name holds the bytes of a chunk tag; the second is the longer, 12 beats.
    ByteVec bytes = test::Header(1, 2, 480);
    bytes += test::Chunk("MTrk",
                         TrackBytes{}.text(0, 3, "MTrk lead").on(0, 60).off(960, 60).end().v);
    TrackBytes melody;
    for (int b = 0; b < 12; ++b) melody.on(b == 0 ? 0 : 240, 64).off(240, 64);
    bytes += test::Chunk("MTrk", melody.end().v);
    const std::string path = Write("named.mid", bytes);
    // Only an entry longer than the song is cut to it, and only then is the show modified.
    struct Case {
        int steps;         // of the song's entry
        const char* kept;  // the entry after the start
        bool modified;
    };
    for (const Case& c : {Case{12, "0 12 ", false}, Case{16, "0000    0012    ", true},
                          Case{8, "0 8 ", false}}) {
        SCOPED_TRACE(c.steps);
        doc.m_songs = {"0 " + std::to_string(c.steps) + " " + path};
        doc.m_nCurrentStep = 0;
        doc.SetModifiedFlag(FALSE);
        view->OnAnimateStart();
        EXPECT_TRUE(doc.m_bSongPlaying);
        EXPECT_EQ(doc.m_songs, (Texts{c.kept + path}));
        EXPECT_EQ(doc.IsModified(), c.modified);
        view->OnAnimateStop();
    }
}

TEST_F(PlaybackFixture, AHighResolutionSongIsRescaledWithItsTracksKeptTogether) {
    // Deltas of 3 at 960 a beat: each halved alone they would drift by half a tick each.
    ByteVec bytes = test::Header(1, 2, 960);
    for (int t = 0; t < 2; ++t) {
        TrackBytes track;
        for (int i = 0; i < 100; ++i) track.on(3, static_cast<uint8_t>(60 + t), 1);
        bytes += test::Chunk("MTrk", track.end().v);
    }
    doc.m_songs = {"0 16 " + Write("fine.mid", bytes)};
    view->OnAnimateStart();
    ASSERT_TRUE(doc.m_bSongPlaying);
    EXPECT_EQ(view->SongSync()->GetHandle()->resolution, 480);
    ASSERT_EQ(test::ViewProbe::SongTracks(*view).size(), 2u);
    uint64_t end = 0;
    for (int i = 0; i < test::ViewProbe::SongTracks(*view)[0]->GetCount(); ++i)
        end += test::ViewProbe::SongTracks(*view)[0]->GetEvent(i)->time;
    EXPECT_EQ(end, 300u * 480 / 960);
}

TEST_F(PlaybackFixture, ASongWithoutATempoPlaysAtTheStandardTempoNotTheLastSongs) {
    doc.m_songs = {"0 8 " + Write("slow.mid", Song(8, 480, 1, 1000000)),
                   "8 8 " + Write("plain.mid", Song(8))};
    doc.m_nCurrentStep = 2;  // the slow tempo stands before the start point
    view->OnAnimateStart();
    EXPECT_EQ(view->SongSync()->GetHandle()->tempo256, uint64_t{1000000} << 8);
    view->OnAnimateStop();
    doc.m_nCurrentStep = 8;
    view->OnAnimateStart();
    EXPECT_EQ(view->SongSync()->GetHandle()->tempo256, uint64_t{500000} << 8);
}

TEST_F(PlaybackFixture, ASongWithNoBeatsIsReportedOnceAndNotStarted) {
    ByteVec bytes = test::Header(1, 1, 480);
    bytes += test::Chunk("MTrk", TrackBytes{}.text(0, 1, "nothing").end().v);
    doc.m_songs = {"0 16 " + Write("empty.mid", bytes)};
    view->OnAnimateStart();
    EXPECT_EQ(messages.Texts(), (Texts{"The MIDI Player cannot find the current song."}));
    EXPECT_EQ(messages.shown[0].caption, "MIDI Song Not Found");
    EXPECT_FALSE(doc.m_bAnimating);
    EXPECT_FALSE(doc.m_bSongPlaying);
    EXPECT_FALSE(view->SongSync()->IsRunning());
    EXPECT_EQ(window.Running(kAnimationTimer), 0);
}

TEST_F(PlaybackFixture, ASongThatCannotBeFoundOrReadStopsTheShowWithItsMessage) {
    // What stands at the song's name: nothing, a file of these bytes, a FIFO (no writer ever
    // comes, so a reader that waited for one would hang the window), a folder.
    enum class Made { nothing, file, fifo, folder };
    struct Case {
        const char* name;
        Made made;
        ByteVec bytes;
        Texts said;
    };
    ByteVec noTracks = test::Header(1, 0, 480);
    for (Case& c : std::vector<Case>{
             {"missing.mid", Made::nothing, {}, {": Song not found."}},
             {"garbage.mid", Made::file, ByteVec{'R', 'I', 'F', 'F', 0, 1, 2, 3},
              {": Song not found."}},
             {"notracks.mid", Made::file, noTracks,
              {"The current MIDI file is unloadable.", ": Song not found."}},
             {"pipe.mid", Made::fifo, {}, {": Song not found."}},
             {"folder.mid", Made::folder, {}, {": Song not found."}}}) {
        messages.shown.clear();
        const std::string path =
            c.made == Made::file ? Write(c.name, c.bytes) : (dir / c.name).string();
        if (c.made == Made::fifo) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        if (c.made == Made::folder) fs::create_directory(path);
        if (c.made == Made::fifo || c.made == Made::folder) {
            // The Song dialog's length of the song finds none either.
            int beats = -1;
            EXPECT_FALSE(view->CountMidiBeats(path, 0, &beats)) << c.name;
        }
        doc.m_songs = {"0 16 " + path};
        doc.m_nCurrentStep = 0;
        view->OnAnimateStart();
        Texts expected = c.said;
        expected.back() = path + expected.back();
        EXPECT_EQ(messages.Texts(), expected) << c.name;
        EXPECT_FALSE(doc.m_bAnimating) << c.name;
        EXPECT_FALSE(doc.m_bSongPlaying) << c.name;
        EXPECT_EQ(window.Running(kAnimationTimer), 0) << c.name;
        EXPECT_TRUE(test::ViewProbe::SongTracks(*view).empty()) << c.name;
        TimerTick();  // a tick still on its way finds the show stopped
        EXPECT_EQ(doc.m_nCurrentStep, 0) << c.name;
        EXPECT_EQ(messages.Texts().size(), expected.size()) << c.name;
    }
    // Moving into such a song's range while the show animates stops it there.
    messages.shown.clear();
    doc.m_songs = {"2 16 " + (dir / "missing.mid").string()};
    view->OnAnimateStart();
    TimerTick();
    TimerTick();
    ASSERT_EQ(doc.m_nCurrentStep, 2);
    TimerTick();
    EXPECT_FALSE(doc.m_bAnimating);
    EXPECT_EQ(doc.m_nCurrentStep, 2);
    EXPECT_EQ(messages.Texts().size(), 1u);
}

TEST_F(PlaybackFixture, ADeviceThatWillNotOpenIsReportedOnceAndTheShowAnimatesByItsTimer) {
    devices.Refuse(0);
    doc.m_nMidiDevice = 0;
    doc.m_songs = {"0 16 " + Write("song.mid", Song(16))};
    view->OnAnimateStart();
    for (int i = 0; i < 3; ++i) TimerTick();
    EXPECT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.shown.at(0).caption, "MIDI Device");
    EXPECT_EQ(doc.m_nCurrentStep, 3);
    EXPECT_FALSE(doc.m_bSongPlaying);
}

TEST_F(PlaybackFixture, ASilentDeviceIsToldOnceAndTheShowGoesOnWithItsSong) {
    devices.SetAudio(MidiAudio::silent);
    doc.m_songs = {"0 16 " + Write("song.mid", Song(16))};
    view->OnAnimateStart();
    EXPECT_EQ(messages.Texts(), (Texts{"No audio output: the song plays silently."}));
    EXPECT_EQ(messages.shown.at(0).caption, "MIDI Device");
    EXPECT_TRUE(doc.m_bAnimating);
    EXPECT_TRUE(doc.m_bSongPlaying);
    SyncPeriods(50);  // its beats still move the show
    EXPECT_EQ(doc.m_nCurrentStep, 2);
    for (int i = 0; i < 3; ++i) TimerTick();
    view->OnAnimateStop();
    doc.m_nCurrentStep = 0;
    view->OnAnimateStart();  // once a run: not again
    EXPECT_TRUE(doc.m_bSongPlaying);
    EXPECT_EQ(messages.Texts().size(), 1u);
}

// The device's news comes with the animation timer set, as a notice that holds nothing up: the
// show goes on while it stands, by the song's beats on a silent device, by the timer when the
// device will not open.
struct DeviceNewsCase {
    const char* name;
    std::function<void(testing::RecordingCatalog&, CKoDoc&)> device;
    const char* text;
    int periods;  // sync periods delivered while the notice stands
    int ticks;    // timer periods delivered while it stands
    int step;     // where the show stands then
    bool songPlaying;
};

void PrintTo(const DeviceNewsCase& c, std::ostream* os) { *os << c.name; }

class DeviceNewsTable : public PlaybackFixture,
                        public ::testing::WithParamInterface<DeviceNewsCase> {};

TEST_P(DeviceNewsTable, TheShowAnimatesWhileTheDeviceIsTold) {
    const DeviceNewsCase& c = GetParam();
    c.device(devices, doc);
    doc.m_songs = {"0 16 " + Write("song.mid", Song(16))};
    view->OnAnimateStart();
    ASSERT_EQ(messages.Texts(), (Texts{c.text}));
    EXPECT_TRUE(messages.shown.at(0).notice);
    EXPECT_EQ(messages.shown.at(0).caption, "MIDI Device");
    EXPECT_NE(window.Running(kAnimationTimer), 0);
    SyncPeriods(c.periods);
    for (int i = 0; i < c.ticks; ++i) TimerTick();
    EXPECT_EQ(doc.m_nCurrentStep, c.step);
    EXPECT_TRUE(doc.m_bAnimating);
    EXPECT_EQ(doc.m_bSongPlaying != 0, c.songPlaying);
}

INSTANTIATE_TEST_SUITE_P(
    Playback, DeviceNewsTable,
    ::testing::Values(
        DeviceNewsCase{"Silent",
                       [](testing::RecordingCatalog& d, CKoDoc&) { d.SetAudio(MidiAudio::silent); },
                       "No audio output: the song plays silently.", 50, 0, 2, true},
        DeviceNewsCase{"Refused",
                       [](testing::RecordingCatalog& d, CKoDoc& doc) {
                           d.Refuse(0);
                           doc.m_nMidiDevice = 0;
                       },
                       "The MIDI output device cannot be opened.  The show plays without its songs.",
                       0, 3, 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaybackFixture, ADeviceStillLoadingAtTheStartIsToldOnceItTurnsOutSilent) {
    devices.SetAudio(MidiAudio::loading);
    doc.m_songs = {"0 16 " + Write("song.mid", Song(16))};
    view->OnAnimateStart();
    TimerTick();
    EXPECT_TRUE(messages.shown.empty());
    devices.SetAudio(MidiAudio::silent);
    TimerTick();
    TimerTick();
    EXPECT_EQ(messages.Texts(), (Texts{"No audio output: the song plays silently."}));
    EXPECT_TRUE(doc.m_bAnimating);
    EXPECT_TRUE(doc.m_bSongPlaying);
}

TEST_F(PlaybackFixture, AShowWithSongsHasItsDeviceMadeReadyBeforeTheStart) {
    auto open = [this] {
        CKoView opened(&doc, &window);
        opened.OnInitialUpdate();
        opened.OnDestroy();
    };
    open();
    EXPECT_TRUE(devices.prepared.empty());  // no songs, no device wanted
    doc.m_songs = {"0 16 song.mid"};
    doc.m_nMidiDevice = 0;
    open();
    doc.m_nMidiDevice = 7;  // not present: the mapper plays
    open();
    EXPECT_EQ(devices.prepared, (std::vector<int>{0, kMidiMapper}));
    EXPECT_TRUE(devices.opened.empty());  // made ready, not opened
}

TEST_F(PlaybackFixture, ASongNamedWithoutAFolderIsFoundBesideTheShow) {
    Write("march.mid", Song(16));
    doc.SetPathName((dir / "show.sho").string());
    doc.m_songs = {"0 16 march.mid"};
    view->OnAnimateStart();
    EXPECT_TRUE(doc.m_bSongPlaying);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PlaybackFixture, AStoredDeviceThatIsNotPresentOpensTheMapper) {
    doc.m_nMidiDevice = 7;
    doc.m_songs = {"0 16 " + Write("song.mid", Song(16))};
    view->OnAnimateStart();
    EXPECT_TRUE(doc.m_bSongPlaying);
    EXPECT_EQ(devices.opened.back(), kMidiMapper);
}

// A tempo event may say a microsecond a quarter note: each period then sends at most a beat's
// 24 clocks and hands the show every beat that passed at once, up to the song's last. The show
// leaves the song's range where the same song at 120 a minute leaves it, and the song is started
// once.
TEST_F(PlaybackFixture, AFastSongsClockIsBoundedAndItsBeatsLeaveTheShowWhereASlowOnesDo) {
    struct Case {
        uint32_t tempo;
        int clocks;  // sent while the song played
    };
    const Case cases[] = {
        {500000, 11 * 24},  // 24 a beat, until the show leaves the range after the 11th beat
        {1, 2 * 24},        // the period that plays every note, and the one that finds them played
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tempo);
        doc.m_songs = {"0 12 " + Write("song.mid", Song(12, 192, 1, c.tempo))};
        doc.m_nCurrentStep = 0;
        devices.log->Clear();
        view->OnAnimateStart();
        ASSERT_TRUE(doc.m_bSongPlaying);
        int periods = 0, mostClocks = 0, clocks = 0, starts = 0;
        while (view->SongSync()->IsRunning() && periods < 1000) {
            const Texts before = devices.log->Lines();
            starts += static_cast<int>(std::count(before.begin(), before.end(), "FA"));
            devices.log->Clear();
            timers.Fire();
            const Texts sent = devices.log->Lines();
            const int n = static_cast<int>(std::count(sent.begin(), sent.end(), "F8"));
            mostClocks = std::max(mostClocks, n);
            clocks += n;
            host.midi.m_queue.Dispatch();
            DeliverTicks();
            if (++periods % 50 == 0) TimerTick();  // the show's timer at 120 a minute
        }
        EXPECT_LE(mostClocks, 24);
        EXPECT_EQ(clocks, c.clocks);
        EXPECT_EQ(doc.m_nCurrentStep, 13);  // a beat took it to step 12, the tick on
        EXPECT_EQ(status.Pane(0), "Step: 13");
        TimerTick();  // the end of the song is noticed
        EXPECT_FALSE(doc.m_bSongPlaying);
        const Texts after = devices.log->Lines();
        EXPECT_EQ(starts + std::count(after.begin(), after.end(), "FA"), 1);
        view->OnAnimateStop();
    }
}

// The step a beat sets is the step everything shows, also where the tick after the beat stops
// the show instead of taking a step on (Stop At End Of Show, no formation after the first): the
// status bar, the Time Line and the field view's title block, which is painted from the show's
// step when the view is repainted. A beat that arrives after the show stopped moves nothing.
TEST_F(PlaybackFixture, TheStepABeatSetsShowsInTheStatusBarAndOnTheTimeLine) {
    host.shown = true;  // the Time Line bar
    AddShape(doc, 0, kindRectangle, kRect);
    doc.m_bStopAtEnd = 1;
    doc.m_songs = {"0 16 " + Write("song.mid", Song(16))};
    for (int start : {0, 4}) {
        SCOPED_TRACE(start);
        doc.m_nCurrentStep = start;
        view->OnAnimateStart();
        ASSERT_TRUE(doc.m_bSongPlaying);
        window.invals.clear();
        SyncPeriods(50);  // the first beat, and the tick that stops the show
        EXPECT_FALSE(doc.m_bAnimating);
        EXPECT_EQ(doc.m_nCurrentStep, start + 1);
        EXPECT_EQ(status.Pane(0), StepStatusText(start + 1));
        ASSERT_FALSE(host.timeLineWindow.showing.empty());
        EXPECT_EQ(host.timeLineWindow.showing.back().currentStep, start + 1);
        EXPECT_GE(window.WholeInvals(true), 1);
    }
    // A beat posted just before Stop and delivered after it.
    doc.m_bStopAtEnd = 0;
    doc.m_nCurrentStep = 0;
    view->OnAnimateStart();
    timers.Fire(50);
    view->OnAnimateStop();
    view->UpdateStepStatus();
    host.midi.m_queue.Dispatch();
    DeliverTicks();
    EXPECT_EQ(doc.m_nCurrentStep, 0);
    EXPECT_EQ(status.Pane(0), "Step: 0");
}

TEST_F(PlaybackFixture, TheEndOfTheMusicAndTheEndOfTheRangeStopTheSong) {
    const std::string path = Write("song.mid", Song(4));
    doc.m_songs = {"0 4 " + path};
    view->OnAnimateStart();
    SyncPeriods(250);  // the song's two seconds and a little more
    EXPECT_FALSE(view->SongSync()->IsRunning());
    EXPECT_TRUE(doc.m_bSongPlaying);
    TimerTick();  // the timer notices
    EXPECT_FALSE(doc.m_bSongPlaying);
    EXPECT_TRUE(test::ViewProbe::SongTracks(*view).empty());
    // Past the range no song starts and the timer moves the show on.
    const int step = doc.m_nCurrentStep;
    TimerTick();
    TimerTick();
    EXPECT_EQ(doc.m_nCurrentStep, step + 2);
}

TEST_F(PlaybackFixture, NearTheEndOfTheRangeEverySixthTimerTickTakesAStep) {
    doc.m_songs = {"0 16 " + Write("long.mid", Song(40))};
    doc.m_nCurrentStep = 13;  // no song covers step 16: the timer takes over from the beats
    view->OnAnimateStart();
    ASSERT_TRUE(doc.m_bSongPlaying);
    for (int i = 0; i < 3; ++i) TimerTick();
    view->OnAnimateStop();
    // Counted afresh for every song started, whatever the last one left.
    doc.m_nCurrentStep = 13;
    view->OnAnimateStart();
    ASSERT_TRUE(doc.m_bSongPlaying);
    std::vector<int> steps;
    for (int i = 0; i < 12; ++i) {
        TimerTick();
        steps.push_back(doc.m_nCurrentStep);
    }
    EXPECT_EQ(steps, (std::vector<int>{13, 13, 13, 13, 13, 14, 14, 14, 14, 14, 14, 15}));
}

TEST_F(PlaybackFixture, TheSongIsQueuedBeforeTheClockStarts) {
    // A clock period that comes the moment the clock starts finds the song's first events
    // waiting: it plays them and does not take the song for ended.
    timers.TickOnWake(true);
    doc.m_songs = {"0 16 " + Write("song.mid", Song(16))};
    view->OnAnimateStart();
    host.midi.m_queue.Dispatch();
    ASSERT_TRUE(doc.m_bSongPlaying);
    EXPECT_TRUE(view->SongSync()->IsRunning());
    const Texts lines = devices.log->WithoutClocks();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "90 3C 5A"), lines.end());
    TimerTick();
    EXPECT_TRUE(doc.m_bSongPlaying);
}

TEST_F(PlaybackFixture, LeavingTheRangeWhileTheSongSoundsStopsIt) {
    doc.m_songs = {"0 16 " + Write("song.mid", Song(16))};
    view->OnAnimateStart();
    doc.m_nCurrentStep = 20;
    TimerTick();
    EXPECT_FALSE(doc.m_bSongPlaying);
    EXPECT_FALSE(view->SongSync()->IsRunning());
    EXPECT_EQ(doc.m_nCurrentStep, 21);
}

TEST_F(PlaybackFixture, StoppingSilencesTheSongAndFreesIt) {
    doc.m_songs = {"0 16 " + Write("song.mid", Song(16))};
    view->OnAnimateStart();
    SyncPeriods(10);
    devices.log->Clear();
    view->OnAnimateStop();
    EXPECT_FALSE(doc.m_bSongPlaying);
    EXPECT_EQ(test::ViewProbe::MidiFile(*view), nullptr);
    const Texts lines = devices.log->Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "FC");
    EXPECT_EQ(lines.back(), "reset");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "90 3C 00"), lines.end());  // the sounding note
}

TEST_F(PlaybackFixture, MeasuringASongLeavesThePlayingSongAlone) {
    doc.m_songs = {"0 16 " + Write("song.mid", Song(16))};
    view->OnAnimateStart();
    const uint32_t start = g_songStartTick;
    int beats = 0;
    ASSERT_TRUE(view->CountMidiBeats(Write("other.mid", Song(7, 96)), 0, &beats));
    EXPECT_EQ(beats, 7);
    EXPECT_EQ(g_songStartTick, start);
    EXPECT_TRUE(doc.m_bSongPlaying);
    EXPECT_EQ(test::ViewProbe::SongTracks(*view).size(), 1u);
    EXPECT_FALSE(view->CountMidiBeats((dir / "none.mid").string(), 0, &beats));
}

TEST_F(PlaybackFixture, ABeatForAClosedViewIsDropped) {
    doc.m_songs = {"0 16 " + Write("song.mid", Song(16))};
    view->OnAnimateStart();
    timers.Fire(60);  // a beat is posted
    view->OnDestroy();
    view.reset();
    host.midi.m_queue.Dispatch();
    EXPECT_EQ(host.midi.m_pSongSync->m_pView, nullptr);
}

TEST_F(PlaybackFixture, WithoutAMainFrameTheShowAnimatesWithoutItsSongs) {
    host.withMidi = false;
    doc.m_songs = {"0 16 " + Write("song.mid", Song(16))};
    view->OnAnimateStart();
    TimerTick();
    EXPECT_EQ(doc.m_nCurrentStep, 1);
    EXPECT_TRUE(messages.shown.empty());
}

// ---- Navigation and entries

TEST_F(PlaybackFixture, SongAndCommentNavigation) {
    doc.m_songs = {"10 4 a.mid", "30 4 b.mid", "10 8 c.mid", "20 4 ", "60000 4 far.mid"};
    doc.m_comments = {"5 drums", "15 ", "25 horns", "70000 far"};
    struct Case {
        int command;
        int from;
        int to;
    };
    for (const Case& c :
         {Case{ID_ANIMATE_NEXT_SONG, 0, 10}, Case{ID_ANIMATE_NEXT_SONG, 10, 30},
          Case{ID_ANIMATE_NEXT_SONG, 30, 30}, Case{ID_ANIMATE_PREVIOUS_SONG, 31, 30},
          Case{ID_ANIMATE_PREVIOUS_SONG, 30, 10}, Case{ID_ANIMATE_PREVIOUS_SONG, 5, 5},
          Case{ID_ANIMATE_NEXT_COMMENT, 0, 5}, Case{ID_ANIMATE_NEXT_COMMENT, 5, 25},
          Case{ID_ANIMATE_NEXT_COMMENT, 25, 25}, Case{ID_ANIMATE_PREVIOUS_COMMENT, 25, 5}}) {
        doc.m_nCurrentStep = c.from;
        view->RunCommand(c.command);
        EXPECT_EQ(doc.m_nCurrentStep, c.to) << c.from;
    }
    EXPECT_TRUE(messages.shown.empty());
    doc.m_songs.clear();
    doc.m_comments.clear();
    view->RunCommand(ID_ANIMATE_PREVIOUS_SONG);
    view->RunCommand(ID_ANIMATE_NEXT_COMMENT);
    view->RunCommand(ID_ANIMATE_PREVIOUS_COMMENT);
    EXPECT_EQ(messages.Texts(), (Texts{"No songs.", "No comments."}));
    EXPECT_EQ(messages.shown[0].caption, "Next Song");
    EXPECT_EQ(messages.shown[1].caption, "Next Comment");
}

TEST_F(PlaybackFixture, PicturesStepsAndTheirStates) {
    AddShape(doc, 8, kindRectangle, kRect);
    AddShape(doc, 16, kindRectangle, kRect);
    doc.m_nCurrentStep = 0;
    EXPECT_FALSE(view->CanAnimatePreviousStep());
    EXPECT_TRUE(view->CanNextPicture());
    view->RunCommand(ID_ANIMATE_NEXT_PICTURE);
    EXPECT_EQ(doc.m_nCurrentStep, 8);
    doc.m_nCurrentStep = 12;
    view->RunCommand(ID_ANIMATE_PREVIOUS_PICTURE);
    EXPECT_EQ(doc.m_nCurrentStep, 8);
    view->RunCommand(ID_ANIMATE_PREVIOUS_PICTURE);
    EXPECT_EQ(doc.m_nCurrentStep, 0);
    view->RunCommand(ID_ANIMATE_PREVIOUS_PICTURE);
    EXPECT_EQ(doc.m_nCurrentStep, 0);
    doc.m_nCurrentStep = 16;
    EXPECT_FALSE(view->CanNextPicture());
    view->RunCommand(ID_ANIMATE_REWIND);
    EXPECT_EQ(doc.m_nCurrentStep, 0);
    EXPECT_EQ(status.Pane(0), "Step: 0");
    view->RunCommand(ID_ANIMATE_NEXT_STEP);
    EXPECT_EQ(doc.m_nCurrentStep, 1);
    EXPECT_TRUE(view->CanAnimateStart());
}

TEST_F(PlaybackFixture, SongAndCommentEntries) {
    doc.m_songs = {"16 32 a.mid"};
    view->SetSongEntry(16, "b.mid", 1000, -1);  // 1000 keeps the entry's own steps
    view->SetSongEntry(16, "c.mid", 8, 20);
    view->SetSongEntry(40, "d.mid", 10, -1);
    EXPECT_EQ(doc.m_songs, (Texts{"0020    0008    c.mid", "40 10 d.mid"}));
    view->SetSongEntry(20, "e.mid", 1000, -1);  // the entry now begins at 20
    EXPECT_EQ(doc.m_songs[0], "0020    0008    e.mid");

    doc.m_comments = {"4 drums"};
    view->SetCommentAtStep(4, "4 horns");
    view->SetCommentAtStep(9, "9 ");
    EXPECT_EQ(doc.m_comments, (Texts{"4 horns", "9 "}));
    EXPECT_EQ(view->GetCommentAtStep(4), "horns");
}

// ---- The song dialogs' commands

TEST_F(PlaybackFixture, TheSongAtAStepIsAddedOrChangedThroughTheSongDialog) {
    dlg::testing::FakeDialogHost dialogs;
    const std::string path = Write("song.mid", Song(24));
    doc.m_nCurrentStep = 16;
    dialogs.Script([&path](dlg::testing::DialogDriver& d) {
        EXPECT_EQ(d.Text(dlg::CSongDlg::kIdSteps), "1000");  // no song begins here yet
        EXPECT_EQ(d.Text(dlg::CSongDlg::kIdBegin), "16");
        d.Type(dlg::CSongDlg::kIdFile, path);
        d.Focus(dlg::CSongDlg::kIdBegin);  // the file's beats become the number of steps
        d.ClickOk();
    });
    EXPECT_TRUE(view->EditSongAtStep(16));
    EXPECT_EQ(doc.m_songs, (Texts{"16 24 " + path}));
    EXPECT_EQ(doc.m_nLastStep, 40);
    EXPECT_TRUE(doc.IsModified());
    // Again at the same step: the entry is rewritten in place.
    dialogs.PresetAs<dlg::CSongDlg>([](dlg::CSongDlg& d) { d.m_nSteps = 12; }, IDOK);
    EXPECT_TRUE(view->EditSongAtStep(16));
    EXPECT_EQ(doc.m_songs, (Texts{"0016    0012    " + path}));
    dialogs.Script([](dlg::testing::DialogDriver& d) { d.ClickCancel(); });
    EXPECT_FALSE(view->EditSongAtStep(16));
}

// OK in a dialog that leaves the show as it is takes no undo snapshot and leaves the show
// unmodified.
TEST_F(PlaybackFixture, DialogsClosedWithNothingChangedLeaveTheShowAsItWas) {
    struct Case {
        const char* name;
        int command;
        std::function<void(dlg::testing::FakeDialogHost&)> answer;
    } cases[] = {
        {"a song dialog with no file", ID_ANIMATE_SONG_AT_STEP,
         [](dlg::testing::FakeDialogHost& d) {
             d.PresetAs<dlg::CSongDlg>([](dlg::CSongDlg& s) { s.m_strFile = " "; }, IDOK);
         }},
        {"the step's comment as it stands", ID_VIEW_COMMENTS,
         [](dlg::testing::FakeDialogHost& d) {
             d.PresetAs<dlg::CCommentsDlg>([](dlg::CCommentsDlg&) {}, IDOK);
         }},
        {"every animation option as it was", ID_ANIMATE_OPTIONS,
         [](dlg::testing::FakeDialogHost& d) {
             d.PresetAs<dlg::CAnimationOptionsDlg>([](dlg::CAnimationOptionsDlg&) {}, IDOK);
         }},
    };
    doc.m_comments = {"7 old"};
    doc.m_nLastStep = 20;
    doc.m_nCurrentStep = 7;
    doc.m_dDefaultStepSize = 45.017;  // shown rounded, kept exact
    const CommandRoute route({view.get()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg::testing::FakeDialogHost dialogs;
        c.answer(dialogs);
        ASSERT_TRUE(route.Execute(c.command));
        EXPECT_EQ(dialogs.opened.size(), 1u);
        EXPECT_TRUE(doc.m_songs.empty());
        EXPECT_EQ(doc.m_comments, (Texts{"7 old"}));
        EXPECT_EQ(doc.m_dDefaultStepSize, 45.017);
        EXPECT_FALSE(doc.HasUndoSnapshot());
        EXPECT_FALSE(doc.IsModified());
    }
}

// View > Comments edits the current step's comment entry: it stops playback, shows the step's
// text, and on OK writes "<step> <text>" in place of the step's entry or after the others.
TEST_F(PlaybackFixture, TheCommentsCommandEditsTheCurrentStepsEntry) {
    using dlg::CCommentsDlg;
    struct Case {
        const char* name;
        Texts before;
        int lastStep;
        int undoEnabled;
        const char* shown;
        const char* typed;  // nullptr: Cancel
        Texts after;
        int lastStepAfter;
    } cases[] = {
        {"a new entry raises the last step", {"2 drums"}, 4, 1, "", "horns enter", {"2 drums", "7 horns enter"}, 7},
        {"the step's entry rewritten in place", {"7 old", "9 x"}, 20, 1, "old", "new", {"7 new", "9 x"}, 20},
        {"an emptied text keeps the number", {"7 old"}, 20, 1, "old", "", {"7 "}, 20},
        {"lines keep their CR LF", {}, 20, 1, "", "one\r\ntwo", {"7 one\r\ntwo"}, 20},
        {"undo off still marks the show", {}, 20, 0, "", "x", {"7 x"}, 20},
        {"Cancel changes nothing", {"7 old"}, 4, 1, "old", nullptr, {"7 old"}, 4},
    };
    const CommandRoute route({view.get()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg::testing::FakeDialogHost dialogs;
        doc.m_comments = c.before;
        doc.m_nLastStep = c.lastStep;
        doc.m_nCurrentStep = 7;
        doc.m_bUndoEnabled = c.undoEnabled;
        doc.m_bAnimating = 1;
        doc.SetModifiedFlag(FALSE);
        std::string caption, help;
        dialogs.Script([&](dlg::testing::DialogDriver& d) {
            caption = d.Caption();
            help = d.Dialog().HelpKeyword();
            EXPECT_EQ(d.Text(CCommentsDlg::kIdText), c.shown);
            EXPECT_EQ(d.Focused(), CCommentsDlg::kIdText);
            if (!c.typed) return d.ClickCancel();
            d.Paste(CCommentsDlg::kIdText, c.typed);
            d.ClickOk();
        });
        EXPECT_TRUE(route.Update(ID_VIEW_COMMENTS).m_bEnabled);
        ASSERT_TRUE(route.Execute(ID_VIEW_COMMENTS));
        EXPECT_EQ(dialogs.opened, (std::vector<int>{CCommentsDlg::IDD}));
        EXPECT_EQ(caption, "Comments");
        EXPECT_EQ(help, "The View Comments Command");
        EXPECT_EQ(doc.m_bAnimating, 0);
        EXPECT_EQ(doc.m_comments, c.after);
        EXPECT_EQ(doc.m_nLastStep, c.lastStepAfter);
        EXPECT_EQ(doc.m_nCurrentStep, 7);
        EXPECT_EQ(doc.IsModified(), c.typed != nullptr);
    }
    // Next Comment finds what the command wrote.
    doc.m_comments = {};
    dlg::testing::FakeDialogHost dialogs;
    dialogs.Script([](dlg::testing::DialogDriver& d) {
        d.Paste(CCommentsDlg::kIdText, "halftime");
        d.ClickOk();
    });
    doc.m_nCurrentStep = 12;
    ASSERT_TRUE(route.Execute(ID_VIEW_COMMENTS));
    doc.m_nCurrentStep = 0;
    view->RunCommand(ID_ANIMATE_NEXT_COMMENT);
    EXPECT_EQ(doc.m_nCurrentStep, 12);
    EXPECT_EQ(view->GetCommentAtStep(12), "halftime");
}

TEST_F(PlaybackFixture, TheSongListReplacesTheSongsAndOffersToPlayThem) {
    dlg::testing::FakeDialogHost dialogs;
    doc.m_songs = {"0 16 a.mid"};
    doc.m_bPlaySongs = 0;
    dialogs.PresetAs<dlg::CSongListDlg>(
        [](dlg::CSongListDlg& d) {
            EXPECT_EQ(d.m_songs, (Texts{"0 16 a.mid"}));
            d.m_songs = {"0000    0016    a.mid", "0040    0300    b.mid"};
            d.m_nMaxEndStep = 340;
        },
        IDOK);
    view->RunCommand(ID_ANIMATE_SONG_LIST);
    EXPECT_EQ(doc.m_songs, (Texts{"0000    0016    a.mid", "0040    0300    b.mid"}));
    EXPECT_EQ(doc.m_nLastStep, 340);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "MIDI Song List");
    EXPECT_EQ(messages.shown[0].buttons, kButtonsYesNo);
    EXPECT_TRUE(doc.m_bPlaySongs);
}

// The Time Line shows what a dialog of the Animate menu or Comments changed as soon as the
// command ends: the songs' spans and the last step, a comment's step; not only at the next
// command.
TEST_F(PlaybackFixture, TheTimeLineIsRepaintedAfterEachDialogCommand) {
    dlg::testing::FakeDialogHost dialogs;
    host.shown = true;
    doc.m_bPlaySongs = 1;  // no question after the Song List
    doc.m_nCurrentStep = 8;
    size_t atDialog = 0;  // the Time Line's repaints when the dialog ran
    // The command's dialog answered OK after `fill`, the repaints so far noted.
    auto ok = [&](std::function<void(dlg::DialogBase&)> fill) {
        return [&, fill] {
            dialogs.Preset(
                [&, fill](dlg::DialogBase& d) {
                    atDialog = host.timeLineWindow.invals.size();
                    fill(d);
                },
                IDOK);
        };
    };
    struct Case {
        const char* name;
        int id;
        std::function<void()> preset;
    } cases[] = {
        {"song list", ID_ANIMATE_SONG_LIST, ok([](dlg::DialogBase& d) {
             auto& list = dynamic_cast<dlg::CSongListDlg&>(d);
             list.m_songs = {"0 300 b.mid"};
             list.m_nMaxEndStep = 300;
         })},
        {"song at the step", ID_ANIMATE_SONG_AT_STEP, ok([](dlg::DialogBase& d) {
             auto& song = dynamic_cast<dlg::CSongDlg&>(d);
             song.m_strFile = "c.mid";
             song.m_nSteps = 40;
         })},
        {"comments", ID_VIEW_COMMENTS, ok([](dlg::DialogBase& d) {
             dynamic_cast<dlg::CCommentsDlg&>(d).m_strText = "Halt";
         })},
    };
    for (const Case& c : cases) {
        c.preset();
        atDialog = 0;
        ASSERT_TRUE(view->RunCommand(c.id)) << c.name;
        EXPECT_GT(atDialog, 0u) << c.name;  // the strip was refreshed before the dialog too
        EXPECT_GT(host.timeLineWindow.invals.size(), atDialog) << c.name;
        EXPECT_EQ(host.timeLine.m_pDocument, &doc) << c.name;
    }
    EXPECT_EQ(doc.m_nLastStep, 300);
}

TEST_F(PlaybackFixture, TheChosenOutputDeviceIsKeptAndOpened) {
    dlg::testing::FakeDialogHost dialogs;
    testing::RecordingCatalog two(2);
    doc.m_nMidiDevice = 0;
    dialogs.Script([](dlg::testing::DialogDriver& d) {
        EXPECT_EQ(d.ListItems(dlg::CMidiOutDeviceDlg::kIdList),
                  (Texts{"Mapper", "Device 0", "Device 1"}));
        EXPECT_EQ(d.ListSelection(dlg::CMidiOutDeviceDlg::kIdList), 1);
        d.Select(dlg::CMidiOutDeviceDlg::kIdList, 2);
        d.ClickOk();
    });
    view->RunCommand(ID_ANIMATE_MIDI_DEVICE);
    EXPECT_EQ(doc.m_nMidiDevice, 1);
    ASSERT_NE(view->MidiOut(), nullptr);
    EXPECT_TRUE(view->MidiOut()->IsOpen());
    EXPECT_EQ(view->MidiOut()->GetDevice(), 1);
    // The device is stored in the show: another one is a change to save.
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(FALSE);
    dialogs.Script([](dlg::testing::DialogDriver& d) { d.ClickOk(); });
    view->RunCommand(ID_ANIMATE_MIDI_DEVICE);
    EXPECT_EQ(doc.m_nMidiDevice, 1);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(PlaybackFixture, AnimationOptionsCopyInAndOut) {
    dlg::testing::FakeDialogHost dialogs;
    doc.m_dDefaultStepSize = 45.017;  // shown as 22.51
    doc.m_nTempo = 120;
    dialogs.Script([](dlg::testing::DialogDriver& d) {
        EXPECT_EQ(d.Text(dlg::CAnimationOptionsDlg::kIdStepSize), "22.51");
        d.Paste(dlg::CAnimationOptionsDlg::kIdTempo, "180");
        d.ClickOk();
    });
    view->RunCommand(ID_ANIMATE_OPTIONS);
    EXPECT_EQ(doc.m_dDefaultStepSize, 45.017);  // left as shown: the exact value stays
    EXPECT_EQ(doc.m_nTempo, 180);
    EXPECT_TRUE(doc.IsModified());
    dialogs.Script([](dlg::testing::DialogDriver& d) {
        d.Paste(dlg::CAnimationOptionsDlg::kIdStepSize, "22.5");
        d.ClickOk();
    });
    view->RunCommand(ID_ANIMATE_OPTIONS);
    EXPECT_EQ(doc.m_dDefaultStepSize, 45.0);
}

// ---- Threads: the clock on the timer's own thread and the synthesizer loading on its own (the
// test command runs these under ThreadSanitizer)

TEST(PlaybackThreads, ASongPlaysOnTheTimersThreadWhileTheSynthesizerLoadsAndStopsCleanly) {
    FakeViewHost host;
    testing::ScriptedMessages messages;
    testing::RecordingLog log;
    // The built-in synthesizer, rendering into nothing, where there is a soundfont.
    CSystemMidiDevices devices([] {
        CFluidSynth::Options options;
        options.audio = false;
        return std::shared_ptr<CFluidSynth>(CFluidSynth::Create(options, nullptr));
    });
    SetMidiDevices(&devices);
    const fs::path dir = fs::temp_directory_path() /
                         ("ko-playback-threads-" +
                          std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    const fs::path song = dir / "song.mid";
    const ByteVec bytes = Song(16);
    std::ofstream(song, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    {
        CKoDoc doc;
        doc.m_bStopAtEnd = 0;
        doc.m_nMidiDevice = 0;
        doc.m_songs = {"0 16 " + song.string()};
        FakeViewWindow window;
        CKoView view(&doc, &window);
        view.OnActivateView(true);
        view.OnInitialUpdate();  // the synthesizer starts loading
        view.OnAnimateStart();
        ASSERT_TRUE(doc.m_bSongPlaying);
        // Two beats a second move the show; the wait is a timeout only.
        int delivered = 0;
        for (int i = 0; i < 4000 && doc.m_nCurrentStep < 3; ++i) {
            host.midi.m_queue.Dispatch();
            while (delivered < window.postedTicks) {
                ++delivered;
                view.OnPostedAnimationTick();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GE(doc.m_nCurrentStep, 3);
        EXPECT_TRUE(doc.m_bSongPlaying);
        view.OnAnimateStop();
        EXPECT_FALSE(view.SongSync()->IsRunning());
        view.OnDestroy();
    }
    host.midi.Destroy();
    SetMidiDevices(nullptr);
    PrepareSongRead(0);
    g_syncClockRunning.store(0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ko
