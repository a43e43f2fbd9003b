/*
 * Wraps POSIX file calls in the library's exceptions. ZFile opens, reads, writes and closes one
 * descriptor, mapping mode letters to open flags and permission text to file modes, and its static
 * helpers report types, delete files, make folders and find the current folder. Whole-buffer
 * writes go through ko's atomic replacement, either one file at a time or staged together in a
 * ZFileSet that places every file and takes placed ones back when one fails. CreateDirsAsNeeded
 * builds a missing chain of folders from the top down. Expected failures throw ZCommonEx, others
 * ZRareEx or ZInternalEx, each naming the file involved.
 */
#include "pm/pmutil/zfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/atomic_file.h"
#include "platform/base/numbers.h"
#include "pm/pmutil/zbuffer.h"
#include "pm/pmutil/zexcept.h"
#include "pm/pmutil/zlog.h"
#include "pm/pmutil/zos.h"
#include "pm/pmutil/zperm.h"

namespace {

// The current folder for error texts; finding it must not hide the error being reported.
ZString CurrentDirForMessage() {
    // Only ZFatalEx kinds are caught, so a failing getcwd becomes "?" instead of replacing the
    // open error being reported.
    try {
        return ZFile::GetCurrentDir();
    } catch (const ZFatalEx&) {
        return ZString("?");
    }
}

[[noreturn]] void ThrowCantOpen(const char* api, int err, const char* file, const char* mode) {
    const ZString where = "Open file <" + ZString(file) + "> mode <" + ZString(mode) + "> from <" +
                          CurrentDirForMessage() + ">";
    ZTHROW(ZCommonEx, CantOpenFile, api, err, SystemErrorText(err), where);
}

// Retries only on EINTR; any other failure returns -1 with errno left for the caller to read.
int OpenRetrying(const char* file, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::open(file, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Sets the exact mode of a file or folder this call created; on failure removes it again and
// throws ZRareEx.
void SetCreatedMode(int fd, mode_t mode, const char* name, bool folder) {
    // Success leaves the descriptor open for the caller; on failure errno is saved first because
    // close and rmdir or unlink can change it.
    if (fchmod(fd, mode) == 0) return;
    const int err = errno;
    ::close(fd);
    if (folder) {
        ::rmdir(name);
    } else {
        ::unlink(name);
    }
    ZTHROW(ZRareEx, Unexpected, "fchmod", err, SystemErrorText(err),
           "Set the mode of <" + ZString(name) + ">");
}

// A write that failed: DiskFull when the disk (or the user's quota) is full, else Unexpected;
// the report names the count and the file.
[[noreturn]] void ThrowWriteFailure(int err, size_t count, const ZString& file) {
    // The where-record names the requested byte count, not how many bytes were written before the
    // failure.
    const ZString where = "Write of " + ZString(ko::IntToStr(static_cast<long long>(count)));
    const ZString what = "File <" + file + ">";
    if (err == ENOSPC || err == EDQUOT) {
        ZCommonEx ex(&ZErrCode::DiskFull, "write", err, SystemErrorText(err), __FILE__, __LINE__,
                     where);
        ex.AddWhere(__FILE__, __LINE__, what);
        throw ex;
    }
    ZRareEx ex(&ZErrCode::Unexpected, "write", err, SystemErrorText(err), __FILE__, __LINE__, where);
    ex.AddWhere(__FILE__, __LINE__, what);
    throw ex;
}

}  // namespace

ZFile::~ZFile() { CloseQuietly(); }

void ZFile::CloseQuietly() noexcept {
    if (!IsOpen()) return;
    try {
        Close();
    } catch (const ZFatalEx& ex) {
        ZLogFailure("~ZFile", ex);
    } catch (...) {
        // Close only throws ZFatalEx kinds (or bad_alloc while building one); nothing to log.
    }
}

void ZFile::Open(const char* file, const char* mode, const char* permission, const ZUser* user) {
    ZASSERT( file );
    ZASSERT( mode );
    ZASSERT_REMARK( f < 0 && !immedEOF,
                    ("Open of <" + ZString(file) + "> while <" + name_ + "> is open").c_str() );

    // The permission is checked before the mode.
    const char* perm = permission && *permission ? permission : "A";
    ZPermission modes(perm);
    bool readOnly = false;
    // Text that ZPermission::IsKeyword rejects is read as attribute letters (C, H, A, R, S); bad
    // letters are a BadParam.
    if (!ZPermission::IsKeyword(perm)) {
        unsigned attributes = AttrNormal;
        if (!SetAttributes(perm, attributes)) {
            ZTHROW(ZCommonEx, BadParam, "ZFile::SetAttributes", 0,
                   "Invalid permissions <" + ZString(perm) + "> for file <" + ZString(file) + ">",
                   "");
        }
        readOnly = (attributes & AttrReadOnly) != 0;
    }
    mode_t fileMode = modes.FileMode();
    // Of the attribute letters only R changes the mode, by clearing every write bit: 0644 becomes
    // 0444.
    if (readOnly) fileMode &= ~static_cast<mode_t>(0222);

    // Mode letters are compared upper-cased: "R" and "RE" read, "A" appends, "T" truncates, "C"
    // must create, "CT" or "TC" truncate or create, and "CA" or "AC" append or create; plain "A"
    // and "T" need an existing file.
    const ZString word(ZString::UpperCase, mode);
    bool writing = true;
    bool mayCreate = false;
    bool mustCreate = false;
    bool truncate = false;
    bool toEnd = false;
    if (word == "R" || word == "RE") {
        writing = false;
    } else if (word == "A") {
        toEnd = true;
    } else if (word == "T") {
        truncate = true;
    } else if (word == "C") {
        mustCreate = true;
    } else if (word == "CT" || word == "TC") {
        mayCreate = true;
        truncate = true;
    } else if (word == "CA" || word == "AC") {
        mayCreate = true;
        toEnd = true;
    } else {
        ZTHROW(ZCommonEx, BadParam, "ZFile::Open", 0,
               "Invalid mode <" + ZString(mode) + "> for file <" + ZString(file) + ">", "");
    }

    if (!writing) {
        int fd = OpenRetrying(file, O_RDONLY | O_CLOEXEC, 0);
        if (fd < 0) {
            const int err = errno;
            // With "RE" a missing file opens as an empty one: no descriptor, immedEOF set, so Read
            // returns 0 and Close accepts it.
            if (word == "RE" && err == ENOENT) {
                name_ = file;
                immedEOF = true;
                return;
            }
            ThrowCantOpen("open", err, file, mode);
        }
        name_ = file;
        f = fd;
        return;
    }

    ZImpersonate impersonate(user);
    // O_NOFOLLOW makes open fail when the last component of file is a symbolic link, whether the
    // file exists or is being created.
    const int base = O_WRONLY | O_CLOEXEC | O_NOFOLLOW;
    // Default permissions pass ZPermission's create mode to open; otherwise the exact mode is set
    // after creation with fchmod, since the umask can clear bits of the mode given to open.
    const mode_t createMode = modes.UsesDefault() ? modes.CreateFileMode() : fileMode;
    int fd = -1;
    bool created = false;
    // Up to eight rounds cover a file that is missing at the plain open (ENOENT) but present at
    // the exclusive create (EEXIST); with "C" the first exclusive create decides.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        if (!mustCreate) {
            fd = OpenRetrying(file, base | (truncate ? O_TRUNC : 0), 0);
            if (fd >= 0 || errno != ENOENT || !mayCreate) break;
        }
        // Created here, so the exact mode is ours to set. O_EXCL never follows a link.
        fd = OpenRetrying(file, base | O_CREAT | O_EXCL, createMode);
        if (fd >= 0) {
            created = true;
        } else if (mustCreate || errno != EEXIST) {
            break;
        }
        // Made by someone else in between: open it as an existing file.
    }
    // errno is from the last open tried, for example EEXIST after eight rounds of the race above.
    if (fd < 0) ThrowCantOpen("open", errno, file, mode);
    // Only a file this call created gets its mode set; an existing file keeps its mode.
    if (created && !modes.UsesDefault()) SetCreatedMode(fd, fileMode, file, false);
    // Appending seeks to the end once here; the descriptor is not opened with O_APPEND.
    if (toEnd && ::lseek(fd, 0, SEEK_END) < 0) {
        const int err = errno;
        ::close(fd);
        ZTHROW(ZRareEx, Unexpected, "lseek", err, SystemErrorText(err),
               "Open file <" + ZString(file) + "> mode <" + ZString(mode) + ">");
    }
    // Compression (attribute C) has no equivalent here and is ignored.
    name_ = file;
    f = fd;
}

