#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/atomic_file.h"
#include "platform/base/file_size_signal.h"
#include "platform/base/testing/desktop_validator.h"
#include "platform/base/testing/file_size_limit.h"
#include "pm/pmutil/testing/pmutil_testing.h"
#include "pm/pmutil/zexcept.h"
#include "pm/pmutil/zlog.h"
#include "setup/install.h"
#include "setup/testing/fake_setup_env.h"

namespace {

namespace fs = std::filesystem;
using pmutil_testing::ModeOf;
using pmutil_testing::ReadAll;
using setup::InstallOutcome;
using setup_testing::FakeSetupEnv;
using setup_testing::TestPayload;

// Records what the sequence does to its page, one text per call.
class RecordingPage : public setup::InstallPage {
public:
    void SetCaption(const std::string& t) override { events.push_back("caption " + t); }
    void SetMajor(const std::string& t) override {
        major = t;
        events.push_back("major " + t);
    }
    void SetMinor(const std::string& t) override {
        minor = t;
        events.push_back("minor " + t);
    }
    void SetProgress(int p) override { progress.push_back(p); }
    void ShowProgress(bool shown) override { events.push_back(shown ? "show bar" : "hide bar"); }
    void Repaint() override { ++repaints; }
    void BeginWaitCursor() override { ++waitDepth; }
    void EndWaitCursor() override { --waitDepth; }
    void MarkCompleted() override { completed = true; }

    std::vector<std::string> events;
    std::vector<int> progress;
    std::string major;
    std::string minor;
    int repaints = 0;
    int waitDepth = 0;
    bool completed = false;
};

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldMask_ = umask(077);  // so every mode below was set exactly
        env_.folders = XdgDirs{(root_ / "home/.local/share").string(), (root_ / "home/.config").string(),
                               (root_ / "usr/share").string(), (root_ / "etc/xdg").string()};
        env_.current = root_.string();
    }
    void TearDown() override { umask(oldMask_); }

    setup::InstallResult Install(const std::string& destination) {
        setup::InstallSequence sequence(env_, test_.payload, page_, "www.maker.test");
        return sequence.Run(destination);
    }
    fs::path Dest() const { return root_ / "a/b/c"; }
    // One "Error Detected" box whose opening goes on with `opening` and whose report has `code`.
    void ExpectOneError(const std::string& opening, const std::string& code) {
        ASSERT_EQ(env_.boxes.size(), 1u);
        EXPECT_EQ(env_.boxes[0].caption, "Error Detected");
        EXPECT_EQ(env_.boxes[0].icon, setup::MsgIcon::Error);
        const std::string& text = env_.boxes[0].text;
        EXPECT_EQ(text.rfind("An error occurred while installing Korvell\nIf you are " + opening, 0), 0u)
            << text;
        EXPECT_NE(text.find(code), std::string::npos) << text;
    }

    pmutil_testing::TempFolder temp_;
    const fs::path root_ = temp_.Path();
    mode_t oldMask_ = 0;
    FakeSetupEnv env_;
    TestPayload test_;
    RecordingPage page_;
};

