/*
 * Tests the writer of desktop entries and menus. It covers quoting and string escaping of Exec
 * arguments, file ids, and the entry text ZShortcut produces. It also covers ZProgramGroup, which
 * writes a group's folder, its .directory file, a merged .menu file, its entries and its theme
 * icons under four XDG folders inside a temporary tree. ReadExec reads an Exec value back the way
 * a launcher does, so each generated value is checked by its round trip to the argument list, not
 * only by its text. The fixture sets umask 022 so file modes compare exactly, and several tests
 * check that links below the XDG folders are refused.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/testing/desktop_validator.h"
#include "pm/pmutil/testing/pmutil_testing.h"
#include "pm/pmutil/zbuffer.h"
#include "pm/pmutil/zdesktop.h"
#include "pm/pmutil/zexcept.h"
#include "pm/pmutil/zfile.h"

namespace {

namespace fs = std::filesystem;
using pmutil_testing::ModeOf;
using pmutil_testing::ReadAll;

// A reader of the Exec key as a launcher reads it: the string escapes first, then "%%", then the
// quoting rules. Returns the argument vector.
std::vector<std::string> ReadExec(const std::string& value) {
    std::string unescaped;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char n = value[++i];
            unescaped += n == 's' ? ' ' : n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n;
        } else {
            unescaped += value[i];
        }
    }
    // Second pass: each "%%" becomes a single "%". Any other "%" would be a field code, which a
    // value written here must not contain. Its next character is skipped either way.
    std::string line;
    for (size_t i = 0; i < unescaped.size(); ++i) {
        line += unescaped[i];
        if (unescaped[i] == '%') {
            EXPECT_TRUE(i + 1 < unescaped.size() && unescaped[i + 1] == '%') << "field code in " << value;
            ++i;
        }
    }
    // Third pass: split on spaces. A quoted argument may hold spaces, and inside it a backslash
    // takes the next character literally. An unquoted argument may hold none of the reserved
    // characters listed below.
    std::vector<std::string> args;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string arg;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                // For example, four backslashes in a stored value become two after the first pass,
                // and then one here.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                arg += line[i++];
            }
            // The closing quote must be found; ++i then steps over it.
            EXPECT_LT(i, line.size()) << "unterminated quote in " << value;
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ') {
                EXPECT_EQ(std::string("\t\n\"'\\><~|&;$*?#()`").find(line[i]), std::string::npos)
                    << "reserved character outside quotes in " << value;
                arg += line[i++];
            }
        }
        args.push_back(arg);
    }
    return args;
}

TEST(DesktopEntry, QuotingOfOneArgument) {
    struct Case {
        const char* argument;
        const char* quoted;  // before the string escaping
    } cases[] = {
        {"/opt/Korvell2/Ko", "/opt/Korvell2/Ko"},
        {"/opt/My Programs/Ko", "\"/opt/My Programs/Ko\""},
        {"say\"hi", "\"say\\\"hi\""},
        {"it's", "\"it's\""},
        {"a`b", "\"a\\`b\""},
        {"$HOME", "\"\\$HOME\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"100%", "100%"},
        {"~/x", "\"~/x\""},
        {"a;b", "\"a;b\""},
        {"", "\"\""},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"a=b", "a=b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(DesktopQuoteArgument(c.argument), c.quoted);
    }
}

// Each expected value is the result of quoting, then %-doubling, then string escaping. For
// example, quoting "$x" gives \$, which the string escaping turns into \\$ in the value. ReadExec
// must then return the program followed by the arguments, unchanged.
TEST(DesktopEntry, ExecValueReadsBackAsTheArguments) {
    struct Case {
        const char* program;
        std::vector<ZString> arguments;
        const char* exec;
    } cases[] = {
        {"/opt/Korvell2/Ko", {}, "/opt/Korvell2/Ko"},
        {"/opt/My Programs/Ko", {}, "\"/opt/My Programs/Ko\""},
        // A literal backslash in a quoted argument takes four.
        {"/opt/a\\b/Ko", {}, "\"/opt/a\\\\\\\\b/Ko\""},
        {"/opt/50%/Ko", {"100% sure"}, "/opt/50%%/Ko \"100%% sure\""},
        {"/opt/$x/Ko", {"`id`", "\"q\""}, "\"/opt/\\\\$x/Ko\" \"\\\\`id\\\\`\" \"\\\\\"q\\\\\"\""},
        {"/opt/Ko", {""}, "/opt/Ko \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const ZString exec = DesktopExecValue(c.program, c.arguments);
        EXPECT_EQ(exec, c.exec);
        std::vector<std::string> expected{c.program};
        for (const ZString& a : c.arguments) expected.push_back(a);
        EXPECT_EQ(ReadExec(exec), expected);
    }
}

// Every text is tried in all three functions. Newline, carriage return, tab, DEL and other control
// characters must be refused, and so must byte sequences that are not valid UTF-8. Each refusal is
// a ZCommonEx with code BadParam.
TEST(DesktopEntry, ControlCharactersAndBrokenTextAreRefused) {
    const char* bad[] = {"/opt/a\nb", "/opt/a\rb", "/opt/a\tb", "x\x7f", "\x01", "caf\xe9",
                         "\xc3", "\xed\xa0\x80", "\xc0\xaf"};
    for (const char* text : bad) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        for (int which = 0; which < 3; ++which) {
            try {
                if (which == 0) DesktopQuoteArgument(text);
                if (which == 1) DesktopEscapeString(text);
                if (which == 2) DesktopExecValue("/opt/Ko", {text});
                // Reached only if the call returned, so `which` names the function that let the
                // text through.
                ADD_FAILURE() << "accepted by " << which;
            } catch (const ZCommonEx& ex) {
                EXPECT_EQ(ex.Code(), &ZErrCode::BadParam);
            }
        }
    }
}

// Only a leading space becomes \s; inner and trailing spaces stay as they are. A backslash
// doubles, and % is left for the Exec step to handle.
TEST(DesktopEntry, StringEscapes) {
    EXPECT_EQ(DesktopEscapeString("/opt/a\\b"), "/opt/a\\\\b");
    EXPECT_EQ(DesktopEscapeString(" lead"), "\\slead");
    EXPECT_EQ(DesktopEscapeString("in side "), "in side ");
    EXPECT_EQ(DesktopEscapeString("50%"), "50%");
}

// Ids are lower case. Every run of other characters collapses to one hyphen, with no hyphen at
// either end. A name with no letter or digit gives an empty id, and the non-ASCII é acts as a
// separator.
TEST(DesktopEntry, FileIds) {
    struct Case {
        const char* name;
        const char* id;
    } cases[] = {{"Korvell 2", "korvell-2"}, {"Korvell", "korvell"}, {"  A -- b!", "a-b"},
                 {"..", ""},                 {"caf\xc3\xa9 X", "caf-x"}};
    for (const Case& c : cases) EXPECT_EQ(DesktopFileId(c.name), c.id) << c.name;
}

// With no working folder given, Path is the target's folder, and a target directly under / gives
// "/". Categories each end with ';', and the key is left out when there are none.
TEST(Shortcut, WorkingFolderAndIcon) {
    ZShortcut plain("Korvell", "/opt/K/Ko", {}, "", "", 0);
    EXPECT_EQ(plain.WorkingFolder(), "/opt/K");
    EXPECT_EQ(plain.Text({"X-Korvell-2"}),
              "[Desktop Entry]\nVersion=1.4\nType=Application\nName=Korvell\n"
              "Exec=/opt/K/Ko\nPath=/opt/K\nTerminal=false\nCategories=X-Korvell-2;\n");
    // A comment only when it says more than the name.
    plain.SetComment("Korvell");
    EXPECT_EQ(plain.Text({"X"}).find("Comment="), ZString::npos);
    plain.SetComment("Marching shows");
    EXPECT_NE(plain.Text({"X"}).find("\nName=Korvell\nComment=Marching shows\n"), ZString::npos);
    EXPECT_EQ(plain.Text({}).find("Categories="), ZString::npos);
    EXPECT_EQ(ZShortcut("K", "/Ko", {}, "", "", 0).WorkingFolder(), "/");
    // An image file or an icon of the theme is named; the program itself is not an icon.
    struct Icon {
        const char* file;
        bool named;
    } icons[] = {{"/opt/K/ko.PNG", true}, {"/opt/K/ko.svg", true}, {"korvell", true},
                 {"/opt/K/Ko", false},    {"ko.exe", false},       {"", false}};
    for (const Icon& icon : icons) {
        // The cases show that an icon file with an image extension (case ignored, as .PNG shows)
        // or a bare theme name is written. The program's own path, a .exe or nothing is not. For
        // the empty file, the line searched for is Icon=/opt/K/Ko, which must be absent. A given
        // working folder /w replaces the target's folder.
        const ZString text = ZShortcut("K", "/opt/K/Ko", {}, "/w", icon.file, 3).Text({"A", "B"});
        const ZString key = "\nIcon=" + ZString(icon.file[0] ? icon.file : "/opt/K/Ko") + "\n";
        EXPECT_EQ(text.find(key) != ZString::npos, icon.named) << icon.file;
        EXPECT_NE(text.find("\nPath=/w\n"), ZString::npos);
        EXPECT_NE(text.find("\nCategories=A;B;\n"), ZString::npos);
    }
    // A target with no folder part must throw ZInternalEx, and the last entry of its trail must
    // carry the assertion text.
    try {
        ZShortcut("K", "Ko", {}, "", "", 0);
        ADD_FAILURE() << "a target without a folder";
    } catch (const ZInternalEx& ex) {
        EXPECT_NE(ex.Where().back().text.find("ZASSERT( p != -1 );"), ZString::npos);
    }
}

// Setting umask 022 makes the created modes predictable; the old mask is restored after each test.
// Dirs() places the user's data and config folders and the system's ones inside the temporary
// tree.
class ProgramGroupTest : public ::testing::Test {
protected:
    void SetUp() override { oldMask_ = umask(022); }
    void TearDown() override { umask(oldMask_); }
    XdgDirs Dirs() const {
        return XdgDirs{(root_ / "home/.local/share").string(), (root_ / "home/.config").string(),
                       (root_ / "usr/share").string(), (root_ / "etc/xdg").string()};
    }

    pmutil_testing::TempFolder temp_;
    // Members are initialised in declaration order, so temp_ has made its folder before root_
    // copies the path.
    const fs::path root_ = temp_.Path();
    mode_t oldMask_ = 0;
};

TEST_F(ProgramGroupTest, TheGroupsThreeFilesForAUserAndForAnAdministrator) {
    // The same steps run as a user and as an administrator. Only the data and config roots change
    // between them.
    for (bool admin : {false, true}) {
        SCOPED_TRACE(admin ? "admin" : "user");
        ZProgramGroup group("Korvell 2", Dirs(), admin);
        group.SetIcon("korvell");
        const fs::path data = admin ? root_ / "usr/share" : root_ / "home/.local/share";
        const fs::path config = admin ? root_ / "etc/xdg" : root_ / "home/.config";
        EXPECT_EQ(group.ProgramsFolder(), (data / "applications").string());
        group.Create();
        group.Create();  // a second time changes nothing and raises nothing
        group.AddShortcut("Korvell", "/opt/Korvell2/Ko", {}, "/opt/Korvell2", "korvell", 0,
                          "Korvell Marching Show Design Tool");

        EXPECT_TRUE(fs::is_directory(data / "applications/korvell-2"));
        EXPECT_EQ(ModeOf(data / "applications/korvell-2"), 0755u);
        // The data folder is expected to be 0700 for a user and 0755 for an administrator, even
        // though umask 022 alone would allow 0755.
        EXPECT_EQ(ModeOf(data), admin ? 0755u : 0700u);
        const fs::path directory = data / "desktop-directories/korvell-2.directory";
        EXPECT_EQ(ReadAll(directory),
                  "[Desktop Entry]\nVersion=1.4\nType=Directory\nName=Korvell 2\nIcon=korvell\n");
        const std::string menu = ReadAll(config / "menus/applications-merged/korvell-2.menu");
        EXPECT_EQ(menu.rfind("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"", 0), 0u);
        // The submenu holds the group's entries by their ids: they name no category, so no
        // category's menu shows them a second time.
        EXPECT_NE(menu.find("<Menu>\n  <Name>Applications</Name>\n"
                            "  <Menu>\n    <Name>Korvell 2</Name>\n"
                            "    <Directory>korvell-2.directory</Directory>\n    <Include>\n"
                            "      <Filename>korvell-2-korvell.desktop</Filename>\n"
                            "    </Include>\n  </Menu>\n</Menu>\n"),
                  std::string::npos)
            << menu;
        // The id joins the group id and the entry id with a hyphen. This is the name the menu's
        // Filename uses for the entry stored in the group's subfolder.
        EXPECT_EQ(group.ShortcutId("Korvell"), "korvell-2-korvell.desktop");
        const fs::path entry = data / "applications/korvell-2/korvell.desktop";
        EXPECT_EQ(ReadAll(entry),
                  "[Desktop Entry]\nVersion=1.4\nType=Application\nName=Korvell\n"
                  "Comment=Korvell Marching Show Design Tool\n"
                  "Exec=/opt/Korvell2/Ko\nPath=/opt/Korvell2\nIcon=korvell\nTerminal=false\n");
        EXPECT_EQ(ModeOf(entry), 0644u);
        // The desktop's own checker finds nothing to say of either file.
        for (const fs::path& file : {entry, directory}) {
            // A result with no value skips the check. A value must be empty text, meaning the
            // checker reported nothing.
            if (auto said = ko::testing::ValidateDesktopFile(file.string())) {
                EXPECT_EQ(*said, "") << file;
            }
        }
        // Nothing is left beside the files that were written.
        size_t files = 0;
        for (const auto& e : fs::directory_iterator(data / "applications/korvell-2")) {
            (void)e;
            ++files;
        }
        // Only korvell.desktop may be present. A leftover temporary file, or a second entry from
        // the repeated Create, would raise the count.
        EXPECT_EQ(files, 1u);
    }
}

TEST_F(ProgramGroupTest, FailuresAreThrown) {
    // No folder for the programs: the assertion of an empty programs folder.
    EXPECT_THROW(ZProgramGroup("Korvell 2", XdgDirs{}, false), ZInternalEx);
    // Something that is not a folder where the applications folder belongs.
    fs::create_directories(root_ / "home/.local/share");
    // A regular file named applications blocks making the folder, so Create must throw
    // CantMakeDir.
    std::ofstream(root_ / "home/.local/share/applications") << "x";
    ZProgramGroup group("Korvell 2", Dirs(), false);
    try {
        group.Create();
        ADD_FAILURE() << "created under a file";
    } catch (const ZCommonEx& ex) {
        EXPECT_EQ(ex.Code(), &ZErrCode::CantMakeDir);
    }
    // A description that is not a plain name.
    for (const char* description : {"", "..", "a/b", "\n"}) {
        // Each of the empty name, "..", a name with a slash and a newline is refused with
        // ZCommonEx.
        EXPECT_THROW(group.AddShortcut(description, "/opt/K/Ko", {}, "", "", 0), ZCommonEx)
            << description;
    }
}

// No part of the menu's paths below the desktop's folders is followed when it is a link: the
// link is refused, and nothing is written where it leads.
TEST_F(ProgramGroupTest, LinksInTheMenuFoldersAreNotFollowed) {
    const fs::path data = root_ / "home/.local/share";
    const fs::path config = root_ / "home/.config";
    const fs::path elsewhere = root_ / "elsewhere";
    struct Case {
        const char* what;
        fs::path link;  // made a link to `elsewhere`
        bool create;    // fails in Create (else in AddShortcut or AddIcon)
    } cases[] = {
        {"the group folder", data / "applications/korvell-2", true},
        {"the applications folder", data / "applications", true},
        {"the directories folder", data / "desktop-directories", true},
        {"the merged menus folder", config / "menus/applications-merged", true},
        {"the menus folder", config / "menus", true},
        {"the icons folder", data / "icons/hicolor", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // Each case starts from no home folder and an empty target folder. One folder on the
        // group's paths is then made a link to that target.
        fs::remove_all(root_ / "home", ignored);
        fs::remove_all(elsewhere, ignored);
        fs::create_directories(elsewhere);
        fs::create_directories(c.link.parent_path());
        fs::create_directory_symlink(elsewhere, c.link);
        ZProgramGroup group("Korvell 2", Dirs(), false);
        // Create, AddShortcut and AddIcon run in turn. Whichever step first meets the link must
        // throw CantMakeDir with a message that mentions a symbolic link.
        try {
            group.Create();
            group.AddShortcut("Korvell", "/opt/K/Ko", {}, "", "", 0);
            group.AddIcon("16x16", "korvell.png", ZBuffer("png", 3));
            ADD_FAILURE() << "written through the link";
        } catch (const ZCommonEx& ex) {
            EXPECT_EQ(ex.Code(), &ZErrCode::CantMakeDir);
            EXPECT_NE(ex.Format().find("symbolic link"), ZString::npos) << ex.Format();
        }
        // Nothing reached the target, and the link itself was left in place.
        EXPECT_TRUE(fs::is_empty(elsewhere));
        EXPECT_TRUE(fs::is_symlink(c.link));
    }
    // A link where an entry belongs is replaced by the entry, never written through.
    std::error_code ignored;
    fs::remove_all(root_ / "home", ignored);
    fs::create_directories(data / "applications/korvell-2");
    std::ofstream(root_ / "target") << "kept";
    // korvell.desktop starts as a link to a file outside the group. Writing the entry must replace
    // the link and leave the target's text "kept".
    fs::create_symlink(root_ / "target", data / "applications/korvell-2/korvell.desktop");
    ZProgramGroup group("Korvell 2", Dirs(), false);
    group.Create();
    group.AddShortcut("Korvell", "/opt/K/Ko", {}, "", "", 0);
    EXPECT_FALSE(fs::is_symlink(data / "applications/korvell-2/korvell.desktop"));
    EXPECT_EQ(ReadAll(root_ / "target"), "kept");
    // The desktop's folders themselves may be links: they are the user's to set.
    fs::remove_all(root_ / "home", ignored);
    fs::create_directories(root_ / "home/.local");
    fs::create_directories(root_ / "real-share");
    // Here the user's data folder itself is a link. It is followed, so the entry lands under
    // real-share.
    fs::create_directory_symlink(root_ / "real-share", data);
    ZProgramGroup linked("Korvell 2", Dirs(), false);
    linked.Create();
    linked.AddShortcut("Korvell", "/opt/K/Ko", {}, "", "", 0);
    EXPECT_TRUE(fs::is_regular_file(root_ / "real-share/applications/korvell-2/korvell.desktop"));
}

TEST_F(ProgramGroupTest, IconsGoIntoTheThemeFolders) {
    const fs::path data = root_ / "home/.local/share";
    ZProgramGroup group("Korvell 2", Dirs(), false);
    // AddIcon works without Create and makes the hicolor size and apps folders as it needs them.
    // Under umask 022, files come out 0644 and folders 0755.
    group.AddIcon("48x48", "korvell.png", ZBuffer("PNG48", 5));
    group.AddIcon("scalable", "korvell.svg", ZBuffer("<svg/>", 6));
    EXPECT_EQ(ReadAll(data / "icons/hicolor/48x48/apps/korvell.png"), "PNG48");
    EXPECT_EQ(ReadAll(data / "icons/hicolor/scalable/apps/korvell.svg"), "<svg/>");
    EXPECT_EQ(ModeOf(data / "icons/hicolor/48x48/apps/korvell.png"), 0644u);
    EXPECT_EQ(ModeOf(data / "icons/hicolor/48x48/apps"), 0755u);
    EXPECT_EQ(group.IconFile("48x48", "korvell.png"), (data / "icons/hicolor/48x48/apps/korvell.png").string());
    // An empty size or file name, "..", or one containing a slash is refused, whichever argument
    // it is in.
    for (const char* bad : {"", "..", "a/b"}) {
        EXPECT_THROW(group.AddIcon(bad, "korvell.png", ZBuffer("x", 1)), ZCommonEx) << bad;
        EXPECT_THROW(group.AddIcon("16x16", bad, ZBuffer("x", 1)), ZCommonEx) << bad;
    }
}

}  // namespace
