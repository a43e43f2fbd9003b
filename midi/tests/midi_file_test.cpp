// CMidiFile and CMidiTrack: reading songs from a start tick, the song length and start tempo,
// batches, attaching to files and outputs, names and copies.
#include "midi/midi_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "midi/testing/smf_bytes.h"

namespace ko {
namespace {

using test::ByteVec;
using test::Smf;
using test::Text;
using test::TrackBytes;
using test::operator+=;

std::vector<std::string> Texts(const CMidiTrack& track) {
    std::vector<std::string> out;
    for (int i = 0; i < track.GetCount(); ++i) out.push_back(Text(*track.GetEvent(i)));
    return out;
}

using Lines = std::vector<std::string>;

// A file read as the field view reads a song: one track per file track, from `startTick`.
class SongTest : public ::testing::Test {
protected:
    bool Read(const ByteVec& bytes, uint32_t startTick) {
        tracks.clear();
        if (!file.OpenMemory(bytes, 'r', 1)) return false;
        for (int i = 0; i < file.GetHeaderTracks(); ++i) {
            tracks.push_back(std::make_unique<CMidiTrack>());
            file.AddTrack(tracks.back().get());
        }
        PrepareSongRead(startTick);
        return file.ReadAll();
    }
    Lines Track(size_t i) const { return Texts(*tracks.at(i)); }

    void TearDown() override { PrepareSongRead(0); }

