/*
 * Prints text listings and drill sheets through Qt's PDF printer and checks the page count read
 * back from the file. The fixture sets up a high-resolution Letter printer that writes to a
 * temporary PDF named with the process id and the test name, and removes the file at teardown.
 * Each listing case is compared with the printout's own page count and with bounds.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>
#include <QPrinter>
#include <memory>
#include <string>

#include "listviews/printouts.h"
#include "model/document.h"
#include "model/testing/small_shows.h"
#include "platform/qt/qt_print.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {

using testing::PdfPageCount;

class ListPrint : public testing::QtTest {
protected:
    ListPrint() {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        printer->setPageSize(QPageSize(QPageSize::Letter));
    }
    ~ListPrint() override { QFile::remove(path); }

    std::unique_ptr<QPrinter> printer;
    // The pid and the test name keep concurrent runs from writing the same file.
    QString path = QString::fromStdString(
        ::testing::TempDir() + "list_print_" + std::to_string(::getpid()) + "_" +
        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf");
};

// Builds numbered lines, each followed by tail and a CRLF; zero lines gives an empty string.
std::string Listing(int lines, const std::string& tail) {
    std::string text;
    for (int i = 1; i <= lines; ++i) text += "Formation " + std::to_string(i) + tail + "\r\n";
    return text;
}

TEST_F(ListPrint, AListingPrintsTheCountedPagesToPdf) {
    const std::string longTail(150, 'x');
    struct Case {
        std::string text;
        int pages;  // at least
        // The upper bound: equal to pages where the count is exact, wider where wrapping makes it
        // vary.
        int most;
    } cases[] = {
        {Listing(2000, "  ID 4  Line  Step 16"), 34, 34},
        {Listing(60, ""), 1, 1},
        {Listing(61, ""), 2, 2},
        {std::string(), 1, 1},
        // Lines too wide for the page wrap and take pages of their own.
        {Listing(60, " " + longTail + " " + longTail), 2, 60},
    };
    // Sixty short lines fit one page and a sixty-first starts a second; 2000 lines take 34 pages,
    // the ceiling of 2000/60. Empty text still prints one page.
    for (const Case& c : cases) {
        CListingPrintout listing(PrintoutKind::kFormationList,
                                 [] { return std::string("Show List Of Formations"); },
                                 [&c] { return c.text; });
        ASSERT_TRUE(PrintPages(listing, *printer));
        const int pages = PdfPageCount(path);
        // The text size tags a failure with the case it came from.
        EXPECT_EQ(pages, listing.PrintPageCount()) << c.text.size();
        EXPECT_GE(pages, c.pages) << c.text.size();
        EXPECT_LE(pages, c.most) << c.text.size();
    }
}

TEST_F(ListPrint, AllPeopleDrillSheetsPrintTheirPageTable) {
    CKoDoc doc;
    doc.SetTitle("Show");
    // A line formation with equal top and bottom at step 0; each of the five members below gets a
    // place on it.
    auto* f = new CDrawRect(CRect(1440, 1080, 2880, 1080));
    f->m_nKind = kindLine;
    doc.AddFormationAtStep(f, 0);
    f->RecalcOutline();
    for (int n = 1; n <= 5; ++n) test::AddMember(doc, n, {f});
    doc.RecalcLastStep();
    CDrillSheetPrintout all(doc, nullptr, false);
    ASSERT_TRUE(PrintPages(all, *printer));
    // One drill sheet per member gives five pages.
    EXPECT_EQ(PdfPageCount(path), 5);
    EXPECT_EQ(all.Job().FirstPages().back(), 105);
}

}  // namespace
}  // namespace ko
