#include "platform/base/atomic_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace ko {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AtomicFileTest : public ::testing::Test {
protected:
    AtomicFileTest() {
        char pattern[] = "/tmp/atomic-file-test-XXXXXX";
        dir_ = ::mkdtemp(pattern);
    }
    ~AtomicFileTest() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    size_t Entries() const {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(dir_)) {
            (void)e;
            ++n;
        }
        return n;
    }
    unsigned Mode(const fs::path& path) const {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0);
        return info.st_mode & 07777;
    }

    fs::path dir_;
};

TEST_F(AtomicFileTest, ReplacesWholeWithTheModeAsked) {
    const fs::path file = dir_ / "settings.ini";
    EXPECT_FALSE(ReplaceFileAtomically(file, std::string_view("first")));
    EXPECT_EQ(Read(file), "first");
    ReplaceOptions exact;
    exact.mode = 0640;
    EXPECT_FALSE(ReplaceFileAtomically(file, std::string_view("second"), exact));
    EXPECT_EQ(Read(file), "second");
    EXPECT_EQ(Mode(file), 0640u);
    EXPECT_FALSE(ReplaceFileAtomically(file, std::string_view("")));
    EXPECT_EQ(Read(file), "");
    EXPECT_EQ(Entries(), 1u);
    // A link of that name is replaced itself; what it leads to stays.
    std::ofstream(dir_ / "target") << "kept";
    fs::create_symlink(dir_ / "target", dir_ / "link");
    EXPECT_FALSE(ReplaceFileAtomically(dir_ / "link", std::string_view("new")));
    EXPECT_FALSE(fs::is_symlink(dir_ / "link"));
    EXPECT_EQ(Read(dir_ / "target"), "kept");
}

