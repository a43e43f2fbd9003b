// mididump: prints what the song reader delivers from a MIDI file.
//
//   mididump FILE [--start-tick N]
//
// One line per kept event, track by track: "<track> <time> <kind> <d1> <d2> <d3>" (decimal; time
// is the delta from the track's previous kept event, the first measured from the start tick),
// then "length <ticks>" and "start-tempo <microseconds per quarter, 0 = none>".
// Exit status 0 on success; 1 with the error on standard error when the file cannot be read as a
// song; 2 for a wrong command line.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "midi/midi_file.h"
#include "platform/base/numbers.h"

namespace ko::tools {
namespace {

int Usage() {
    std::fprintf(stderr, "usage: mididump FILE [--start-tick N]\n");
    return 2;
}

bool ParseStartTick(const std::string& text, uint32_t& tick) {
    size_t consumed = 0;
    const int value = ParseInt(text, &consumed);
    if (consumed == 0 || consumed != text.size() || value < 0) return false;
    tick = static_cast<uint32_t>(value);
    return true;
}

std::string EventLine(int track, const MidiEvent& e) {
    std::string line = IntToStr(track);
    for (long long n : {static_cast<long long>(e.time), static_cast<long long>(e.kind),
                        static_cast<long long>(e.data[0]), static_cast<long long>(e.data[1]),
                        static_cast<long long>(e.data[2])}) {
        line += ' ';
        line += IntToStr(n);
    }
    return line;
}

int Fail(const std::string& file, const char* why) {
    std::fprintf(stderr, "mididump: %s: %s\n", file.c_str(), why);
    return 1;
}

int Run(int argc, char** argv) {
    std::string path;
    uint32_t startTick = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--start-tick") {
            if (i + 1 >= argc || !ParseStartTick(argv[++i], startTick)) return Usage();
        } else if (path.empty() && arg.compare(0, 2, "--") != 0) {
            path = arg;
        } else {
            return Usage();
        }
    }
    if (path.empty()) return Usage();

    CMidiFile file;
    if (!file.Open(path, 'r', 1)) return Fail(path, MidiFileErrorText(file.GetLastError()));
    std::vector<std::unique_ptr<CMidiTrack>> tracks;
    for (int i = 0; i < file.GetHeaderTracks(); ++i) {
        tracks.push_back(std::make_unique<CMidiTrack>());
        file.AddTrack(tracks.back().get());
    }
    PrepareSongRead(startTick);
    if (!file.ReadAll()) return Fail(path, "the file has no tracks");

    std::string out;
    for (size_t t = 0; t < tracks.size(); ++t) {
        for (int i = 0; i < tracks[t]->GetCount(); ++i) {
            out += EventLine(static_cast<int>(t), *tracks[t]->GetEvent(i));
            out += '\n';
        }
    }
    out += "length " + IntToStr(g_songLengthTicks) + "\n";
    out += "start-tempo " + IntToStr(g_songStartTempo) + "\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}

}  // namespace
}  // namespace ko::tools

int main(int argc, char** argv) { return ko::tools::Run(argc, argv); }
