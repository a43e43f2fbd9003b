// Replacing a file all or nothing, as every file the programs write is replaced: an exclusive
// temporary file beside it (never opened through a link), written whole and flushed to the disk,
// renamed over the name while it is still open (a lock on it holds through the rename), and the
// rename itself flushed with the folder. On any failure the temporary file is removed and the
// old file is left as it was.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ko {

struct ReplaceOptions {
    // The new file's mode, set exactly; without one, 0666 less the process's umask.
    std::optional<mode_t> mode;
    // An owner for the new file, where the process may give it (only root may give a file away).
    std::optional<uid_t> owner;
    std::optional<gid_t> group;
    // The temporary file's name: this prefix and six random letters and digits. Without one,
    // "." + the file's name + ".".
    std::string tempPrefix;
    // Runs on the temporary file as soon as it is made (to lock it, say): true keeps it; false
    // gives it up without removing it (another process took it away) and another is made.
    std::function<bool(int fd)> onCreated;
    // Checked once the temporary file is written, just before the rename: 0 goes on, an errno
    // value refuses the replacement with that error (the step kRefused).
    std::function<int()> beforeRename;
    // One write(2) into the temporary file: the bytes written, or -1 with errno set. Tests put a
    // failing one here.
    std::function<ssize_t(int fd, const void* data, size_t size)> writeSome;
};

// Where a replacement failed, with the errno value.
struct ReplaceError {
    enum Step { kNone, kFolder, kCreate, kMode, kWrite, kSync, kRefused, kRename };
    Step step = kNone;
    int error = 0;
    explicit operator bool() const { return step != kNone; }
};

// Replaces (or creates) the file `name` in the open folder `folderFd`. The name is one part, no
// '/'. A symbolic link of that name is replaced itself, not followed.
ReplaceError ReplaceFileAt(int folderFd, std::string_view name, std::span<const uint8_t> bytes,
                           const ReplaceOptions& options = {});
// The same for a path: its folder is opened as named (links on the way are followed) and the
// last part is the name. A path ending in '/' has no name and fails at kFolder with EISDIR.
ReplaceError ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                   const ReplaceOptions& options = {});
inline ReplaceError ReplaceFileAtomically(const std::string& path, std::string_view text,
                                          const ReplaceOptions& options = {}) {
    return ReplaceFileAtomically(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
        options);
}

// The folder part of a path ("." without one, "/" for a name right under the root) and its name.
std::string FolderOfPath(const std::string& path);
std::string NameOfPath(const std::string& path);

}  // namespace ko
