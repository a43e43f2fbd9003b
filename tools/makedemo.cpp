// makedemo: writes the demo show, built with the model, as a show file; with --song, also the
// demo song beside it, named by the show so that it plays from step 0.
//
//   makedemo OUT [--people N] [--steps S] [--song NAME]
//
// Exit status 0 on success; 1 when the file cannot be written (the reason on standard error);
// 2 for a wrong command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "midi/demo_song.h"
#include "model/demo_show.h"
#include "model/document.h"
#include "model/show_entries.h"
#include "platform/base/numbers.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: makedemo OUT [--people N] [--steps S] [--song NAME]\n");
    return 2;
}

// A whole-number argument from 1 to `max`.
bool ReadCount(const std::string& text, int max, int& out) {
    size_t used = 0;
    const int n = ko::ParseInt(text, &used);
    if (used == 0 || used != text.size() || n < 1 || n > max) return false;
    out = n;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::string song;
    ko::DemoShowOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--people" || arg == "--steps") && i + 1 < argc) {
            int& target = arg == "--people" ? options.people : options.steps;
            if (!ReadCount(argv[++i], arg == "--people" ? 2000 : 30000, target)) return Usage();
        } else if (arg == "--song" && i + 1 < argc) {
            song = argv[++i];
            if (song.empty() || song.find('/') != std::string::npos) return Usage();
        } else if (out.empty() && arg.compare(0, 2, "--") != 0) {
            out = arg;
        } else {
            return Usage();
        }
    }
    if (out.empty()) return Usage();
    ko::CKoDoc doc;
    ko::BuildDemoShow(doc, options);
    if (!song.empty()) {
        // The show names the song by its file name alone: it is looked for beside the show.
        const std::filesystem::path songPath = std::filesystem::path(out).parent_path() / song;
        const std::vector<uint8_t> bytes = ko::BuildDemoSong(options.steps);
        std::ofstream file(songPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) {
            std::fprintf(stderr, "makedemo: %s cannot be written\n", songPath.c_str());
            return 1;
        }
        doc.m_songs = {ko::FormatSongEntry(0, options.steps, song)};
    }
    return doc.OnSaveDocument(out) ? 0 : 1;
}