void ZFile::Write(const void* bytes, size_t count) {
    ZASSERT( f >= 0 );
    const char* p = static_cast<const char*>(bytes);
    size_t left = count;
    while (left > 0) {
        ssize_t n = ::write(f, p, left);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 for a nonzero count is reported as ENOSPC, so as DiskFull;
        // partial writes loop on the rest.
        if (n <= 0) ThrowWriteFailure(n < 0 ? errno : ENOSPC, count, name_);
        p += n;
        left -= static_cast<size_t>(n);
    }
}

size_t ZFile::Read(void* bytes, size_t count) {
    // A missing file opened with "RE" reads as empty.
    if (immedEOF) return 0;
    ZASSERT( f >= 0 );
    while (true) {
        ssize_t n = ::read(f, bytes, count);
        if (n >= 0) return static_cast<size_t>(n);
        if (errno == EINTR) continue;
        const int err = errno;
        ZTHROW(ZRareEx, Unexpected, "read", err, SystemErrorText(err),
               "Read of " + ZString(ko::IntToStr(static_cast<long long>(count))));
    }
}

void ZFile::Close() {
    ZASSERT( f >= 0 || immedEOF );
    const int fd = f;
    const ZString name = name_;
    // The fields are reset before close, so the object counts as closed even when close throws,
    // and CloseQuietly or the destructor then does nothing.
    f = -1;
    name_.clear();
    immedEOF = false;
    // The descriptor is gone after close whatever it returns, so it is never retried.
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) {
        const int err = errno;
        ZTHROW(ZRareEx, Unexpected, "close", err, SystemErrorText(err), "Close file <" + name + ">");
    }
}