TEST_F(InstallTest, AFullInstallation) {
    const setup::InstallResult result = Install(Dest().string());
    EXPECT_EQ(result.outcome, InstallOutcome::Completed);
    EXPECT_EQ(result.destination, Dest().string());
    EXPECT_TRUE(env_.boxes.empty());
    // Every file byte for byte, with its mode; the missing parents made, parents first, 0755.
    for (size_t i = 0; i < test_.names.size(); ++i) {
        const fs::path file = Dest() / test_.names[i];
        EXPECT_EQ(ReadAll(file), test_.contents[i]) << file;
        EXPECT_EQ(ModeOf(file), test_.executable[i] ? 0755u : 0644u) << file;
    }
    for (const fs::path& folder : {root_ / "a", root_ / "a/b", Dest()}) {
        EXPECT_EQ(ModeOf(folder), 0755u) << folder;
    }
    size_t count = 0;
    for (const auto& e : fs::directory_iterator(Dest())) {
        (void)e;
        ++count;
    }
    EXPECT_EQ(count, 17u);  // no temporary file left behind
    // The user's menu.
    const fs::path entry = root_ / "home/.local/share/applications/korvell-2/korvell.desktop";
    EXPECT_EQ(ReadAll(entry), "[Desktop Entry]\nVersion=1.4\nType=Application\nName=Korvell\n"
                              "Comment=Korvell Marching Show Design Tool\nExec=" +
                                  (Dest() / "korvell").string() + "\nPath=" + Dest().string() +
                                  "\nIcon=korvell\nTerminal=false\n");
    const fs::path directory = root_ / "home/.local/share/desktop-directories/korvell-2.directory";
    EXPECT_TRUE(fs::is_regular_file(directory));
    EXPECT_TRUE(fs::is_regular_file(root_ / "home/.config/menus/applications-merged/korvell-2.menu"));
    for (const fs::path& file : {entry, directory}) {
        if (auto said = ko::testing::ValidateDesktopFile(file.string())) {
            EXPECT_EQ(*said, "") << file;
        }
    }
    // The icons the entries name, in the desktop's icon theme.
    const fs::path theme = root_ / "home/.local/share/icons/hicolor";
    EXPECT_EQ(ReadAll(theme / "scalable/apps/korvell.svg"), "<svg/>");
    EXPECT_EQ(ReadAll(theme / "16x16/apps/korvell.png"), "PNG16");
    EXPECT_EQ(ModeOf(theme / "16x16/apps/korvell.png"), 0644u);
    EXPECT_FALSE(fs::exists(root_ / "usr/share/applications"));
    // The page: caption, stages, each file's name, its progress in steps of ten, the end texts.
    EXPECT_EQ(page_.events.front(), "caption Installing Korvell...");
    EXPECT_NE(std::find(page_.events.begin(), page_.events.end(), "major Copying Files..."),
              page_.events.end());
    EXPECT_NE(std::find(page_.events.begin(), page_.events.end(), "minor demo-4.sho"), page_.events.end());
    EXPECT_NE(std::find(page_.events.begin(), page_.events.end(), "hide bar"), page_.events.end());
    ASSERT_EQ(page_.progress.size(), 17u * 12u);
    const std::vector<int> oneFile(page_.progress.begin(), page_.progress.begin() + 12);
    EXPECT_EQ(oneFile, (std::vector<int>{0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(page_.major,
              "Installation is complete.  To start Korvell, click the Windows Start button at the "
              "lower left of your screen, click on the Programs folder, and select Korvell.");
    EXPECT_EQ(page_.minor, "Press CLOSE to exit");
    EXPECT_TRUE(page_.completed);
    EXPECT_EQ(page_.waitDepth, 0);
    // 0.02 s after each of 11 progress values of 17 files, then 0.25 s.
    ASSERT_EQ(env_.sleeps.size(), 17u * 11u + 1u);
    EXPECT_EQ(env_.sleeps.front(), 0.02);
    EXPECT_EQ(env_.sleeps.back(), 0.25);
}

// A page that fails while it is set up: message A, and the installation goes on.
class FailingPage : public RecordingPage {
public:
    void SetCaption(const std::string&) override { throw std::runtime_error("no caption"); }
};

TEST_F(InstallTest, AFailingPageShowsAAndGoesOn) {
    FailingPage page;
    setup::InstallSequence sequence(env_, test_.payload, page, "www.maker.test");
    EXPECT_EQ(sequence.Run(Dest().string()).outcome, InstallOutcome::Completed);
    ExpectOneError("using Windows 2000 or XP, It may be necessary", "ERROR [Unexpected]");
    EXPECT_NE(env_.boxes[0].text.find("std::exception rc=-1: no caption"), std::string::npos);
    EXPECT_EQ(page.waitDepth, 0);  // the wait cursor is restored
    EXPECT_TRUE(page.completed);
    EXPECT_TRUE(fs::is_regular_file(Dest() / "korvell.db"));
}

TEST_F(InstallTest, AnAdministratorInstallsTheMenuForEveryUser) {
    env_.admin = true;
    EXPECT_EQ(Install(Dest().string()).outcome, InstallOutcome::Completed);
    EXPECT_TRUE(fs::is_regular_file(root_ / "usr/share/applications/korvell-2/korvell.desktop"));
    EXPECT_TRUE(fs::is_regular_file(root_ / "usr/share/desktop-directories/korvell-2.directory"));
    EXPECT_TRUE(fs::is_regular_file(root_ / "etc/xdg/menus/applications-merged/korvell-2.menu"));
    EXPECT_FALSE(fs::exists(root_ / "home/.local/share/applications"));
}

TEST_F(InstallTest, InstallingAgainReplacesEveryFile) {
    ASSERT_EQ(Install(Dest().string()).outcome, InstallOutcome::Completed);
    for (size_t i = 0; i < test_.contents.size(); ++i) {
        test_.contents[i] += "-new";
        test_.blocks[i] = setup_testing::Block(test_.contents[i]);
    }
    test_.Rebuild();
    ASSERT_EQ(Install(Dest().string() + "/").outcome, InstallOutcome::Completed);
    for (size_t i = 0; i < test_.names.size(); ++i) {
        EXPECT_EQ(ReadAll(Dest() / test_.names[i]), test_.contents[i]);
    }
}

TEST_F(InstallTest, DestinationsAreMadeAbsoluteAndNormalised) {
    struct Case {
        const char* text;
        const char* normal;  // null: refused
    } cases[] = {
        {"/opt/Korvell2", "/opt/Korvell2"},  {"  /opt/Korvell2/  ", "/opt/Korvell2"},
        {"/opt//x///y", "/opt/x/y"},         {"rel/dir", "/cur/rel/dir"},
        {"/opt/a/../b/./c", "/opt/b/c"},     {"/", "/"},
        {"/opt/My Programs", "/opt/My Programs"},
        {"", nullptr},                       {"   ", nullptr},
        {"/opt/a\nb", nullptr},              {"/opt/\x1b", nullptr},
        {"/opt/caf\xe9", nullptr},
        // The home folder as a shell reads it; a "~" elsewhere is a name like any other.
        {"~", "/home/u"},                    {"~/", "/home/u"},
        {" ~/Korvell2 ", "/home/u/Korvell2"}, {"~/a/../b", "/home/u/b"},
        {"~user/x", "/cur/~user/x"},         {"a/~", "/cur/a/~"},
        {"/opt/~", "/opt/~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        if (c.normal) {
            EXPECT_EQ(setup::NormalizeDestination(c.text, "/cur", "/home/u"), c.normal);
        } else {
            EXPECT_THROW(setup::NormalizeDestination(c.text, "/cur", "/home/u"), ZCommonEx);
        }
    }
    // Without a home, "~" names nothing.
    EXPECT_THROW(setup::NormalizeDestination("~", "/cur", ""), ZCommonEx);
    EXPECT_THROW(setup::NormalizeDestination("~/x", "/cur", ""), ZCommonEx);
    EXPECT_EQ(setup::NormalizeDestination("~x", "/cur", ""), "/cur/~x");
}

TEST_F(InstallTest, TheHomeFolderAndThePrivateDataFolders) {
    env_.folders.home = (root_ / "home").string();
    fs::create_directory(root_ / "home");
    // "~/..." installs below the home, not into a folder named "~".
    const setup::InstallResult typed = Install("~/Korvell2");
    EXPECT_EQ(typed.outcome, InstallOutcome::Completed);
    EXPECT_EQ(typed.destination, (root_ / "home/Korvell2").string());
    EXPECT_TRUE(fs::is_regular_file(root_ / "home/Korvell2/korvell"));
    EXPECT_FALSE(fs::exists(root_ / "~"));
    // The default destination: the data folder and those above it are made private, the
    // destination is not.
    fs::remove_all(root_ / "home");
    const setup::InstallResult result = Install(setup::DefaultDestination(env_));
    EXPECT_EQ(result.outcome, InstallOutcome::Completed);
    EXPECT_EQ(result.destination, (root_ / "home/.local/share/Korvell2").string());
    for (const char* folder : {"home", "home/.local", "home/.local/share"}) {
        EXPECT_EQ(ModeOf(root_ / folder), 0700u) << folder;
    }
    EXPECT_EQ(ModeOf(root_ / "home/.local/share/Korvell2"), 0755u);
    EXPECT_EQ(ModeOf(root_ / "home/.config"), 0700u);
    // Folders that exist keep their modes; an administrator's destination has no private parts.
    fs::permissions(root_ / "home/.local", fs::perms(0750));
    fs::remove_all(root_ / "home/.local/share");
    env_.admin = true;
    EXPECT_EQ(Install((root_ / "home/.local/share/Korvell2").string()).outcome, InstallOutcome::Completed);
    EXPECT_EQ(ModeOf(root_ / "home/.local"), 0750u);
    EXPECT_EQ(ModeOf(root_ / "home/.local/share"), 0755u);
}

TEST_F(InstallTest, ARelativeDestinationIsTakenFromTheCurrentFolder) {
    const setup::InstallResult result = Install("x/y");
    EXPECT_EQ(result.outcome, InstallOutcome::Completed);
    EXPECT_EQ(result.destination, (root_ / "x/y").string());
    EXPECT_TRUE(fs::is_regular_file(root_ / "x/y/korvell"));
}

TEST_F(InstallTest, AFolderThatCannotBeMadeStopsAtTheFolders) {
    std::ofstream(root_ / "plain") << "a file";
    const std::string bad[] = {(root_ / "plain").string(), (root_ / "plain/below").string(), "",
                               (root_ / "new\nline").string()};
    for (const std::string& destination : bad) {
        SCOPED_TRACE(destination);
        env_.boxes.clear();
        page_ = RecordingPage();
        const setup::InstallResult result = Install(destination);
        EXPECT_EQ(result.outcome, InstallOutcome::FolderFailed);
        ASSERT_EQ(env_.boxes.size(), 1u);
        EXPECT_EQ(env_.boxes[0].caption, "Invalid Directory");
        EXPECT_EQ(env_.boxes[0].text,
                  "The directory entered was an invalid one.  Please run the installation again "
                  "and specify a valid directory.");
        EXPECT_EQ(env_.boxes[0].icon, setup::MsgIcon::Error);
        EXPECT_EQ(page_.major, "Creating Directories...");
        EXPECT_FALSE(page_.completed);
    }
    EXPECT_FALSE(fs::exists(root_ / "home/.local/share/applications"));
}

TEST_F(InstallTest, AFileThatFailsShowsBAndStops) {
    // A folder in the way of a file: no file is put in place (nor left beside its name), nor the
    // menu, nor the completion.
    fs::create_directories(Dest() / "defaults.xml/x");
    const setup::InstallResult result = Install(Dest().string());
    EXPECT_EQ(result.outcome, InstallOutcome::FilesFailed);
    ExpectOneError("using Windows 2000, 2003, or XP", "ERROR [CantOpenFile]");
    if (!env_.boxes.empty()) {
        EXPECT_NE(env_.boxes[0].text.find("defaults.xml> mode <CT>"), std::string::npos)
            << env_.boxes[0].text;
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(Dest())) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"defaults.xml"});
    EXPECT_FALSE(fs::exists(root_ / "home/.local/share/applications/korvell-2"));
    EXPECT_FALSE(page_.completed);
    EXPECT_NE(page_.major, "Creating Program Groups and Icons");
}

// Every file and folder below a folder: its mode, and its bytes or where it links.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string mode = std::to_string(ModeOf(e.path())) + " ";
        if (e.is_symlink())
            out[e.path().string()] = mode + "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            out[e.path().string()] = mode + ReadAll(e.path());
        else
            out[e.path().string()] = mode + "folder";
    }
    return out;
}

