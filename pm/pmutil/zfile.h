// ZFile: a file opened by a mode word and a permission word, with static helpers that test,
// delete and create files and folders; WriteBufferToFile puts a buffer on disk.
//
// Modes (either case): "R" read; "RE" read, a missing file counting as open and empty; "A" write
// at the end of an existing file; "T" truncate an existing file; "C" create a new file; "CT"/"TC"
// create or truncate; "CA"/"AC" create when missing, write at the end. Writes never follow a
// symbolic link in the last part of the name.
//
// Permissions: "*PUBLIC*", "*PROTECTED*", "*PRIVATE*", "*NULL*" (see zperm.h), or attribute
// letters from "CHARS" (compressed, hidden, archive, read-only, system) with the modes of
// "*PROTECTED*"; read-only clears the write bits, the others change nothing here. No permission
// means "A". Modes are applied exactly to files the open creates.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "pm/pmutil/zstring.h"

class ZBuffer;
class ZUser;

class ZFile {
public:
    enum Attribute : unsigned {
        AttrNormal = 0,
        AttrCompressed = 1u << 0,
        AttrHidden = 1u << 1,
        AttrArchive = 1u << 2,
        AttrReadOnly = 1u << 3,
        AttrSystem = 1u << 4,
    };
    enum FileType { TypeNone = 0, TypeFile = 1, TypeFolder = 2, TypeDevice = 3 };

    ZFile() = default;
    ZFile(const ZFile&) = delete;
    ZFile& operator=(const ZFile&) = delete;
    // Closes an open file; a failure is logged, never thrown.
    virtual ~ZFile();

    void Open(const char* file, const char* mode, const char* permission = nullptr,
              const ZUser* user = nullptr);
    void Open(const ZString& file, const char* mode, const char* permission = nullptr,
              const ZUser* user = nullptr) {
        Open(file.c_str(), mode, permission, user);
    }
    // Writes all bytes: DiskFull (ZCommonEx) when the disk is full, else ZRareEx; the report
    // names the count and the file.
    void Write(const void* bytes, size_t count);
    // Reads up to count bytes; 0 at the end (and always for an empty "RE" file).
    size_t Read(void* bytes, size_t count);
    void Close();

    bool IsOpen() const { return f >= 0 || immedEOF; }
    bool IsEmptyOpen() const { return immedEOF; }
    const ZString& Name() const { return name_; }

    // 0 none, 1 file, 2 folder, 3 device (anything else: character or block device, FIFO, socket).
    static int Type(const char* name);
    static int Type(const ZString& name) { return Type(name.c_str()); }
    // A missing file is no failure unless mustExist.
    static void Delete(const char* name, bool mustExist = false);
    static void Delete(const ZString& name, bool mustExist = false) {
        Delete(name.c_str(), mustExist);
    }
    // Creates one folder; no permission means "*PROTECTED*". AlreadyExists when a folder of that
    // name exists, CantMakeDir for every other failure.
    static void MakeDir(const char* path, const char* permission = nullptr,
                        const ZUser* user = nullptr);
    static void MakeDir(const ZString& path, const char* permission = nullptr,
                        const ZUser* user = nullptr) {
        MakeDir(path.c_str(), permission, user);
    }
    static ZString GetCurrentDir();
    // False when a letter (either case) is not one of "CHARS"; otherwise the attributes.
    static bool SetAttributes(const char* letters, unsigned& attributes);

private:
    void CloseQuietly() noexcept;

    ZString name_;
    bool immedEOF = false;
    int f = -1;
};

// Writes the buffer's bytes as the file (mode "CT", no permission: 0644, or 0755 for an
// executable). The bytes go to a new file beside it first, which then replaces the old one (or a
// link of that name; see platform/base/atomic_file.h), so a failed write leaves the old file as
// it was and no partial file behind. A failed write is DiskFull or Unexpected as ZFile::Write's,
// naming the file.
void WriteBufferToFile(const ZBuffer& buffer, const char* name, bool executable = false);
inline void WriteBufferToFile(const ZBuffer& buffer, const ZString& name, bool executable = false) {
    WriteBufferToFile(buffer, name.c_str(), executable);
}
// The same for the file `name` in an open folder; `path` names it in reports.
void WriteBufferToFileAt(int folderFd, const char* name, const ZString& path, const ZBuffer& buffer,
                         bool executable = false);

// Files written together, all or nothing (an upgrade). Stage writes each to its temporary file
// beside its name as WriteBufferToFile does, and fails as it fails, but puts none in place;
// Commit then puts them all in place, in the order staged, each by exchanging it with the file
// it replaces, and removes the old files only when every one is in place. A set dropped before
// its Commit removes the temporary files it wrote and leaves every name as it was.
class ZFileSet {
public:
    ZFileSet();
    ~ZFileSet();
    ZFileSet(const ZFileSet&) = delete;
    ZFileSet& operator=(const ZFileSet&) = delete;

    void Stage(const ZBuffer& buffer, const ZString& path, bool executable = false);
    // A file that cannot be put in place (CantOpenFile, api "rename", naming it) makes the
    // files put in place before it go back as they were, and removes every temporary file: each
    // name holds what it held before. Where the file system cannot exchange files, each is
    // renamed over its old one, which is gone at once: a rename that fails then leaves the files
    // before it new (and the report says which could not be taken back).
    void Commit();
    // Removes every temporary file not yet in place.
    void Discard() noexcept;
    size_t Size() const { return staged_.size(); }

private:
    struct Staged;
    std::vector<std::unique_ptr<Staged>> staged_;
};

// Whether anything (a file, a folder, a device) has this name.
bool FileExists(const char* path);
inline bool FileExists(const ZString& path) { return FileExists(path.c_str()); }

// Makes the folder and every missing folder above it, parents first, each with MakeDir and the
// permission. With isFile the path names a file and its folder is made (a name with no '/', or
// only a leading one, has nothing to make). Trailing and doubled '/' are ignored. Failures
// propagate; a file in the way is CantMakeDir.
void CreateDirsAsNeeded(const char* path, const char* permission, bool isFile);
inline void CreateDirsAsNeeded(const ZString& path, const char* permission, bool isFile) {
    CreateDirsAsNeeded(path.c_str(), permission, isFile);
}