int ZFile::Type(const char* name) {
    ZASSERT( name );
    // A name with this four-character prefix is reported as a device without calling stat.
    if (std::strncmp(name, "\\\\.\\", 4) == 0) return TypeDevice;
    if (!*name) return TypeNone;
    struct stat info {};
    if (::stat(name, &info) != 0) {
        const int err = errno;
        // ENOTDIR (a file where a folder of the path should be) also counts as absent; stat
        // follows links, so a link to a folder reports TypeFolder.
        if (err == ENOENT || err == ENOTDIR) return TypeNone;
        ZTHROW(ZRareEx, Unexpected, "stat", err, SystemErrorText(err),
               "Type of <" + ZString(name) + ">");
    }
    if (S_ISREG(info.st_mode)) return TypeFile;
    if (S_ISDIR(info.st_mode)) return TypeFolder;
    // Anything else, such as a socket, pipe or device node, is TypeDevice.
    return TypeDevice;
}

void ZFile::Delete(const char* name, bool mustExist) {
    ZASSERT( name );
    if (::unlink(name) == 0) return;
    const int err = errno;
    // Without mustExist a missing file is no error, so deleting the same file twice succeeds.
    if ((err == ENOENT || err == ENOTDIR) && !mustExist) return;
    ZTHROW(ZCommonEx, CantDeleteFile, "unlink", err, SystemErrorText(err),
           "Tried to delete <" + ZString(name) + ">");
}

void ZFile::MakeDir(const char* path, const char* permission, const ZUser* user) {
    ZASSERT( path );
    const ZWinSecAttrs security(permission, user);
    const ZPermission& modes = security.Modes();
    const ZString where = "New directory <" + ZString(path) + ">";
    if (::mkdir(path, modes.CreateDirMode()) != 0) {
        const int err = errno;
        // On EEXIST a folder already there is AlreadyExists; a file there, or a link to a file,
        // falls through to CantMakeDir.
        if (err == EEXIST) {
            struct stat info {};
            if (::stat(path, &info) != 0) {
                const int statErr = errno;
                ZTHROW(ZFatalEx, Unexpected, "stat", statErr, SystemErrorText(statErr), where);
            }
            if (S_ISDIR(info.st_mode)) {
                ZTHROW(ZCommonEx, AlreadyExists, "mkdir", err, SystemErrorText(err), where);
            }
        }
        ZTHROW(ZCommonEx, CantMakeDir, "mkdir", err, SystemErrorText(err), where);
    }
    if (modes.UsesDefault()) return;
    // Through a descriptor of the folder just made, so a link swapped in cannot redirect it.
    int fd = OpenRetrying(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0) {
        const int err = errno;
        ZTHROW(ZRareEx, Unexpected, "open", err, SystemErrorText(err), where);
    }
    // SetCreatedMode removes the new folder again if fchmod fails.
    SetCreatedMode(fd, modes.DirMode(), path, true);
    ::close(fd);
}

