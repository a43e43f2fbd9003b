// pmpack: turns the installer's payload manifest into the table linked into setup.
//
//   pmpack --manifest FILE --out DIR [--depfile FILE] [--level N] [--define NAME=VALUE]...
//
// The manifest has one entry a line, "name|kind|source", in install order; blank lines and
// lines starting with '#' are skipped. kind is "exec" (installed 0755), "file" (0644), "text"
// (the licence, which must be named LICENSE.TXT) or "icon" (a picture of the program's icon for
// the desktop's icon theme, named "<N>x<N>/<file>.png" with a PNG of N by N pixels, or
// "scalable/<file>.svg"). In a source, @NAME@ is replaced by the value
// of --define NAME=...; a relative source is taken from the manifest's folder.
//
// Each file becomes a compressed block (its size as 4 bytes little-endian, then a zlib stream)
// in DIR/blocks/, checked by expanding it again; DIR/payload_data.cpp holds the table and
// DIR/payload_sources.txt lists "name|kind|source" with each source's absolute path. The
// manifest is refused with the reason on standard error (exit status 1) when a source is
// missing, the count of files (icons aside) is not 17, there is not exactly one licence, a name
// is empty, holds '/' (an icon's: other than after its size), a control character or a blank at
// either end, is "." or "..", or equals another without regard to case, or an icon's name or
// picture is not of its form. Exit status 2 is a wrong command line.
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/atomic_file.h"
#include "pm/pmutil/zbuffer.h"
#include "pm/pmutil/zexcept.h"
#include "setup/payload.h"

namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string name;
    std::string kind;
    fs::path source;
    int line = 0;
};

struct Failure {
    std::string reason;
};

[[noreturn]] void Fail(const std::string& reason) { throw Failure{reason}; }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) Fail("cannot read " + path.string());
    return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    const ko::ReplaceError failed = ko::ReplaceFileAtomically(path.string(), std::string_view(bytes));
    if (failed) Fail("cannot write " + path.string() + ": " + std::strerror(failed.error));
}

void CheckName(const std::string& name, int line) {
    const std::string where = "line " + std::to_string(line) + ": ";
    if (name.empty()) Fail(where + "an entry without a name");
    if (name == "." || name == "..") Fail(where + "the name \"" + name + "\" is not a file name");
    if (name.find('/') != std::string::npos) Fail(where + "the name \"" + name + "\" holds a '/'");
    if (name.front() == ' ' || name.back() == ' ')
        Fail(where + "the name \"" + name + "\" begins or ends with a blank");
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) Fail(where + "the name of an entry holds a control character");
    }
}

// "<N>x<N>/<file>.png" or "scalable/<file>.svg"; the size of a PNG in pixels, 0 for an SVG.
int IconSize(const std::string& name) {
    const size_t slash = name.find('/');
    const std::string size = name.substr(0, slash);
    const std::string file = slash == std::string::npos ? "" : name.substr(slash + 1);
    auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        return file.size() > s.size() && file.compare(file.size() - s.size(), s.size(), s) == 0;
    };
    if (size == "scalable") return endsWith(".svg") ? 0 : -1;
    const size_t x = size.find('x');
    if (x == std::string::npos || x == 0 || size.substr(0, x) != size.substr(x + 1) ||
        size.find_first_not_of("0123456789", x + 1) != std::string::npos ||
        size.substr(0, x).find_first_not_of("0123456789") != std::string::npos || size.size() > 9 ||
        !endsWith(".png")) {
        return -1;
    }
    return std::stoi(size.substr(0, x));
}

void CheckIconName(const std::string& name, int line) {
    const size_t slash = name.find('/');
    if (slash == std::string::npos || IconSize(name) < 0)
        Fail("line " + std::to_string(line) + ": the icon \"" + name +
             "\" is not <N>x<N>/<file>.png or scalable/<file>.svg");
    CheckName(name.substr(slash + 1), line);
}

// An icon's picture is of the size its name gives: a PNG whose header says N by N pixels.
void CheckIconPicture(const Entry& e, const std::string& bytes) {
    const int size = IconSize(e.name);
    if (size == 0) return;
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    auto be32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        Fail("line " + std::to_string(e.line) + ": the icon " + e.source.string() + " is not a PNG");
    if (be32(16) != static_cast<uint32_t>(size) || be32(20) != static_cast<uint32_t>(size))
        Fail("line " + std::to_string(e.line) + ": the icon " + e.source.string() + " is " +
             std::to_string(be32(16)) + " by " + std::to_string(be32(20)) + " pixels, not " +
             std::to_string(size) + " by " + std::to_string(size));
}

