// The text entries a show keeps for its steps: comments ("12 Drum break") and songs
// ("16 32 /music/fight song.mid"). Entries come from show files, so every reader here takes any
// text: an entry that does not read is no match, never a guess.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ko {

// A song entry read apart: the begin step, the number of steps it covers, the MIDI file path.
struct SongEntry {
    int begin = 0;
    int steps = 0;
    std::string path;
    // Both numbers were read. An entry that fails this matches no step and no begin.
    bool valid = false;

    bool operator==(const SongEntry&) const = default;

    // The song covers begin <= step < begin + steps (computed without overflow).
    bool Covers(int step) const;
    // begin + steps, the first step after the song, held within int.
    int EndStep() const;
};

// Reads "begin steps path": leading spaces skipped, the begin up to the next space, spaces
// skipped, the steps up to the next space, spaces skipped, the rest is the path (it may hold
// spaces). A missing number reads as 0 and a missing path as empty; a number that does not read
// makes the entry not valid.
SongEntry ParseSongText(std::string_view entry);

// A song entry as new entries are written: "%d %d %s".
std::string FormatSongEntry(int begin, int steps, std::string_view path);
// A song entry as rewritten in place and as the Song List shows it: "%04d    %04d    %s".
std::string FormatSongRow(int begin, int steps, std::string_view path);

// The step number at the start of a comment entry ("%d": blanks skipped, a sign, digits,
// saturating), or false when the entry does not begin with a number.
bool ReadCommentStep(std::string_view entry, int& step);

// The comment text of an entry: what follows its first space; empty when it has no space.
std::string CommentText(std::string_view entry);

// The text of the first comment entry whose number is `step`; empty when none.
std::string FindStepComment(const std::vector<std::string>& comments, int step);

}  // namespace ko
