// The show file type for the user's desktop: a shared-MIME-info package that names "*.sho"
// files as Korvell shows, and a desktop entry that opens them with this program. Each file is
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

// The user's data folder: $XDG_DATA_HOME when absolute, else ~/.local/share; empty with neither.
std::string UserDataFolder();
// The contents of the two files for the program at `programPath`.
std::string ShowMimePackage(const std::string& description);
std::string DesktopEntry(const std::string& programPath);
// The Exec key's program, quoted as the Desktop Entry rules ask.
std::string QuoteExecArgument(const std::string& arg);
// Writes what is missing or different (atomically); failures are silent, as the shell
// registration of the platform was.
ShellRegistration RegisterShellFileTypes(const std::string& programPath,
                                         const std::string& description);

}  // namespace ko
