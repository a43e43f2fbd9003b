/*
 * Tests how XdgDirs resolves the user and system data and config folders. The environment reader
 * and the password-file home are injected, so no real environment is touched. The table shows the
 * rules. An empty or relative value counts as unset. The user folders fall back from the XDG
 * variables to HOME, then to the password home. A list takes its first absolute entry, and the
 * system folders default to /usr/local/share and /etc/xdg.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "pm/pmutil/zxdg.h"

namespace {

TEST(XdgDirs, LookUpsWithAndWithoutEachVariable) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        Env env;
        const char* passwdHome;
        // Only the four folder fields are compared below.
        XdgDirs expected;
    } cases[] = {
        {"nothing set", {}, "/home/pw",
         {"/home/pw/.local/share", "/home/pw/.config", "/usr/local/share", "/etc/xdg"}},
        {"HOME only", {{"HOME", "/home/h"}}, "/home/pw",
         {"/home/h/.local/share", "/home/h/.config", "/usr/local/share", "/etc/xdg"}},
        {"relative HOME falls back", {{"HOME", "h"}}, "/home/pw",
         {"/home/pw/.local/share", "/home/pw/.config", "/usr/local/share", "/etc/xdg"}},
        {"no home at all", {}, "",
         {"", "", "/usr/local/share", "/etc/xdg"}},
        {"every variable",
         {{"HOME", "/home/h"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"},
          {"XDG_DATA_DIRS", "/sd1:/sd2"}, {"XDG_CONFIG_DIRS", "/sc1:/sc2"}},
         "",
         {"/d", "/c", "/sd1", "/sc1"}},
        {"empty and relative values",
         {{"HOME", "/home/h"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", "rel"},
          {"XDG_DATA_DIRS", ""}, {"XDG_CONFIG_DIRS", "rel:"}},
         "",
         {"/home/h/.local/share", "/home/h/.config", "/usr/local/share", "/etc/xdg"}},
        {"first absolute entry of a list",
         {{"XDG_DATA_DIRS", "rel::/usr/share:/x"}, {"XDG_CONFIG_DIRS", ":/etc/other"}},
         "/root",
         {"/root/.local/share", "/root/.config", "/usr/share", "/etc/other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Env env = c.env;
        // The reader returns nullopt for a variable that is absent, which is distinct from one set
        // to empty text.
        const XdgDirs dirs = XdgDirs::Lookup(
            [&env](const char* name) -> std::optional<std::string> {
                auto it = env.find(name);
                if (it == env.end()) return std::nullopt;
                return it->second;
            },
            c.passwdHome);
        EXPECT_EQ(dirs.userData, c.expected.userData);
        EXPECT_EQ(dirs.userConfig, c.expected.userConfig);
        EXPECT_EQ(dirs.systemData, c.expected.systemData);
        EXPECT_EQ(dirs.systemConfig, c.expected.systemConfig);
    }
}

TEST(XdgDirs, AdministratorsUseTheSystemFolders) {
    const XdgDirs dirs{"/ud", "/uc", "/sd", "/sc"};
    // An administrator gets the system folders, and anyone else gets the user folders.
    EXPECT_EQ(dirs.Data(true), "/sd");
    EXPECT_EQ(dirs.Config(true), "/sc");
    EXPECT_EQ(dirs.Data(false), "/ud");
    EXPECT_EQ(dirs.Config(false), "/uc");
}

}  // namespace
