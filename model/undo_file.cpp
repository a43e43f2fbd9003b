#include "model/undo_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "model/filestore.h"

namespace ko {

namespace {

constexpr std::string_view kPrefix = "undo-";
constexpr std::string_view kSuffix = ".sho";
constexpr size_t kRandomChars = 6;  // mkstemps's XXXXXX

// A folder only this user can use: made with mode 0700 when missing, not a link, owned by this
// user, and closed to others (a folder of ours that others could enter is closed first).
bool MakePrivateFolder(const std::string& dir) {
    if (dir.empty() || dir[0] != '/') return false;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return false;
    return true;
}

// A base folder named by the environment: absolute, and made (0700) when missing.
bool UsableBase(const char* dir) {
    if (!dir || dir[0] != '/') return false;
    if (::mkdir(dir, 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> CandidateFolders() {
    std::vector<std::string> out;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); UsableBase(runtime))
        out.push_back(std::string(runtime) + "/ko-undo");
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); UsableBase(cache)) {
        out.push_back(std::string(cache) + "/ko-undo");
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        const std::string dotCache = std::string(home) + "/.cache";
        if (UsableBase(dotCache.c_str())) out.push_back(dotCache + "/ko-undo");
    }
    out.push_back("/tmp/ko-undo-" + std::to_string(::geteuid()));
    return out;
}

// The process id in the name of a scratch file ("undo-<pid>-XXXXXX.sho"), or of the temporary
// file a save of it left (".undo-<pid>-XXXXXX.sho.XXXXXX"); 0 for any other name.
pid_t ScratchFileOwner(std::string_view name) {
    if (!name.empty() && name[0] == '.') {
        name.remove_prefix(1);
        if (name.size() < 1 + kRandomChars || name[name.size() - 1 - kRandomChars] != '.')
            return 0;
        name.remove_suffix(1 + kRandomChars);
    }
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return 0;
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(kSuffix.size());
    if (name.size() < 1 + 1 + kRandomChars || name[name.size() - 1 - kRandomChars] != '-')
        return 0;
    const std::string_view digits = name.substr(0, name.size() - 1 - kRandomChars);
    long long pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
        if (pid > 0x7FFFFFFF) return 0;
    }
    return static_cast<pid_t>(pid);
}

}  // namespace

UndoScratchFile::~UndoScratchFile() { Remove(); }

std::string UndoScratchFile::Folder() {
    for (const std::string& dir : CandidateFolders())
        if (MakePrivateFolder(dir)) return dir;
    throw CFileException(CFileException::accessDenied, EACCES, "ko-undo");
}

const std::string& UndoScratchFile::Path() {
    if (!m_strPath.empty()) return m_strPath;
    std::string name = Folder() + "/" + std::string(kPrefix) + std::to_string(::getpid()) + "-" +
                       std::string(kRandomChars, 'X') + std::string(kSuffix);
    // mkstemps creates the file exclusively with mode 0600.
    const int fd = ::mkstemps(name.data(), static_cast<int>(kSuffix.size()));
    if (fd < 0) {
        const int err = errno;
        throw CFileException(CFileException::CauseFromErrno(err), err, name);
    }
    ::close(fd);
    m_strPath = std::move(name);
    return m_strPath;
}

void UndoScratchFile::DiscardSnapshot() { Remove(); }

void UndoScratchFile::Remove() {
    m_bHasSnapshot = false;
    if (m_strPath.empty()) return;
    ::unlink(m_strPath.c_str());
    m_strPath.clear();
}

void UndoScratchFile::RemoveLeftovers() {
    std::string folder;
    try {
        folder = Folder();
    } catch (const CFileException&) {
        return;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = ScratchFileOwner(entry->d_name);
        if (owner <= 0 || owner == ::getpid()) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // its program still runs
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace ko
