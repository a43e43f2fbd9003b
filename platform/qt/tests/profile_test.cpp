#include "platform/qt/profile.h"

#include "platform/base/testing/file_size_limit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ko {
namespace {

struct ProfileFixture : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("ko-profile-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ProfileFixture, RecentListKeepsFourMostRecentFirst) {
    CRecentFileList list("Recent File List", "File%d", 4);
    for (const char* p : {"/a.sho", "/b.sho", "/c.sho", "/d.sho", "/e.sho"}) list.Add(p);
    EXPECT_EQ(list.Files(), (std::vector<std::string>{"/e.sho", "/d.sho", "/c.sho", "/b.sho"}));
    list.Add("/c.sho");  // moves to the top, no duplicate
    EXPECT_EQ(list.Files(), (std::vector<std::string>{"/c.sho", "/e.sho", "/d.sho", "/b.sho"}));
    list.Remove(1);
    list.Remove(7);  // out of range: nothing
    EXPECT_EQ(list.Files(), (std::vector<std::string>{"/c.sho", "/d.sho", "/b.sho"}));
}

TEST_F(ProfileFixture, ListIsWrittenUnderItsSectionAndReadBack) {
    const std::string path = (dir / "sub" / "Ko.ini").string();
    CIniFile ini(path);
    ini.SetInt("Settings", "PreviewPages", 1);
    CRecentFileList list("Recent File List", "File%d", 4);
    list.Add("/shows/one show.sho");
    list.Add("/shows/two.sho");
    list.WriteList(ini);
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(Read(path),
              "[Settings]\nPreviewPages=1\n\n[Recent File List]\nFile1=/shows/two.sho\n"
              "File2=/shows/one show.sho\n");

    CIniFile again(path);
    again.Load();
    CRecentFileList read("Recent File List", "File%d", 4);
    read.ReadList(again);
    EXPECT_EQ(read.Files(), list.Files());
    EXPECT_EQ(again.GetInt("Settings", "PreviewPages", 0), 1);

    // Fewer entries later: the old keys go.
    read.Remove(0);
    read.WriteList(again);
    EXPECT_EQ(again.GetString("Recent File List", "File2"), "");
    EXPECT_EQ(again.GetString("Recent File List", "File1"), "/shows/one show.sho");
}

TEST_F(ProfileFixture, HandWrittenFileWithGapsAndNoise) {
    std::filesystem::create_directories(dir);
    const auto path = dir / "Ko.ini";
    std::ofstream(path) << "; comment\r\n[Recent File List]\r\n File1 = /x.sho \r\nFile3=/z.sho\r\n"
                           "garbage line\r\n[Other]\r\nFile2=/no.sho\r\n";
    CIniFile ini(path.string());
    ini.Load();
    CRecentFileList list("Recent File List", "File%d", 4);
    list.ReadList(ini);
    EXPECT_EQ(list.Files(), (std::vector<std::string>{"/x.sho"}));  // a gap ends the list
}

TEST_F(ProfileFixture, ProfilePathFollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(CIniFile::ProfilePath("Ko"), "/tmp/cfg/Ko.ini");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(CIniFile::ProfilePath("Ko"), "/home/u/.config/Ko.ini");
    setenv("HOME", home.c_str(), 1);
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(RecentFileNames, HomeAndLongPathsAreShortened) {
    struct Case {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/home/ann/shows/fall.sho", "~/shows/fall.sho"},
        {"/home/anna/fall.sho", "/home/anna/fall.sho"},  // another user's folder
        {"/srv/band/2026/fall/field/halftime.sho", "/srv/band/2026/fall/field/halftime.sho"},
        {"/srv/band/2026/autumn-season/field/halftime.sho", "/srv/.../field/halftime.sho"},
        {"/srv/a-very-long-folder-name-for-shows/halftime.sho", "/srv/.../halftime.sho"},
        {"/a-file-name-that-is-longer-than-the-limit-of-forty.sho",
         "/a-file-name-that-is-longer-than-the-limit-of-forty.sho"},
    };
    for (const Case& c : cases) EXPECT_EQ(RecentFileDisplayName(c.path, "/home/ann"), c.shown) << c.path;
}

TEST_F(ProfileFixture, UnwritableFolderFailsAndLeavesNothing) {
    CIniFile ini("/proc/ko-no-such/Ko.ini");
    ini.SetString("A", "B", "C");
    EXPECT_FALSE(ini.Save());
}

// A save whose write fails (here past the file-size limit, as on a full disk) leaves the old
// settings whole and no temporary file beside them.
TEST_F(ProfileFixture, AFailingWriteKeepsTheOldSettings) {
    const std::string path = (dir / "Ko.ini").string();
    CIniFile old(path);
    CRecentFileList recent("Recent File List", "File%d", 4);
    recent.Add("/shows/old.sho");
    recent.WriteList(old);
    ASSERT_TRUE(old.Save());
    const std::string before = Read(path);

    CIniFile big(path);
    big.SetString("Recent File List", "File1", std::string(100000, 'x'));
    bool saved = true;
    {
        testing::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        saved = big.Save();
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(Read(path), before);
    CIniFile reread(path);
    reread.Load();
    EXPECT_EQ(reread.GetString("Recent File List", "File1"), "/shows/old.sho");
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace ko
