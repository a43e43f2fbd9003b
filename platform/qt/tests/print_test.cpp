#include "platform/qt/qt_print.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QPrinter>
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
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ko
