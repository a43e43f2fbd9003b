#include "app/shell_registration.h"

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

TEST(ShellRegistration, ExecArgumentsAreQuotedByTheDesktopEntryRules) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"/usr/bin/Ko", "/usr/bin/Ko"},
        {"/opt/my apps/Ko", "\"/opt/my apps/Ko\""},
        {"/opt/$HOME/Ko", "\"/opt/\\\\$HOME/Ko\""},
        {"/opt/a\"b/Ko", "\"/opt/a\\\\\"b/Ko\""},
        {"/opt/back\\slash/Ko", "\"/opt/back\\\\\\\\slash/Ko\""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteExecArgument(c.in), c.out) << c.in;
    EXPECT_NE(DesktopEntry("/opt/100%/Ko").find("Exec=/opt/100%%/Ko %f\n"), std::string::npos);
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

    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ko