ZString ZFile::GetCurrentDir() {
    std::vector<char> buffer(1024);
    while (true) {
        if (::getcwd(buffer.data(), buffer.size())) return ZString(buffer.data());
        // The buffer doubles from 1024 while getcwd reports ERANGE, up to 65536 bytes; an ERANGE
        // at that size is thrown.
        if (errno == ERANGE && buffer.size() < (1u << 16)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        const int err = errno;
        ZTHROW(ZRareEx, Unexpected, "getcwd", err, SystemErrorText(err), "");
    }
}

// Letters are case-insensitive and may repeat; any other character returns false and leaves
// attributes untouched, while empty or null text gives AttrNormal.
bool ZFile::SetAttributes(const char* letters, unsigned& attributes) {
    unsigned result = AttrNormal;
    for (const char* p = letters ? letters : ""; *p; ++p) {
        switch (*p) {
            case 'C': case 'c': result |= AttrCompressed; break;
            case 'H': case 'h': result |= AttrHidden; break;
            case 'A': case 'a': result |= AttrArchive; break;
            case 'R': case 'r': result |= AttrReadOnly; break;
            case 'S': case 's': result |= AttrSystem; break;
            default: return false;
        }
    }
    attributes = result;
    return true;
}

namespace {

// The temporary files of the installer's writes are named and locked so that a later run
// removes those a killed run left beside the files it replaces (platform/base/atomic_file.h).
constexpr char kTemporaryStem[] = "korvell-setup";

ko::ReplaceOptions BufferFileOptions(bool executable) {
    ko::ReplaceOptions options;
    // Files get the mode of permission "A", plus every execute bit when executable: a mode of 0644
    // would become 0755.
    options.mode = ZPermission("A").FileMode() | (executable ? 0111 : 0);
    options.lockedStem = kTemporaryStem;
    return options;
}

std::span<const uint8_t> BytesOf(const ZBuffer& buffer) {
    return {reinterpret_cast<const uint8_t*>(buffer.Data()), buffer.Size()};
}

// The report of a replacement that failed, by its step.
void ThrowIfFailed(const ko::ReplaceError& failed, const ZString& path, size_t size) {
    // ThrowWriteFailure and ThrowCantOpen never return, so no case falls through; a failure at
    // open, or any step not listed, is reported as an open in mode "CT".
    switch (failed.step) {
        case ko::ReplaceError::kNone:
            return;
        case ko::ReplaceError::kWrite:
        case ko::ReplaceError::kSync:
            ThrowWriteFailure(failed.error, size, path);
        case ko::ReplaceError::kMode:
            ZTHROW(ZRareEx, Unexpected, "fchmod", failed.error, SystemErrorText(failed.error),
                   "Set the mode of <" + path + ">");
        case ko::ReplaceError::kRename:
            ThrowCantOpen("rename", failed.error, path.c_str(), "CT");
        default:
            ThrowCantOpen("open", failed.error, path.c_str(), "CT");
    }
}

}  // namespace

void WriteBufferToFile(const ZBuffer& buffer, const char* name, bool executable) {
    ZASSERT( name );
    ThrowIfFailed(ko::ReplaceFileAtomically(name, BytesOf(buffer), BufferFileOptions(executable)),
                  ZString(name), buffer.Size());
}

// name is resolved relative to folderFd; path appears only in the error report.
void WriteBufferToFileAt(int folderFd, const char* name, const ZString& path, const ZBuffer& buffer,
                         bool executable) {
    ZASSERT( name );
    ThrowIfFailed(ko::ReplaceFileAt(folderFd, name, BytesOf(buffer), BufferFileOptions(executable)),
                  path, buffer.Size());
}

// One staged file: the ko replacement plus the path and size kept for the report should placing it
// fail.
struct ZFileSet::Staged {
    ko::StagedReplacement file;
    ZString path;
    size_t size = 0;
};

ZFileSet::ZFileSet() = default;
ZFileSet::~ZFileSet() { Discard(); }

void ZFileSet::Stage(const ZBuffer& buffer, const ZString& path, bool executable) {
    auto staged = std::make_unique<Staged>();
    staged->path = path;
    staged->size = buffer.Size();
    // A staging failure throws before the entry is added, so the files staged earlier stay staged
    // and owned by the set.
    ThrowIfFailed(ko::StageFileAtomically(path, BytesOf(buffer), BufferFileOptions(executable),
                                          staged->file),
                  path, buffer.Size());
    staged_.push_back(std::move(staged));
}

void ZFileSet::Commit() {
    for (size_t i = 0; i < staged_.size(); ++i) {
        // Files are placed in the order they were staged; the first failure ends the loop.
        const ko::ReplaceError failed = staged_[i]->file.Place();
        if (!failed) continue;
        // Every file placed before it goes back as it was, last first: the old file at its
        // name, or no file where there was none.
        std::vector<ZString> notTakenBack;
        // j counts down from i-1 to 0, so only files already placed are taken back, newest first;
        // paths whose TakeBack returns true are reported as new files left in place.
        for (size_t j = i; j-- > 0;) {
            if (staged_[j]->file.TakeBack()) notTakenBack.push_back(staged_[j]->path);
        }
        const ZString path = staged_[i]->path;
        const size_t size = staged_[i]->size;
        // Discard drops every staged file, unplaced ones included, before the throw, so the set is
        // empty afterwards.
        Discard();
        try {
            ThrowIfFailed(failed, path, size);
        } catch (ZFatalEx& ex) {
            for (const ZString& left : notTakenBack) {
                ex.AddWhere(__FILE__, __LINE__, "The new file stays in place: <" + left + ">");
            }
            // Rethrows the same exception object, now carrying the added where-records.
            throw;
        }
    }
    // Every file is in place: only now do the old ones go.
    for (auto& staged : staged_) staged->file.Finish();
    // The set is empty after a commit, so a second Commit does nothing and the destructor's
    // Discard finds nothing.
    staged_.clear();
}

void ZFileSet::Discard() noexcept {
    for (auto& staged : staged_) staged->file.Discard();
    staged_.clear();
}

// Any type but TypeNone counts, folders and devices included; stat follows links, so a dangling
// link counts as absent.
bool FileExists(const char* path) { return ZFile::Type(path) != ZFile::TypeNone; }

namespace {

// The path without trailing '/' (but "/" stays "/").
ZString TrimSeparators(ZString path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The folder above a path: up to its last '/', without trailing '/'; empty when there is none
// ("name", "/name" and "/" have nothing above that can be made).
ZString ParentOf(const ZString& path) {
    const size_t p = path.rfind('/');
    // A '/' at index 0 means the parent is the root, reported as empty: ParentOf("/a") is empty,
    // and ParentOf("/a/b//c") is "/a/b".
    if (p == ZString::npos || p == 0) return ZString();
    return TrimSeparators(ZString(path.substr(0, p)));
}

}  // namespace

void CreateDirsAsNeeded(const char* path, const char* permission, bool isFile) {
    ZASSERT( path );
    ZString folder = TrimSeparators(ZString(path));
    if (isFile) {
        // With isFile the last component is a file name, so only the folders above it are made;
        // "a.txt" alone has nothing to make.
        folder = ParentOf(folder);
    }
    if (folder.empty() || folder == "/") return;
    // The chain of missing folders, deepest first, then made from the top down.
    std::vector<ZString> missing;
    // The walk stops at the first existing folder; a file standing where a folder belongs is
    // listed as missing, and MakeDir then reports it as CantMakeDir.
    for (ZString f = folder; !f.empty() && ZFile::Type(f) != ZFile::TypeFolder; f = ParentOf(f)) {
        missing.push_back(f);
    }
    // Made from the top down because each mkdir needs its parent; a folder made meanwhile by
    // someone else throws AlreadyExists.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        ZFile::MakeDir(*it, permission, nullptr);
    }
}
