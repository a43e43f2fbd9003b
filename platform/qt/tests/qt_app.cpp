#include "platform/qt/tests/qt_app.h"

#include <cstdlib>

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
