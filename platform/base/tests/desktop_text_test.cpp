/*
 * Tests text helpers for desktop entry files. It checks which strings may stand as entry values,
 * and how DesktopExecValue quotes and escapes a program path and its arguments before the field
 * codes. It also checks how XdgUserFolder chooses between an environment value and a folder under
 * home. Finally, it checks that AppIconSvg writes one SVG element for each shape of AppIconShapes.
 */
#include "platform/base/desktop_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/app_icon.h"

namespace ko {
namespace {

TEST(DesktopText, ValuesFitForAnEntry) {
    // An empty value fits. A line break, a tab, or any of the other byte-escaped cases makes the
    // value unfit.
    struct Case {
        const char* text;
        bool fit;
    } cases[] = {
        {"/opt/Korvell2/Ko", true}, {"caf\xc3\xa9", true},  {"", true},
        {"a\nb", false},            {"tab\there", false},   {"\x7f", false},
        {"caf\xe9", false},         {"\xc3", false},        {"\xed\xa0\x80", false},
        {"\xc0\xaf", false},        {"\xf4\x90\x80\x80", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDesktopEntryText(c.text), c.fit) << testing::PrintToString(std::string(c.text));
    }
}

TEST(DesktopText, ExecValuesAndFieldCodes) {
    // A path with a space, a leading space, a $ or a backslash is quoted, and % is doubled. Inside
    // quotes, $ and backslash gain an escaping backslash, and string escaping then doubles every
    // backslash. That is why one backslash in the path becomes four in the expected text.
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        const char* codes;
        const char* exec;
    } cases[] = {
        {"/usr/bin/Ko", {}, "%f", "/usr/bin/Ko %f"},
        {"/opt/my apps/Ko", {}, "%f", "\"/opt/my apps/Ko\" %f"},
        {"/opt/100%/Ko", {}, "%f", "/opt/100%%/Ko %f"},
        {"/opt/$HOME/Ko", {}, "", "\"/opt/\\\\$HOME/Ko\""},
        {"/opt/back\\slash/Ko", {"a b"}, "", "\"/opt/back\\\\\\\\slash/Ko\" \"a b\""},
        {" lead/Ko", {}, "", "\" lead/Ko\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopExecValue(c.program, c.arguments, c.codes), c.exec) << c.program;
    }
    // Outside the Exec quoting, a leading space is written as \s.
    EXPECT_EQ(DesktopEscapeString(" lead"), "\\slead");
    EXPECT_EQ(XmlEscape("a<b>&\"c\""), "a&lt;b&gt;&amp;&quot;c&quot;");
}

TEST(DesktopText, TheUsersFolders) {
    // An absolute value is used as it is. A relative or empty value falls back to home plus the
    // subpath, with any trailing slash on home dropped. An empty or relative home gives an empty
    // result.
    struct Case {
        std::optional<std::string> value;
        const char* home;
        const char* folder;
    } cases[] = {
        {std::string("/x/data"), "/home/u", "/x/data"},
        {std::string("relative"), "/home/u", "/home/u/.local/share"},
        {std::string(""), "/home/u", "/home/u/.local/share"},
        {std::nullopt, "/home/u/", "/home/u/.local/share"},
        {std::nullopt, "/", "/.local/share"},
        {std::nullopt, "", ""},
        {std::nullopt, "home", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XdgUserFolder(c.value, c.home, ".local/share"), c.folder) << c.home;
    }
}

TEST(AppIcon, TheScalablePictureHoldsEveryShape) {
    const std::string svg = AppIconSvg();
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 16 16\""), std::string::npos);
    size_t shapes = 0;
    for (const char* tag : {"<rect ", "<line ", "<circle "}) {
        for (size_t at = svg.find(tag); at != std::string::npos; at = svg.find(tag, at + 1)) ++shapes;
    }
    EXPECT_EQ(shapes, AppIconShapes().size());
    EXPECT_NE(svg.find("<circle cx=\"4.20\" cy=\"6.00\" r=\"1.20\" fill=\"#ffdc3c\""), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
}  // namespace ko