// Every step that can fail leaves the old file as it was and nothing beside it.
TEST_F(AtomicFileTest, AFailedReplacementKeepsTheOldFile) {
    const fs::path file = dir_ / "show.sho";
    std::ofstream(file) << "old contents";
    struct Case {
        const char* what;
        ReplaceOptions options;
        ReplaceError::Step step;
        int error;
    };
    ReplaceOptions full;
    full.writeSome = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    ReplaceOptions halfThenFull;
    halfThenFull.writeSome = [calls = 0](int fd, const void* data, size_t size) mutable -> ssize_t {
        if (calls++ == 0) return ::write(fd, data, size / 2);
        errno = ENOSPC;
        return -1;
    };
    ReplaceOptions nothingWritten;
    nothingWritten.writeSome = [](int, const void*, size_t) -> ssize_t { return 0; };
    ReplaceOptions refused;
    refused.beforeRename = [] { return EINVAL; };
    const Case cases[] = {
        {"a full disk", full, ReplaceError::kWrite, ENOSPC},
        {"a disk that fills half way", halfThenFull, ReplaceError::kWrite, ENOSPC},
        {"a write that writes nothing", nothingWritten, ReplaceError::kWrite, ENOSPC},
        {"refused before the rename", refused, ReplaceError::kRefused, EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplaceError failed = ReplaceFileAtomically(file, std::string_view("new contents"), c.options);
        EXPECT_EQ(failed.step, c.step);
        EXPECT_EQ(failed.error, c.error);
        EXPECT_EQ(Read(file), "old contents");
        EXPECT_EQ(Entries(), 1u);
    }
    // No folder, a folder of the name, no name at all.
    EXPECT_EQ(ReplaceFileAtomically(dir_ / "missing/x", std::string_view("x")).step, ReplaceError::kFolder);
    fs::create_directory(dir_ / "folder");
    EXPECT_EQ(ReplaceFileAtomically(dir_ / "folder", std::string_view("x")).step, ReplaceError::kRename);
    EXPECT_EQ(ReplaceFileAtomically(dir_.string() + "/", std::string_view("x")).step, ReplaceError::kFolder);
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    EXPECT_EQ(Entries(), 2u);
}

// A temporary file given up as soon as it is made (another process took it away) is followed by
// another; the file is renamed while still open, so a lock taken on it holds through the rename.
TEST_F(AtomicFileTest, ATemporaryFileGivenUpIsMadeAgain) {
    ReplaceOptions options;
    int made = 0;
    std::vector<int> seen;
    options.onCreated = [&](int fd) {
        seen.push_back(fd);
        if (++made > 1) return true;
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        return false;
    };
    bool openAtRename = false;
    options.beforeRename = [&] {
        openAtRename = ::fcntl(seen.back(), F_GETFD) != -1;
        return 0;
    };
    EXPECT_FALSE(ReplaceFileAtomically(dir_ / "a.sho", std::string_view("bytes"), options));
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(openAtRename);
    EXPECT_EQ(Read(dir_ / "a.sho"), "bytes");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, TheTemporaryFileIsNamedAsAsked) {
    const int folder = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ReplaceOptions options;
    options.tempPrefix = ".ko-save-";
    std::string seen;
    options.beforeRename = [&] {
        for (const auto& e : fs::directory_iterator(dir_)) seen = e.path().filename();
        return 0;
    };
    EXPECT_FALSE(ReplaceFileAt(folder, "a.sho", std::span<const uint8_t>(), options));
    ::close(folder);
    EXPECT_EQ(seen.rfind(".ko-save-", 0), 0u) << seen;
    EXPECT_EQ(seen.size(), 15u);
    EXPECT_TRUE(fs::is_regular_file(dir_ / "a.sho"));
    EXPECT_EQ(Entries(), 1u);
    EXPECT_EQ(FolderOfPath("a"), ".");
    EXPECT_EQ(FolderOfPath("/a"), "/");
    EXPECT_EQ(FolderOfPath("/x/y/a"), "/x/y");
    EXPECT_EQ(NameOfPath("/x/y/a"), "a");
}

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Files placed together: each exchanges places with its old file, which lives on under the
// temporary's name, locked, so that another run's removal of leftovers leaves it; TakeBack puts
// every old file back and frees a name that had none, Finish removes the old files. A process
// killed among the exchanges leaves a whole file at every name, old or new, and the other one
// beside it, which the next replacement of the name removes.
TEST_F(AtomicFileTest, FilesPlacedTogetherByExchangesCanBeTakenBack) {
    ReplaceOptions options;
    options.lockedStem = "set";
    options.mode = 0644;
    const int folder = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    auto otherRunCleans = [&] {
        for (const char* name : {"a", "b", "c"}) RemoveLeftoverTemporaries(folder, LockedTemporaryPrefix("set", name));
    };
    std::ofstream(dir_ / "a") << "old a";
    std::ofstream(dir_ / "c") << "old c";  // b: nothing there
    {
        StagedReplacement a, b;
        ASSERT_FALSE(StageFileAtomically(dir_ / "a", Bytes("new a"), options, a));
        ASSERT_FALSE(StageFileAtomically(dir_ / "b", Bytes("new b"), options, b));
        EXPECT_FALSE(a.Place());
        EXPECT_FALSE(b.Place());
        EXPECT_TRUE(a.CanTakeBack() && b.CanTakeBack());
        EXPECT_EQ(Read(dir_ / "a"), "new a");
        EXPECT_EQ(Read(dir_ / "b"), "new b");
        otherRunCleans();
        EXPECT_EQ(Entries(), 4u);  // a, b, c and a's old file
        EXPECT_FALSE(b.TakeBack());
        EXPECT_FALSE(a.TakeBack());
        EXPECT_EQ(Read(dir_ / "a"), "old a");
        EXPECT_FALSE(fs::exists(dir_ / "b"));
    }
    EXPECT_EQ(Entries(), 2u);
    {
        StagedReplacement a;
        ASSERT_FALSE(StageFileAtomically(dir_ / "a", Bytes("new a"), options, a));
        EXPECT_FALSE(a.Place());
        a.Finish();
        EXPECT_EQ(Read(dir_ / "a"), "new a");
        EXPECT_EQ(Mode(dir_ / "a"), 0644u);
        EXPECT_EQ(Entries(), 2u);
    }

    // Killed after two of three exchanges.
    for (const char* name : {"a", "b", "c"}) std::ofstream(dir_ / name) << "old " << name;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StagedReplacement staged[3];
        int placed = 0;
        for (const char* name : {"a", "b", "c"}) {
            if (StageFileAtomically(dir_ / name, Bytes(std::string("new ") + name), options, staged[placed])) ::_exit(1);
            ++placed;
        }
        if (staged[0].Place() || staged[1].Place()) ::_exit(1);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(Read(dir_ / "a"), "new a");
    EXPECT_EQ(Read(dir_ / "b"), "new b");
    EXPECT_EQ(Read(dir_ / "c"), "old c");
    std::vector<std::string> beside;  // the other version of each
    for (const auto& e : fs::directory_iterator(dir_)) {
        if (e.path().filename().string()[0] == '.') beside.push_back(Read(e.path()));
    }
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"new c", "old a", "old b"}));
    for (const char* name : {"a", "b", "c"}) {
        EXPECT_FALSE(ReplaceFileAtomically(dir_ / name, std::string("new ") + name, options));
        EXPECT_EQ(Read(dir_ / name), std::string("new ") + name);
    }
    EXPECT_EQ(Entries(), 3u);
    ::close(folder);
}

