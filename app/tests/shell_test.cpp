#include "app/shell_registration.h"

#include "platform/base/testing/desktop_validator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ko {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The entry opens shows with the program and stays out of the applications menu, where the
// installer's entry stands.
TEST(ShellRegistration, TheEntryIsAHiddenHandlerOfTheShowType) {
    EXPECT_EQ(DesktopEntry("/opt/my apps/100%/Ko"),
              "[Desktop Entry]\nVersion=1.4\nType=Application\nName=Korvell\n"
              "Comment=Korvell Marching Show Design Tool\n"
              "Exec=\"/opt/my apps/100%%/Ko\" %f\nIcon=korvell\n"
              "MimeType=application/x-korvell-show;\nNoDisplay=true\nTerminal=false\n");
}

TEST(ShellRegistration, WritesOnlyWhatIsMissingOrDifferent) {
    const auto dir = std::filesystem::temp_directory_path() / ("ko-xdg-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.c_str(), 1);

    ShellRegistration first = RegisterShellFileTypes("/usr/bin/Ko", "Korvell Document");
    EXPECT_TRUE(first.mimeWritten);
    EXPECT_TRUE(first.desktopWritten);
    EXPECT_EQ(first.mimeFile, (dir / "mime/packages/ko-show.xml").string());
    EXPECT_EQ(first.desktopFile, (dir / "applications/ko.desktop").string());
    const std::string mime = Read(first.mimeFile);
    EXPECT_NE(mime.find("<mime-type type=\"application/x-korvell-show\">"), std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.sho\"/>"), std::string::npos);
    EXPECT_NE(mime.find("<comment>Korvell Document</comment>"), std::string::npos);
    const std::string desktop = Read(first.desktopFile);
    EXPECT_NE(desktop.find("Exec=/usr/bin/Ko %f\n"), std::string::npos);
    EXPECT_NE(desktop.find("MimeType=application/x-korvell-show;\n"), std::string::npos);
    if (auto said = testing::ValidateDesktopFile(first.desktopFile)) {
        EXPECT_EQ(*said, "");
    }

    ShellRegistration again = RegisterShellFileTypes("/usr/bin/Ko", "Korvell Document");
    EXPECT_FALSE(again.mimeWritten);
    EXPECT_FALSE(again.desktopWritten);

    // The program moved: only the desktop entry changes.
    ShellRegistration moved = RegisterShellFileTypes("/opt/ko/Ko", "Korvell Document");
    EXPECT_FALSE(moved.mimeWritten);
    EXPECT_TRUE(moved.desktopWritten);
    EXPECT_NE(Read(moved.desktopFile).find("Exec=/opt/ko/Ko %f\n"), std::string::npos);
    size_t files = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file()) ++files;
    EXPECT_EQ(files, 2u);  // no temporary files left

    // A program path that no entry can hold registers nothing.
    const ShellRegistration broken = RegisterShellFileTypes("/opt/k\nNoDisplay=false/Ko", "Korvell Document");
    EXPECT_FALSE(broken.desktopWritten);
    EXPECT_NE(Read(moved.desktopFile).find("Exec=/opt/ko/Ko %f\n"), std::string::npos);

    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ko
