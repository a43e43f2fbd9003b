// setup: the installer of Korvell 2. It shows its wizard in a window over the desktop and
// installs the payload it carries. Its command line (the old "/448" among it) changes nothing.
#include <QApplication>

#include "platform/base/file_size_signal.h"
#include "pm/pmutil/zlog.h"
#include "setup/payload.h"
#include "setup/qt/qt_setup_env.h"
#include "setup/qt/setup_main.h"

int main(int argc, char** argv) {
    // First of all, so that no write of the run (its log, its files) past the file-size limit
    // can end it without a word: the write fails, and the installation reports it.
    ko::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setWindowIcon(setup::SetupIcon());
    ZOpenSetupLog(ZDefaultLogPath());  // without a log the installation goes on
    ZWriteRunStartLine();
    setup::QtSetupEnv env;
    setup::CSetupMain window(env, setup::BuiltInPayload());
    window.exec();
    return 0;
}
