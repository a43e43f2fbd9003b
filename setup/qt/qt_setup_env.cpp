/*
 * Implements the installer's environment with Qt and the system. It checks for an administrator,
 * reads folders from the environment, returns the current folder, sleeps while events run, shows
 * message boxes and a folder chooser, and starts detached programs with a log line. It also
 * converts between std::string and QString, and turns a ZFont into a QFont.
 */
#include "setup/qt/qt_setup_env.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include "platform/base/numbers.h"
#include "pm/pmutil/zfile.h"
#include "pm/pmutil/zfont.h"
#include "pm/pmutil/zlog.h"
#include "pm/pmutil/zos.h"
#include "pm/pmutil/zexcept.h"
#include "setup/qt/message_box.h"

namespace setup {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Paths use Qt's file-name encoding rather than UTF-8, matching how the file system names them.
QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

bool QtSetupEnv::IsAdmin() { return ZUser::IsAdmin(); }

XdgDirs QtSetupEnv::Folders() { return XdgDirs::FromEnvironment(); }

std::string QtSetupEnv::CurrentFolder() {
    try {
        return ZFile::GetCurrentDir();
    } catch (const ZFatalEx&) {
        // When the current folder cannot be read, "/" is returned instead, so callers always get a
        // folder.
        return "/";
    }
}

void QtSetupEnv::Sleep(double seconds) {
    // Truncation returns at once for very short waits: 0.0009 s gives 0 ms, while 1.5 s gives 1500
    // ms.
    const int ms = ko::TruncToInt(seconds * 1000.0);
    if (ms <= 0) return;
    // The window is painted meanwhile. The user's input is delivered as it comes, and the
    // wizard drops what reaches its window while it is busy (setup/qt/wizard.cpp): input held
    // back until the installation is done would act on the finished page.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

MsgAnswer QtSetupEnv::MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                                 MsgButtons buttons) {
    CMessageBox box(FromUtf8(text), FromUtf8(caption), icon, buttons, QApplication::activeWindow());
    box.exec();
    return box.Answer();
}

std::optional<std::string> QtSetupEnv::ChooseFolder(const std::string& title, const std::string& start) {
    const QString chosen = QFileDialog::getExistingDirectory(
        QApplication::activeWindow(), FromUtf8(title), FromPath(start), QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string, which becomes "no choice".
    if (chosen.isEmpty()) return std::nullopt;
    return ToPath(chosen);
}

bool QtSetupEnv::StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& folder) {
    QStringList args;
    for (const std::string& a : arguments) args << FromPath(a);
    // The program is not waited for, and both success and failure are logged.
    const bool started = QProcess::startDetached(FromPath(program), args, FromPath(folder));
    ZLog::Default().WriteLine(started ? "I" : "E",
                              (started ? "Started <" : "Could not start <") + program + "> in <" +
                                  folder + ">");
    return started;
}

QFont ToQFont(const ZFont& font) {
    QFont q;
    if (!font.face.empty()) q.setFamily(QString::fromStdString(font.face));
    if (font.fixedPitch) {
        q.setStyleHint(QFont::TypeWriter);
        q.setFixedPitch(true);
    }
    // A height of zero or less keeps the default size.
    if (font.pixelHeight > 0) q.setPixelSize(font.pixelHeight);
    // Any weight of 700 or more is bold, so 600 stays normal.
    q.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
    q.setItalic(font.italic);
    return q;
}

}  // namespace setup
