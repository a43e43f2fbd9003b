#include "app/shell_registration.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "platform/base/app_icon.h"
#include "platform/base/atomic_file.h"
#include "platform/base/desktop_text.h"
#include "platform/base/ports.h"
#include "platform/qt/app_icon.h"
#include "platform/qt/profile.h"

namespace ko {

namespace {

int g_runningUpdates = 0;

// The first file of a registration that could not be written, and how many could not.
struct NotWritten {
    std::string first;
    int error = 0;
    int count = 0;
};

bool WriteIfDifferent(const std::string& path, const std::string& text, NotWritten& failed) {
    std::vector<uint8_t> bytes;
    if (ReadRegularFile(path, bytes) == 0 && std::string(bytes.begin(), bytes.end()) == text)
        return false;
    // Entries of the desktop are read by the user's desktop alone but may be read by anyone.
    int error = 0;
    if (WriteFileAtomically(path, text, 0644, &error)) return true;
    if (failed.count++ == 0) {
        failed.first = path;
        failed.error = error;
    }
    return false;
}

// The program's picture as a PNG file of `size` pixels.
std::string IconPng(int size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    AppIconImage(size).save(&buffer, "PNG");
    return bytes.toStdString();
}

// Whether the compiled database is missing or older than the file it is compiled from.
bool IsOlder(const std::string& database, const std::string& source) {
    struct stat db {}, src {};
    if (::stat(database.c_str(), &db) != 0) return true;
    if (::stat(source.c_str(), &src) != 0) return false;
    return db.st_mtim.tv_sec < src.st_mtim.tv_sec ||
           (db.st_mtim.tv_sec == src.st_mtim.tv_sec && db.st_mtim.tv_nsec < src.st_mtim.tv_nsec);
}

// Starts `program folder` when the program is installed; the event loop reaps it. True when it
// was started.
bool StartDatabaseUpdate(const QString& program, const std::string& folder) {
    // Without the program's event loop nothing would reap the child.
    if (!QCoreApplication::instance()) return false;
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return false;
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(path);
    process->setArguments({QString::fromStdString(folder)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    const std::string name = program.toStdString();
    ++g_runningUpdates;
    auto ended = [process] {
        --g_runningUpdates;
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, name, folder, ended](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) {
                             QString said = QString::fromLocal8Bit(process->readAllStandardError())
                                                .trimmed();
                             Log().Warning(name + " " + folder + " failed (" +
                                           (status == QProcess::NormalExit
                                                ? "exit status " + std::to_string(code)
                                                : std::string("crashed")) +
                                           ")" + (said.isEmpty() ? "" : ": " + said.toStdString()));
                         }
                         ended();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, name, ended](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) return;
                         Log().Warning(name + " could not be started: " +
                                       process->errorString().toStdString());
                         ended();
                     });
    process->start();
    return true;
}

}  // namespace

std::string ShowMimePackage(const std::string& description) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"") +
           kShowMimeType + "\">\n    <comment>" + XmlEscape(description) +
           "</comment>\n    <icon name=\"" + kShowIconName + "\"/>\n    <glob pattern=\"*.sho\"/>\n"
           "  </mime-type>\n</mime-info>\n";
}

std::vector<std::pair<std::string, std::string>> ShowIconFiles() {
    std::vector<std::pair<std::string, std::string>> files;
    const std::string name = std::string("/mimetypes/") + kShowIconName;
    for (int size : kAppIconSizes) {
        const std::string sized = std::to_string(size) + "x" + std::to_string(size);
        files.emplace_back(sized + name + ".png", IconPng(size));
    }
    files.emplace_back("scalable" + name + ".svg", AppIconSvg());
    return files;
}

std::string DesktopEntry(const std::string& programPath) {
    // A handler of the show type that the menu does not list: the installer's entry is the one
    // the menu shows.
    return "[Desktop Entry]\nVersion=1.4\nType=Application\nName=Korvell\n"
           "Comment=Korvell Marching Show Design Tool\nExec=" +
           DesktopExecValue(programPath, {}, "%f") + "\nIcon=" + kAppIconName +
           "\nMimeType=" + kShowMimeType + ";\nNoDisplay=true\nTerminal=false\n";
}

ShellRegistration RegisterShellFileTypes(const std::string& programPath,
                                         const std::string& description) {
    ShellRegistration r;
    const std::string data = UserDataFolder();
    // A path that no desktop entry can hold is not registered.
    if (data.empty() || programPath.empty() || !IsDesktopEntryText(programPath)) return r;
    const std::string mimeFolder = data + "/mime";
    const std::string applications = data + "/applications";
    r.mimeFile = mimeFolder + "/packages/ko-show.xml";
    r.desktopFile = applications + "/ko.desktop";
    NotWritten failed;
    r.mimeWritten = WriteIfDifferent(r.mimeFile, ShowMimePackage(description), failed);
    r.desktopWritten = WriteIfDifferent(r.desktopFile, DesktopEntry(programPath), failed);
    // The show's picture in the user's icon theme, where the type's icon name is looked up.
    for (const auto& [file, content] : ShowIconFiles()) {
        r.iconFiles.push_back(data + "/icons/hicolor/" + file);
        if (WriteIfDifferent(r.iconFiles.back(), content, failed)) ++r.iconsWritten;
    }
    // One line for the lot: the start goes on, and the next one tries again.
    if (failed.count > 0) {
        const std::string others =
            failed.count > 1 ? " (and " + std::to_string(failed.count - 1) + " more files)" : "";
        Log().Warning(NotWrittenText(failed.first, failed.error,
                                     "show files are not fully registered with the desktop" +
                                         others + "."));
    }
    // A registration written by an earlier start that nothing compiled is compiled now.
    if (r.mimeWritten || IsOlder(mimeFolder + "/mime.cache", r.mimeFile)) {
        if (StartDatabaseUpdate("update-mime-database", mimeFolder)) ++r.updatesStarted;
    }
    if (r.desktopWritten || IsOlder(applications + "/mimeinfo.cache", r.desktopFile)) {
        if (StartDatabaseUpdate("update-desktop-database", applications)) ++r.updatesStarted;
    }
    return r;
}

int RunningDatabaseUpdates() { return g_runningUpdates; }

bool WaitForDatabaseUpdates(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (g_runningUpdates > 0 && QCoreApplication::instance() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return g_runningUpdates == 0;
}

}  // namespace ko