std::string Substitute(const std::string& text, const std::map<std::string, std::string>& defines,
                       int line) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '@') {
            out += text[i++];
            continue;
        }
        const size_t end = text.find('@', i + 1);
        if (end == std::string::npos) Fail("line " + std::to_string(line) + ": a lone '@'");
        const std::string key = text.substr(i + 1, end - i - 1);
        auto it = defines.find(key);
        if (it == defines.end()) Fail("line " + std::to_string(line) + ": @" + key + "@ is not defined");
        out += it->second;
        i = end + 1;
    }
    return out;
}

std::vector<Entry> ReadManifest(const fs::path& manifest,
                                const std::map<std::string, std::string>& defines) {
    std::istringstream in(ReadFile(manifest));
    std::vector<Entry> entries;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.find_first_not_of(" \t") == std::string::npos || text[0] == '#') continue;
        const size_t a = text.find('|');
        const size_t b = a == std::string::npos ? a : text.find('|', a + 1);
        if (b == std::string::npos)
            Fail("line " + std::to_string(line) + ": not of the form name|kind|source");
        Entry e;
        e.line = line;
        e.name = text.substr(0, a);
        e.kind = text.substr(a + 1, b - a - 1);
        if (e.kind == "icon") {
            CheckIconName(e.name, line);
        } else {
            CheckName(e.name, line);
        }
        if (e.kind != "exec" && e.kind != "file" && e.kind != "text" && e.kind != "icon")
            Fail("line " + std::to_string(line) + ": the kind \"" + e.kind +
                 "\" is not exec, file, text or icon");
        fs::path source = Substitute(text.substr(b + 1), defines, line);
        if (source.empty()) Fail("line " + std::to_string(line) + ": an entry without a source");
        if (source.is_relative()) source = manifest.parent_path() / source;
        e.source = fs::absolute(source);
        entries.push_back(e);
    }
    return entries;
}

void CheckEntries(const std::vector<Entry>& entries) {
    size_t files = 0;
    size_t texts = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.kind == "text") {
            ++texts;
            if (e.name != "LICENSE.TXT")
                Fail("line " + std::to_string(e.line) + ": the text entry must be LICENSE.TXT");
        } else if (e.kind != "icon") {
            ++files;
        }
        for (size_t j = 0; j < i; ++j) {
            if (entries[j].kind != "text" && e.kind != "text" &&
                setup::EqualsNoCase(entries[j].name, e.name)) {
                Fail("line " + std::to_string(e.line) + ": \"" + e.name + "\" and \"" +
                     entries[j].name + "\" differ only in case");
            }
        }
        std::error_code ec;
        if (!fs::is_regular_file(e.source, ec))
            Fail("line " + std::to_string(e.line) + ": the source " + e.source.string() +
                 " is missing");
    }
    if (files != setup::kPayloadFileCount)
        Fail("the manifest names " + std::to_string(files) + " files, not " +
             std::to_string(setup::kPayloadFileCount));
    if (texts != 1) Fail("the manifest must name LICENSE.TXT exactly once");
}

// The block of a file, checked by expanding it again.
std::string Compress(const std::string& bytes, int level, const std::string& name) {
    if (bytes.size() > 0xFFFFFFFFull) Fail(name + " is larger than a block can hold");
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::string block(4 + length, '\0');
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) block[i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    const int rc = compress2(reinterpret_cast<Bytef*>(&block[4]), &length,
                             reinterpret_cast<const Bytef*>(bytes.data()),
                             static_cast<uLong>(bytes.size()), level);
    if (rc != Z_OK) Fail("cannot compress " + name + ": " + zError(rc));
    block.resize(4 + length);
    try {
        ZBuffer check(block.data(), block.size());
        check.Expand(0);
        if (check.Size() != bytes.size() ||
            (check.Size() && std::memcmp(check.Data(), bytes.data(), bytes.size()) != 0)) {
            Fail("the block of " + name + " does not expand to the file");
        }
    } catch (const ZFatalEx& ex) {
        Fail("the block of " + name + " does not expand:" + ex.Format());
    }
    return block;
}

std::string CString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7F) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", u);
            out += octal;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// An .incbin line of the assembler for a file (its name quoted for the assembler).
std::string IncBin(const fs::path& file) {
    const std::string name = fs::absolute(file).string();
    std::string quoted;
    for (char c : name) {
        if (c == '"' || c == '\\') quoted += "\\\\";
        quoted += c;
    }
    return "    \".incbin \\\"" + quoted + "\\\"\\n\"\n";
}

