#include "platform/qt/tests/qt_app.h"

#include <cstdlib>

// Fontconfig keeps its caches for the life of the process, and Qt never frees the keyboard
// device that key events made up by tests create.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:QInputDevice::primaryKeyboard\n";
}

namespace ko::testing {

namespace {

class AppEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        delete qApp;
    }
};

}  // namespace

QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "ko_tests";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        new QApplication(argc, argv);
        static bool registered = false;
        if (!registered) {
            registered = true;
            ::testing::AddGlobalTestEnvironment(new AppEnvironment);
        }
    }
    return *static_cast<QApplication*>(qApp);
}

}  // namespace ko::testing
