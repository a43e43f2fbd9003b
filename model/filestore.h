// Whole-file reading and atomic replacement of files, as opening and saving a show use them.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace ko {

// A failure of the file system, with the file it concerns.
class CFileException : public std::runtime_error {
public:
    enum Cause {
        generic = 1,
        fileNotFound = 2,
        accessDenied = 5,
        diskFull = 14,
        tooLarge = 16,  // the file would pass the file-size limit (EFBIG)
        notAFile = 17,  // something other than a file stands at the name: m_strWhat says what
    };

    CFileException(int cause, int osError, std::string fileName, std::string what = {});

    // The cause that an errno value gives.
    static int CauseFromErrno(int osError);

    int m_cause;
    int m_lOsError;
    std::string m_strFileName;
    // For notAFile: what the name is, as "a named pipe, not a file".
    std::string m_strWhat;
};

// What stands at a path that is not a regular file reached through its links: "a folder, not a
// file", "a named pipe, not a file", "a device, not a file", "a socket, not a file", the same
// through a link ("a link to a device, not to a file"), "a link to a file that does not exist",
// "a link that leads round in a loop". Empty for a regular file, or when nothing stands there.
std::string WhatStandsAt(const std::string& path);

class IFileStore {
public:
    virtual ~IFileStore() = default;
    // The whole content of a file. Throws CFileException.
    virtual std::vector<uint8_t> ReadFile(const std::string& path) = 0;
    // Replaces (or creates) a file with `bytes`, all or nothing: on failure the old file is left
    // as it was and nothing else stays behind. Only a regular file (also through symbolic links,
    // which stay) or a new name is written; anything else is refused, saying what stands there
    // (notAFile). Throws CFileException.
    virtual void ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) = 0;
};

// The file system. Replacement is the program's one atomic replace (platform/base/atomic_file.h):
// a temporary file in the target's folder, flushed to the disk and renamed over the target. The
// temporary file is locked while the save runs; one of the same target whose lock is free was
// left by a save whose program is gone, and the next save of that target removes it.
class PosixFileStore : public IFileStore {
public:
    std::vector<uint8_t> ReadFile(const std::string& path) override;
    void ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) override;

protected:
    // One write(2) into the temporary file: the bytes written, or -1 with errno set.
    virtual ssize_t WriteSome(int fd, const uint8_t* data, size_t size);
};

// The program-wide file store.
IFileStore& FileStore();
void SetFileStore(IFileStore* store);  // nullptr restores the file system

}  // namespace ko
