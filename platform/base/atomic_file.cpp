#include "platform/base/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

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

constexpr size_t kRandomChars = 6;

// Locks a temporary file as soon as it is made. False when another replacement removed it for a
// leftover in the moment between its making and its lock: then another is made.
bool LockTemporary(int fd) {
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    // Without locks (a file system that has none) the replacement goes on unmarked.
    struct stat st {};
    return locked != 0 || (::fstat(fd, &st) == 0 && st.st_nlink > 0);
}

}  // namespace

std::string LockedTemporaryPrefix(std::string_view stem, std::string_view targetName) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : targetName) hash = (hash ^ c) * 16777619u;
    static const char kHex[] = "0123456789abcdef";
    std::string tag(8, '0');
    for (int i = 7; i >= 0; --i, hash >>= 4) tag[static_cast<size_t>(i)] = kHex[hash & 15];
    return "." + std::string(stem) + "-" + tag + "-";
}

void RemoveLeftoverTemporaries(int folderFd, const std::string& prefix) {
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0) ::close(listFd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() == prefix.size() + kRandomChars && name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat held {}, named {};
        // A live replacement holds the lock; where locks are not to be had nothing is removed.
        const bool leftover = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
                              held.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                              ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                              named.st_dev == held.st_dev && named.st_ino == held.st_ino;
        if (leftover) ::unlinkat(folderFd, name.c_str(), 0);
        ::close(fd);
    }
}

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

StagedReplacement::StagedReplacement(StagedReplacement&& other) noexcept { *this = std::move(other); }

StagedReplacement& StagedReplacement::operator=(StagedReplacement&& other) noexcept {
    if (this != &other) {
        Discard();
        folderFd_ = std::exchange(other.folderFd_, -1);
        fd_ = std::exchange(other.fd_, -1);
        oldFd_ = std::exchange(other.oldFd_, -1);
        placed_ = std::exchange(other.placed_, kStaged);
        temp_ = std::move(other.temp_);
        target_ = std::move(other.target_);
        beforeRename_ = std::move(other.beforeRename_);
    }
    return *this;
}

void StagedReplacement::Discard() noexcept {
    if (CanTakeBack()) TakeBack();
    if (fd_ >= 0) {
        // Removed while still locked, so no other run takes it for a leftover meanwhile. Once
        // placed (and not taken back) the name under it is another file's, or none.
        if (placed_ == kStaged) ::unlinkat(folderFd_, temp_.c_str(), 0);
        ::close(fd_);
        fd_ = -1;
    }
    // An old file that could not be put back stays under the temporary's name, whole; the next
    // replacement of the name removes it as a leftover.
    if (oldFd_ >= 0) ::close(oldFd_);
    oldFd_ = -1;
    placed_ = kStaged;
    if (folderFd_ >= 0) ::close(folderFd_);
    folderFd_ = -1;
    beforeRename_ = nullptr;
}

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// renameat2 within one folder; -1 with errno on a failure.
int RenameIn(int folderFd, const std::string& from, const std::string& to, unsigned flags) {
    return ::renameat2(folderFd, from.c_str(), folderFd, to.c_str(), flags);
}

// The regular file at the name, opened and locked as a temporary file is, so that once it is
// exchanged out no other run takes it for a leftover; -1 for anything else, or a file that
// cannot be opened (which no other run can open to remove either). A lock held elsewhere keeps
// others off as well as ours would.
int HoldFile(int folderFd, const std::string& name, const struct stat& there) {
    if (!S_ISREG(there.st_mode)) return -1;
    const int fd =
        ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !SameFile(held, there)) {
        ::close(fd);
        return -1;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

}  // namespace

ReplaceError StagedReplacement::PlaceByRename() {
    if (::renameat(folderFd_, temp_.c_str(), folderFd_, target_.c_str()) != 0) {
        return {ReplaceError::kRename, errno};
    }
    placed_ = kRenamed;
    return {};
}

