// pmpack: turns the installer's payload manifest into the table linked into setup.
//
//   pmpack --manifest FILE --out DIR [--depfile FILE] [--level N] [--define NAME=VALUE]...
//
// The manifest has one entry a line, "name|kind|source", in install order; blank lines and
// lines starting with '#' are skipped. kind is "exec" (installed 0755), "file" (0644) or "text"
// (the licence, which must be named LICENSE.TXT). In a source, @NAME@ is replaced by the value
// of --define NAME=...; a relative source is taken from the manifest's folder.
//
// Each file becomes a compressed block (its size as 4 bytes little-endian, then a zlib stream)
// in DIR/blocks/, checked by expanding it again; DIR/payload_data.cpp holds the table and
// DIR/payload_sources.txt lists "name|kind|source" with each source's absolute path. The
// manifest is refused with the reason on standard error (exit status 1) when a source is
// missing, the count of files is not 17, there is not exactly one licence, or a name is empty,
// holds '/', a control character or a blank at either end, is "." or "..", or equals another
// without regard to case. Exit status 2 is a wrong command line.
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) Fail("cannot write " + temp.string());
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) Fail("cannot write " + path.string() + ": " + ec.message());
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
        CheckName(e.name, line);
        if (e.kind != "exec" && e.kind != "file" && e.kind != "text")
            Fail("line " + std::to_string(line) + ": the kind \"" + e.kind +
                 "\" is not exec, file or text");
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
        } else {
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
            const std::string block = Compress(bytes, level, e.name);
            char file[32];
            std::snprintf(file, sizeof file, "%02d.bin", ++n);
            WriteFile(out / "blocks" / file, block);
            const std::string symbol = "ko_payload_block_" + std::to_string(n);
            sums += "// " + std::string(file) + " crc32 " + Crc(block) + "\n";
            assembly += "    \".balign 16\\n\"\n    \"" + symbol + ":\\n\"\n" +
                        IncBin(out / "blocks" / file);
            declarations += "extern \"C\" const unsigned char " + symbol + "[];\n";
            table += "    {" + CString(e.name) + ", " + symbol + ", " + std::to_string(block.size()) +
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
            "};\n\n}  // namespace\n\nconst Payload& BuiltInPayload() {\n"
            "    static const Payload payload{kEntries, sizeof kEntries / sizeof kEntries[0], "
            "ko_payload_license, " +
            std::to_string(licenseSize) + "u};\n    return payload;\n}\n\n}  // namespace setup\n";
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
