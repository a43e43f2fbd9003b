// The show file type for the user's desktop: a shared-MIME-info package that names "*.sho"
// files as Korvell shows and gives them the program's picture as their icon, the picture in the
// user's icon theme, and a desktop entry that opens them with this program. The entry is a
// handler only (NoDisplay): the applications menu shows the installer's entry. Each file is
// written only when it is missing or says something else. The desktop reads neither file itself
// but the databases compiled from the folders that hold them, so the desktop's own tools compile
// those afterwards.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ko {

constexpr const char* kShowMimeType = "application/x-korvell-show";
// The show's icon in the desktop's icon theme: the name the desktop gives a type's icon when
// its package names none, named by the package all the same.
constexpr const char* kShowIconName = "application-x-korvell-show";

struct ShellRegistration {
    std::string mimeFile;     // $XDG_DATA_HOME/mime/packages/ko-show.xml
    std::string desktopFile;  // $XDG_DATA_HOME/applications/ko.desktop
    bool mimeWritten = false;
    bool desktopWritten = false;
    // $XDG_DATA_HOME/icons/hicolor/<N>x<N>/mimetypes/<kShowIconName>.png for each size of the
    // program's icon, and scalable/mimetypes/<kShowIconName>.svg; those written this time.
    std::vector<std::string> iconFiles;
    int iconsWritten = 0;
    // The database compilers started for the two folders (none when the databases were up to
    // date or the program is not installed).
    int updatesStarted = 0;
};

// The contents of the files for the program at `programPath`.
std::string ShowMimePackage(const std::string& description);
std::string DesktopEntry(const std::string& programPath);
// The show's icon files: each one's path below the icon theme's folder, and its content.
std::vector<std::pair<std::string, std::string>> ShowIconFiles();
// Writes what is missing or different (atomically; folders that have to be made are 0700) into
// the user's data folder (platform/base/desktop_text.h); files that cannot be written are said
// in one line of the program's log, and the start goes on. A program path that a desktop entry
// cannot hold registers nothing. Then, for each file that was written or whose compiled
// database is missing or older, starts the desktop's compiler of that folder when it is
// installed: update-mime-database on the mime folder, update-desktop-database on the
// applications folder. They run as child processes that nothing waits on (the event loop reaps
// them); a compiler that cannot start or fails is written to the program's log.
ShellRegistration RegisterShellFileTypes(const std::string& programPath,
                                         const std::string& description);

// The database compilers started by RegisterShellFileTypes that have not ended yet.
int RunningDatabaseUpdates();
// Takes the program's events until every compiler has ended, for at most `milliseconds`; true
// when none runs any more. The program waits so at its end, so that none is stopped midway.
bool WaitForDatabaseUpdates(int milliseconds);

}  // namespace ko
