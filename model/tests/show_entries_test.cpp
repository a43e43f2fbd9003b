// Comment and song entries: how they read, and which entry a step or a begin finds. Entries come
// from show files, so damaged text must read as no match.
#include <gtest/gtest.h>

#include <climits>

#include "model/show_entries.h"

namespace ko {
namespace {

TEST(SongEntryText, ReadsBeginStepsAndTheRestAsThePath) {
    struct Case {
        const char* entry;
        int begin, steps;
        const char* path;
        bool valid;
    } cases[] = {
        {"16 32 /music/fight song.mid", 16, 32, "/music/fight song.mid", true},
        {"   16   32   a.mid", 16, 32, "a.mid", true},
        {"16 32 a.mid  ", 16, 32, "a.mid  ", true},  // the rest, trailing spaces and all
        {"16 32", 16, 32, "", true},                 // no path
        {"16", 16, 0, "", true},                     // a missing number reads as 0
        {"", 0, 0, "", true},
        {"-4 8 x.mid", -4, 8, "x.mid", true},
        {"16abc 32 x.mid", 16, 32, "x.mid", true},  // the number ends where the digits end
        {"abc 32 x.mid", 0, 32, "x.mid", false},    // a begin that does not read
        {"16 x.mid", 16, 0, "", false},             // a path where the steps belong
        {"99999999999 5 x.mid", INT_MAX, 5, "x.mid", true},  // saturates
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const SongEntry song = ParseSongText(c.entry);
        EXPECT_EQ(song.begin, c.begin);
        EXPECT_EQ(song.steps, c.steps);
        EXPECT_EQ(song.path, c.path);
        EXPECT_EQ(song.valid, c.valid);
    }
}

TEST(SongEntryText, CoversItsStepsWithoutOverflow) {
    const SongEntry song = ParseSongText("16 32 a.mid");
    EXPECT_FALSE(song.Covers(15));
    EXPECT_TRUE(song.Covers(16));
    EXPECT_TRUE(song.Covers(47));
    EXPECT_FALSE(song.Covers(48));
    EXPECT_EQ(song.EndStep(), 48);

    const SongEntry huge = ParseSongText("2147483000 2147483000 a.mid");
    EXPECT_TRUE(huge.Covers(INT_MAX));
    EXPECT_EQ(huge.EndStep(), INT_MAX);
    EXPECT_FALSE(ParseSongText("16 -5 a.mid").Covers(16));
    EXPECT_FALSE(ParseSongText("x 32 a.mid").Covers(16));  // not valid: no match
}

TEST(CommentEntries, FindTheTextOfTheFirstEntryOfAStep) {
    const std::vector<std::string> comments = {
        "12 Drum break", "4 Horns up", "12 second entry of 12", "-3 before the show",
        "oops no number", "7", "99999999999 far", "  20 leading blanks"};
    struct Case {
        int step;
        const char* text;
    } cases[] = {
        {12, "Drum break"},  // at the step; the first entry wins
        {1, ""},             // before it
        {120, ""},           // after it (and not a prefix match)
        {13, ""},
        {4, "Horns up"},
        {-3, "before the show"},
        {7, ""},             // an entry with no space has no text
        {0, ""},             // "oops no number" does not read as 0
        {INT_MAX, "far"},    // the number saturates
        {20, " 20 leading blanks"},  // the text follows the first space, here the first blank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(FindStepComment(comments, c.step), c.text);
    }
}

}  // namespace
}  // namespace ko
