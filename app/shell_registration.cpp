#include "app/shell_registration.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/desktop_text.h"
#include "platform/base/app_icon.h"
#include "platform/qt/profile.h"

namespace ko {

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WriteIfDifferent(const std::string& path, const std::string& text) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec) && ReadAll(path) == text) return false;
    return WriteFileAtomically(path, text);
}

}  // namespace

std::string ShowMimePackage(const std::string& description) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"") +
           kShowMimeType + "\">\n    <comment>" + XmlEscape(description) +
           "</comment>\n    <glob pattern=\"*.sho\"/>\n  </mime-type>\n</mime-info>\n";
}

std::string DesktopEntry(const std::string& programPath) {
    // A handler of the show type that the menu does not list: the installer's entry is the one
    // the menu shows.
    return "[Desktop Entry]\nVersion=1.4\nType=Application\nName=Korvell\n"
           "Comment=Korvell Marching Show Design Tool\nExec=" +
           DesktopExecValue(programPath, {}, "%f") + "\nIcon=" + kAppIconName +
           "\nMimeType=" + kShowMimeType + ";\nNoDisplay=true\nTerminal=false\n";
}

ShellRegistration RegisterShellFileTypes(const std::string& programPath,
                                         const std::string& description) {
    ShellRegistration r;
    const std::string data = UserDataFolder();
    // A path that no desktop entry can hold is not registered.
    if (data.empty() || programPath.empty() || !IsDesktopEntryText(programPath)) return r;
    r.mimeFile = data + "/mime/packages/ko-show.xml";
    r.desktopFile = data + "/applications/ko.desktop";
    r.mimeWritten = WriteIfDifferent(r.mimeFile, ShowMimePackage(description));
    r.desktopWritten = WriteIfDifferent(r.desktopFile, DesktopEntry(programPath));
    return r;
}

}  // namespace ko
