// The flat reader: event decoding, chunk search, the header checks, damaged tracks and the meta
// lookup.
#include "midi/smf_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "midi/testing/smf_bytes.h"

namespace ko {
namespace {

using test::ByteVec;
using test::Chunk;
using test::Header;
using test::Smf;
using test::Text;
using test::TrackBytes;
using test::operator+=;

// Opens the bytes in memory for reading and throws away the reported format and track count.
// `error` may be null when a test does not look at the reason.
std::unique_ptr<MidiFileHandle> Open(ByteVec bytes, MidiFileError* error = nullptr) {
    int format = -1;
    int tracks = -1;
    return OpenMidiMemory(std::move(bytes), &format, 'r', &tracks, error);
}

// Every event ReadMidiEvent delivers on `track`, unfiltered, until the track ends.
std::vector<std::string> RawEvents(MidiFileHandle& h, int track) {
    // A track is chosen by writing currentTrack directly. Reading goes on from wherever that
    // track's reader already stands, so a second call on a finished track gives an empty list
    // unless the file is rewound.
    h.currentTrack = track;
    std::vector<std::string> out;
    // Text renders each event as five numbers. In the expected strings the first is the delta time
    // and the second the status byte, for example "16 144 62 90 0" for a note-on with delta 16.
    MidiEvent e{};
    while (ReadMidiEvent(h, e) == 0) out.push_back(Text(e));
    return out;
}

// Builds a one-track format-0 file with division 96. EXPECT_TRUE is used instead of ASSERT_TRUE
// because gtest's ASSERT macros can only be used in functions that return void.
std::vector<std::string> RawEventsOf(const TrackBytes& track) {
    auto h = Open(Smf(0, 96, {track}));
    EXPECT_TRUE(h);
    return h ? RawEvents(*h, 0) : std::vector<std::string>{};
}

// Data bytes with no status reuse the last one. In {0x10, 62, 90}, 0x10 is the delta 16 and 0x90
// (144) is reused. After 0xC3, a single data byte forms a whole program change. Status 0xF2 takes
// two data bytes, 0xF3 one and 0xF8 none, and each is shown with zeros in its unused places.
TEST(ReadMidiEvent, DecodesMessagesRunningStatusAndTempo) {
    TrackBytes t;
    t.on(0, 60, 100)
        .raw({0x10, 62, 90})          // running status 0x90, delta 16
        .msg(129, {0xC3, 5})          // a two-byte delta, program change
        .raw({0x00, 7})               // running status 0xC3: one data byte
        .msg(4, {0xE1, 0x00, 0x40})   // pitch bend
        .msg(1, {0xF2, 1, 2})         // song position: two data bytes
        .msg(1, {0xF3, 9})            // song select: one
        .msg(1, {0xF8})               // clock: none
        .tempo(3, 0x07A120)
        .end();
    // The tempo arrives with status 0 and its three bytes in order: 0x07A120 splits into 0x07,
    // 0xA1 and 0x20, which is 7 161 32.
    EXPECT_EQ(RawEventsOf(t), (std::vector<std::string>{
                                  "0 144 60 100 0",
                                  "16 144 62 90 0",
                                  "129 195 5 0 0",
                                  "0 195 7 0 0",
                                  "4 225 0 64 0",
                                  "1 242 1 2 0",
                                  "1 243 9 0 0",
                                  "1 248 0 0 0",
                                  "3 0 7 161 32",
                              }));
}

// Text meta events are not delivered, but their deltas are kept and added to the next event: 5 + 7
// + the sysex's own 2 gives 14. A sysex comes out one byte per event with status 240. The first
// event carries 240 itself, and the later ones have delta 0 and include the closing 0xF7.
TEST(ReadMidiEvent, MetaEventsPassTheirDeltaOnAndSysexComesByteByByte) {
    TrackBytes t;
    t.on(10, 60)
        .text(5, 1, "hello")
        .text(7, 3, "name")
        .sysex(2, {0x7E, 0x7F, 0xF7})
        .off(3, 60)
        .end(50);
    // The end-of-track event, with its delta of 50, produces no entry of its own.
    EXPECT_EQ(RawEventsOf(t), (std::vector<std::string>{
                                  "10 144 60 100 0",
                                  "14 240 240 0 0",  // 5 + 7 carried, plus the sysex's own 2
                                  "0 240 126 0 0",
                                  "0 240 127 0 0",
                                  "0 240 247 0 0",
                                  "3 128 60 0 0",
                              }));
}

// Both skipped text deltas pile onto the note-off: 5 + 6 + 7 = 18.
TEST(ReadMidiEvent, TextDeltaCarriesIntoTheNextEvent) {
    TrackBytes t;
    t.on(0, 60).text(5, 1, "x").text(6, 1, "y").off(7, 60).end();
    EXPECT_EQ(RawEventsOf(t)[1], "18 128 60 0 0");
}

// An 0xF7 escape delivers only its listed bytes, 0x41 and 0x42, with no leading 240 240 event as a
// 0xF0 sysex has.
TEST(ReadMidiEvent, EscapeSequenceAndEndOfTrackStaysEnded) {
    TrackBytes t;
    t.delta(4).raw({0xF7, 0x02, 0x41, 0x42}).end();
    auto h = Open(Smf(0, 96, {t}));
    ASSERT_TRUE(h);
    EXPECT_EQ(RawEvents(*h, 0), (std::vector<std::string>{"4 240 65 0 0", "0 240 66 0 0"}));
    MidiEvent e{};
    // A return of 1 means the track has ended. The second call checks that an ended track keeps
    // reporting the end and does not read further.
    EXPECT_EQ(ReadMidiEvent(*h, e), 1);
    EXPECT_EQ(ReadMidiEvent(*h, e), 1);
}

// A sysex sent in packets is delivered packet by packet. The continuation's delta of 5 goes on its
// first byte. Neither the sysex nor the escapes clear running status: both following
// running-status notes still come out as 144. The empty escape delivers nothing, and its delta of
// 4 joins the note-off's 20 to make 24.
TEST(ReadMidiEvent, SysexInPacketsAndEscapesLeaveTheEventsAfterThemAlone) {
    TrackBytes t;
    t.on(0, 60)
        .delta(10).raw({0xF0, 0x03, 0x43, 0x12, 0x00})  // first packet, no closing F7
        .delta(5).raw({0xF7, 0x03, 0x01, 0x02, 0xF7})   // its continuation
        .raw({0x00, 61, 90})                            // running status after the message
        .delta(2).raw({0xF7, 0x02, 0xF3, 0x01})         // an escape
        .raw({0x03, 62, 90})                            // running status after the escape
        .delta(4).raw({0xF7, 0x00})                     // an empty escape
        .off(20, 60)
        .end();
    EXPECT_EQ(RawEventsOf(t), (std::vector<std::string>{
                                  "0 144 60 100 0",
                                  "10 240 240 0 0", "0 240 67 0 0", "0 240 18 0 0", "0 240 0 0 0",
                                  "5 240 1 0 0", "0 240 2 0 0", "0 240 247 0 0",
                                  "0 144 61 90 0",
                                  "2 240 243 0 0", "0 240 1 0 0",
                                  "3 144 62 90 0",
                                  "24 128 60 0 0",
                              }));
}

// 0x40 arrives before any status byte, so it is dropped. Its delta of 5 is added to the note's 3,
// giving 8.
TEST(ReadMidiEvent, DataByteWithNoStatusIsDroppedAndItsDeltaKept) {
    TrackBytes t;
    t.raw({0x05, 0x40}).on(3, 60).end();
    EXPECT_EQ(RawEventsOf(t), (std::vector<std::string>{"8 144 60 100 0"}));
}

// A tempo meta (type 0x51) with only two data bytes is skipped like any other meta. Its delta of 4
// goes onto the note: 4 + 1 = 5.
TEST(ReadMidiEvent, ShortTempoIsNotDeliveredAsTempo) {
    TrackBytes t;
    t.meta(4, 0x51, {0x07, 0xA1}).on(1, 60).end();
    EXPECT_EQ(RawEventsOf(t), (std::vector<std::string>{"5 144 60 100 0"}));
}

// A currentTrack outside the file, past the end or negative, reads as an ended track. The batch
// reader and MidiTrackEnded also treat a missing track number this way.
TEST(ReadMidiEvent, NoTrackSelectedReadsAsEnded) {
    auto h = Open(Smf(0, 96, {TrackBytes{}.on(0, 60).end()}));
    ASSERT_TRUE(h);
    MidiEvent e{};
    h->currentTrack = 5;
    EXPECT_EQ(ReadMidiEvent(*h, e), 1);
    h->currentTrack = -1;
    EXPECT_EQ(ReadMidiEvent(*h, e), 1);
    EXPECT_EQ(ReadMidiEvents(*h, 7, &e, 1), 0);
    EXPECT_TRUE(MidiTrackEnded(*h, 7));
}

// Damaged tracks never read outside their data and end cleanly.
struct DamagedTrack {
    const char* name;
    ByteVec file;
    std::vector<std::vector<std::string>> tracks;
};

std::vector<DamagedTrack> DamagedTracks() {
    // A complete track used as the intact reference: a note-on, a note-off after 10 ticks, and an
    // end-of-track.
    ByteVec one = TrackBytes{}.on(0, 60).off(10, 60).end().v;
    std::vector<DamagedTrack> cases;
    {
        // Two tracks announced, one present: the second is empty.
        ByteVec f = Header(1, 2, 96);
        f += Chunk("MTrk", one);
        // Per the track-count check in the header tests, each announced track needs 8 bytes after
        // the header. These zeros pass that check but hold no MTrk tag.
        f += ByteVec(8, 0);  // room enough for the count, but no chunk
        cases.push_back({"missing track chunk", f, {{"0 144 60 100 0", "10 128 60 0 0"}, {}}});
    }
    {
        // The chunk's length runs past the end of the file; the file stops inside a message.
        ByteVec data = TrackBytes{}.on(0, 60).off(10, 60).v;
        // Popping the last byte cuts the note-off off before its final data byte. The chunk then
        // claims 1000 bytes, far more than the file holds.
        data.pop_back();
        ByteVec f = Header(0, 1, 96);
        f += Chunk("MTrk", data, 1000);
        cases.push_back({"truncated chunk", f, {{"0 144 60 100 0"}}});
    }
    {
        // No end-of-track event: the track ends with its chunk, not in the next chunk's bytes.
        ByteVec f = Header(1, 2, 96);
        f += Chunk("MTrk", TrackBytes{}.on(0, 60).v);
        f += Chunk("MTrk", TrackBytes{}.on(0, 61).end().v);
        cases.push_back({"no end of track", f, {{"0 144 60 100 0"}, {"0 144 61 100 0"}}});
    }
    {
        // A length that runs into the next track: the first ends where the second begins.
        ByteVec f = Header(1, 2, 96);
        // The declared 50 bytes would take in the second chunk as well. The expected events show
        // that the first track stops where the second chunk starts.
        f += Chunk("MTrk", TrackBytes{}.on(0, 60).v, 50);
        f += Chunk("MTrk", TrackBytes{}.on(0, 61).end().v);
        cases.push_back({"overlapping chunk", f, {{"0 144 60 100 0"}, {"0 144 61 100 0"}}});
    }
    {
        // A foreign chunk between the header and the track is passed over by the search.
        ByteVec f = Header(0, 1, 96);
        // A chunk with an unknown tag sits between the header and the track and must not hide the
        // track.
        f += Chunk("XFIH", ByteVec{1, 2, 3, 4});
        f += Chunk("MTrk", one);
        cases.push_back({"foreign chunk", f, {{"0 144 60 100 0", "10 128 60 0 0"}}});
    }
    {
        // Lengths far beyond the data: meta, sysex count and delta.
        ByteVec f = Header(0, 1, 96);
        // A note-on with velocity 1, then a text meta whose four-byte variable-length size lies
        // far beyond the chunk. Only the note comes out.
        f += Chunk("MTrk", ByteVec{0x00, 0x90, 60, 1, 0x00, 0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F});
        cases.push_back({"meta longer than the track", f, {{"0 144 60 1 0"}}});
        ByteVec g = Header(0, 1, 96);
        // A sysex whose length field, five bytes long, claims far more data than exists. Its
        // header event and the single byte present, 0x01, come out, and then the track ends.
        g += Chunk("MTrk", ByteVec{0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01});
        cases.push_back({"sysex longer than the track", g, {{"0 240 240 0 0", "0 240 1 0 0"}}});
        ByteVec h = Header(0, 1, 96);
        // Every byte has its continuation bit set, so the delta never finishes and the track
        // yields no events.
        h += Chunk("MTrk", ByteVec{0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        cases.push_back({"unfinished delta", h, {{}}});
    }
    return cases;
}

TEST(ReadMidiEvent, DamagedTracksEndCleanly) {
    for (const DamagedTrack& c : DamagedTracks()) {
        SCOPED_TRACE(c.name);
        // The error is preset to a value other than none, so the check below proves that a
        // successful open writes none.
        MidiFileError error = MidiFileError::tooLarge;
        auto h = Open(c.file, &error);
        ASSERT_TRUE(h);
        EXPECT_EQ(error, MidiFileError::none);
        // The handle reports the count announced in the header, even where fewer track chunks
        // exist in the file.
        ASSERT_EQ(h->tracks, c.tracks.size());
        for (size_t i = 0; i < c.tracks.size(); ++i) {
            EXPECT_EQ(RawEvents(*h, static_cast<int>(i)), c.tracks[i]) << "track " << i;
            EXPECT_TRUE(MidiTrackEnded(*h, static_cast<int>(i)));
            // Once ended, a track reports no bytes left to read, even when its chunk claimed more.
            EXPECT_EQ(MidiTrackBytesLeft(*h, static_cast<int>(i)), 0u);
        }
    }
}

// Files that are not readable songs fail the open with their reason.
TEST(OpenMidiFile, DamagedHeadersFailWithTheirReason) {
    // A valid track chunk appended after each test header, so that only the header differs between
    // cases.
    ByteVec track = Chunk("MTrk", TrackBytes{}.on(0, 60).end().v);
    auto withHeader = [&](ByteVec header) {
        header += track;
        return header;
    };
    // An MThd chunk whose body is 5 bytes long: too short for a header.
    ByteVec shortHeader = Chunk("MThd", ByteVec{0, 0, 0, 1, 0});
    ByteVec cutHeader = Header(0, 1, 96);
    // Bytes 4 to 7 hold the big-endian chunk length, so byte 7 is its low byte. This file is only
    // 14 bytes long, so a length of 200 runs past the end.
    cutHeader[7] = 200;  // header length 200 in a 14-byte chunk
    // The header announces 0xFFFF tracks, but only one track chunk follows.
    ByteVec absurd = withHeader(Header(1, 0xFFFF, 96));
    ByteVec oneTooMany = Header(1, 3, 96);
    oneTooMany += track;  // 16 bytes after the header: room for 2 chunk headers, not 3
    ByteVec riff = {'R', 'I', 'F', 'F', 0, 0, 0, 4, 'R', 'M', 'I', 'D'};
    // Two bytes before the header tag are enough to make the file unreadable: unlike track chunks,
    // the header is not searched for.
    ByteVec lateHeader = {0, 0};
    lateHeader += withHeader(Header(0, 1, 96));

    struct Case {
        const char* name;
        ByteVec bytes;
        MidiFileError error;
    };
    // notMidi covers inputs that do not begin with a complete MThd tag and length. The other
    // reasons come from the header's contents. Every reason must have a non-empty text.
    const Case cases[] = {
        {"empty file", {}, MidiFileError::notMidi},
        {"three bytes", {'M', 'T', 'h'}, MidiFileError::notMidi},
        {"other format", riff, MidiFileError::notMidi},
        {"header not first", lateHeader, MidiFileError::notMidi},
        {"tag without length", {'M', 'T', 'h', 'd', 0, 0}, MidiFileError::notMidi},
        {"header of 5 bytes", withHeader(shortHeader), MidiFileError::badHeader},
        {"header cut short", cutHeader, MidiFileError::badHeader},
        {"division 0", withHeader(Header(0, 1, 0)), MidiFileError::zeroDivision},
        {"absurd track count", absurd, MidiFileError::tooManyTracks},
        {"one track too many", oneTooMany, MidiFileError::tooManyTracks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiFileError error = MidiFileError::none;
        EXPECT_FALSE(Open(c.bytes, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_STRNE(MidiFileErrorText(error), "");
    }
}

// A format-2 file is reported as format 1. The division comes back unchanged through
// MidiFileGetResolution.
TEST(OpenMidiFile, ReportsFormatTracksAndDivision) {
    ByteVec f = Header(2, 2, 480);
    f += Chunk("MTrk", TrackBytes{}.end().v);
    f += Chunk("MTrk", TrackBytes{}.end().v);
    int format = -1;
    int tracks = -1;
    auto h = OpenMidiMemory(f, &format, 'r', &tracks);
    ASSERT_TRUE(h);
    EXPECT_EQ(format, 1);  // format 2 reads as 1
    EXPECT_EQ(tracks, 2);
    EXPECT_EQ(MidiFileGetResolution(*h), 480u);

    // A long header chunk is passed over; a large division is kept as it is.
    ByteVec longHeader = Chunk("MThd", ByteVec{0, 0, 0, 1, 0xE7, 0x28, 9, 9, 9});
    longHeader += Chunk("MTrk", TrackBytes{}.end().v);
    h = OpenMidiMemory(longHeader, &format, 'r', &tracks);
    ASSERT_TRUE(h);
    EXPECT_EQ(format, 0);
    EXPECT_EQ(MidiFileGetResolution(*h), 0xE728u);
    // CloseMidiFile takes over the handle.
    CloseMidiFile(std::move(h));
}

TEST(OpenMidiFile, ModesAndFiles) {
    ByteVec song = Smf(0, 96, {TrackBytes{}.on(0, 60).end()});
    MidiFileError error = MidiFileError::none;
    int format = 0;
    int tracks = 0;
    // Only 'r' opens the file. 'w' and 'x' fail with badMode, and 0x100 | 'r' succeeds because
    // only the low byte of the mode is looked at.
    EXPECT_FALSE(OpenMidiMemory(song, &format, 'w', &tracks, &error));
    EXPECT_EQ(error, MidiFileError::badMode);
    EXPECT_FALSE(OpenMidiMemory(song, &format, 'x', &tracks, &error));
    EXPECT_EQ(error, MidiFileError::badMode);
    EXPECT_TRUE(OpenMidiMemory(song, &format, 0x100 | 'r', &tracks, &error));  // low byte only

    EXPECT_FALSE(OpenMidiFile("/no/such/song.mid", &format, 'r', &tracks, &error));
    EXPECT_EQ(error, MidiFileError::cannotRead);
    // Neither a folder nor a FIFO is a song, and the FIFO does not hold the open up waiting for
    // a writer.
    char folder[] = "/tmp/ko_midi_dir_XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    const std::string fifo = std::string(folder) + "/pipe.mid";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // An open that blocked on the FIFO would hang the test here. Both a folder and a FIFO must
    // fail promptly with cannotRead.
    for (const std::string& notAFile : {std::string(folder), fifo}) {
        error = MidiFileError::none;
        EXPECT_FALSE(OpenMidiFile(notAFile, &format, 'r', &tracks, &error)) << notAFile;
        EXPECT_EQ(error, MidiFileError::cannotRead) << notAFile;
    }
    unlink(fifo.c_str());
    rmdir(folder);

    char path[] = "/tmp/ko_midi_test_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, song.data(), song.size()), static_cast<ssize_t>(song.size()));
    close(fd);
    auto h = OpenMidiFile(path, &format, 'r', &tracks, &error);
    // The path is removed before any event is read. The reads below still succeed, so the handle
    // does not need the path after opening.
    unlink(path);
    ASSERT_TRUE(h);
    EXPECT_EQ(error, MidiFileError::none);
    EXPECT_EQ(tracks, 1);
    EXPECT_EQ(RawEvents(*h, 0), (std::vector<std::string>{"0 144 60 100 0"}));
}

// The buffer is 'x' followed by two MTrk tags: one at offset 1 with length bytes 00 00 01 02, and
// one at offset 9 with only two length bytes after it.
TEST(FindMidiChunk, FindsTagsAndLeavesArgumentsWhenAbsent) {
    MidiFileHandle h;
    h.bytes = {'x', 'M', 'T', 'r', 'k', 0, 0, 1, 2, 'M', 'T', 'r', 'k', 0, 0};
    uint32_t position = 0;
    uint32_t length = 7;
    // The search starts at `position` and finds the tag at offset 1. It then sets `position` to
    // just past the 8-byte chunk header (1 + 8 = 9) and `length` to 0x102.
    ASSERT_EQ(FindMidiChunk(h, "MTrk", position, length), 0);
    EXPECT_EQ(position, 9u);
    EXPECT_EQ(length, 0x102u);
    // The second tag has no room for its length.
    EXPECT_EQ(FindMidiChunk(h, "MTrk", position, length), -1);
    EXPECT_EQ(position, 9u);
    EXPECT_EQ(length, 0x102u);
    // A start position beyond the buffer fails and leaves `position` as it was.
    position = 100;
    EXPECT_EQ(FindMidiChunk(h, "MTrk", position, length), -1);
    EXPECT_EQ(position, 100u);
}

// The track holds two text metas of type 3, an empty one of type 1, and a type-5 meta placed after
// end-of-track. The first event is read before the lookups, to show that the lookups do not move
// the reader.
TEST(ReadMetaEvent, FindsTheFirstOfATypeWithoutMovingTheReader) {
    TrackBytes t;
    t.on(0, 60)
        .raw({0x00, 61, 90})  // running status
        .sysex(0, {0x01, 0xF7})
        .text(0, 3, "Melody")
        .text(0, 3, "Second")
        .text(0, 1, "")
        .end()
        .text(0, 5, "after the end");
    auto h = Open(Smf(0, 96, {t}));
    ASSERT_TRUE(h);
    MidiEvent e{};
    h->currentTrack = 0;
    ASSERT_EQ(ReadMidiEvent(*h, e), 0);

    const uint8_t* data = nullptr;
    uint32_t length = 0;
    // A return of 0 means the meta was found. Asking again gives the first match, "Melody", and
    // never the second.
    ASSERT_EQ(ReadMetaEvent(*h, 0, 3, &data, &length), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), "Melody");
    ASSERT_EQ(ReadMetaEvent(*h, 0, 3, &data, &length), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), "Melody");
    ASSERT_EQ(ReadMetaEvent(*h, 0, 1, &data, &length), 0u);
    EXPECT_EQ(length, 0u);
    // 0xFFFFFFFF means not found. This covers a type that appears only after end-of-track, a type
    // that never appears, and a track that does not exist.
    EXPECT_EQ(ReadMetaEvent(*h, 0, 5, &data, &length), 0xFFFFFFFFu);
    EXPECT_EQ(ReadMetaEvent(*h, 0, 4, &data, &length), 0xFFFFFFFFu);
    EXPECT_EQ(ReadMetaEvent(*h, 3, 3, &data, &length), 0xFFFFFFFFu);

    // The reading goes on after the first event.
    ASSERT_EQ(ReadMidiEvent(*h, e), 0);
    EXPECT_EQ(Text(e), "0 144 61 90 0");
}

TEST(ReadMetaEvent, DataRunningPastTheTrackIsAbsent) {
    ByteVec f = Header(0, 1, 96);
    // A type-3 meta that claims 0x7F bytes but has only two, so the lookup reports it as absent.
    f += Chunk("MTrk", ByteVec{0x00, 0xFF, 0x03, 0x7F, 'a', 'b'});
    auto h = Open(f);
    ASSERT_TRUE(h);
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(ReadMetaEvent(*h, 0, 3, &data, &length), 0xFFFFFFFFu);
}

TEST(RewindMidiFile, StartsEveryTrackAgain) {
    auto h = Open(Smf(1, 96, {TrackBytes{}.on(0, 60).end(), TrackBytes{}.on(5, 61).end()}));
    ASSERT_TRUE(h);
    EXPECT_EQ(RawEvents(*h, 1), (std::vector<std::string>{"5 144 61 100 0"}));
    h->currentTrack = 1;
    // Rewinding selects track 0 and restarts every track, so track 1, already read to its end,
    // yields its event again.
    EXPECT_TRUE(RewindMidiFile(*h));
    EXPECT_EQ(h->currentTrack, 0);
    EXPECT_EQ(RawEvents(*h, 1), (std::vector<std::string>{"5 144 61 100 0"}));
    // In mode 'w' the rewind is refused and returns false.
    h->mode = 'w';
    EXPECT_FALSE(RewindMidiFile(*h));
}

}  // namespace
}  // namespace ko
