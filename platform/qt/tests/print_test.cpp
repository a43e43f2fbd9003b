#include "platform/qt/qt_print.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/base/dc.h"
#include "platform/base/testing/file_size_limit.h"
#include "platform/base/testing_ports.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {

// Three pages of short red labels, each drawn twice a page: the same texts on every page and
// in every paint, as a field's ID labels are, in a named face and in the default face narrowed
// as the field's letters are.
class LabelPages : public IPrintable {
public:
    PrintoutKind PrintKind() const override { return PrintoutKind::kFormationList; }
    int PrintPageCount() override { return 3; }
    void PrintPage(DrawContext* dc, int page) override {
        ++painted;
        const CSize size = dc->GetDeviceSize();
        const int height = std::max(1, size.cy / 20);
        const FontSpec font = page == 2 ? FontSpec{height, height / 2, 0, false, ""}
                                        : FontSpec{height, 0, FW_BOLD};
        dc->SelectFont(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(220, 0, 0));
        for (int i = 0; i < 2; ++i) {
            dc->TextOut(size.cx / 10, size.cy / 10 + i * size.cy / 5, std::to_string(page));
            dc->TextOut(size.cx / 2, size.cy / 10 + i * size.cy / 5, "A");
        }
    }
    int painted = 0;
};

int RedInk(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 110 && c.blue() < 110) ++n;
        }
    return n;
}

// The preview records each page and shows it again, scaled, whenever it repaints: labels drawn
// on the printer's page show in it, on every page, however often the pages are laid out.
TEST(PrintPreview, LabelsShowOnEveryPageOfThePreview) {
    testing::TestApp();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);  // no printer needed
    QtPrintPort port([&printer](PrintoutKind) -> QPrinter& { return printer; });
    LabelPages pages;
    for (int round = 0; round < 2; ++round) {
        const std::vector<QImage> shown =
            testing::PreviewPages([&] { port.PrintPreview(pages, "Labels"); });
        ASSERT_EQ(shown.size(), 3u);
        for (const QImage& page : shown) EXPECT_GT(RedInk(page), 20);
    }
    EXPECT_GE(pages.painted, 6);
}

// Print Preview opens at 900 x 680, or within the area the screen leaves to windows where that
// is smaller (a laptop at 125 %: 1093 x 614; a netbook: 1024 x 600), its frame included, centred
// over the program's window and wholly on the screen.
TEST(PrintPreview, OpensWithinTheScreensAvailableArea) {
    const QMargins none, framed(4, 30, 4, 4);
    struct Case {
        QRect available;
        QMargins frame;
        QRect over;
        QRect expected;  // the frame's rectangle
    } cases[] = {
        {{0, 0, 1920, 1080}, none, {0, 0, 1920, 1080}, {510, 200, 900, 680}},
        {{0, 0, 1920, 1080}, framed, {0, 0, 1920, 1080}, {506, 183, 908, 714}},
        {{0, 0, 1024, 600}, none, {0, 0, 1024, 600}, {62, 0, 900, 600}},
        {{0, 0, 1093, 614}, framed, {0, 0, 1093, 614}, {93, 0, 908, 614}},
        // A panel above; the window off to one side of a wide screen, or gone.
        {{0, 27, 1366, 741}, framed, {0, 27, 1366, 741}, {229, 41, 908, 714}},
        {{0, 0, 1920, 1080}, none, {1500, 700, 400, 300}, {1020, 400, 900, 680}},
        {{0, 0, 1280, 720}, none, {}, {190, 20, 900, 680}},
        // A second screen to the right of the first.
        {{1920, 0, 1024, 600}, none, {1920, 0, 1024, 600}, {1982, 0, 900, 600}},
    };
    for (const Case& c : cases) {
        const QRect at = PreviewFrameGeometry(c.available, c.frame, c.over);
        EXPECT_EQ(at, c.expected) << c.available.width() << "x" << c.available.height();
        EXPECT_TRUE(c.available.contains(at));
    }

    // And the dialog itself, over a program's window on the screen of the test's platform,
    // framed as that window is.
    testing::TestApp();
    QMainWindow program;
    program.resize(400, 300);
    program.show();
    QApplication::processEvents();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QtPrintPort port([&printer](PrintoutKind) -> QPrinter& { return printer; });
    LabelPages pages;
    QRect inside, outside, available;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        inside = dialog->geometry();
        outside = dialog->frameGeometry();
        available = dialog->screen()->availableGeometry();
        dialog->close();
    });
    port.PrintPreview(pages, "Labels");
    ASSERT_FALSE(available.isEmpty());
    const QSize frame = outside.size() - inside.size();
    EXPECT_EQ(inside.size(), QSize(std::min(900, available.width() - frame.width()),
                                   std::min(680, available.height() - frame.height())));
    EXPECT_TRUE(available.contains(outside));
}

// A printout to a PDF file that cannot be written whole (past the file-size limit, as on a full
// disk; Qt's writer says nothing) is no printout: the file goes and the user is told why.
TEST(PrintToFile, APdfFileThatIsNotWrittenWholeIsReported) {
    testing::TestApp();
    const std::string dir = std::filesystem::temp_directory_path() /
                            ("ko-print-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/labels.pdf";
    QPrinter printer(QPrinter::HighResolution);
    QtPrintPort port([&printer](PrintoutKind) -> QPrinter& { return printer; });
    port.askPrinter = [&path](QPrinter& p, int) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(path));
        return true;
    };
    testing::ScriptedMessages messages;
    LabelPages pages;
    ASSERT_TRUE(port.Print(pages, "Labels"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(testing::PdfPageCount(QString::fromStdString(path)), 3);
    EXPECT_EQ(UnfinishedPdfText(path), "");
    const auto whole = std::filesystem::file_size(path);
    ASSERT_GT(whole, 8192u);

    bool printed = true;
    {
        testing::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        printed = port.Print(pages, "Labels");
    }
    EXPECT_FALSE(printed);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"File size limit exceeded while accessing " + path + "."});
    EXPECT_FALSE(std::filesystem::exists(path));

    // The Print button of Print Preview prints the same way, and is told the same.
    messages.shown.clear();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    QTimer::singleShot(0, [] {
        QWidget* preview = QApplication::activeModalWidget();
        if (!preview) return;
        // Its print dialog, printing to the file it names.
        QTimer::singleShot(0, [preview] {
            QWidget* ask = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QDialog*>(ask); dialog && ask != preview)
                dialog->accept();
        });
        for (QAction* action : preview->findChildren<QAction*>())
            if (action->text() == "Print") return action->trigger();
    });
    {
        testing::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        port.PrintPreview(pages, "Labels");
    }
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"File size limit exceeded while accessing " + path + "."});
    EXPECT_FALSE(std::filesystem::exists(path));

    // A device printed to (through a link) is no file to judge: nothing is said, and the link
    // stays.
    messages.shown.clear();
    const std::string device = dir + "/device.pdf";
    std::filesystem::create_symlink("/dev/null", device);
    port.askPrinter = [&device](QPrinter& p, int) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(device));
        return true;
    };
    EXPECT_TRUE(port.Print(pages, "Labels"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(device));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ko
