#include "platform/base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace ko {

namespace {

// Six letters and digits that no other call of any process is likely to draw at the same time.
std::string RandomSuffix() {
    static std::atomic<uint64_t> calls{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t x = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 30) ^
                 (static_cast<uint64_t>(::getpid()) << 40) ^
                 (calls.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    // splitmix64
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    for (int i = 0; i < 6; ++i) {
        out += kLetters[x % 62];
        x /= 62;
    }
    return out;
}

}  // namespace

std::string FolderOfPath(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOfPath(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ReplaceError ReplaceFileAt(int folderFd, std::string_view name, std::span<const uint8_t> bytes,
                           const ReplaceOptions& options) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
        return {ReplaceError::kFolder, EINVAL};
    }
    const std::string target(name);
    const std::string prefix = options.tempPrefix.empty() ? "." + target + "." : options.tempPrefix;

    // O_EXCL makes the file ours alone and never follows a link.
    const mode_t createMode = options.mode ? 0600 : 0666;
    std::string temp;
    int fd = -1;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = prefix + RandomSuffix();
        do {
            fd = ::openat(folderFd, temp.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            error = errno;
            if (error != EEXIST) break;
            continue;
        }
        if (options.onCreated && !options.onCreated(fd)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) return {ReplaceError::kCreate, error};

    auto fail = [&](ReplaceError::Step step, int error) {
        if (fd >= 0) ::close(fd);
        ::unlinkat(folderFd, temp.c_str(), 0);
        return ReplaceError{step, error};
    };

    if (options.owner || options.group) {
        // Only the owner may give a file away; the writing user keeps it otherwise.
        if (::fchown(fd, options.owner ? *options.owner : static_cast<uid_t>(-1),
                     options.group ? *options.group : static_cast<gid_t>(-1)) != 0) {
        }
    }
    if (options.mode && ::fchmod(fd, *options.mode) != 0) return fail(ReplaceError::kMode, errno);

    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = options.writeSome
                              ? options.writeSome(fd, bytes.data() + done, bytes.size() - done)
                              : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(ReplaceError::kWrite, errno);
        }
        if (n == 0) return fail(ReplaceError::kWrite, ENOSPC);
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return fail(ReplaceError::kSync, errno);
    if (options.beforeRename) {
        if (const int refused = options.beforeRename()) return fail(ReplaceError::kRefused, refused);
    }
    if (::renameat(folderFd, temp.c_str(), folderFd, target.c_str()) != 0) {
        return fail(ReplaceError::kRename, errno);
    }
    // The bytes reached the disk with the fsync, so closing can lose nothing more.
    ::close(fd);
    // The rename itself reaches the disk with the folder.
    ::fsync(folderFd);
    return {};
}

ReplaceError ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                   const ReplaceOptions& options) {
    if (path.empty() || path.back() == '/') return {ReplaceError::kFolder, EISDIR};
    int folder;
    do {
        folder = ::open(FolderOfPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (folder < 0 && errno == EINTR);
    if (folder < 0) return {ReplaceError::kFolder, errno};
    const ReplaceError result = ReplaceFileAt(folder, NameOfPath(path), bytes, options);
    ::close(folder);
    return result;
}

}  // namespace ko
