/*
 * Runs the pmpack tool through the shell on a manifest written into a temporary folder, then
 * inspects what it produced. A good manifest must give one compressed block per file that ZBuffer
 * expands back to the source, a generated payload_data.cpp table, a payload_sources.txt listing
 * and a depfile. A bad manifest must end with status 1 and a reason on standard error. Each test
 * calls Pack after SetUp has written the source files.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pm/pmutil/testing/pmutil_testing.h"
#include "pm/pmutil/zbuffer.h"

namespace {

namespace fs = std::filesystem;
using pmutil_testing::ReadAll;

// status is pmpack's exit code, or -1 when it did not exit normally; errors is everything it wrote
// to standard error.
struct PackRun {
    int status;
    std::string errors;
};

class PmpackTest : public ::testing::Test {
protected:
    // Writes the sources f1..f17 and LICENSE.TXT; lines are the manifest's entries.
    void SetUp() override {
        // File fi holds i*37 copies of the letter 'A'+i, so every size and content differs: f1 is
        // 37 'B's and f3 is 111 'D's.
        for (int i = 1; i <= 17; ++i) {
            std::ofstream(dir_ / ("f" + std::to_string(i))) << std::string(i * 37, static_cast<char>('A' + i));
        }
        // Reopening f17 with trunc empties it, so an empty source must also pack and expand back
        // to nothing.
        std::ofstream(dir_ / "f17", std::ios::trunc);  // an empty file
        std::ofstream(dir_ / "LICENSE.TXT") << "licence";
        // The head of a PNG of 16 by 16 pixels, and a scalable picture.
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29);
        // The explicit length of 29 keeps the zero bytes inside the header, which a plain string
        // literal would stop at.
        std::ofstream(dir_ / "p16") << png;
        std::ofstream(dir_ / "s.svg") << "<svg/>";
    }
    // Index 0 is a comment and index 1 a blank line, which pmpack must skip. Then come file1 to
    // file17, where only the first two are exec, and the licence last. The refusal cases edit by
    // these positions: l[2] is file1 and l[5] is file4.
    std::vector<std::string> GoodLines() const {
        std::vector<std::string> lines = {"# comment", ""};
        for (int i = 1; i <= 17; ++i) {
            lines.push_back("file" + std::to_string(i) + (i <= 2 ? "|exec|" : "|file|") + "@DIR@/f" +
                            std::to_string(i));
        }
        lines.push_back("LICENSE.TXT|text|LICENSE.TXT");
        return lines;
    }
    PackRun Pack(const std::vector<std::string>& lines) {
        {
            // The inner scope closes the manifest so that it is flushed before pmpack reads it.
            std::ofstream manifest(dir_ / "payload.manifest", std::ios::trunc);
            for (const std::string& l : lines) manifest << l << "\n";
        }
        // Paths are quoted for the shell, and standard error is redirected to the file errors so
        // the reasons can be searched. The define makes @DIR@ in the manifest stand for the
        // temporary folder.
        const std::string command = std::string(PMPACK) + " --manifest '" +
                                    (dir_ / "payload.manifest").string() + "' --out '" +
                                    (dir_ / "out").string() + "' --depfile '" +
                                    (dir_ / "out.d").string() + "' --define DIR=" + dir_.string() +
                                    " 2>'" + (dir_ / "errors").string() + "'";
        const int rc = std::system(command.c_str());
        // std::system returns a wait status. A run ended by a signal gives -1, which matches
        // neither the 0 nor the 1 the tests expect.
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadAll(dir_ / "errors")};
    }

    pmutil_testing::TempFolder temp_;
    const fs::path dir_ = temp_.Path();
};

TEST_F(PmpackTest, PacksEveryFileIntoABlockThatExpandsToIt) {
    const PackRun run = Pack(GoodLines());
    ASSERT_EQ(run.status, 0) << run.errors;
    for (int i = 1; i <= 17; ++i) {
        char name[16];
        // Blocks are numbered with two digits in manifest order, so file 3 is out/blocks/03.bin.
        std::snprintf(name, sizeof name, "%02d.bin", i);
        const std::string block = ReadAll(dir_ / "out/blocks" / name);
        ZBuffer buffer(block.data(), block.size());
        buffer.Expand(0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size()),
                  ReadAll(dir_ / ("f" + std::to_string(i))))
            << name;
    }
    const std::string table = ReadAll(dir_ / "out/payload_data.cpp");
    EXPECT_NE(table.find("{\"file1\", ko_payload_block_1, "), std::string::npos);
    // The row just before file2 belongs to file1, which is exec. It ends with an unsigned size and
    // true.
    EXPECT_NE(table.find("u, true},\n    {\"file2\""), std::string::npos);
    EXPECT_NE(table.find("{\"file17\", ko_payload_block_17, "), std::string::npos);
    // The licence text "licence" is 7 bytes, hence 7u. With no icons listed, nullptr and 0 follow.
    EXPECT_NE(table.find("ko_payload_license, 7u, nullptr, 0}"), std::string::npos);
    const std::string sources = ReadAll(dir_ / "out/payload_sources.txt");
    // Each line is repeated with @DIR@ replaced by the real folder.
    EXPECT_NE(sources.find("file3|file|" + (dir_ / "f3").string() + "\n"), std::string::npos);
    EXPECT_NE(sources.find("LICENSE.TXT|text|" + (dir_ / "LICENSE.TXT").string() + "\n"),
              std::string::npos);
    EXPECT_NE(ReadAll(dir_ / "out.d").find((dir_ / "f17").string()), std::string::npos);
}

// Icons are packed beside the 17 files, in a table of their own.
TEST_F(PmpackTest, IconsAreATableOfTheirOwn) {
    // Icons come after the 17 files and the licence, so they take blocks 18 and 19.
    std::vector<std::string> lines = GoodLines();
    lines.push_back("16x16/app.png|icon|@DIR@/p16");
    lines.push_back("scalable/app.svg|icon|@DIR@/s.svg");
    const PackRun run = Pack(lines);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string table = ReadAll(dir_ / "out/payload_data.cpp");
    EXPECT_NE(table.find("const PayloadEntry kIcons[] = {\n    {\"16x16/app.png\", ko_payload_block_18, "),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("{\"scalable/app.svg\", ko_payload_block_19, "), std::string::npos);
    // With icons present, the licence row points at kIcons and its count instead of nullptr, 0.
    EXPECT_NE(table.find("ko_payload_license, 7u, kIcons, sizeof kIcons / sizeof kIcons[0]}"),
              std::string::npos);
    // Takes kEntries up to its first "};" and checks that no icon appears among the files.
    const size_t files = table.find("kEntries[] = {");
    ASSERT_NE(files, std::string::npos);
    EXPECT_EQ(table.substr(files, table.find("};", files) - files).find("app.png"), std::string::npos);
}

TEST_F(PmpackTest, RefusesBadManifests) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> change;
        const char* reason;
    } cases[] = {
        {"a missing source", [](auto& l) { l[5] = "file4|file|@DIR@/nothing"; }, "is missing"},
        {"16 files", [](auto& l) { l.erase(l.begin() + 3); }, "names 16 files, not 17"},
        {"18 files", [](auto& l) { l.push_back("extra|file|@DIR@/f1"); }, "names 18 files, not 17"},
        {"a name with a folder", [](auto& l) { l[2] = "sub/file1|exec|@DIR@/f1"; }, "holds a '/'"},
        {"a name ..", [](auto& l) { l[2] = "..|exec|@DIR@/f1"; }, "is not a file name"},
        {"an empty name", [](auto& l) { l[2] = "|exec|@DIR@/f1"; }, "without a name"},
        {"names equal but for case", [](auto& l) { l[3] = "FILE1|exec|@DIR@/f2"; },
         "differ only in case"},
        {"a blank at the end", [](auto& l) { l[2] = "file1 |exec|@DIR@/f1"; }, "ends with a blank"},
        {"no licence", [](auto& l) { l.pop_back(); }, "LICENSE.TXT exactly once"},
        {"another text", [](auto& l) { l.back() = "README|text|LICENSE.TXT"; }, "must be LICENSE.TXT"},
        {"an unknown kind", [](auto& l) { l[2] = "file1|program|@DIR@/f1"; },
         "is not exec, file, text or icon"},
        {"an icon without its size", [](auto& l) { l.push_back("app.png|icon|@DIR@/p16"); },
         "is not <N>x<N>/<file>.png or scalable/<file>.svg"},
        {"an icon of two sizes", [](auto& l) { l.push_back("16x32/app.png|icon|@DIR@/p16"); },
         "is not <N>x<N>/<file>.png"},
        {"a sized icon that is not a PNG", [](auto& l) { l.push_back("16x16/app.svg|icon|@DIR@/s.svg"); },
         "is not <N>x<N>/<file>.png"},
        {"a scalable icon that is not an SVG", [](auto& l) { l.push_back("scalable/app.png|icon|@DIR@/p16"); },
         "is not <N>x<N>/<file>.png"},
        {"an icon below a folder", [](auto& l) { l.push_back("16x16/sub/app.png|icon|@DIR@/p16"); },
         "holds a '/'"},
        {"an icon of another size", [](auto& l) { l.push_back("32x32/app.png|icon|@DIR@/p16"); },
         "is 16 by 16 pixels, not 32 by 32"},
        {"an icon that is no picture", [](auto& l) { l.push_back("16x16/app.png|icon|@DIR@/f3"); },
         "is not a PNG"},
        {"an unknown name in a source", [](auto& l) { l[2] = "file1|exec|@NOPE@/f1"; }, "@NOPE@ is not defined"},
        {"a line without kind", [](auto& l) { l[2] = "file1"; }, "not of the form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes one thing in a good manifest. Erasing l[3] drops file2, which leaves
        // 16 files.
        std::vector<std::string> lines = GoodLines();
        c.change(lines);
        const PackRun run = Pack(lines);
        // Every refusal must exit with 1 and state its reason on standard error.
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
    }
}

}  // namespace