// A damaged installer is refused before it writes anything: with any entry damaged in any way,
// the installation shows message B naming that entry, and the earlier installation, its menu and
// its icons stay byte for byte as they were.
TEST_F(InstallTest, ADamagedPayloadIsRefusedBeforeAnythingIsWritten) {
    // The installation that is there: another version of every file.
    TestPayload old;
    for (size_t i = 0; i < old.contents.size(); ++i) {
        old.contents[i] = "old " + old.contents[i];
        old.blocks[i] = setup_testing::Block(old.contents[i]);
    }
    old.Rebuild();
    {
        setup::InstallSequence sequence(env_, old.payload, page_, "www.maker.test");
        ASSERT_EQ(sequence.Run(Dest().string()).outcome, InstallOutcome::Completed);
    }
    const auto before = Tree(root_);

    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
        const char* cause;  // in the report
    } damages[] = {
        {"8 bytes flipped in the stream",
         [](std::string& b) {
             for (size_t i = 0; i < 8 && 6 + i < b.size(); ++i) b[6 + i] ^= 0x5A;
         },
         " rc="},
        {"the stream's checksum", [](std::string& b) { b[b.size() - 2] ^= 0x55; },
         "inflate rc=-3: incorrect data check"},
        {"cut short", [](std::string& b) { b.resize(b.size() / 2 + 2); }, "rc="},
        {"a stated size one too large", [](std::string& b) { b[0] = static_cast<char>(b[0] + 1); },
         "ZCheckBlock rc=-1: The stream expands to "},
        {"no size", [](std::string& b) { b.resize(3); }, "The block does not hold its size"},
    };
    const size_t entries = test_.names.size() + test_.iconNames.size();
    for (size_t entry = 0; entry < entries; ++entry) {
        for (const Damage& d : damages) {
            const bool icon = entry >= test_.names.size();
            const size_t at = icon ? entry - test_.names.size() : entry;
            const std::string name = icon ? test_.iconNames[at] : test_.names[at];
            SCOPED_TRACE(name + ": " + d.what);
            test_ = TestPayload();
            d.apply(icon ? test_.iconBlocks[at] : test_.blocks[at]);
            test_.Rebuild();
            env_.boxes.clear();
            page_ = RecordingPage();
            EXPECT_EQ(Install(Dest().string()).outcome, InstallOutcome::FilesFailed);
            ExpectOneError("using Windows 2000, 2003, or XP", "ERROR [Unexpected]");
            if (!env_.boxes.empty()) {
                const std::string& text = env_.boxes[0].text;
                EXPECT_NE(text.find("\nThe installer is damaged: its payload entry <" + name +
                                    "> cannot be expanded."),
                          std::string::npos)
                    << text;
                EXPECT_NE(text.find(d.cause), std::string::npos) << text;
                // The user reads no source file or line.
                EXPECT_EQ(text.find(".cpp"), std::string::npos) << text;
                EXPECT_EQ(text.find("ZASSERT"), std::string::npos) << text;
            }
            EXPECT_FALSE(page_.completed);
            EXPECT_EQ(Tree(root_), before);
        }
    }
}

