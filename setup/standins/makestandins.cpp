// makestandins: writes the payload's data files that the build makes for its roles.
//
//   makestandins DIR
//
// DIR/defaults.xml and DIR/instruments.xml (default data) and DIR/korvell.db (an empty
// database); the demo song comes with the demo shows (makedemo). Exit status 1 when a file
// cannot be written.
#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) std::fprintf(stderr, "makestandins: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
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
    ok = Write(dir + "/korvell.db", "") && ok;
    return ok ? 0 : 1;
}
