// Everything the installer does outside its own code goes through one environment: whether the
// user installs for everyone, the desktop's folders, pauses, message boxes, the folder chooser
// and starting a program. The program uses the real one (setup/qt/qt_setup_env.h); tests
// replace it, so they run offscreen as any user.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pm/pmutil/zxdg.h"

namespace setup {

enum class MsgIcon { Question, Error };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

class SetupEnv {
public:
    virtual ~SetupEnv() = default;

    // Root installs for every user (the system's folders), anyone else for himself.
    virtual bool IsAdmin() = 0;
    virtual XdgDirs Folders() = 0;
    // The folder a relative destination is taken from.
    virtual std::string CurrentFolder() = 0;
    // A pause for visible progress; the window's texts stay painted.
    virtual void Sleep(double seconds) = 0;
    // A modal message box; texts are shown as plain text.
    virtual MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                                 MsgButtons buttons) = 0;
    // The folder chooser, starting at `start`; nullopt when cancelled.
    virtual std::optional<std::string> ChooseFolder(const std::string& title,
                                                    const std::string& start) = 0;
    // Starts a program detached, without a shell, in the folder; false when it did not start.
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& folder) = 0;
};

}  // namespace setup