std::string DepfileName(const fs::path& path) {
    std::string out;
    for (char c : path.string()) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

std::string Crc(const std::string& bytes) {
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()),
                            static_cast<uInt>(bytes.size()));
    char text[16];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc));
    return text;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: pmpack --manifest FILE --out DIR [--depfile FILE] [--level N] "
                 "[--define NAME=VALUE]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path manifest;
    fs::path out;
    fs::path depfile;
    int level = 9;
    std::map<std::string, std::string> defines;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--manifest") {
            manifest = fs::absolute(value);
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--depfile") {
            depfile = value;
        } else if (arg == "--level") {
            if (value.size() != 1 || value[0] < '0' || value[0] > '9') return Usage();
            level = value[0] - '0';
        } else if (arg == "--define") {
            const size_t eq = value.find('=');
            if (eq == std::string::npos || eq == 0) return Usage();
            defines[value.substr(0, eq)] = value.substr(eq + 1);
        } else {
            return Usage();
        }
    }
    if (manifest.empty() || out.empty()) return Usage();
    try {
        const std::vector<Entry> entries = ReadManifest(manifest, defines);
        CheckEntries(entries);
        std::error_code ec;
        fs::create_directories(out / "blocks", ec);
        if (ec) Fail("cannot make " + (out / "blocks").string() + ": " + ec.message());

        std::string assembly;
        std::string declarations;
        std::string table;
        std::string icons;
        std::string sums;  // a change of any byte changes the source, so it is compiled again
        size_t licenseSize = 0;
        int n = 0;
        for (const Entry& e : entries) {
            const std::string bytes = ReadFile(e.source);
            if (e.kind == "text") {
                assembly += "    \".balign 16\\n\"\n    \"ko_payload_license:\\n\"\n" + IncBin(e.source) +
                            "    \".byte 0\\n\"\n";
                declarations += "extern \"C\" const char ko_payload_license[];\n";
                licenseSize = bytes.size();
                sums += "// " + e.name + " crc32 " + Crc(bytes) + "\n";
                continue;
            }
            if (e.kind == "icon") CheckIconPicture(e, bytes);
            const std::string block = Compress(bytes, level, e.name);
            char file[32];
            std::snprintf(file, sizeof file, "%02d.bin", ++n);
            WriteFile(out / "blocks" / file, block);
            const std::string symbol = "ko_payload_block_" + std::to_string(n);
            sums += "// " + std::string(file) + " crc32 " + Crc(block) + "\n";
            assembly += "    \".balign 16\\n\"\n    \"" + symbol + ":\\n\"\n" +
                        IncBin(out / "blocks" / file);
            declarations += "extern \"C\" const unsigned char " + symbol + "[];\n";
            (e.kind == "icon" ? icons : table) +=
                "    {" + CString(e.name) + ", " + symbol + ", " + std::to_string(block.size()) +
                "u, " + (e.kind == "exec" ? "true" : "false") + "},\n";
        }
        std::string cpp =
            "// Generated by pmpack from " + manifest.filename().string() +
            ": the installer's payload. Do not edit.\n" +
            sums + "#include \"setup/payload.h\"\n\n" +
            "__asm__(\n"
            "    \".pushsection .rodata.ko_payload, \\\"a\\\", @progbits\\n\"\n" +
            assembly + "    \".popsection\\n\");\n\n" + declarations +
            "\nnamespace setup {\n\nnamespace {\n\nconst PayloadEntry kEntries[] = {\n" + table +
            "};\n" +
            (icons.empty() ? std::string()
                           : "\nconst PayloadEntry kIcons[] = {\n" + icons + "};\n") +
            "\n}  // namespace\n\nconst Payload& BuiltInPayload() {\n"
            "    static const Payload payload{kEntries, sizeof kEntries / sizeof kEntries[0], "
            "ko_payload_license, " +
            std::to_string(licenseSize) + "u, " +
            (icons.empty() ? std::string("nullptr, 0") : std::string("kIcons, sizeof kIcons / sizeof kIcons[0]")) +
            "};\n    return payload;\n}\n\n}  // namespace setup\n";
        fs::path cppFile = out / "payload_data.cpp";
        // Rewritten only when different, so an unchanged payload compiles nothing again.
        std::error_code ignored;
        if (!fs::exists(cppFile, ignored) || ReadFile(cppFile) != cpp) WriteFile(cppFile, cpp);

        // Where each file came from, for the tests that compare an installation with its sources.
        std::string sources;
        for (const Entry& e : entries) sources += e.name + "|" + e.kind + "|" + e.source.string() + "\n";
        WriteFile(out / "payload_sources.txt", sources);

        if (!depfile.empty()) {
            std::string deps = DepfileName(cppFile) + ":";
            deps += " " + DepfileName(manifest);
            for (const Entry& e : entries) deps += " \\\n  " + DepfileName(e.source);
            WriteFile(depfile, deps + "\n");
        }
    } catch (const Failure& f) {
        std::fprintf(stderr, "pmpack: %s: %s\n", manifest.string().c_str(), f.reason.c_str());
        return 1;
    }
    return 0;
}
