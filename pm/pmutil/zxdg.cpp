/*
 * Derives the XDG base folders from an injectable environment lookup, so Lookup can be fed test
 * values while FromEnvironment reads the process environment.
 */
#include "pm/pmutil/zxdg.h"

#include <cstdlib>

#include "platform/base/desktop_text.h"
#include "pm/pmutil/zos.h"

namespace {

bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// The first absolute entry of a colon-separated list, else the fallback.
ZString FirstAbsolute(const std::optional<std::string>& list, const char* fallback) {
    if (list) {
        size_t start = 0;
        // Using <= visits a trailing empty entry; entries are skipped until an absolute one:
        // "rel::/usr/share" yields "/usr/share", and the loop ends once start passes the size.
        while (start <= list->size()) {
            size_t end = list->find(':', start);
            if (end == std::string::npos) end = list->size();
            const std::string entry = list->substr(start, end - start);
            if (IsAbsolute(entry)) return ZString(entry);
            start = end + 1;
        }
    }
    return ZString(fallback);
}

}  // namespace

XdgDirs XdgDirs::Lookup(const Environment& environment, const ZString& passwdHome) {
    const std::optional<std::string> home = environment("HOME");
    ZString homeFolder;
    // A relative or empty $HOME is ignored in favour of the password entry's home; if neither is
    // absolute the home stays empty.
    if (home && IsAbsolute(*home)) {
        homeFolder = ZString(*home);
    } else if (IsAbsolute(passwdHome)) {
        homeFolder = passwdHome;
    }
    XdgDirs dirs;
    dirs.home = homeFolder;
    dirs.userData = ZString(ko::XdgUserFolder(environment("XDG_DATA_HOME"), homeFolder, ".local/share"));
    dirs.userConfig = ZString(ko::XdgUserFolder(environment("XDG_CONFIG_HOME"), homeFolder, ".config"));
    dirs.systemData = FirstAbsolute(environment("XDG_DATA_DIRS"), "/usr/local/share");
    dirs.systemConfig = FirstAbsolute(environment("XDG_CONFIG_DIRS"), "/etc/xdg");
    return dirs;
}

XdgDirs XdgDirs::FromEnvironment() {
    const Environment fromProcess = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // An unset variable becomes nullopt, distinct from one set to an empty string.
        if (!value) return std::nullopt;
        return std::string(value);
    };
    return Lookup(fromProcess, ZHomeFolder());
}
