/*
 * Tests the logging channels and the setup log. It checks the registry of named channels,
 * including how a channel made without a level takes the newest channel's level. It checks the
 * default log path under the user's state folder and the modes of the folder and file made for it.
 * It checks the fields of a log line and the refusal to open a symbolic link, a FIFO, a folder or
 * a relative path. EnvVar changes one environment variable for a scope. LogFileTest closes the
 * process-wide log file after each test, so an open file never carries into the next test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "pm/pmutil/zlog.h"
#include "pm/pmutil/zmutex.h"
#include "pm/pmutil/testing/pmutil_testing.h"

namespace {

namespace fs = std::filesystem;

using pmutil_testing::ReadAll;

// Restores one environment variable when it goes.
class EnvVar {
public:
    // Records whether the variable was set, and its old text, before changing it; a null value
    // unsets the variable rather than setting it to empty text.
    EnvVar(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Puts back the exact earlier state: a variable that was absent is unset again, not left
    // empty.
    ~EnvVar() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; every use here passes a
    // literal.
    const char* name_;
    bool had_;
    std::string old_;
};

class LogFileTest : public ::testing::Test {
protected:
    // The log file is shared by the whole process, so it is closed here even when a failed
    // assertion ended the test early.
    void TearDown() override { ZLog::CloseFile(); }
    pmutil_testing::TempFolder temp_;
    // Members are initialised in declaration order, so temp_ exists before its path is read;
    // swapping the two members would read a folder not yet made.
    const fs::path dir_ = temp_.Path();
};

TEST(ZLog, StandardChannels) {
    // The empty name is the default channel; each standard channel starts at level 0, and its
    // padded name is 8 characters wide.
    for (const char* name : {"", "ZMutex", "ZProcess", "ZUser", "ZSockSem"}) {
        ZLog* channel = ZLog::Find(name);
        ASSERT_NE(channel, nullptr) << name;
        EXPECT_EQ(channel->Level(), 0);
        EXPECT_EQ(channel->PaddedName().size(), 8u);
    }
    EXPECT_EQ(&ZLog::Default(), ZLog::Find(""));
    EXPECT_EQ(ZLog::Find("ZNone"), nullptr);
    EXPECT_EQ(ZLog::LevelOf(nullptr), -1);

    const int count = ZLog::Count();
    {
        ZLog loud("Loud", 9);
        // Made without a level, this channel copies the level of the most recently made one: 9,
        // from loud.
        ZLog follower("Follow");  // takes the newest channel's level
        EXPECT_EQ(follower.Level(), 9);
        EXPECT_EQ(ZLog::Count(), count + 2);
        EXPECT_EQ(ZLog::Find("Loud"), &loud);
    }
    // Destroyed channels leave the registry, so the count and the lookup return to what they were.
    EXPECT_EQ(ZLog::Count(), count);
    EXPECT_EQ(ZLog::Find("Loud"), nullptr);
}

TEST_F(LogFileTest, RunLineInTheUsersStateFolder) {
    EnvVar state("XDG_STATE_HOME", dir_.c_str());
    const ZString path = ZDefaultLogPath();
    // With XDG_STATE_HOME set, the default path is that folder plus a fixed subfolder and file
    // name.
    EXPECT_EQ(path, (dir_ / "korvell2/setup.log").string());
    ASSERT_TRUE(ZOpenSetupLog(path));
    ZWriteRunStartLine();
    ZLog::CloseFile();

    struct stat info {};
    ASSERT_EQ(stat((dir_ / "korvell2").c_str(), &info), 0);
    // The mask 07777 drops the file-type bits: the made folder must be owner-only (0700) and the
    // log file owner read and write only (0600).
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    const std::string text = ReadAll(path.c_str());
    // The run line is three pid digits, three spaces where no thread name is registered, a 4-digit
    // field, a 6.3-digit field, 8 blanks for the default channel's name, level 0 and 45 hyphens.
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{3}   \|\d{4}\|\d{6}\.\d{3}\|        \|0\|-{45}\n)")))
        << text;
    char pid[8];
    // The line starts with the pid modulo 1000, zero-padded: pid 12345 gives "345" and pid 7 gives
    // "007".
    std::snprintf(pid, sizeof pid, "%03d", static_cast<int>(getpid() % 1000));
    EXPECT_EQ(text.substr(0, 3), pid);

    // A second run appends.
    ASSERT_TRUE(ZOpenSetupLog(path));
    ZWriteRunStartLine();
    ZLog::CloseFile();
    // Opening the same path again appends rather than truncates, so a second run line of equal
    // length doubles the size.
    EXPECT_EQ(ReadAll(path.c_str()).size(), 2 * text.size());
}

TEST_F(LogFileTest, RegisteredThreadNameAndFixedPrefix) {
    const fs::path path = dir_ / "log.txt";
    ASSERT_TRUE(ZLog::OpenFile(path.c_str()));
    ZLog channel("ZProcess2", 0);
    // The registered name fills the three characters after the pid digits, as the first expected
    // line shows.
    RegisterThreadName("T01");
    channel.WriteLine("3", "hello");
    UnregisterThreadName();
    // A fixed prefix replaces the whole pid-and-thread field, as the second expected line shows.
    channel.SetFixedPrefix("FIXED");
    channel.Prefix("4") << "world\n" << std::flush;
    ZLog::CloseFile();
    const std::string text = ReadAll(path);
    EXPECT_TRUE(std::regex_match(
        text, std::regex(R"(\d{3}T01\|\d{4}\|\d{6}\.\d{3}\|ZProcess2\|3\|hello\n)"
                         R"(FIXED\|\d{4}\|\d{6}\.\d{3}\|ZProcess2\|4\|world\n)")))
        << text;
}

TEST_F(LogFileTest, NeverFollowsALinkAndTheRunGoesOn) {
    const fs::path target = dir_ / "target";
    { std::ofstream(target) << "keep"; }
    const fs::path link = dir_ / "setup.log";
    fs::create_symlink(target, link);
    // The link is refused and its target keeps its text; writing the run line with no file open
    // must not throw.
    EXPECT_FALSE(ZOpenSetupLog(link.c_str()));
    EXPECT_FALSE(ZLog::IsFileOpen());
    EXPECT_NO_THROW(ZWriteRunStartLine());  // goes nowhere
    EXPECT_EQ(ReadAll(target), "keep");

    // Nor into a FIFO (which would block), nor a folder.
    const fs::path fifo = dir_ / "fifo";
    // A FIFO is refused, as are a folder and a relative path.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ZOpenSetupLog(fifo.c_str()));
    EXPECT_FALSE(ZOpenSetupLog(dir_.c_str()));
    EXPECT_FALSE(ZOpenSetupLog("relative/setup.log"));
}

TEST(ZLogPaths, StateHomeFallsBackToTheHomeFolder) {
    {
        EnvVar state("XDG_STATE_HOME", "relative/state");
        EnvVar home("HOME", "/home/someone");
        // A relative XDG_STATE_HOME is ignored, and the state home becomes HOME plus .local/state.
        EXPECT_EQ(ZStateHome(), "/home/someone/.local/state");
    }
    {
        EnvVar state("XDG_STATE_HOME", nullptr);
        EnvVar home("HOME", nullptr);
        // With both variables unset, the home comes from the password entry; the result may be
        // empty when no home is found.
        const ZString fromPasswd = ZStateHome();  // the password entry's home
        EXPECT_TRUE(fromPasswd.empty() || fromPasswd.find("/.local/state") != ZString::npos);
    }
    {
        EnvVar state("XDG_STATE_HOME", "/state");
        EXPECT_EQ(ZDefaultLogPath(), "/state/korvell2/setup.log");
    }
}

}  // namespace
