#include "platform/qt/profile.h"

#include "platform/base/desktop_text.h"
#include "platform/base/testing/file_size_limit.h"
#include "platform/base/testing_ports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
    // Without a home in the environment the account's home is the home, as the installer
    // finds it, never the current folder.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    const std::string account = AccountEntry().home;
    if (!account.empty() && account[0] == '/') {
        EXPECT_EQ(CIniFile::ProfilePath("Ko"), std::filesystem::path(account + "/.config/Ko.ini")
                                                   .lexically_normal()
                                                   .string());
    }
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
// settings whole and no temporary file beside them, and says so in one line of the log (not
// again while the writes go on failing so).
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
    testing::RecordingLog log;
    {
        testing::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        saved = big.Save();
        EXPECT_FALSE(big.Save());
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{path + " could not be written (" +
                                                       std::strerror(EFBIG) +
                                                       "): the settings in it stay as they were."});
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

mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
}

// The settings file stays as the user keeps it: its mode, and a link into a folder of dotfiles,
// whose target gets the new settings. A new one is the user's alone.
TEST_F(ProfileFixture, TheSettingsFileKeepsItsModeAndItsLink) {
    std::filesystem::create_directories(dir / "dotfiles");
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        mode_t mode;  // of the file that holds the settings afterwards
    };
    const Case cases[] = {
        {"new", [](const auto&) {}, 0600},
        {"private", [](const auto& p) { std::ofstream(p) << "[A]\n"; ::chmod(p.c_str(), 0600); }, 0600},
        {"group-readable", [](const auto& p) { std::ofstream(p) << "[A]\n"; ::chmod(p.c_str(), 0640); }, 0640},
        {"link", [this](const auto& p) {
             std::ofstream(dir / "dotfiles/Ko.ini") << "[A]\n";
             ::chmod((dir / "dotfiles/Ko.ini").c_str(), 0640);
             std::filesystem::create_symlink("dotfiles/Ko.ini", p);
         }, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = dir / (std::string(c.name) + ".ini");
        c.make(path);
        CIniFile ini(path.string());
        ini.SetString("Recent File List", "File1", "/shows/a.sho");
        ASSERT_TRUE(ini.Save());
        const bool link = std::string(c.name) == "link";
        EXPECT_EQ(std::filesystem::is_symlink(path), link);
        const std::filesystem::path held = link ? dir / "dotfiles/Ko.ini" : path;
        EXPECT_EQ(ModeOf(held) & 07777, c.mode);
        EXPECT_EQ(Read(held), "[Recent File List]\nFile1=/shows/a.sho\n");
    }
}

// A FIFO or a folder where the settings file belongs: Ko's start reads an empty profile at
// once instead of waiting for a writer, and saving leaves what stands there alone.
TEST_F(ProfileFixture, AFifoOrAFolderAsTheSettingsFileIsNotWaitedOnOrReplaced) {
    std::filesystem::create_directories(dir / "folder.ini");
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    for (const char* name : {"folder.ini", "fifo.ini"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = dir / name;
        const mode_t before = ModeOf(path);
        CIniFile ini(path.string());
        ini.Load();
        EXPECT_EQ(ini.GetString("Recent File List", "File1", "none"), "none");
        ini.SetString("Recent File List", "File1", "/shows/a.sho");
        EXPECT_FALSE(ini.Save());
        EXPECT_EQ(ModeOf(path), before);
    }
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2u);  // no temporary file left beside them
}

// A settings file far larger than the program writes, here a sparse gigabyte: Ko's start reads
// only the whole lines of its first 64 KB, the recent files among them, says so in the log, and
// never writes the file over, since that would cut off all that was not read.
TEST_F(ProfileFixture, AHugeSettingsFileIsReadAtItsBeginningOnlyAndKeptAsItIs) {
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / "Ko.ini";
    std::string head = "[Recent File List]\nFile1=/shows/a.sho\n";
    const std::string comment = "; " + std::string(60, '.') + "\n";
    while (head.size() + comment.size() <= CIniFile::kMaxBytes - 10) head += comment;
    if (head.size() < CIniFile::kMaxBytes - 10)
        head += std::string(CIniFile::kMaxBytes - 10 - head.size() - 1, ';') + "\n";
    head += "File2=/shows/cut at the limit.sho\n";  // crosses the limit
    {
        std::ofstream(path, std::ios::binary) << head;
    }
    constexpr off_t kSize = off_t{1} << 30;
    ASSERT_EQ(::truncate(path.c_str(), kSize), 0);

    testing::RecordingLog log;
    CIniFile ini(path.string());
    ini.Load();
    CRecentFileList recent("Recent File List", "File%d", 4);
    recent.ReadList(ini);
    EXPECT_EQ(recent.Files(), std::vector<std::string>{"/shows/a.sho"});
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{path.string() +
                                       " is larger than 64 KB: only its beginning is read, and "
                                       "it is not written."});

    recent.Add("/shows/b.sho");
    recent.WriteList(ini);
    EXPECT_FALSE(ini.Save());
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, kSize);
    std::ifstream in(path, std::ios::binary);
    std::string start(head.size(), '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    EXPECT_EQ(start, head);

    // Within the limit the file is whole: read and written as ever.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(head.rfind("File2="))), 0);
    ini.Load();
    recent.ReadList(ini);
    EXPECT_EQ(recent.Files(), std::vector<std::string>{"/shows/a.sho"});
    EXPECT_TRUE(ini.Save());
    EXPECT_EQ(log.Warnings().size(), 1u);
}

}  // namespace
}  // namespace ko
