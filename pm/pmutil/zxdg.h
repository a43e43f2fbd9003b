// The desktop's standard folders (the XDG base directories), in place of the shell-folder values
// the installer read from the system's settings: the user's and the system's data and
// configuration folders.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pm/pmutil/zstring.h"

struct XdgDirs {
    ZString userData;      // $XDG_DATA_HOME when absolute, else <home>/.local/share
    ZString userConfig;    // $XDG_CONFIG_HOME when absolute, else <home>/.config
    ZString systemData;    // the first absolute entry of $XDG_DATA_DIRS, else /usr/local/share
    ZString systemConfig;  // the first absolute entry of $XDG_CONFIG_DIRS, else /etc/xdg
    ZString home = {};     // the user's home folder (see Lookup); empty without one

    // An environment variable's value; nullopt when it is not set.
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    // The folders from the given environment. The home is $HOME when absolute, else
    // passwdHome when absolute; without a home the user folders that need it are empty.
    static XdgDirs Lookup(const Environment& environment, const ZString& passwdHome);
    // The folders of this process.
    static XdgDirs FromEnvironment();

    // An administrator (root) installs for every user: the system folders; anyone else the own.
    const ZString& Data(bool admin) const { return admin ? systemData : userData; }
    const ZString& Config(bool admin) const { return admin ? systemConfig : userConfig; }
};
