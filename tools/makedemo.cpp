// makedemo: writes the demo show, built with the model, as a show file; with --song, also the
// demo song beside it, as long as the show and named by it so that it plays from step 0; with
// --song-entry, only the show's entry for such a song (another show writes the song). --band N
// builds the installer's N-th demo show (1 to 6), with its band.
//
//   makedemo OUT [--people N | --band N] [--steps S] [--song NAME | --song-entry NAME]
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
    std::fprintf(stderr,
                 "usage: makedemo OUT [--people N | --band N] [--steps S] "
                 "[--song NAME | --song-entry NAME]\n");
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
    bool writeSong = false;
    ko::DemoShowOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--people" || arg == "--steps") && i + 1 < argc) {
            int& target = arg == "--people" ? options.people : options.steps;
            if (!ReadCount(argv[++i], arg == "--people" ? 2000 : 30000, target)) return Usage();
        } else if (arg == "--band" && i + 1 < argc) {
            int band = 0;
            if (!ReadCount(argv[++i], 6, band)) return Usage();
            options.people = ko::kInstallerDemoBands[band - 1];
        } else if ((arg == "--song" || arg == "--song-entry") && i + 1 < argc && song.empty()) {
            song = argv[++i];
            writeSong = arg == "--song";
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
    // The song lasts the show: a beat for every step from the first picture to the last.
    const int beats = doc.m_nLastStep;
    if (writeSong) {
        // The show names the song by its file name alone: it is looked for beside the show.
        const std::filesystem::path songPath = std::filesystem::path(out).parent_path() / song;
        const std::vector<uint8_t> bytes = ko::BuildDemoSong(beats);
        std::ofstream file(songPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) {
            std::fprintf(stderr, "makedemo: %s cannot be written\n", songPath.c_str());
            return 1;
        }
    }
    if (!song.empty()) doc.m_songs = {ko::FormatSongEntry(0, beats, song)};
    return doc.OnSaveDocument(out) ? 0 : 1;
}
