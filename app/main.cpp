// Ko: the drill-design program.
#include <QApplication>

#include "app/command_line.h"
#include "app/ko_app.h"
#include "platform/base/file_size_signal.h"

int main(int argc, char** argv) {
    // A save past the file-size limit fails and says so, as on a full disk, instead of ending
    // the program with the show's unsaved edits; before Qt starts any thread.
    ko::IgnoreFileSizeSignal();
    QApplication qt(argc, argv);
    // No display name: the window system would append it to every window's caption, and each
    // window already carries its whole caption ("Korvell - demo.sho", a dialog's own name).
    QApplication::setApplicationName("Ko");
    std::vector<std::string> args(argv + 1, argv + argc);
    ko::CKoApp app;
    if (!app.InitInstance(ko::JoinArguments(args))) {
        app.ExitInstance();
        return 1;
    }
    const int code = QApplication::exec();
    app.ExitInstance();
    return code;
}