// A take-back exchanges only the file it placed: where another run put its own file at the name
// meanwhile, that file stays at the name and keeps its old file beside it until it finishes, and
// the old file of the run taking back is left beside the name, whole, not removed.
TEST_F(AtomicFileTest, ATakeBackLeavesAnotherRunsFileInPlace) {
    ReplaceOptions options;
    options.lockedStem = "set";
    options.mode = 0644;
    std::ofstream(dir_ / "a") << "old";
    {
        StagedReplacement first, second;
        ASSERT_FALSE(StageFileAtomically(dir_ / "a", Bytes("first"), options, first));
        ASSERT_FALSE(first.Place());
        ASSERT_FALSE(StageFileAtomically(dir_ / "a", Bytes("second"), options, second));
        ASSERT_FALSE(second.Place());
        EXPECT_TRUE(first.TakeBack());
        first.Discard();
        EXPECT_EQ(Read(dir_ / "a"), "second");
        second.Finish();
        EXPECT_EQ(Read(dir_ / "a"), "second");
    }
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(dir_)) {
        if (e.path().filename() != "a") beside.push_back(Read(e.path()));
    }
    EXPECT_EQ(beside, std::vector<std::string>{"old"});
}

// The start of a file: at most the bytes asked, and whether they were the whole file. A sparse
// gigabyte is neither read nor reserved beyond the limit.
TEST_F(AtomicFileTest, TheStartOfAFileIsReadUpToTheLimit) {
    constexpr size_t kLimit = 4096;
    struct Case {
        const char* name;
        off_t size;
        bool whole;
    } cases[] = {
        {"shorter", 100, true},
        {"exactly the limit", kLimit, true},
        {"one byte more", kLimit + 1, false},
        {"a sparse gigabyte", off_t{1} << 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir_ / "file";
        {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << "head";
        }
        ASSERT_EQ(::truncate(path.c_str(), c.size), 0);
        std::vector<uint8_t> bytes;
        bool whole = !c.whole;
        ASSERT_EQ(ReadRegularFileStart(path.string(), kLimit, bytes, whole), 0);
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(bytes.size(), std::min(static_cast<size_t>(c.size), kLimit));
        EXPECT_LE(bytes.capacity(), kLimit);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "head");
    }
    // What is no regular file is refused at once, a FIFO without waiting for a writer.
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    std::vector<uint8_t> bytes;
    bool whole = false;
    EXPECT_EQ(ReadRegularFileStart((dir_ / "fifo").string(), kLimit, bytes, whole), EINVAL);
    EXPECT_EQ(ReadRegularFileStart(dir_.string(), kLimit, bytes, whole), EISDIR);
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace ko
