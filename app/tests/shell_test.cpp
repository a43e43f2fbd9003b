#include "app/shell_registration.h"

#include "platform/base/app_icon.h"
#include "platform/base/testing/desktop_validator.h"
#include "platform/base/testing/file_size_limit.h"
#include "platform/base/testing_ports.h"
#include "platform/qt/tests/qt_app.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QImage>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace ko {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Lets the database compilers that the registration started end (the event loop reaps them).
void LetTheCompilersEnd() { EXPECT_TRUE(WaitForDatabaseUpdates(60000)); }

// The first line a command prints.
std::string FirstLineOf(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char line[512];
        if (std::fgets(line, sizeof line, p)) out = line;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out.substr(std::min(out.size(), out.find_first_not_of(' ')));
}

// Sets environment variables for a scope and puts the old values back.
class ScopedEnv {
public:
    void Set(const char* name, const std::string& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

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
    testing::TestApp();  // whose event loop reaps the database compilers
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
    EXPECT_NE(mime.find("<icon name=\"application-x-korvell-show\"/>"), std::string::npos);
    // The show's icon at every size of the program's, and scalable.
    ASSERT_EQ(first.iconFiles.size(), std::size(kAppIconSizes) + 1);
    EXPECT_EQ(first.iconsWritten, static_cast<int>(first.iconFiles.size()));
    EXPECT_EQ(first.iconFiles.front(),
              (dir / "icons/hicolor/16x16/mimetypes/application-x-korvell-show.png").string());
    EXPECT_EQ(first.iconFiles.back(),
              (dir / "icons/hicolor/scalable/mimetypes/application-x-korvell-show.svg").string());
    for (size_t i = 0; i < std::size(kAppIconSizes); ++i) {
        const QImage picture(QString::fromStdString(first.iconFiles[i]));
        EXPECT_EQ(picture.size(), QSize(kAppIconSizes[i], kAppIconSizes[i])) << first.iconFiles[i];
    }
    EXPECT_EQ(Read(first.iconFiles.back()), AppIconSvg());
    const std::string desktop = Read(first.desktopFile);
    EXPECT_NE(desktop.find("Exec=/usr/bin/Ko %f\n"), std::string::npos);
    EXPECT_NE(desktop.find("MimeType=application/x-korvell-show;\n"), std::string::npos);
    if (auto said = testing::ValidateDesktopFile(first.desktopFile)) {
        EXPECT_EQ(*said, "");
    }

    ShellRegistration again = RegisterShellFileTypes("/usr/bin/Ko", "Korvell Document");
    EXPECT_FALSE(again.mimeWritten);
    EXPECT_FALSE(again.desktopWritten);
    EXPECT_EQ(again.iconsWritten, 0);
    // A picture that went missing or was changed is written again, alone.
    std::filesystem::remove(first.iconFiles[3]);
    std::ofstream(first.iconFiles.back(), std::ios::trunc) << "<svg/>";
    EXPECT_EQ(RegisterShellFileTypes("/usr/bin/Ko", "Korvell Document").iconsWritten, 2);
    EXPECT_EQ(Read(first.iconFiles.back()), AppIconSvg());

    // The program moved: only the desktop entry changes.
    ShellRegistration moved = RegisterShellFileTypes("/opt/ko/Ko", "Korvell Document");
    EXPECT_FALSE(moved.mimeWritten);
    EXPECT_TRUE(moved.desktopWritten);
    EXPECT_NE(Read(moved.desktopFile).find("Exec=/opt/ko/Ko %f\n"), std::string::npos);
    LetTheCompilersEnd();
    size_t temporaries = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename().string()[0] == '.') ++temporaries;
    EXPECT_EQ(temporaries, 0u);  // no temporary files left

    // A program path that no entry can hold registers nothing.
    const ShellRegistration broken = RegisterShellFileTypes("/opt/k\nNoDisplay=false/Ko", "Korvell Document");
    EXPECT_FALSE(broken.desktopWritten);
    EXPECT_NE(Read(moved.desktopFile).find("Exec=/opt/ko/Ko %f\n"), std::string::npos);

    LetTheCompilersEnd();
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(dir);
}

