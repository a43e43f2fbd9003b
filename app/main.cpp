// Ko: the drill-design program.
#include <QApplication>

#include "app/command_line.h"
#include "app/ko_app.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName("Ko");
    QApplication::setApplicationDisplayName("Korvell");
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