// A private tmpfs of a few pages, unmounted when the holder goes (only root may mount).
class SmallDisk {
public:
    SmallDisk(const fs::path& folder, const char* size) : folder_(folder) {
        fs::create_directories(folder_);
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                           (std::string("mode=0755,size=") + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }

private:
    fs::path folder_;
    bool mounted_ = false;
};

// The files of a folder with their contents.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out[e.path().filename()] = ReadAll(e.path());
    return out;
}

// Every file of a payload made new, and the one at `failing` (if any) too large to be written
// past the file-size limit below.
constexpr size_t kNoneTooLarge = SIZE_MAX;
void MakeUpgrade(TestPayload& payload, size_t failing) {
    for (size_t i = 0; i < payload.contents.size(); ++i) {
        payload.contents[i] += i == failing ? std::string(200000, '#') : "-new";
        payload.blocks[i] = setup_testing::Block(payload.contents[i]);
    }
    payload.Rebuild();
}

// An upgrade whose seventh file does not fit on the disk: every file stays old, the report names
// the file that could not be written, and nothing half-written is left.
TEST_F(InstallTest, AnUpgradeOnAFullDiskKeepsTheInstalledFiles) {
    SmallDisk disk(root_ / "disk", "256k");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs (needs root)";
    const fs::path dest = root_ / "disk/Korvell2";
    ASSERT_EQ(Install(dest.string()).outcome, InstallOutcome::Completed);
    const auto before = Contents(dest);
    ASSERT_EQ(before.size(), 17u);
    MakeUpgrade(test_, 6);
    test_.contents[6] = std::string(1024 * 1024, 'N');  // libkorvell.so: larger than the disk
    test_.blocks[6] = setup_testing::Block(test_.contents[6]);
    test_.Rebuild();
    env_.boxes.clear();
    EXPECT_EQ(Install(dest.string()).outcome, InstallOutcome::FilesFailed);
    ExpectOneError("using Windows 2000, 2003, or XP", "ERROR [DiskFull]");
    ASSERT_FALSE(env_.boxes.empty());
    EXPECT_NE(env_.boxes[0].text.find("File <" + (dest / "libkorvell.so").string() + ">"),
              std::string::npos)
        << env_.boxes[0].text;
    EXPECT_EQ(Contents(dest), before);  // the program as installed before, nothing left over
    EXPECT_EQ(ModeOf(dest / "korvell"), 0755u);
}

