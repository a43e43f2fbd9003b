// Replacing a file all or nothing, as every file the programs write is replaced: an exclusive
// temporary file beside it (never opened through a link), written whole and flushed to the disk,
// renamed over the name while it is still open (a lock on it holds through the rename), and the
// rename itself flushed with the folder. On any failure the temporary file is removed and the
// old file is left as it was.
//
// A process that is killed while it writes cannot remove its temporary file. A replacement that
// names its temporary files by a stem (ReplaceOptions::lockedStem) makes them recognisable: the
// name is "." + stem + "-" + a tag of the target's name + "-" and six random characters, and the
// file is locked from its making until it has been renamed. A file of that name whose lock is
// free was left by a replacement whose process is gone, and the next replacement of the same
// target removes it; a running replacement keeps its lock, other targets' files have other tags,
// and files of any other name (another program's) are never touched.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    // When not empty, the temporary file is named and locked by this stem as said above, and
    // the leftovers of earlier replacements of the same target are removed first. It takes the
    // place of tempPrefix and onCreated.
    std::string lockedStem;
};

// Where a replacement failed, with the errno value. kTarget: the file named cannot be reached or
// may not be written; kRefused: something other than a regular file stands at the name.
struct ReplaceError {
    enum Step { kNone, kFolder, kTarget, kCreate, kMode, kWrite, kSync, kRefused, kRename };
    Step step = kNone;
    int error = 0;
    explicit operator bool() const { return step != kNone; }
};

// A replacement stopped before its rename, for files replaced together (an upgrade): its
// temporary file is written whole and flushed beside the name, and stays open (and locked, with
// a stem) until Commit renames it over the name. One dropped without a Commit removes its
// temporary file and leaves the name as it was. Staging every file first and committing only
// then, a failure while any of them is written changes none of them.
//
// Files that must all change or none put themselves in place by Place instead, one after
// another: each exchanges places with the file it replaces, so the old file lives on under the
// temporary's name, locked as the temporary was, until every one is in place and Finish removes
// it; when one cannot be placed, TakeBack on those placed before it puts every old file back.
// The lock keeps the old file from another run's removal of leftovers while it may still be
// needed; a process killed among the exchanges leaves at every name a whole file, old or new,
// and beside it a leftover (the other one) that the next replacement of that name removes.
class StagedReplacement {
public:
    StagedReplacement() = default;
    StagedReplacement(StagedReplacement&& other) noexcept;
    StagedReplacement& operator=(StagedReplacement&& other) noexcept;
    StagedReplacement(const StagedReplacement&) = delete;
    StagedReplacement& operator=(const StagedReplacement&) = delete;
    ~StagedReplacement() { Discard(); }

    // Whether a temporary file waits for its rename.
    bool Staged() const { return fd_ >= 0; }
    // Checks options.beforeRename, renames the temporary file over the name and flushes the
    // folder; on a failure the temporary file is removed and the name is left as it was.
    ReplaceError Commit();
    // Removes the temporary file; one placed and not finished is taken back first.
    void Discard() noexcept;

    // Checks options.beforeRename and puts the temporary file in place: exchanged with the file
    // at the name (renameat2 with RENAME_EXCHANGE), the old file kept under the temporary's name,
    // or, where nothing has the name, moved there by a rename that replaces nothing
    // (RENAME_NOREPLACE). Where the file system cannot exchange (EINVAL), a plain rename
    // replaces the old file at once, as Commit does, and cannot be taken back. A folder at the
    // name is refused (kRename, EISDIR). On a failure (kRefused or kRename) the name and the
    // temporary file are as they were.
    ReplaceError Place();
    // Whether Place put the file in place in a way TakeBack can undo.
    bool CanTakeBack() const { return placed_ == kExchanged || placed_ == kCreated; }
    // Undoes a Place: the old file back at the name and the new one under the temporary's name
    // again (to be removed by Discard), or the name free again where nothing had it. A failure
    // (kRename with the errno value; EINVAL for a plain rename, ENOENT where the name no longer
    // holds the file placed) leaves both as they are.
    ReplaceError TakeBack();
    // Ends a Place once every file of the set is in place: flushes the folder, then removes the
    // old file kept under the temporary's name.
    void Finish() noexcept;

private:
    friend ReplaceError StageFileAt(int, std::string_view, std::span<const uint8_t>,
                                    const ReplaceOptions&, StagedReplacement&);
    enum Placed { kStaged, kExchanged, kCreated, kRenamed };
    ReplaceError PlaceByRename();

    int folderFd_ = -1;  // a descriptor of its own
    int fd_ = -1;
    int oldFd_ = -1;  // the file exchanged out, held (and locked) until Finish
    Placed placed_ = kStaged;
    std::string temp_;
    std::string target_;
    std::function<int()> beforeRename_;
};

// The first half of ReplaceFileAt: everything up to the rename, into `staged` (which is
// discarded first). Something at the name that no rename can replace (a folder) fails here, at
// kRename, before anything is written.
ReplaceError StageFileAt(int folderFd, std::string_view name, std::span<const uint8_t> bytes,
                         const ReplaceOptions& options, StagedReplacement& staged);
// The same for a path, its folder opened as ReplaceFileAtomically opens it.
ReplaceError StageFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                 const ReplaceOptions& options, StagedReplacement& staged);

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

// Replaces the regular file that `path` names as a user keeps it: through its symbolic links
// (the link stays a link and its target gets the new bytes), keeping the file's mode and, where
// the process may, its owner. A new name gets options.mode (the umask's default without one).
// Nothing but a regular file is replaced: a folder (also a path ending in '/'), a FIFO, a
// device, a socket, a link that leads nowhere or round in a loop, and whatever comes to stand at
// the name while the file is written, are refused (kRefused) and left as they are. A file that
// the user may not write stays too (kTarget with the errno value), although the folder would let
// a rename replace it.
ReplaceError ReplaceFileKeeping(const std::string& path, std::span<const uint8_t> bytes,
                                ReplaceOptions options = {});
inline ReplaceError ReplaceFileKeeping(const std::string& path, std::string_view text,
                                       ReplaceOptions options = {}) {
    return ReplaceFileKeeping(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
        std::move(options));
}

// The names of the locked temporary files of a target (see above): the prefix before the six
// random characters.
std::string LockedTemporaryPrefix(std::string_view stem, std::string_view targetName);
// Removes the leftovers in the open folder whose names are the prefix and six characters: only
// regular files of this user whose lock is free, and only the file that was locked.
void RemoveLeftoverTemporaries(int folderFd, const std::string& prefix);

// Reads a whole regular file into bytes: 0, or the errno value (EISDIR for a folder, EINVAL for
// anything else that is not a regular file). The open does not wait, so a FIFO at the name is
// refused at once instead of blocking until a writer comes.
int ReadRegularFile(const std::string& path, std::vector<uint8_t>& bytes);
// The same for at most the first `limit` bytes of the file; `whole` tells whether they were all
// of it. The rest of a larger file is never read, nor its size reserved.
int ReadRegularFileStart(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                         bool& whole);

// The folder part of a path ("." without one, "/" for a name right under the root) and its name.
std::string FolderOfPath(const std::string& path);
std::string NameOfPath(const std::string& path);

}  // namespace ko
