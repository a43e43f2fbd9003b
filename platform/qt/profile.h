// The program's profile: a small INI file in the user's configuration folder ("[Section]" and
// "Key=Value" lines), with the recent-file list kept in it under "Recent File List" as "File1"
// onward.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace ko {

// Makes the folder and the missing ones above it, each 0700 (the user's own).
void MakePrivateFolders(const std::string& folder);
// Writes the file all or nothing (platform/base/atomic_file.h), making its folders when missing
// (0700): the old file stays whole when writing fails. The file is kept as the user keeps it:
// its mode stays, a symbolic link's target is replaced and the link stays, and a new file is
// newFileMode. Only a regular file is replaced. False on failure, with the errno value in
// `osError` when one is given.
bool WriteFileAtomically(const std::string& path, const std::string& text,
                         mode_t newFileMode = 0600, int* osError = nullptr);

// The one line a program's log gives a file it could not write: the file, why, and what it
// means for the user.
std::string NotWrittenText(const std::string& path, int osError, const std::string& outcome);

class CIniFile {
public:
    CIniFile() = default;
    explicit CIniFile(std::string path) : m_strPath(std::move(path)) {}

    // The most of a profile that is read: far more than the program's own lines need.
    static constexpr size_t kMaxBytes = 64 * 1024;

    // Reads the file; a missing or unreadable file is an empty profile. Of a file larger than
    // kMaxBytes only the whole lines within its first kMaxBytes are read (the rest is never
    // read, nor waited for), the log says so, and the file is never written over (Save).
    void Load();
    // Writes the file atomically (a temporary file renamed over it), making the folder when
    // missing. False when it cannot be written, or when it was read only in part (writing
    // would cut off what was not read); the old file then stays as it was. A file that cannot
    // be written (a full disk, a folder that may not be written, the file-size limit) is said
    // in the log, once until a write succeeds again.
    bool Save() const;

    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& fallback = {}) const;
    int GetInt(const std::string& section, const std::string& key, int fallback) const;
    void SetString(const std::string& section, const std::string& key, const std::string& value);
    void SetInt(const std::string& section, const std::string& key, int value);
    // Removes the key; the section goes when it is left empty.
    void Remove(const std::string& section, const std::string& key);

    const std::string& Path() const { return m_strPath; }

    // The profile of a program: <configuration folder>/<name>.ini, the folder being
    // $XDG_CONFIG_HOME or else .config in the home folder ($HOME, else the account's home;
    // the current folder only when there is neither).
    static std::string ProfilePath(const std::string& programName);

private:
    using Keys = std::vector<std::pair<std::string, std::string>>;
    std::string m_strPath;
    std::vector<std::pair<std::string, Keys>> m_sections;  // file order kept
    bool m_bReadInPart = false;  // Load found more than kMaxBytes
    mutable int m_nWarnedError = 0;  // the failure of Save said last in the log, 0 none
};

// How a recent file is named in the File menu: the path with the home folder as "~", and a
// path longer than `maxLength` characters shortened to its first folder, "..." and as many of
// its last parts as fit (the file's name always stays whole).
std::string RecentFileDisplayName(const std::string& path, const std::string& home,
                                  size_t maxLength = 40);

// The most recently used files, most recent first, at most `size`.
class CRecentFileList {
public:
    CRecentFileList(std::string section, std::string entryFormat, int size)
        : m_strSection(std::move(section)), m_strEntryFormat(std::move(entryFormat)),
          m_nSize(size) {}

    // Puts the path at the top, taking it out lower down.
    void Add(const std::string& path);
    void Remove(int index);
    int GetSize() const { return m_nSize; }
    int Count() const { return static_cast<int>(m_files.size()); }
    const std::string& operator[](int index) const { return m_files[static_cast<size_t>(index)]; }
    const std::vector<std::string>& Files() const { return m_files; }

    // Reads "File1".."File<size>" of the section; empty entries end the list.
    void ReadList(const CIniFile& ini);
    // Writes the entries and removes those past the end.
    void WriteList(CIniFile& ini) const;

private:
    std::string EntryName(int index) const;

    std::string m_strSection;
    std::string m_strEntryFormat;  // "File%d"
    int m_nSize;
    std::vector<std::string> m_files;
};

}  // namespace ko
