/*
 * Reads and writes the program's INI profile and keeps the recent-file list in it. Load fills
 * m_sections, in file order, from at most kMaxBytes of a regular file; GetString, SetString and
 * Remove then work only on that list, and Save writes all of it back through WriteFileAtomically,
 * which makes any missing private folders first. A profile read only in part is never saved, and a
 * given write failure is logged once until a save succeeds. CRecentFileList moves its paths to and
 * from a CIniFile with ReadList and WriteList, naming entries from its format string.
 */
#include "platform/qt/profile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "platform/base/atomic_file.h"
#include "platform/base/desktop_text.h"
#include "platform/base/numbers.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

// Strips spaces, tabs and the carriage return that getline leaves from CRLF lines; an all-blank
// line becomes empty.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

void CIniFile::Load() {
    m_sections.clear();
    m_bReadInPart = false;
    // Read as a show is read: a FIFO or a device at the name is not waited on, and anything but
    // a regular file is an empty profile.
    std::vector<uint8_t> bytes;
    bool whole = true;
    // m_sections was cleared above, so any read failure leaves an empty profile.
    if (ReadRegularFileStart(m_strPath, kMaxBytes, bytes, whole) != 0) return;
    if (!whole) {
        // Not a profile the program wrote: its lines past the limit, and the one the limit cuts,
        // are left unread, and the file as it is.
        m_bReadInPart = true;
        // Keeps bytes up to and including the last newline: for "a=1\nb=" the count rend() -
        // lastLineEnd is 4, keeping "a=1\n"; with no newline at all it is 0 and nothing is read.
        const auto lastLineEnd = std::find(bytes.rbegin(), bytes.rend(), uint8_t{'\n'});
        bytes.resize(static_cast<size_t>(bytes.rend() - lastLineEnd));
        Log().Warning(m_strPath + " is larger than " +
                      IntToStr(static_cast<long long>(kMaxBytes / 1024)) +
                      " KB: only its beginning is read, and it is not written.");
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    Keys* current = nullptr;
    while (std::getline(in, line)) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        // A section with a name already seen stays a separate entry; GetString searches each such
        // section in turn.
        if (t.front() == '[' && t.back() == ']') {
            m_sections.push_back({Trim(t.substr(1, t.size() - 2)), {}});
            current = &m_sections.back().second;
            continue;
        }
        const auto eq = t.find('=');
        // Lines without '=' and key lines before the first section are dropped; only the first '='
        // splits, so a value may contain '='.
        if (eq == std::string::npos || !current) continue;
        current->push_back({Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))});
    }
}

void MakePrivateFolders(const std::string& folder) {
    if (folder.empty()) return;
    struct stat st {};
    // Anything already at the name ends the climb, not only a folder.
    if (::stat(folder.c_str(), &st) == 0) return;
    const std::string parent = FolderOfPath(folder);
    // Parents are made first so each mkdir below has its folder; the climb stops at ".", "/" or
    // when FolderOfPath gives the same name back.
    if (parent != folder && parent != "." && parent != "/") MakePrivateFolders(parent);
    ::mkdir(folder.c_str(), 0700);
}

bool WriteFileAtomically(const std::string& path, const std::string& text, mode_t newFileMode,
                         int* osError) {
    MakePrivateFolders(FolderOfPath(path));
    // The user's own file, however he keeps it: its mode stays, a symbolic link (to a folder of
    // dotfiles, say) stays a link and its target is replaced; a new file is the user's alone.
    ReplaceOptions options;
    options.mode = newFileMode;
    options.lockedStem = "ko-save";
    const ReplaceError failed = ReplaceFileKeeping(path, std::string_view(text), options);
    // osError is 0 after a success.
    if (osError) *osError = failed ? failed.error : 0;
    return !failed;
}

std::string NotWrittenText(const std::string& path, int osError, const std::string& outcome) {
    return path + " could not be written (" + std::strerror(osError) + "): " + outcome;
}

bool CIniFile::Save() const {
    if (m_bReadInPart) return false;
    std::ostringstream text;
    bool first = true;
    for (const auto& [name, keys] : m_sections) {
        // A blank line separates sections: "[A]\nk=v\n\n[B]\n...".
        if (!first) text << "\n";
        first = false;
        text << "[" << name << "]\n";
        for (const auto& [key, value] : keys) text << key << "=" << value << "\n";
    }
    int error = 0;
    if (WriteFileAtomically(m_strPath, text.str(), 0600, &error)) {
        m_nWarnedError = 0;
        return true;
    }
    // No box: the settings are the program's own, and the old ones stay whole.
    if (error != m_nWarnedError)
        Log().Warning(NotWrittenText(m_strPath, error, "the settings in it stay as they were."));
    m_nWarnedError = error;
    return false;
}

std::string CIniFile::GetString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
    for (const auto& [name, keys] : m_sections) {
        if (name != section) continue;
        for (const auto& [k, v] : keys)
            if (k == key) return v;
    }
    return fallback;
}

