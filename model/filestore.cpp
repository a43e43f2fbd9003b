#include "model/filestore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/base/atomic_file.h"

namespace ko {

CFileException::CFileException(int cause, int osError, std::string fileName)
    : std::runtime_error("file error"), m_cause(cause), m_lOsError(osError),
      m_strFileName(std::move(fileName)) {}

int CFileException::CauseFromErrno(int osError) {
    switch (osError) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return fileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return accessDenied;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    default:
        return generic;
    }
}

namespace {

[[noreturn]] void Fail(int osError, const std::string& path) {
    throw CFileException(CFileException::CauseFromErrno(osError), osError, path);
}

class FdGuard {
public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// What a save replaces: a regular file, reached through the symbolic links on the way (so a link
// stays a link), or nothing yet. Anything else at the name is refused and left as it is: a folder
// (also one named with a trailing slash), a FIFO, a device, a socket, or a link that leads nowhere
// or round in a loop.
struct SaveTarget {
    std::string path;  // the file itself, every link resolved
    bool exists = false;
    struct stat st {};
};

[[noreturn]] void Refuse(int osError, const std::string& path) {
    throw CFileException(CFileException::accessDenied, osError, path);
}

SaveTarget FindSaveTarget(const std::string& path) {
    SaveTarget t;
    t.path = path;
    if (::lstat(path.c_str(), &t.st) != 0) {
        const int err = errno;
        if (err == ENOENT && !path.empty() && path.back() != '/') return t;  // a new name
        Fail(err, path);
    }
    if (S_ISLNK(t.st.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved) Refuse(errno, path);
        t.path = resolved;
        std::free(resolved);
        if (::stat(t.path.c_str(), &t.st) != 0) Refuse(errno, path);
    }
    if (!S_ISREG(t.st.st_mode)) Refuse(S_ISDIR(t.st.st_mode) ? EISDIR : EINVAL, path);
    t.exists = true;
    return t;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A save writes ".ko-save-", a tag of the show's file name, "-" and six random characters beside
// the show, and holds a lock on that file until it has been renamed over the show. A file of that
// name whose lock can be taken was left by a save whose program is gone (killed, or the machine
// stopped): the next save of the same show removes it. Another save's file keeps its lock while
// that save runs, and other shows' files have other tags.
constexpr char kSavePrefix[] = ".ko-save-";
constexpr size_t kRandomChars = 6;

std::string SaveTag(const std::string& target) {
    const auto slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    static const char kHex[] = "0123456789abcdef";
    std::string tag(8, '0');
    for (int i = 7; i >= 0; --i, hash >>= 4) tag[static_cast<size_t>(i)] = kHex[hash & 15];
    return kSavePrefix + tag + "-";
}

// Removes the leftovers of saves of the show whose temporary files start with `prefix`: only
// regular files of this user whose lock is free, and only the file that was locked.
void RemoveLeftoverSaves(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() == prefix.size() + kRandomChars && name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        FdGuard guard(fd);
        struct stat held {}, named {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid())
            continue;
        // A live save holds the lock; where locks are not to be had nothing is removed.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) continue;
        if (::lstat(path.c_str(), &named) != 0 || named.st_dev != held.st_dev ||
            named.st_ino != held.st_ino)
            continue;
        ::unlink(path.c_str());
    }
}

// Locks the temporary file of a save as soon as it is made. False when another save removed it
// for a leftover in the moment between its making and its lock: then another is made.
bool LockSaveFile(int fd) {
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    // Without locks (a file system that has none) the save goes on unmarked.
    struct stat st {};
    return locked != 0 || (::fstat(fd, &st) == 0 && st.st_nlink > 0);
}

PosixFileStore g_posixStore;
IFileStore* g_store = &g_posixStore;

}  // namespace

std::vector<uint8_t> PosixFileStore::ReadFile(const std::string& path) {
    // O_NONBLOCK keeps a FIFO from blocking the open; only regular files are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) Fail(errno, path);
    FdGuard guard(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail(errno, path);
    if (!S_ISREG(st.st_mode)) Fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, path);
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno, path);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

ssize_t PosixFileStore::WriteSome(int fd, const uint8_t* data, size_t size) {
    return ::write(fd, data, size);
}

void PosixFileStore::ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) {
    const SaveTarget target = FindSaveTarget(path);
    // A file that may not be written stays as it is, although the folder would let a rename
    // replace it.
    if (target.exists && ::access(target.path.c_str(), W_OK) != 0) Fail(errno, path);
    // A short name of fixed length, so that it fits wherever the target's name fits. Earlier
    // saves of this show that were stopped midway leave theirs: they go first, which also gives
    // back their room on the disk.
    const std::string prefix = SaveTag(target.path);
    RemoveLeftoverSaves(FolderOf(target.path), prefix);

    // Written by the program's one atomic replace, the temporary file locked while it runs.
    ReplaceOptions options;
    options.tempPrefix = prefix;
    options.onCreated = LockSaveFile;
    // The new file keeps the old one's permissions and, where allowed, its owner; a new file
    // gets the usual permissions.
    if (target.exists) {
        options.mode = target.st.st_mode & 07777;
        options.owner = target.st.st_uid;
        options.group = target.st.st_gid;
    }
    options.writeSome = [this](int fd, const void* data, size_t size) {
        return WriteSome(fd, static_cast<const uint8_t*>(data), size);
    };
    // Whatever came to stand at the name while the file was written is not replaced either.
    options.beforeRename = [&target] {
        struct stat now {};
        return ::lstat(target.path.c_str(), &now) == 0 && !S_ISREG(now.st_mode) ? EINVAL : 0;
    };
    const ReplaceError failed = ReplaceFileAtomically(target.path, bytes, options);
    if (failed.step == ReplaceError::kRefused) Refuse(failed.error, path);
    if (failed) Fail(failed.error, path);
}

IFileStore& FileStore() { return *g_store; }

void SetFileStore(IFileStore* store) { g_store = store ? store : &g_posixStore; }

}  // namespace ko
