// The desktop's own checker of desktop entries and directory files, for tests that write them.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace ko::testing {

// Whether desktop-file-validate (desktop-file-utils) is on the PATH.
inline bool HaveDesktopFileValidator() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string file = dirs.substr(start, end - start) + "/desktop-file-validate";
        if (end > start && ::access(file.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// What desktop-file-validate says of the file ("" when it finds no error, warning or hint), and
// its exit status after "status "; nullopt when the validator is not installed.
inline std::optional<std::string> ValidateDesktopFile(const std::string& file) {
    if (!HaveDesktopFileValidator()) return std::nullopt;
    std::string quoted = "'";
    for (char c : file) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    const std::string command = "desktop-file-validate " + quoted + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::string("cannot run desktop-file-validate");
    std::string out;
    char chunk[512];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    const int status = ::pclose(pipe);
    if (status != 0) out += "status " + std::to_string(status);
    return out;
}

}  // namespace ko::testing
