#include "app/shell_registration.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

std::string XmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string UserDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.local/share";
    return {};
}

std::string ShowMimePackage(const std::string& description) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"") +
           kShowMimeType + "\">\n    <comment>" + XmlEscape(description) +
           "</comment>\n    <glob pattern=\"*.sho\"/>\n  </mime-type>\n</mime-info>\n";
}

std::string QuoteExecArgument(const std::string& arg) {
    bool needsQuotes = arg.empty();
    for (char c : arg)
        if (std::string(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string::npos) needsQuotes = true;
    std::string out;
    if (needsQuotes) {
        out += '"';
        for (char c : arg) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    } else {
        out = arg;
    }
    // The value of a string key escapes its backslashes once more.
    std::string escaped;
    for (char c : out) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string DesktopEntry(const std::string& programPath) {
    // A field code follows; a literal percent sign in the path is doubled.
    std::string exec = QuoteExecArgument(programPath);
    std::string doubled;
    for (char c : exec) {
        doubled += c;
        if (c == '%') doubled += '%';
    }
    return "[Desktop Entry]\nType=Application\nName=Korvell\n"
           "Comment=Korvell Marching Show Design Tool\nExec=" +
           doubled + " %f\nMimeType=" + kShowMimeType +
           ";\nCategories=Graphics;Education;\nTerminal=false\n";
}

ShellRegistration RegisterShellFileTypes(const std::string& programPath,
                                         const std::string& description) {
    ShellRegistration r;
    const std::string data = UserDataFolder();
    if (data.empty() || programPath.empty()) return r;
    r.mimeFile = data + "/mime/packages/ko-show.xml";
    r.desktopFile = data + "/applications/ko.desktop";
    r.mimeWritten = WriteIfDifferent(r.mimeFile, ShowMimePackage(description));
    r.desktopWritten = WriteIfDifferent(r.desktopFile, DesktopEntry(programPath));
    return r;
}

}  // namespace ko
