#include "platform/qt/tests/qt_app.h"

#include <QFile>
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

int PdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray data = file.readAll();
    return static_cast<int>(data.count("/Type /Page\n")) +
           static_cast<int>(data.count("/Type /Page\r"));
}

}  // namespace ko::testing
