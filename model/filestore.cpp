#include "model/filestore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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
    // A short name of fixed length, so that it fits wherever the target's name fits.
    std::string temp = FolderOf(target.path) + "/.ko-save-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) Fail(errno, path);
    FdGuard guard(fd);
    auto failAndClean = [&](int osError) {
        ::close(guard.Release());
        ::unlink(temp.c_str());
        Fail(osError, path);
    };

    // The new file keeps the old one's permissions and, where allowed, its owner; a new file
    // gets the usual permissions.
    mode_t mode;
    if (target.exists) {
        mode = target.st.st_mode & 07777;
        if (::fchown(fd, target.st.st_uid, target.st.st_gid) != 0) {
            // Only the owner may give a file away; the saving user keeps it then.
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) failAndClean(errno);

    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = WriteSome(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            failAndClean(errno);
        }
        if (n == 0) failAndClean(ENOSPC);
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) failAndClean(errno);
    if (::close(guard.Release()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail(err, path);
    }
    // Whatever came to stand at the name while the file was written is not replaced either.
    struct stat now {};
    if (::lstat(target.path.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
        ::unlink(temp.c_str());
        Refuse(EINVAL, path);
    }
    if (::rename(temp.c_str(), target.path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail(err, path);
    }
    // Make the rename itself durable.
    const int dirFd = ::open(FolderOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

IFileStore& FileStore() { return *g_store; }

void SetFileStore(IFileStore* store) { g_store = store ? store : &g_posixStore; }

}  // namespace ko
