// The installer's real environment: root installs for every user, the desktop's folders from
// the process environment, pauses that keep the window painted, message boxes that keep their
// rows whole (message_box.h), Qt's folder chooser, and programs started detached without a shell.
#pragma once

#include <QString>

#include "setup/setup_env.h"

class QFont;
struct ZFont;

namespace setup {

class QtSetupEnv : public SetupEnv {
public:
    bool IsAdmin() override;
    XdgDirs Folders() override;
    std::string CurrentFolder() override;
    void Sleep(double seconds) override;
    MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                         MsgButtons buttons) override;
    std::optional<std::string> ChooseFolder(const std::string& title,
                                            const std::string& start) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder) override;
};

// The Qt font for a font description of the utility library.
QFont ToQFont(const ZFont& font);

// Texts and paths at the Qt edge: the installer's texts are UTF-8; paths are the file system's.
QString FromUtf8(const std::string& text);
QString FromPath(const std::string& path);
std::string ToPath(const QString& path);

}  // namespace setup