ReplaceError StagedReplacement::Place() {
    if (fd_ < 0 || placed_ != kStaged) return {ReplaceError::kCreate, EBADF};
    if (beforeRename_) {
        if (const int refused = beforeRename_()) return {ReplaceError::kRefused, refused};
    }
    // The name may come or go between the look and the exchange: the look is taken again.
    int error = EAGAIN;
    for (int attempt = 0; attempt < 8; ++attempt) {
        struct stat there {};
        if (::fstatat(folderFd_, target_.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return {ReplaceError::kRename, errno};
            if (RenameIn(folderFd_, temp_, target_, RENAME_NOREPLACE) == 0) {
                placed_ = kCreated;
                return {};
            }
            error = errno;
            if (error == EINVAL || error == ENOSYS) return PlaceByRename();
            if (error == EEXIST) continue;
            return {ReplaceError::kRename, error};
        }
        // An exchange would move a folder away under the temporary's name.
        if (S_ISDIR(there.st_mode)) return {ReplaceError::kRename, EISDIR};
        const int old = HoldFile(folderFd_, target_, there);
        if (RenameIn(folderFd_, temp_, target_, RENAME_EXCHANGE) == 0) {
            oldFd_ = old;
            placed_ = kExchanged;
            struct stat out {};
            if (::fstatat(folderFd_, temp_.c_str(), &out, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISDIR(out.st_mode)) {
                // A folder came to the name after the look.
                TakeBack();
                return {ReplaceError::kRename, EISDIR};
            }
            return {};
        }
        error = errno;
        if (old >= 0) ::close(old);
        if (error == EINVAL || error == ENOSYS) return PlaceByRename();
        if (error == ENOENT) continue;
        return {ReplaceError::kRename, error};
    }
    return {ReplaceError::kRename, error};
}

ReplaceError StagedReplacement::TakeBack() {
    if (placed_ == kStaged) return {};
    if (placed_ == kRenamed) return {ReplaceError::kRename, EINVAL};
    // Only the file placed goes back to the temporary's name: one that another run put at the
    // name meanwhile stays there, and the old file stays beside it, whole.
    struct stat ours {}, named {};
    if (::fstat(fd_, &ours) != 0) return {ReplaceError::kRename, errno};
    if (::fstatat(folderFd_, target_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        return {ReplaceError::kRename, errno};
    }
    if (!SameFile(ours, named)) return {ReplaceError::kRename, ENOENT};
    const int undone = placed_ == kExchanged
                           ? RenameIn(folderFd_, temp_, target_, RENAME_EXCHANGE)
                           : RenameIn(folderFd_, target_, temp_, RENAME_NOREPLACE);
    if (undone != 0) return {ReplaceError::kRename, errno};
    if (oldFd_ >= 0) ::close(oldFd_);
    oldFd_ = -1;
    placed_ = kStaged;
    ::fsync(folderFd_);
    return {};
}

void StagedReplacement::Finish() noexcept {
    if (placed_ == kStaged) return;
    // The new names reach the disk before the last copy of an old file goes.
    ::fsync(folderFd_);
    if (placed_ == kExchanged) {
        struct stat held {}, named {};
        // Only what was exchanged out: the old file held, or (a link, say) what nothing held.
        if (oldFd_ < 0 ||
            (::fstat(oldFd_, &held) == 0 &&
             ::fstatat(folderFd_, temp_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
             SameFile(held, named))) {
            ::unlinkat(folderFd_, temp_.c_str(), 0);
        }
    }
    if (oldFd_ >= 0) ::close(oldFd_);
    oldFd_ = -1;
    ::close(fd_);
    fd_ = -1;
    placed_ = kStaged;
    Discard();
}

ReplaceError StagedReplacement::Commit() {
    if (fd_ < 0) return {ReplaceError::kCreate, EBADF};
    if (beforeRename_) {
        if (const int refused = beforeRename_()) {
            Discard();
            return {ReplaceError::kRefused, refused};
        }
    }
    if (::renameat(folderFd_, temp_.c_str(), folderFd_, target_.c_str()) != 0) {
        const int error = errno;
        Discard();
        return {ReplaceError::kRename, error};
    }
    // The bytes reached the disk with the fsync, so closing can lose nothing more.
    ::close(fd_);
    fd_ = -1;
    // The rename itself reaches the disk with the folder.
    ::fsync(folderFd_);
    Discard();
    return {};
}

ReplaceError StageFileAt(int folderFd, std::string_view name, std::span<const uint8_t> bytes,
                         const ReplaceOptions& options, StagedReplacement& staged) {
    staged.Discard();
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
        return {ReplaceError::kFolder, EINVAL};
    }
    const std::string target(name);
    // No rename replaces a folder: refused before anything is written.
    struct stat there {};
    if (::fstatat(folderFd, target.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(there.st_mode)) {
        return {ReplaceError::kRename, EISDIR};
    }
    std::string prefix = options.tempPrefix.empty() ? "." + target + "." : options.tempPrefix;
    std::function<bool(int)> onCreated = options.onCreated;
    if (!options.lockedStem.empty()) {
        // Earlier replacements of this target that were stopped midway left theirs: they go
        // first, which also gives back their room on the disk.
        prefix = LockedTemporaryPrefix(options.lockedStem, target);
        RemoveLeftoverTemporaries(folderFd, prefix);
        onCreated = LockTemporary;
    }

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
        if (onCreated && !onCreated(fd)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) return {ReplaceError::kCreate, error};

    auto fail = [&](ReplaceError::Step step, int error) {
        ::unlinkat(folderFd, temp.c_str(), 0);
        ::close(fd);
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
    const int folder = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (folder < 0) return fail(ReplaceError::kFolder, errno);
    staged.folderFd_ = folder;
    staged.fd_ = fd;
    staged.temp_ = std::move(temp);
    staged.target_ = target;
    staged.beforeRename_ = options.beforeRename;
    return {};
}

ReplaceError ReplaceFileAt(int folderFd, std::string_view name, std::span<const uint8_t> bytes,
                           const ReplaceOptions& options) {
    StagedReplacement staged;
    if (const ReplaceError failed = StageFileAt(folderFd, name, bytes, options, staged)) return failed;
    return staged.Commit();
}

ReplaceError StageFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                 const ReplaceOptions& options, StagedReplacement& staged) {
    staged.Discard();
    if (path.empty() || path.back() == '/') return {ReplaceError::kFolder, EISDIR};
    int folder;
    do {
        folder = ::open(FolderOfPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (folder < 0 && errno == EINTR);
    if (folder < 0) return {ReplaceError::kFolder, errno};
    const ReplaceError result = StageFileAt(folder, NameOfPath(path), bytes, options, staged);
    ::close(folder);
    return result;
}

ReplaceError ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                   const ReplaceOptions& options) {
    StagedReplacement staged;
    if (const ReplaceError failed = StageFileAtomically(path, bytes, options, staged)) return failed;
    return staged.Commit();
}

int ReadRegularFileStart(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                         bool& whole) {
    bytes.clear();
    whole = true;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    } else {
        bytes.reserve(std::min(static_cast<size_t>(std::max<off_t>(st.st_size, 0)), limit));
        uint8_t chunk[65536];
        while (bytes.size() < limit) {
            const size_t want = std::min(sizeof chunk, limit - bytes.size());
            const ssize_t n = ::read(fd, chunk, want);
            if (n < 0) {
                if (errno == EINTR) continue;
                error = errno;
                break;
            }
            if (n == 0) break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        // Full up to the limit: whole only when nothing follows.
        if (!error && bytes.size() >= limit) {
            uint8_t next = 0;
            ssize_t n;
            do {
                n = ::read(fd, &next, 1);
            } while (n < 0 && errno == EINTR);
            if (n < 0) error = errno;
            whole = n == 0;
        }
    }
    ::close(fd);
    if (error) bytes.clear();
    return error;
}

int ReadRegularFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bool whole = true;
    return ReadRegularFileStart(path, std::numeric_limits<size_t>::max(), bytes, whole);
}

ReplaceError ReplaceFileKeeping(const std::string& path, std::span<const uint8_t> bytes,
                                ReplaceOptions options) {
    // The file itself, every link on the way resolved, or a new name.
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        const int err = errno;
        if (err != ENOENT || path.empty() || path.back() == '/') return {ReplaceError::kTarget, err};
    } else {
        if (S_ISLNK(st.st_mode)) {
            char* resolved = ::realpath(path.c_str(), nullptr);
            if (!resolved) return {ReplaceError::kRefused, errno};
            target = resolved;
            std::free(resolved);
            if (::stat(target.c_str(), &st) != 0) return {ReplaceError::kRefused, errno};
        }
        if (!S_ISREG(st.st_mode)) return {ReplaceError::kRefused, S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
        if (::access(target.c_str(), W_OK) != 0) return {ReplaceError::kTarget, errno};
        options.mode = st.st_mode & 07777;
        options.owner = st.st_uid;
        options.group = st.st_gid;
    }
    std::function<int()> before = std::move(options.beforeRename);
    options.beforeRename = [&target, before] {
        struct stat now {};
        if (::lstat(target.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) return EINVAL;
        return before ? before() : 0;
    };
    return ReplaceFileAtomically(target, bytes, options);
}

}  // namespace ko