    CMidiFile file;
    std::vector<std::unique_ptr<CMidiTrack>> tracks;
};

TEST_F(SongTest, FormatZeroGivesOneTrack) {
    ASSERT_TRUE(Read(Smf(0, 96, {TrackBytes{}.tempo(0, 600000).on(0, 60).off(96, 60).end(10)}), 0));
    EXPECT_EQ(file.GetFormat(), 0);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(Track(0), (Lines{"0 0 9 39 192", "0 144 60 100 0", "96 128 60 0 0"}));
    EXPECT_EQ(g_songLengthTicks, 96u);  // the end-of-track delta does not count
    EXPECT_EQ(g_songStartTempo, 0u);    // the tempo is at the start, so it is kept as an event
    EXPECT_EQ(g_songStartReached, 1);
    EXPECT_EQ(file.GetResolution(), 96);
}

TEST_F(SongTest, FormatsOneAndTwoGiveEveryTrack) {
    for (uint16_t format : {1, 2}) {
        SCOPED_TRACE(format);
        ASSERT_TRUE(Read(Smf(format, 480,
                             {TrackBytes{}.tempo(0, 500000).text(0, 3, "Tempo map").end(),
                              TrackBytes{}.text(0, 3, "Piano").on(10, 60).off(470, 60).end(),
                              TrackBytes{}.on(0, 36, 80, 9).off(960, 36, 9).end()}),
                         0));
        EXPECT_EQ(file.GetFormat(), 1);
        ASSERT_EQ(tracks.size(), 3u);
        EXPECT_EQ(Track(0), (Lines{"0 0 7 161 32"}));
        EXPECT_EQ(Track(1), (Lines{"10 144 60 100 0", "470 128 60 0 0"}));
        EXPECT_EQ(Track(2), (Lines{"0 153 36 80 0", "960 137 36 0 0"}));
        EXPECT_EQ(tracks[1]->GetName(), "Piano");
        EXPECT_EQ(tracks[0]->GetName(), "Tempo map");
        EXPECT_EQ(tracks[2]->GetName(), "");
        EXPECT_EQ(g_songLengthTicks, 960u);
    }
}

TEST_F(SongTest, StartInsideTheSong) {
    // Track 0: tempos at 0, 300 and 500; track 1: notes every 100 ticks; track 2: a tempo at 250
    // read after track 1 has kept an event, so it does not count as the start tempo.
    TrackBytes tempos;
    tempos.tempo(0, 400000).tempo(300, 450000).tempo(200, 600000).end();
    TrackBytes notes;
    for (int i = 0; i < 8; ++i) notes.on(i == 0 ? 0 : 50, static_cast<uint8_t>(60 + i)).off(50, 60);
    notes.end();
    TrackBytes late;
    late.tempo(250, 700000).on(200, 40).end();

    ASSERT_TRUE(Read(Smf(1, 100, {tempos, notes, late}), 420));
    EXPECT_EQ(g_songStartTempo, 450000u);  // the last tempo before tick 420
    EXPECT_EQ(g_songStartReached, 1);
    // The first kept event of each track is timed from the start tick.
    EXPECT_EQ(Track(0), (Lines{"80 0 9 39 192"}));
    EXPECT_EQ(Track(1), (Lines{"30 128 60 0 0", "50 144 65 100 0", "50 128 60 0 0",
                               "50 144 66 100 0", "50 128 60 0 0", "50 144 67 100 0",
                               "50 128 60 0 0"}));
    EXPECT_EQ(Track(2), (Lines{"30 144 40 100 0"}));
    EXPECT_EQ(g_songLengthTicks, 750u);

    // Program changes and controllers before the start are dropped like notes.
    ASSERT_TRUE(Read(Smf(0, 100, {TrackBytes{}.msg(0, {0xC0, 5}).msg(0, {0xB0, 7, 90}).on(100, 60)
                                                .off(100, 60).end()}),
                     100));
    EXPECT_EQ(Track(0), (Lines{"0 144 60 100 0", "100 128 60 0 0"}));
}

TEST_F(SongTest, EventAtTheStartTickIsKeptWithTimeZero) {
    ASSERT_TRUE(Read(Smf(0, 96, {TrackBytes{}.on(96, 60).tempo(0, 300000).off(96, 60).end()}), 96));
    EXPECT_EQ(Track(0), (Lines{"0 144 60 100 0", "0 0 4 147 224", "96 128 60 0 0"}));
    EXPECT_EQ(g_songStartTempo, 0u);
}

TEST_F(SongTest, StartPastTheEndKeepsNothingButMeasuresTheSong) {
    ASSERT_TRUE(Read(Smf(0, 96, {TrackBytes{}.tempo(0, 300000).on(10, 60).off(86, 60).end()}), 1000));
    EXPECT_EQ(tracks[0]->GetCount(), 0);
    EXPECT_EQ(g_songLengthTicks, 96u);
    EXPECT_EQ(g_songStartTempo, 300000u);
    EXPECT_EQ(g_songStartReached, 0);
}

TEST_F(SongTest, StartBeyondOneBatch) {
    // 19999 notes one tick apart, then one at tick 100000: the last is read in the third batch.
    TrackBytes t;
    for (int i = 0; i < 19999; ++i) t.msg(1, {0x90, static_cast<uint8_t>(i & 0x7F), 1});
    t.tempo(0, 550000).on(100000 - 19999, 99).off(5, 99).end();
    ByteVec song = Smf(0, 96, {t});

    ASSERT_TRUE(Read(song, 96000));
    EXPECT_EQ(Track(0), (Lines{"4000 144 99 100 0", "5 128 99 0 0"}));
    EXPECT_EQ(g_songStartTempo, 550000u);
    EXPECT_EQ(g_songLengthTicks, 100005u);

    ASSERT_TRUE(Read(song, 0));
    ASSERT_EQ(tracks[0]->GetCount(), 20002);
    EXPECT_GE(tracks[0]->GetCapacity(), 20002);
    EXPECT_EQ(Text(*tracks[0]->GetEvent(0)), "1 144 0 1 0");
    EXPECT_EQ(Text(*tracks[0]->GetEvent(8192)), "1 144 0 1 0");  // first of the second batch
    EXPECT_EQ(Text(*tracks[0]->GetEvent(20000)), "80001 144 99 100 0");

    // A start inside the second batch: the first kept event is timed from the start.
    ASSERT_TRUE(Read(song, 9000));
    ASSERT_EQ(tracks[0]->GetCount(), 19999 - 9000 + 1 + 3);
    EXPECT_EQ(Text(*tracks[0]->GetEvent(0)), "0 144 39 1 0");  // the note at tick 9000
    EXPECT_EQ(Text(*tracks[0]->GetEvent(1)), "1 144 40 1 0");
}

TEST_F(SongTest, SysexAndTextBetweenNotesDoNotShiftTimes) {
    ASSERT_TRUE(Read(Smf(0, 96, {TrackBytes{}
                                     .on(0, 60)
                                     .sysex(10, {0x43, 0x10, 0x4C, 0xF7})
                                     .off(20, 60)
                                     .text(7, 1, "verse")
                                     .text(3, 6, "marker")
                                     .on(5, 62)
                                     .end()}),
                     0));
    EXPECT_EQ(Track(0), (Lines{"0 144 60 100 0", "30 128 60 0 0", "15 144 62 100 0"}));
    EXPECT_EQ(g_songLengthTicks, 45u);

    // The same from a start between the sysex and the note-off.
    ASSERT_TRUE(Read(Smf(0, 96, {TrackBytes{}.on(0, 60).sysex(10, {0x01, 0xF7}).off(20, 60).end()}),
                     12));
    EXPECT_EQ(Track(0), (Lines{"18 128 60 0 0"}));
}

TEST_F(SongTest, RunningStatusAcrossMetaAndSysex) {
    ASSERT_TRUE(Read(Smf(0, 96, {TrackBytes{}
                                     .msg(0, {0xC2, 3})
                                     .raw({0x04, 4})
                                     .msg(0, {0x92, 60, 100})
                                     .raw({0x10, 60, 0})
                                     .text(0, 1, "x")
                                     .raw({0x10, 62, 100})
                                     .sysex(0, {0x01, 0xF7})
                                     .raw({0x10, 62, 0})
                                     .end()}),
                     0));
    EXPECT_EQ(Track(0), (Lines{"0 194 3 0 0", "4 194 4 0 0", "0 146 60 100 0", "16 146 60 0 0",
                               "16 146 62 100 0", "16 146 62 0 0"}));
}

TEST_F(SongTest, OnlyMetaEventsGiveLengthZero) {
    ASSERT_TRUE(Read(Smf(0, 96, {TrackBytes{}.text(0, 3, "Name").text(100, 1, "x").end(50)}), 0));
    EXPECT_EQ(tracks[0]->GetCount(), 0);
    EXPECT_EQ(g_songLengthTicks, 0u);
    EXPECT_FALSE(file.ReadTrack(tracks[0].get()));
}

TEST_F(SongTest, LengthIsTheLongestTrack) {
    ASSERT_TRUE(Read(Smf(1, 96, {TrackBytes{}.on(0, 60).off(500, 60).end(),
                                 TrackBytes{}.on(0, 60).off(700, 60).end(),
                                 TrackBytes{}.on(0, 60).off(300, 60).end()}),
                     0));
    EXPECT_EQ(g_songLengthTicks, 700u);
    // The caller's length is only raised.
    file.ReadAll();
    EXPECT_EQ(g_songLengthTicks, 700u);
}

TEST_F(SongTest, MissingTrackChunkReadsAsEmpty) {
    ByteVec f = test::Header(1, 3, 96);
    f += test::Chunk("MTrk", TrackBytes{}.on(0, 60).end().v);
    f += ByteVec(20, 0);
    ASSERT_TRUE(Read(f, 0));
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(Track(0), (Lines{"0 144 60 100 0"}));
    EXPECT_EQ(tracks[1]->GetCount(), 0);
    EXPECT_EQ(tracks[2]->GetCount(), 0);
}

TEST_F(SongTest, TheMostTracksAHeaderCanGive) {
    // Every track's buffer is sized by what its bytes can hold, not a fixed batch.
    ByteVec f = test::Header(1, 0xFFFF, 96);
    for (int t = 0; t < 0xFFFF; ++t) f += test::Chunk("MTrk", TrackBytes{}.end().v);
    f += test::Chunk("MTrk", TrackBytes{}.on(0, 60).end().v);  // one more than announced
    ASSERT_TRUE(Read(f, 0));
    ASSERT_EQ(tracks.size(), 0xFFFFu);
    for (const auto& track : tracks) {
        ASSERT_EQ(track->GetCount(), 0);
        ASSERT_LE(track->GetCapacity(), 4);
    }
    // Freed from the back or from the front, every track leaves the file.
    for (size_t i = tracks.size(); i-- > tracks.size() / 2;) tracks[i]->Free();
    for (size_t i = 0; i < tracks.size() / 2; ++i) tracks[i]->Free();
    EXPECT_EQ(file.GetTrackCount(), 0);
}

// Each track chunk is found where the chunk before it ends, whatever its bytes hold, and the
// bytes of a system-exclusive or escape packet are data whatever their value. Where a length
// does not lead to a chunk header (a damaged file) the next track is searched for by its tag.
TEST_F(SongTest, TracksAreFoundByTheirChunkLengths) {
    const TrackBytes lead = TrackBytes{}.on(0, 72).off(240, 72).on(0, 74).off(240, 74).end();
    const Lines leadEvents{"0 144 72 100 0", "240 128 72 0 0", "0 144 74 100 0", "240 128 74 0 0"};
    const TrackBytes named = TrackBytes{}.text(0, 3, "MTrk lead").on(0, 60).off(120, 60).end();
    const Lines namedEvents{"0 144 60 100 0", "120 128 60 0 0"};
    const TrackBytes twoNotes = TrackBytes{}.on(0, 60).off(120, 60).on(0, 62).off(120, 62).end();
    const Lines twoNotesEvents{"0 144 60 100 0", "120 128 60 0 0", "0 144 62 100 0",
                               "120 128 62 0 0"};

    auto withLengths = [&](uint32_t firstLength) {
        ByteVec f = test::Header(1, 2, 96);
        f += test::Chunk("MTrk", twoNotes.v, firstLength);
        f += test::Chunk("MTrk", lead.v);
        return f;
    };
    ByteVec foreign = test::Header(1, 2, 96);
    foreign += test::Chunk("MTrk", twoNotes.v);
    foreign += test::Chunk("XFKM", ByteVec{'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0x90, 0x30, 0x40});
    foreign += test::Chunk("MTrk", lead.v);
    // The song of the first row with a chunk of another type before its first track or between
    // its tracks, the chunk's length given or its own.
    auto withChunk = [&](const char* type, bool first, uint32_t length = 0) {
        const ByteVec data{'c', 'u', 'e', ' ', 0x00, 0x7F, 0xFF};
        const ByteVec chunk =
            test::Chunk(type, data, length ? length : static_cast<uint32_t>(data.size()));
        ByteVec f = test::Header(1, 2, 96);
        if (first) f += chunk;
        f += test::Chunk("MTrk", named.v);
        if (!first) f += chunk;
        f += test::Chunk("MTrk", lead.v);
        return f;
    };

    struct Case {
        const char* name;
        ByteVec file;
        uint32_t start;
        std::vector<Lines> tracks;
        uint32_t length;
    };
    const Case cases[] = {
        {"a track named MTrk", Smf(1, 96, {named, lead}), 0, {namedEvents, leadEvents}, 480},
        {"the same from a start tick", Smf(1, 96, {named, lead}), 240,
         {{}, {"0 128 72 0 0", "0 144 74 100 0", "240 128 74 0 0"}}, 480},
        {"4D 54 72 6B in a pitch bend's running-status data",
         Smf(1, 96, {TrackBytes{}
                         .msg(0, {0xE0, 0x00, 0x40})
                         .raw({0x00, 0x4D, 0x54, 0x72, 0x6B, 0x40})
                         .msg(10, {0xE0, 0x00, 0x40})
                         .end(),
                     lead}),
         0, {{"0 224 0 64 0", "0 224 77 84 0", "114 224 107 64 0", "10 224 0 64 0"}, leadEvents},
         480},
        {"an unknown chunk between the tracks, itself holding MTrk", foreign, 0,
         {twoNotesEvents, leadEvents}, 480},
        // Any four bytes from 0x20 to 0x7E name a chunk: the song reads as without it.
        {"a chunk \"X-RM\" between the tracks", withChunk("X-RM", false), 0,
         {namedEvents, leadEvents}, 480},
        {"a chunk \"cue_\" between the tracks", withChunk("cue_", false), 0,
         {namedEvents, leadEvents}, 480},
        {"a chunk \"~~~~\" between the tracks", withChunk("~~~~", false), 0,
         {namedEvents, leadEvents}, 480},
        {"a chunk \" !/@\" before the first track", withChunk(" !/@", true), 0,
         {namedEvents, leadEvents}, 480},
        // Only other bytes, or a length past the file's end, are damage: the next track is then
        // searched for by its tag, here found in the first track's name, which ends that track.
        {"a chunk type holding 7F (damaged)", withChunk("X\x7FRM", false), 0,
         {{}, {"2328 128 60 0 0"}}, 2328},
        {"a chunk type holding 1F (damaged)", withChunk("X\x1FRM", false), 0,
         {{}, {"2328 128 60 0 0"}}, 2328},
        {"a chunk running past the file's end (damaged)", withChunk("X-RM", false, 4096), 0,
         {{}, {"2328 128 60 0 0"}}, 2328},
        {"a first length too short (damaged)", withLengths(8), 0,
         {{"0 144 60 100 0", "120 128 60 0 0"}, leadEvents}, 480},
        {"a first length too long (damaged)",
         withLengths(static_cast<uint32_t>(twoNotes.v.size()) + 6), 0,
         {twoNotesEvents, leadEvents}, 480},
        {"an escape holding F8 FA FC",
         Smf(0, 96, {TrackBytes{}
                         .on(0, 60)
                         .delta(10).raw({0xF7, 0x03, 0xF8, 0xFA, 0xFC})
                         .raw({0x14, 60, 0})  // running status 0x90 still stands
                         .on(5, 62)
                         .off(40, 62)
                         .end()}),
         0, {{"0 144 60 100 0", "30 144 60 0 0", "5 144 62 100 0", "40 128 62 0 0"}}, 75},
        {"a sysex split into packets",
         Smf(0, 96, {TrackBytes{}
                         .on(0, 60)
                         .delta(10).raw({0xF0, 0x03, 0x43, 0x12, 0x00})
                         .delta(5).raw({0xF7, 0x04, 0x10, 0x7F, 0x01, 0xF7})
                         .raw({0x05, 60, 0})
                         .end()}),
         0, {{"0 144 60 100 0", "20 144 60 0 0"}}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Read(c.file, c.start));
        ASSERT_EQ(tracks.size(), c.tracks.size());
        for (size_t i = 0; i < c.tracks.size(); ++i) {
            EXPECT_EQ(Track(i), c.tracks[i]) << "track " << i;
        }
        EXPECT_EQ(g_songLengthTicks, c.length);
    }
}

TEST_F(SongTest, DamagedFilesFailTheOpen) {
    ByteVec zeroDivision = Smf(0, 0, {TrackBytes{}.on(0, 60).end()});
    EXPECT_FALSE(Read(zeroDivision, 0));
    EXPECT_EQ(file.GetLastError(), MidiFileError::zeroDivision);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.ReadAll());
    EXPECT_FALSE(Read(ByteVec{'n', 'o', 't', ' ', 'M', 'I', 'D', 'I'}, 0));
    EXPECT_EQ(file.GetLastError(), MidiFileError::notMidi);
    EXPECT_FALSE(file.Open("/no/such/song.mid", 'r', 1));
    EXPECT_EQ(file.GetLastError(), MidiFileError::cannotRead);
}

// Recording doubles for the output and the sync clock.
struct RecordingSync : IMidiSyncResolution {
    void SetResolution(int ticks) override { resolutions.push_back(ticks); }
    std::vector<int> resolutions;
};

struct RecordingOutput : IMidiTrackOutput {
    void DetachTrack(CMidiTrack* track) override { detached.push_back(track); }
    IMidiSyncResolution* GetSync() const override { return sync; }
    IMidiSyncResolution* sync = nullptr;
    std::vector<CMidiTrack*> detached;
};

TEST(CMidiFile, ReadAllNeedsAnOpenFileWithTracksAndSetsTheSyncResolution) {
    CMidiFile file;
    CMidiTrack track;
    EXPECT_FALSE(file.ReadAll());
    ASSERT_TRUE(file.OpenMemory(Smf(0, 384, {TrackBytes{}.on(0, 60).end()}), 'r', 1));
    EXPECT_FALSE(file.ReadAll());  // no tracks

    RecordingSync sync;
    RecordingOutput output;
    track.SetOutput(&output);
    file.AddTrack(&track);
    PrepareSongRead(0);
    EXPECT_TRUE(file.ReadAll());
    EXPECT_TRUE(sync.resolutions.empty());  // the output has no sync
    output.sync = &sync;
    EXPECT_TRUE(file.ReadAll());
    EXPECT_EQ(sync.resolutions, (std::vector<int>{384}));
    EXPECT_EQ(track.GetCount(), 1);

    track.Free();
    EXPECT_EQ(output.detached, (std::vector<CMidiTrack*>{&track}));
    EXPECT_EQ(track.GetOutput(), nullptr);
    EXPECT_EQ(track.GetFile(), nullptr);
    EXPECT_EQ(file.GetTrackCount(), 0);
    EXPECT_EQ(track.GetCount(), 0);
    EXPECT_EQ(track.GetEvent(0), nullptr);
}

TEST(CMidiFile, AttachingAndDetachingTracks) {
    CMidiFile file;
    auto a = std::make_unique<CMidiTrack>();
    CMidiTrack b, c;
    ASSERT_TRUE(file.OpenMemory(Smf(0, 96, {TrackBytes{}.end()}), 'r', 1));
    EXPECT_EQ(file.GetFormat(), 0);
    file.AddTrack(a.get());
    EXPECT_EQ(file.GetFormat(), 0);
    file.AddTrack(&b);
    EXPECT_EQ(file.GetFormat(), 1);  // a second track makes it format 1
    file.AddTrack(&c, 0);
    EXPECT_EQ(file.GetTrack(0), &c);
    EXPECT_EQ(file.GetTrack(1), a.get());
    EXPECT_EQ(file.GetTrack(3), nullptr);
    EXPECT_EQ(a->GetFile(), &file);

    a.reset();  // a deleted track leaves its file
    EXPECT_EQ(file.GetTrackCount(), 2);
    EXPECT_EQ(file.GetTrack(1), &b);
    EXPECT_TRUE(file.RemoveTrack(&c));
    EXPECT_FALSE(file.RemoveTrack(&c));
    EXPECT_EQ(c.GetFile(), nullptr);

    // A track moves from one file to another; closing a file detaches its tracks.
    CMidiFile other;
    other.AddTrack(&b);
    EXPECT_EQ(file.GetTrackCount(), 0);
    EXPECT_EQ(b.GetFile(), &other);
    file.Close();
    EXPECT_EQ(file.GetHeaderTracks(), 0);
    {
        CMidiFile shortLived;
        shortLived.AddTrack(&c);
    }
    EXPECT_EQ(c.GetFile(), nullptr);
    ASSERT_TRUE(other.OpenMemory(Smf(0, 96, {TrackBytes{}.end()}), 'r', 1));
    other.Close();
    EXPECT_EQ(b.GetFile(), nullptr);
}

TEST(CMidiFile, ReadTrackNeedsAnAttachedTrack) {
    CMidiFile file;
    CMidiTrack track;
    ASSERT_TRUE(file.OpenMemory(Smf(0, 96, {TrackBytes{}.on(0, 60).end()}), 'r', 1));
    EXPECT_FALSE(file.ReadTrack(&track));
    std::string data;
    EXPECT_FALSE(file.GetMetaEvent(&track, 3, data));
    file.AddTrack(&track);
    PrepareSongRead(0);
    EXPECT_TRUE(file.ReadTrack(&track));
}

TEST(CMidiTrack, CopyEventsGivesAbsoluteTimes) {
    CMidiFile file;
    CMidiTrack track;
    ASSERT_TRUE(file.OpenMemory(Smf(0, 96, {TrackBytes{}.on(5, 60).off(10, 60).on(20, 62).off(40, 62)
                                                 .end()}),
                                'r', 1));
    file.AddTrack(&track);
    PrepareSongRead(0);
    ASSERT_TRUE(file.ReadAll());

    int n = 2;
    std::vector<MidiEvent> copy = track.CopyEvents(1, n);
    ASSERT_EQ(n, 2);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(Text(copy[0]), "15 128 60 0 0");
    EXPECT_EQ(Text(copy[1]), "35 144 62 100 0");
    EXPECT_EQ(track.GetEvent(1)->time, 10u);  // the track keeps its deltas

    n = 100;
    copy = track.CopyEvents(2, n);
    EXPECT_EQ(n, 2);  // cut to what there is
    EXPECT_EQ(Text(copy[1]), "75 128 62 0 0");
    n = 5;
    EXPECT_TRUE(track.CopyEvents(4, n).empty());
    EXPECT_EQ(n, 0);
    n = 5;
    EXPECT_TRUE(track.CopyEvents(-1, n).empty());
    EXPECT_EQ(n, 0);
}

TEST(CMidiTrack, NameIsReadOnceWhileTheFileIsOpen) {
    CMidiFile file;
    CMidiTrack track;
    ASSERT_TRUE(file.OpenMemory(Smf(0, 96, {TrackBytes{}.on(0, 60).text(0, 3, "Lead\x92s").end()}),
                                'r', 1));
    file.AddTrack(&track);
    PrepareSongRead(0);
    ASSERT_TRUE(file.ReadAll());
    file.Close();
    EXPECT_EQ(track.GetName(), "Lead\x92s");  // 8-bit text, kept after the close
}

}  // namespace
}  // namespace ko