int CIniFile::GetInt(const std::string& section, const std::string& key, int fallback) const {
    const std::string text = GetString(section, key);
    // A key present with an empty value also gives the fallback.
    if (text.empty()) return fallback;
    return ParseInt(text);
}

void CIniFile::SetString(const std::string& section, const std::string& key,
                         const std::string& value) {
    // A value is one line.
    std::string v = value;
    // Load would read text after a line break as a new key or section.
    std::erase(v, '\n');
    std::erase(v, '\r');
    // The key goes in the first section of that name, appended when new; a new section goes at the
    // end.
    for (auto& [name, keys] : m_sections) {
        if (name != section) continue;
        for (auto& [k, old] : keys)
            if (k == key) {
                old = v;
                return;
            }
        keys.push_back({key, v});
        return;
    }
    m_sections.push_back({section, {{key, v}}});
}

void CIniFile::SetInt(const std::string& section, const std::string& key, int value) {
    SetString(section, key, IntToStr(value));
}

void CIniFile::Remove(const std::string& section, const std::string& key) {
    for (auto it = m_sections.begin(); it != m_sections.end(); ++it) {
        if (it->first != section) continue;
        std::erase_if(it->second, [&](const auto& kv) { return kv.first == key; });
        // Erasing is safe only because the function returns at once.
        if (it->second.empty()) m_sections.erase(it);
        return;
    }
}

std::string CIniFile::ProfilePath(const std::string& programName) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder = XdgUserFolder(config ? std::optional<std::string>(config) : std::nullopt,
                                       HomeFolder(), ".config");
    // With no folder known the profile is in the current folder.
    if (folder.empty()) folder = ".";
    return folder + "/" + programName + ".ini";
}

std::string RecentFileDisplayName(const std::string& path, const std::string& home,
                                  size_t maxLength) {
    std::string name = path;
    // The home folder must be followed by '/', so home "/home/ann" does not shorten
    // "/home/ann2/x"; a home of "/" is never replaced.
    if (!home.empty() && home != "/" && name.size() > home.size() &&
        name.compare(0, home.size(), home) == 0 && name[home.size()] == '/')
        name = "~" + name.substr(home.size());
    if (name.size() <= maxLength) return name;
    // The first folder ("/media" or "~"), then the last parts that fit after "...".
    const size_t first = name.find('/', 1);
    const size_t last = name.rfind('/');
    // With no folder between the first one and the file name, the name is returned whole even when
    // too long.
    if (first == std::string::npos || last <= first) return name;
    const std::string head = name.substr(0, first);
    size_t tail = last;
    // Walks back one part at a time while head, "/..." (4 characters) and the tail fit. For
    // "~/aa/bbbbbb/cc/file.ko" (22) with maxLength 20: the tail "/cc/file.ko" gives 1+4+11=16 and
    // is taken, "/bbbbbb/cc/file.ko" gives 23 and stops, so the result is "~/.../cc/file.ko". The
    // file name is kept even when it alone exceeds maxLength.
    while (true) {
        const size_t before = name.rfind('/', tail - 1);
        if (before == std::string::npos || before <= first) break;
        if (head.size() + 4 + (name.size() - before) > maxLength) break;
        tail = before;
    }
    return head + "/..." + name.substr(tail);
}

std::string CRecentFileList::EntryName(int index) const {
    std::string name = m_strEntryFormat;
    const auto at = name.find("%d");
    // Only the first "%d" is replaced, by the 1-based number: index 0 gives "File1".
    if (at != std::string::npos) name.replace(at, 2, IntToStr(index + 1));
    return name;
}

void CRecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    // A path already listed moves to the top instead of appearing twice; the oldest past m_nSize
    // is dropped.
    std::erase(m_files, path);
    m_files.insert(m_files.begin(), path);
    if (static_cast<int>(m_files.size()) > m_nSize) m_files.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < Count()) m_files.erase(m_files.begin() + index);
}

void CRecentFileList::ReadList(const CIniFile& ini) {
    m_files.clear();
    for (int i = 0; i < m_nSize; ++i) {
        const std::string path = ini.GetString(m_strSection, EntryName(i));
        // A missing or empty entry ends the list: with File1 and File3 but no File2, only File1 is
        // read.
        if (path.empty()) break;
        m_files.push_back(path);
    }
}

void CRecentFileList::WriteList(CIniFile& ini) const {
    // Entries from Count() to m_nSize are removed so a shorter list leaves no old FileN behind;
    // keys past m_nSize are not touched.
    for (int i = 0; i < m_nSize; ++i) {
        if (i < Count())
            ini.SetString(m_strSection, EntryName(i), m_files[static_cast<size_t>(i)]);
        else
            ini.Remove(m_strSection, EntryName(i));
    }
}

}  // namespace ko
