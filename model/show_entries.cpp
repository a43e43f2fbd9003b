#include "model/show_entries.h"

#include <climits>
#include <cstdint>

#include "platform/base/numbers.h"

namespace ko {

namespace {

// The index of the first character at or after `pos` that is not a space.
size_t SkipSpaces(std::string_view text, size_t pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    return pos;
}

// The characters from `pos` up to the next space (or the end); `pos` moves past them.
std::string_view TakeWord(std::string_view text, size_t& pos) {
    const size_t start = pos;
    while (pos < text.size() && text[pos] != ' ') ++pos;
    return text.substr(start, pos - start);
}

// An entry's number: an empty word (the text ended) reads as 0; a word that does not begin with
// a number fails.
bool ReadNumberWord(std::string_view word, int& value) {
    if (word.empty()) {
        value = 0;
        return true;
    }
    return TryParseInt(word, value);
}

}  // namespace

bool SongEntry::Covers(int step) const {
    if (!valid) return false;
    const int64_t end = static_cast<int64_t>(begin) + steps;
    return begin <= step && step < end;
}

int SongEntry::EndStep() const {
    const int64_t end = static_cast<int64_t>(begin) + steps;
    if (end > INT_MAX) return INT_MAX;
    if (end < INT_MIN) return INT_MIN;
    return static_cast<int>(end);
}

SongEntry ParseSongText(std::string_view entry) {
    SongEntry song;
    size_t pos = SkipSpaces(entry, 0);
    const bool beginRead = ReadNumberWord(TakeWord(entry, pos), song.begin);
    pos = SkipSpaces(entry, pos);
    const bool stepsRead = ReadNumberWord(TakeWord(entry, pos), song.steps);
    pos = SkipSpaces(entry, pos);
    song.path = std::string(entry.substr(pos));
    song.valid = beginRead && stepsRead;
    return song;
}

namespace {

// "%04d": at least four digits, zero-padded after the sign.
std::string Pad4(int value) {
    std::string digits = IntToStr(value < 0 ? -static_cast<long long>(value) : value);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    if (value < 0) digits.insert(0, 1, '-');
    return digits;
}

}  // namespace

std::string FormatSongEntry(int begin, int steps, std::string_view path) {
    return IntToStr(begin) + " " + IntToStr(steps) + " " + std::string(path);
}

std::string FormatSongRow(int begin, int steps, std::string_view path) {
    return Pad4(begin) + "    " + Pad4(steps) + "    " + std::string(path);
}

bool ReadCommentStep(std::string_view entry, int& step) { return TryParseInt(entry, step); }

std::string CommentText(std::string_view entry) {
    const size_t space = entry.find(' ');
    if (space == std::string_view::npos) return {};
    return std::string(entry.substr(space + 1));
}

std::string FindStepComment(const std::vector<std::string>& comments, int step) {
    for (const std::string& entry : comments) {
        int number = 0;
        if (ReadCommentStep(entry, number) && number == step) return CommentText(entry);
    }
    return {};
}

}  // namespace ko