// Files of the registration that cannot be written (here past the file-size limit, as on a full
// disk or in a folder that may not be written) are said in one line of the log; the start goes on.
TEST(ShellRegistration, FilesThatCannotBeWrittenAreSaidInOneLine) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("ko-xdg-full-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", dir.string());
    env.Set("PATH", (dir / "no-compilers").string());
    constexpr size_t kLimit = 1024;
    std::string first;
    int notWritten = 0;
    for (const auto& [file, content] : ShowIconFiles()) {
        if (content.size() <= kLimit) continue;
        if (notWritten++ == 0) first = (dir / "icons/hicolor" / file).string();
    }
    ASSERT_GT(notWritten, 1);

    testing::RecordingLog log;
    ShellRegistration r;
    {
        testing::FileSizeLimit limit(kLimit);
        ASSERT_TRUE(limit.Active());
        r = RegisterShellFileTypes("/usr/bin/Ko", "Korvell Document");
    }
    EXPECT_TRUE(r.mimeWritten);
    EXPECT_TRUE(r.desktopWritten);
    EXPECT_EQ(r.iconsWritten, static_cast<int>(r.iconFiles.size()) - notWritten);
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{first + " could not be written (" + std::strerror(EFBIG) +
                                       "): show files are not fully registered with the desktop "
                                       "(and " + std::to_string(notWritten - 1) + " more files)."});
    std::filesystem::remove_all(dir);
}

// After the registration the desktop knows a show by its name and opens it with Ko: the MIME
// database and the handlers' cache are compiled, in a tree of the user's folders of its own.
TEST(ShellRegistration, TheShowTypeTakesEffectOnTheDesktop) {
    testing::TestApp();  // whose event loop reaps the database compilers
    for (const char* program : {"update-mime-database", "update-desktop-database", "gio", "xdg-mime"}) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            GTEST_SKIP() << program << " is not installed (scripts/install-deps.sh installs it)";
    }
    const auto root = std::filesystem::temp_directory_path() / ("ko-mime-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "shows");
    const std::string data = (root / "home/.local/share").string();
    ScopedEnv env;
    env.Set("HOME", (root / "home").string());
    env.Set("XDG_DATA_HOME", data);
    env.Set("XDG_CONFIG_HOME", (root / "home/.config").string());
    // A desktop whose file types are those of the shared MIME database, as GNOME's are.
    env.Set("XDG_CURRENT_DESKTOP", "GNOME");
    const std::string show = (root / "shows/demo-1.sho").string();
    std::ofstream(show, std::ios::binary) << std::string("\x01\x00\x00\x00\xff\xfe binary", 13);

    testing::RecordingLog log;
    const ShellRegistration r = RegisterShellFileTypes("/opt/Korvell2/Ko", "Korvell Document");
    EXPECT_EQ(r.updatesStarted, 2);
    LetTheCompilersEnd();
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{});

    EXPECT_EQ(FirstLineOf("xdg-mime query filetype '" + show + "'"), kShowMimeType);
    EXPECT_EQ(FirstLineOf("gio info -a standard::content-type '" + show + "' | grep content-type"),
              std::string("standard::content-type: ") + kShowMimeType);
    EXPECT_EQ(FirstLineOf(std::string("xdg-mime query default ") + kShowMimeType), "ko.desktop");
    // A file manager shows the show with the icon the package names, which the tree holds.
    const std::string icons = FirstLineOf("gio info -a standard::icon '" + show + "' | grep standard::icon");
    EXPECT_EQ(icons.rfind(std::string("standard::icon: ") + kShowIconName + ",", 0), 0u) << icons;
    for (const std::string& file : r.iconFiles) {
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
        EXPECT_NE(file.find(std::string("/mimetypes/") + kShowIconName + "."), std::string::npos);
    }
    // The folders made for it are the user's alone, as the installer makes them.
    for (const char* folder : {"", "/mime", "/mime/packages", "/applications"}) {
        struct stat st {};
        ASSERT_EQ(::stat((data + folder).c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
    }

    // Compiled and unchanged: the next start compiles nothing. A database that went missing
    // is compiled again.
    EXPECT_EQ(RegisterShellFileTypes("/opt/Korvell2/Ko", "Korvell Document").updatesStarted, 0);
    std::filesystem::remove(data + "/mime/mime.cache");
    EXPECT_EQ(RegisterShellFileTypes("/opt/Korvell2/Ko", "Korvell Document").updatesStarted, 1);
    LetTheCompilersEnd();

    // A compiler that fails is written to the program's log; the start goes on.
    std::filesystem::create_directories(root / "bin");
    const std::string failing = (root / "bin/update-desktop-database").string();
    std::ofstream(failing) << "#!/bin/sh\necho 'cannot write the cache' >&2\nexit 3\n";
    std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
    env.Set("PATH", (root / "bin").string() + ":" + std::getenv("PATH"));
    EXPECT_EQ(RegisterShellFileTypes("/opt/Korvell2/Ko2", "Korvell Document").updatesStarted, 1);
    LetTheCompilersEnd();
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("update-desktop-database"), std::string::npos);
    EXPECT_NE(log.Warnings()[0].find("failed (exit status 3): cannot write the cache"), std::string::npos);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ko
