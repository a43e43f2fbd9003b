// The demo song reads as a song of the beats it was made for, on four tracks at the standard
// tempo, and the probe that measures songs leaves a song being read alone.
#include "midi/demo_song.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "midi/midi_file.h"
#include "midi/song_probe.h"

namespace ko {
namespace {

TEST(DemoSong, LastsTheBeatsAskedFor) {
    for (int beats : {1, 4, 5, 64, 192}) {
        CMidiFile file;
        ASSERT_TRUE(file.OpenMemory(BuildDemoSong(beats), 'r', 1)) << beats;
        EXPECT_EQ(file.GetFormat(), 1);
        ASSERT_EQ(file.GetHeaderTracks(), 4);
        std::vector<std::unique_ptr<CMidiTrack>> tracks;
        for (int i = 0; i < 4; ++i) {
            tracks.push_back(std::make_unique<CMidiTrack>());
            file.AddTrack(tracks.back().get());
        }
        PrepareSongRead(0);
        ASSERT_TRUE(file.ReadAll());
        EXPECT_EQ(SongBeats(g_songLengthTicks, file.GetResolution()), std::max(beats, 4)) << beats;
        // The drums play on the drum channel.
        bool drums = false;
        for (int i = 0; i < tracks[3]->GetCount(); ++i)
            drums = drums || tracks[3]->GetEvent(i)->kind == 0x99;
        EXPECT_TRUE(drums);
        EXPECT_EQ(tracks[1]->GetName(), "Trumpet");
    }
    PrepareSongRead(0);
}

// The length is the song's whole length, wherever the play would start.
TEST(SongProbe, MeasuresTheWholeSongAndLeavesTheGlobalsAlone) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "ko-probe-test-demo.mid";
    const std::vector<uint8_t> bytes = BuildDemoSong(64);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    PrepareSongRead(1234);
    g_songStartTempo = 777;
    struct Case {
        int offset;
        int beats;
    };
    for (const Case& c : {Case{0, 64}, Case{16, 64}, Case{64, 64}, Case{-3, 64}}) {
        int beats = -1;
        ASSERT_TRUE(CountSongBeats(path.string(), c.offset, &beats)) << c.offset;
        EXPECT_EQ(beats, c.beats) << c.offset;
    }
    EXPECT_EQ(g_songStartTick, 1234u);
    EXPECT_EQ(g_songStartTempo, 777u);
    int beats = -1;
    EXPECT_FALSE(CountSongBeats(path.string() + ".missing", 0, &beats));
    EXPECT_EQ(beats, -1);
    // A folder or a FIFO in the song's place has no length, and the FIFO is not waited on.
    const std::filesystem::path folder = path.string() + ".d";
    const std::filesystem::path fifo = path.string() + ".fifo";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& notAFile : {folder, fifo}) {
        EXPECT_FALSE(CountSongBeats(notAFile.string(), 0, &beats)) << notAFile;
        EXPECT_EQ(beats, -1);
    }
    std::filesystem::remove(fifo);
    std::filesystem::remove(folder);
    std::filesystem::remove(path);
    PrepareSongRead(0);
}

TEST(SongProbe, StartTicksAndBeatsStayInRange) {
    EXPECT_EQ(SongStartTick(480, 4), 1920u);
    EXPECT_EQ(SongStartTick(0xFFFF, 0x7FFFFFFF), UINT32_MAX);
    EXPECT_EQ(SongStartTick(480, -1), 0u);
    EXPECT_EQ(SongBeats(0, 480), 0);
    EXPECT_EQ(SongBeats(481, 480), 2);
    EXPECT_EQ(SongBeats(UINT32_MAX, 1), INT32_MAX);  // beyond any show: held within int
    EXPECT_EQ(SongBeats(100, 0), 0);
}

}  // namespace
}  // namespace ko