// An installed file made immutable (chattr +i), which no one may rename or replace, until the
// holder goes; only root may set it, and only where the file system has the attribute.
class ImmutableFile {
public:
    explicit ImmutableFile(const fs::path& file)
        : fd_(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        set_ = fd_ >= 0 && SetFlag(true);
    }
    ~ImmutableFile() {
        if (set_) SetFlag(false);
        if (fd_ >= 0) ::close(fd_);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool Set() const { return set_; }

private:
    bool SetFlag(bool on) {
        int flags = 0;
        if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return false;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        return ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    int fd_;
    bool set_ = false;
};

// Whether this thread may pass over the rule of a sticky folder (CAP_FOWNER, which root has),
// turned off and on again in its effective rights.
bool SetRightOverOthersFiles(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    const __u32 bit = 1u << CAP_FOWNER;
    data[0].effective = on ? data[0].effective | bit : data[0].effective & ~bit;
    return ::syscall(SYS_capset, &header, data) == 0;
}

// The folder made sticky (as /tmp is: only the owner of a file, or of the folder, may rename it)
// and given to another user with one of its files, and this thread without the right to pass
// over that, until the holder goes: the file's rename is refused. Only root can set it up.
class StickyFolderWithAnothersFile {
public:
    StickyFolderWithAnothersFile(const fs::path& folder, const fs::path& file)
        : folder_(folder), file_(file), mode_(ModeOf(folder)) {
        constexpr uid_t kOther = 65534;
        active_ = ::geteuid() == 0 && ::chown(folder.c_str(), kOther, kOther) == 0 &&
                  ::chmod(folder.c_str(), mode_ | S_ISVTX) == 0 &&
                  ::chown(file.c_str(), kOther, kOther) == 0 && SetRightOverOthersFiles(false);
    }
    ~StickyFolderWithAnothersFile() {
        if (active_) SetRightOverOthersFiles(true);
        if (::geteuid() != 0) return;
        (void)!::chown(file_.c_str(), 0, 0);
        (void)!::chown(folder_.c_str(), 0, 0);
        ::chmod(folder_.c_str(), mode_);
    }
    StickyFolderWithAnothersFile(const StickyFolderWithAnothersFile&) = delete;
    StickyFolderWithAnothersFile& operator=(const StickyFolderWithAnothersFile&) = delete;
    bool Active() const { return active_; }

private:
    fs::path folder_;
    fs::path file_;
    mode_t mode_;
    bool active_ = false;
};

// An upgrade that cannot write its first file, one in the middle or its last (a fake of a full
// disk: the file-size limit, as any user), or cannot put it in place by its exchange (an
// installed file made immutable, or one of another user in a sticky folder; both need root):
// every installed file stays old, byte for byte with its mode, nothing is left beside them, and
// the report names the file.
TEST_F(InstallTest, AnUpgradeThatCannotWriteOrPlaceAFileKeepsEveryInstalledFile) {
    const fs::path dest = Dest();
    ASSERT_EQ(Install(dest.string()).outcome, InstallOutcome::Completed);
    const auto before = Tree(dest);
    ASSERT_EQ(before.size(), 17u);
    enum How { kTooLarge, kImmutable, kSticky };
    const struct {
        How how;
        const char* what;
        const char* code;
        const char* cause;
    } failures[] = {
        {kTooLarge, "a write past the file-size limit", "ERROR [Unexpected]",
         "\nwrite rc=27: File too large"},
        {kImmutable, "an immutable file", "ERROR [CantOpenFile]",
         "\nrename rc=1: Operation not permitted"},
        {kSticky, "another user's file in a sticky folder", "ERROR [CantOpenFile]",
         "\nrename rc=1: Operation not permitted"},
    };
    for (const auto& failure : failures) {
        for (const size_t failing : {size_t{0}, size_t{8}, size_t{16}}) {
            test_ = TestPayload();
            const fs::path file = dest / test_.names[failing];
            SCOPED_TRACE(std::string(failure.what) + ": " + file.string());
            MakeUpgrade(test_, failure.how == kTooLarge ? failing : kNoneTooLarge);
            env_.boxes.clear();
            page_ = RecordingPage();
            InstallOutcome outcome = InstallOutcome::Completed;
            if (failure.how == kTooLarge) {
                ko::testing::FileSizeLimit limit(65536);
                ASSERT_TRUE(limit.Active());
                outcome = Install(dest.string()).outcome;
            } else if (failure.how == kImmutable) {
                ImmutableFile immutable(file);
                if (!immutable.Set()) {
                    std::cout << "[ NOTE     ] no immutable file here (needs root and a file "
                                 "system with the attribute): "
                              << failure.what << " not tried\n";
                    break;
                }
                outcome = Install(dest.string()).outcome;
            } else {
                StickyFolderWithAnothersFile folder(dest, file);
                if (!folder.Active()) {
                    std::cout << "[ NOTE     ] needs root: " << failure.what << " not tried\n";
                    break;
                }
                outcome = Install(dest.string()).outcome;
            }
            EXPECT_EQ(outcome, InstallOutcome::FilesFailed);
            ExpectOneError("using Windows 2000, 2003, or XP", failure.code);
            if (!env_.boxes.empty()) {
                const std::string& text = env_.boxes[0].text;
                EXPECT_NE(text.find(failure.cause), std::string::npos) << text;
                EXPECT_NE(text.find("<" + file.string() + ">"), std::string::npos) << text;
            }
            EXPECT_EQ(page_.major, "Copying Files...");
            EXPECT_FALSE(page_.completed);
            EXPECT_EQ(Tree(dest), before);
        }
    }
}

// What a run in a child process said, and how the child ended.
struct ChildRun {
    int status = 0;
    std::string said;
};

ChildRun RunInChild(const std::function<std::string()>& run) {
    ChildRun result;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const std::string said = run();
        size_t done = 0;
        while (done < said.size()) {
            const ssize_t n = ::write(pipeFds[1], said.data() + done, said.size() - done);
            if (n <= 0) ::_exit(2);
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0) {
        result.said.append(chunk, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    if (child > 0) ::waitpid(child, &result.status, 0);
    return result;
}

// A write past the file-size limit (`ulimit -f`) is an error, not the end of the program: in a
// process whose signal for it has its default action (as a shell leaves it), setup's start makes
// an upgrade whose new Ko does not fit under the limit show message B naming the file and log
// it; the page stays at the files as a full disk leaves it, and every installed file stays old,
// with nothing beside them.
TEST_F(InstallTest, AWritePastTheFileSizeLimitIsAnErrorNotADeath) {
    const fs::path dest = Dest();
    ASSERT_EQ(Install(dest.string()).outcome, InstallOutcome::Completed);
    const auto before = Tree(dest);
    MakeUpgrade(test_, 0);
    env_.boxes.clear();
    page_ = RecordingPage();
    const fs::path log = root_ / "state/korvell2/setup.log";
    const ChildRun run = RunInChild([&] {
        struct rlimit none {0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        ::signal(SIGXFSZ, SIG_DFL);
        struct rlimit small {};
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 65536;
        ::setrlimit(RLIMIT_FSIZE, &small);
        ko::IgnoreFileSizeSignal();  // as the program does first
        ZOpenSetupLog(log.string());
        const InstallOutcome outcome = Install(dest.string()).outcome;
        ZLog::CloseFile();
        std::string said = std::to_string(static_cast<int>(outcome)) + "|" + page_.major + "|" +
                           page_.minor + "|" + (page_.completed ? "completed" : "not completed");
        for (const auto& box : env_.boxes) said += "|" + box.caption + "|" + box.text;
        return said;
    });
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << (WIFSIGNALED(run.status) ? "killed by signal " + std::to_string(WTERMSIG(run.status))
                                    : "status " + std::to_string(run.status));
    const std::string page = std::to_string(static_cast<int>(InstallOutcome::FilesFailed)) +
                             "|Copying Files...|korvell|not completed|Error Detected|";
    EXPECT_EQ(run.said.substr(0, page.size()), page) << run.said;
    const std::string text = run.said.substr(std::min(page.size(), run.said.size()));
    EXPECT_EQ(text.rfind("An error occurred while installing Korvell\nIf you are using Windows 2000, "
                         "2003, or XP",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.find("|Error Detected|"), std::string::npos) << "a second box: " << text;
    const std::string named = "File <" + (dest / "korvell").string() + ">";
    for (const std::string& part : {std::string("\nwrite rc=27: File too large"), "\n" + named}) {
        EXPECT_NE(text.find(part), std::string::npos) << text;
    }
    const std::string logged = ReadAll(log);
    EXPECT_NE(logged.find("|E|Installation failed:"), std::string::npos) << logged;
    EXPECT_NE(logged.find(named), std::string::npos) << logged;
    EXPECT_EQ(Tree(dest), before);
}

// A link where the menu's folder belongs: the installation stops with message C and writes
// nothing where the link leads.
TEST_F(InstallTest, ALinkedMenuFolderIsNotWrittenThrough) {
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(root_ / "home/.local/share/applications");
    fs::create_directory_symlink(elsewhere, root_ / "home/.local/share/applications/korvell-2");
    EXPECT_EQ(Install(Dest().string()).outcome, InstallOutcome::GroupFailed);
    ExpectOneError("using Windows 2000 or XP, It is necessary", "ERROR [CantMakeDir]");
    EXPECT_FALSE(page_.completed);
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

// A link where any folder of the menu or the icons belongs stops the installation before the
// first of them is written: no directory entry, menu file or icon is left half made.
TEST_F(InstallTest, ALinkInAnyMenuOrIconFolderStopsBeforeAnyOfThemIsWritten) {
    const fs::path data = root_ / "home/.local/share";
    const fs::path config = root_ / "home/.config";
    const fs::path links[] = {
        data / "applications", data / "applications/korvell-2", data / "desktop-directories",
        config / "menus", config / "menus/applications-merged", data / "icons",
        data / "icons/hicolor", data / "icons/hicolor/16x16", data / "icons/hicolor/scalable/apps",
    };
    for (const fs::path& link : links) {
        SCOPED_TRACE(link.string());
        std::error_code ignored;
        fs::remove_all(root_ / "home", ignored);
        fs::remove_all(root_ / "elsewhere", ignored);
        fs::create_directories(root_ / "elsewhere");
        fs::create_directories(link.parent_path());
        fs::create_directories(data);
        fs::create_directories(config);
        fs::create_directory_symlink(root_ / "elsewhere", link);
        const auto before = Tree(root_ / "home");
        env_.boxes.clear();
        page_ = RecordingPage();
        EXPECT_EQ(Install(Dest().string()).outcome, InstallOutcome::GroupFailed);
        ExpectOneError("using Windows 2000 or XP, It is necessary", "ERROR [CantMakeDir]");
        EXPECT_FALSE(page_.completed);
        EXPECT_EQ(Tree(root_ / "home"), before);
        EXPECT_TRUE(fs::is_empty(root_ / "elsewhere"));
    }
}

// A run killed while it writes its files leaves the temporary files of those it wrote beside
// their names, and no file in place; the next run removes them, and leaves another program's
// file and the file of a write still running alone.
TEST_F(InstallTest, TheNextRunRemovesTheTemporaryFileOfAKilledRun) {
    const ChildRun killed = RunInChild([&] {
        // Killed (kill -9) in the first pause after the eleventh file (demo-1.sho) is written.
        env_.onSleep = [pauses = 0]() mutable {
            if (++pauses == 10 * 11 + 1) ::raise(SIGKILL);
        };
        Install(Dest().string());
        return std::string("not killed");
    });
    ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL) << killed.status;
    auto hidden = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Dest()))
            if (e.path().filename().string()[0] == '.') names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    std::vector<std::string> expected;  // by the names of the first eleven files
    for (size_t i = 0; i <= 10; ++i) {
        expected.push_back(ko::LockedTemporaryPrefix("korvell-setup", test_.names[i]) + "??????");
    }
    std::vector<std::string> left = hidden();
    for (std::string& name : left) {
        if (name.size() > 6) name.replace(name.size() - 6, 6, "??????");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(Dest()), fs::directory_iterator()), 11);
    // Another program's temporary file, and one of a run that is still writing (its lock held).
    std::ofstream(Dest() / ".demo-2.sho.a1b2c3") << "theirs";
    const std::string live = ko::LockedTemporaryPrefix("korvell-setup", "demo-2.sho") + "live00";
    std::ofstream(Dest() / live) << "running";
    const int liveFd = ::open((Dest() / live).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(liveFd, 0);
    ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);

    env_.boxes.clear();
    EXPECT_EQ(Install(Dest().string()).outcome, InstallOutcome::Completed);
    EXPECT_EQ(hidden(), (std::vector<std::string>{".demo-2.sho.a1b2c3", live}));
    EXPECT_EQ(ReadAll(Dest() / "demo-1.sho"), test_.contents[10]);
    ::close(liveFd);
}

TEST_F(InstallTest, AnEntryThatIsNotInThePayloadIsAnErrorNotAnEmptyFile) {
    fs::create_directories(Dest());
    try {
        setup::ExtractResourceFile(test_.payload, "missing.dat", (Dest() / "missing.dat").string(), true);
        ADD_FAILURE() << "no error";
    } catch (const ZCommonEx& ex) {
        EXPECT_EQ(ex.Code(), &ZErrCode::CantOpenFile);
        EXPECT_NE(ex.Format().find("missing.dat"), ZString::npos);
    }
    EXPECT_FALSE(fs::exists(Dest() / "missing.dat"));
    // An existing file is kept without overwrite, replaced with it.
    std::ofstream(Dest() / "INDEX.HTML") << "old";
    setup::ExtractResourceFile(test_.payload, "index.html", (Dest() / "INDEX.HTML").string(), false);
    EXPECT_EQ(ReadAll(Dest() / "INDEX.HTML"), "old");
    setup::ExtractResourceFile(test_.payload, "index.html", (Dest() / "INDEX.HTML").string(), true);
    EXPECT_EQ(ReadAll(Dest() / "INDEX.HTML"), test_.contents[2]);
}

TEST_F(InstallTest, AMenuThatCannotBeMadeShowsCAndIsNotCompleted) {
    // The applications folder is a file; as another user, also a folder that cannot be written.
    std::vector<std::function<void()>> blockers = {[this] {
        fs::create_directories(root_ / "home/.local/share");
        std::ofstream(root_ / "home/.local/share/applications") << "x";
    }};
    if (geteuid() != 0) {
        blockers.push_back([this] {
            fs::create_directories(root_ / "home/.local/share/applications");
            fs::permissions(root_ / "home/.local/share/applications", fs::perms::owner_read | fs::perms::owner_exec);
        });
    }
    for (auto& block : blockers) {
        std::error_code ignored;
        fs::permissions(root_ / "home/.local/share/applications", fs::perms::owner_all,
                        fs::perm_options::add, ignored);
        fs::remove_all(root_ / "home", ignored);
        block();
        env_.boxes.clear();
        page_ = RecordingPage();
        const setup::InstallResult result = Install(Dest().string());
        EXPECT_EQ(result.outcome, InstallOutcome::GroupFailed);
        ExpectOneError("using Windows 2000 or XP, It is necessary", "ERROR [CantMakeDir]");
        EXPECT_FALSE(page_.completed);
        EXPECT_EQ(page_.major, "Creating Program Groups and Icons");
        EXPECT_TRUE(fs::is_regular_file(Dest() / "korvell.db"));  // the files stay
    }
    std::error_code ignored;
    fs::permissions(root_ / "home/.local/share/applications", fs::perms::owner_all,
                    fs::perm_options::add, ignored);
}

TEST(InstallMessages, TheirOpeningsReportAndAddress) {
    ZCommonEx ex(&ZErrCode::DiskFull, "write", 28, "No space left on device", "pm/x.cpp", 12,
                 "Write of 10");
    ex.SetDateTime(ZDate(), ZTime());
    // The user's report names no source file or line.
    const std::string report = ex.FormatForUser();
    EXPECT_EQ(report.find("pm/x.cpp"), std::string::npos);
    EXPECT_NE(report.find("\nWrite of 10\n"), std::string::npos);
    const std::string tail =
        "\nIf the problem cannot be resolved, contact\nVendrix (www.maker.test) for additional "
        "assistance";
    const std::string admin =
        "If you are already logged in as admin, The following information should help resolve "
        "the problem:\n";
    const std::string twice = "The following information should help resolve the problem:\n";
    struct Case {
        setup::InstallMessage which;
        std::string text;
    } cases[] = {
        {setup::InstallMessage::A,
         "An error occurred while installing Korvell\nIf you are using Windows 2000 or XP, It may "
         "be necessary to login as an administrator in order to install this program.\n" +
             admin + twice + report + tail},
        {setup::InstallMessage::B,
         "An error occurred while installing Korvell\nIf you are using Windows 2000, 2003, or XP, "
         "It is necessary to login as an administrator in order to install this program.\n" +
             admin + twice + report + tail},
        {setup::InstallMessage::C,
         "An error occurred while installing Korvell\nIf you are using Windows 2000 or XP, It is "
         "necessary to login as an administrator in order to install this program.\n" +
             admin + report + tail},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setup::InstallErrorText(c.which, ex, "www.maker.test"), c.text);
    }
    EXPECT_NE(report.find("ERROR [DiskFull] The output disk drive is full"), std::string::npos);
}

TEST(InstallDefaults, TheDestinationOfferedFirst) {
    FakeSetupEnv env;
    env.folders.userData = "/home/u/.local/share";
    EXPECT_EQ(setup::DefaultDestination(env), "/home/u/.local/share/Korvell2");
    env.admin = true;
    EXPECT_EQ(setup::DefaultDestination(env), "/opt/Korvell2");
}

}  // namespace
