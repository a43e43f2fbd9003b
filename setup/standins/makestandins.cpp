// makestandins: writes the payload's data files that the build makes for its roles.
//
//   makestandins DIR
//
// DIR/defaults.xml and DIR/instruments.xml (default data), DIR/demo.mid (the demo song, a
// Standard MIDI File of format 1) and DIR/korvell.db (an empty database). Exit status 1 when a
// file cannot be written.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) std::fprintf(stderr, "makestandins: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

void Be32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void VarLen(std::string& out, uint32_t v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(v & 0x7F);
    while (v >>= 7) bytes[n++] = static_cast<char>(0x80 | (v & 0x7F));
    while (n) out += bytes[--n];
}

std::string Chunk(const char* id, const std::string& body) {
    std::string out(id, 4);
    Be32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

// A march of 32 beats at 120 steps a minute: a tempo track and one melody track.
std::string DemoSong() {
    constexpr int kDivision = 96;
    std::string header;
    header += std::string("\0\1\0\2", 4);  // format 1, two tracks
    header += static_cast<char>(kDivision >> 8);
    header += static_cast<char>(kDivision & 0xFF);

    std::string tempo;
    VarLen(tempo, 0);
    tempo += std::string("\xFF\x03\x0A", 3) + "Demo March";
    VarLen(tempo, 0);
    tempo += std::string("\xFF\x58\x04\x04\x02\x18\x08", 7);  // 4/4
    VarLen(tempo, 0);
    tempo += std::string("\xFF\x51\x03\x07\xA1\x20", 6);  // 500000 microseconds a beat
    VarLen(tempo, 32 * kDivision);
    tempo += std::string("\xFF\x2F\x00", 3);

    std::string melody;
    VarLen(melody, 0);
    melody += std::string("\xC0\x38", 2);  // trumpet
    const int notes[] = {60, 64, 67, 72, 67, 64, 60, 67};
    for (int beat = 0; beat < 32; ++beat) {
        const int note = notes[beat % 8];
        VarLen(melody, 0);
        melody += static_cast<char>(0x90);
        melody += static_cast<char>(note);
        melody += static_cast<char>(100);
        VarLen(melody, kDivision);
        melody += static_cast<char>(0x80);
        melody += static_cast<char>(note);
        melody += static_cast<char>(0);
    }
    VarLen(melody, 0);
    melody += std::string("\xFF\x2F\x00", 3);
    return Chunk("MThd", header) + Chunk("MTrk", tempo) + Chunk("MTrk", melody);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makestandins DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = Write(dir + "/defaults.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<defaults product=\"Korvell 2\">\n"
                    "  <field length=\"8640\" width=\"4500\" units=\"half-inches\"/>\n"
                    "  <show tempo=\"120\" step-size=\"45\"/>\n"
                    "</defaults>\n");
    ok = Write(dir + "/instruments.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<instruments>\n"
               "  <group name=\"Baton\"/>\n  <group name=\"Brass\"/>\n  <group name=\"Drums\"/>\n"
               "  <group name=\"Flags\"/>\n  <group name=\"Honor Guard\"/>\n"
               "  <group name=\"Horns\"/>\n  <group name=\"Rifles\"/>\n"
               "  <group name=\"Woodwinds\"/>\n"
               "</instruments>\n") && ok;
    ok = Write(dir + "/demo.mid", DemoSong()) && ok;
    ok = Write(dir + "/korvell.db", "") && ok;
    return ok ? 0 : 1;
}
