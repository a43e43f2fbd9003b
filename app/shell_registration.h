// The show file type for the user's desktop: a shared-MIME-info package that names "*.sho"
// files as Korvell shows, and a desktop entry that opens them with this program. The entry is a
// handler only (NoDisplay): the applications menu shows the installer's entry. Each file is
// written only when it is missing or says something else.
#pragma once

#include <string>

namespace ko {

constexpr const char* kShowMimeType = "application/x-korvell-show";

struct ShellRegistration {
    std::string mimeFile;     // $XDG_DATA_HOME/mime/packages/ko-show.xml
    std::string desktopFile;  // $XDG_DATA_HOME/applications/ko.desktop
    bool mimeWritten = false;
    bool desktopWritten = false;
};

// The contents of the two files for the program at `programPath`.
std::string ShowMimePackage(const std::string& description);
std::string DesktopEntry(const std::string& programPath);
// Writes what is missing or different (atomically) into the user's data folder
// (platform/base/desktop_text.h); failures are silent, as the shell registration of the
// platform was. A program path that a desktop entry cannot hold registers nothing.
ShellRegistration RegisterShellFileTypes(const std::string& programPath,
                                         const std::string& description);

}  // namespace ko
