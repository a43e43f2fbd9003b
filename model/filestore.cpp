#include "model/filestore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/atomic_file.h"

namespace ko {

CFileException::CFileException(int cause, int osError, std::string fileName, std::string what)
    : std::runtime_error("file error"), m_cause(cause), m_lOsError(osError),
      m_strFileName(std::move(fileName)), m_strWhat(std::move(what)) {}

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
    case EFBIG:
        return tooLarge;
    default:
        return generic;
    }
}

namespace {

[[noreturn]] void Fail(int osError, const std::string& path) {
    throw CFileException(CFileException::CauseFromErrno(osError), osError, path);
}

// The stem of a save's temporary files: ".ko-save-" and a tag of the show's name.
constexpr char kSaveStem[] = "ko-save";

// A save refused because no file stands at the name: what stands there, where it can be told.
[[noreturn]] void Refuse(int osError, const std::string& path) {
    std::string what = WhatStandsAt(path);
    if (what.empty()) throw CFileException(CFileException::accessDenied, osError, path);
    throw CFileException(CFileException::notAFile, osError, path, std::move(what));
}

// A kind of file that is not a regular one, or nullptr.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return nullptr;
}

PosixFileStore g_posixStore;
IFileStore* g_store = &g_posixStore;

}  // namespace

std::string WhatStandsAt(const std::string& path) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) return {};
    if (!S_ISLNK(named.st_mode)) {
        const char* kind = KindOf(named.st_mode);
        return kind ? std::string(kind) + ", not a file" : std::string();
    }
    struct stat reached {};
    if (::stat(path.c_str(), &reached) != 0) {
        if (errno == ELOOP) return "a link that leads round in a loop";
        if (errno == ENOENT || errno == ENOTDIR) return "a link to a file that does not exist";
        return {};
    }
    const char* kind = KindOf(reached.st_mode);
    return kind ? "a link to " + std::string(kind) + ", not to a file" : std::string();
}

std::vector<uint8_t> PosixFileStore::ReadFile(const std::string& path) {
    // Only regular files are read, and a FIFO does not block the open.
    std::vector<uint8_t> bytes;
    if (const int error = ReadRegularFile(path, bytes)) Fail(error, path);
    return bytes;
}

ssize_t PosixFileStore::WriteSome(int fd, const uint8_t* data, size_t size) {
    return ::write(fd, data, size);
}

void PosixFileStore::ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) {
    // Written by the program's one atomic replace as the user keeps the file: through its links,
    // with its permissions and, where allowed, its owner; a new file gets the usual permissions.
    // The temporary file is named and locked as a save's, so that the next save of the show
    // removes what a save stopped midway (killed, or the machine stopped) left beside it.
    ReplaceOptions options;
    options.lockedStem = kSaveStem;
    options.writeSome = [this](int fd, const void* data, size_t size) {
        return WriteSome(fd, static_cast<const uint8_t*>(data), size);
    };
    const ReplaceError failed = ReplaceFileKeeping(path, bytes, options);
    if (failed.step == ReplaceError::kRefused) Refuse(failed.error, path);
    if (failed) Fail(failed.error, path);
}

IFileStore& FileStore() { return *g_store; }

void SetFileStore(IFileStore* store) { g_store = store ? store : &g_posixStore; }

}  // namespace ko
