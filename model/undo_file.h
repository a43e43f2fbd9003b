// The private scratch file that holds a show's undo snapshot when undo goes to a file. Each open
// show has its own file, made exclusively (mode 0600) in a folder that only this user can enter,
// and removes it when the show closes; no other show or program can read, replace or share it.
#pragma once

#include <string>

namespace ko {

class UndoScratchFile {
public:
    UndoScratchFile() = default;
    ~UndoScratchFile();
    UndoScratchFile(const UndoScratchFile&) = delete;
    UndoScratchFile& operator=(const UndoScratchFile&) = delete;

    // The file's path, making the (empty) file on first use. Throws CFileException when the
    // folder or the file cannot be made.
    const std::string& Path();

    // A complete snapshot has been written to the file and not discarded since.
    bool HasSnapshot() const { return m_bHasSnapshot; }
    // Records that a snapshot was written in full.
    void SetSnapshotWritten() { m_bHasSnapshot = true; }
    // Forgets the snapshot and removes the file, so a half-written or stale snapshot is never
    // restored; the next snapshot makes a new private file.
    void DiscardSnapshot();

    // Removes the file now (the show closes).
    void Remove();

    // The per-user folder the scratch files live in, made (mode 0700) when missing:
    // $XDG_RUNTIME_DIR/ko, else $XDG_CACHE_HOME/ko (or ~/.cache/ko), else /tmp/ko-<uid>. A
    // candidate that is a link, belongs to someone else or that others may enter is skipped.
    // Throws CFileException when no candidate can be used.
    static std::string Folder();

    // Removes the scratch files that shows of earlier runs left behind (their program is no
    // longer running). Only this program's own files in the private folder are touched.
    static void RemoveLeftovers();

private:
    std::string m_strPath;
    bool m_bHasSnapshot = false;
};

}  // namespace ko
