/*
 * Holds the single QApplication shared by the Qt tests and two helpers built around it. TestApp
 * creates the application on first call, on the offscreen platform, and registers a gtest
 * environment whose teardown deletes it. PdfPageCount counts page objects by scanning a PDF's raw
 * bytes. PreviewPages queues a timer, runs the caller's action, grabs each page of the print
 * preview that the timer finds open, and then closes that preview.
 */
#include "platform/qt/tests/qt_app.h"

#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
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
        // The last argument 0 keeps any platform already set in the environment. It has to be set
        // before the QApplication is built.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        new QApplication(argc, argv);
        // The flag keeps a second environment from being added if the application is deleted and
        // then created again in the same run.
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
    // Only "/Type /Page" followed by a line end is counted, so "/Type /Pages" tree nodes are
    // skipped. A file that spaces the key differently counts zero pages.
    return static_cast<int>(data.count("/Type /Page\n")) +
           static_cast<int>(data.count("/Type /Page\r"));
}

std::vector<QImage> PreviewPages(const std::function<void()>& open, QSize size) {
    std::vector<QImage> pages;
    // A zero-delay timer fires only when an event loop runs. Here that loop is the one the modal
    // preview enters inside open(), so the dialog is the active modal widget by then. The captures
    // stay valid because open() has not returned yet.
    QTimer::singleShot(0, [&pages, size] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        if (preview) {
            dialog->resize(size);
            preview->setViewMode(QPrintPreviewWidget::SinglePageView);
            preview->setZoomMode(QPrintPreviewWidget::FitInView);
            QApplication::processEvents();
            for (int n = 1; n <= preview->pageCount(); ++n) {
                preview->setCurrentPage(n);
                QApplication::processEvents();
                pages.push_back(preview->grab().toImage());
            }
        }
        dialog->reject();
    });
    open();
    return pages;
}

}  // namespace ko::testing
