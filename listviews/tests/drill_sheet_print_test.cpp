/*
 * Checks how drill sheets are paged and printed: the page table FirstPagesOf builds from one sheet
 * text per member, All People and This Person jobs prepared on recording pages of three sizes, the
 * wrapped body lines and the one header per page they draw, and the page counts that reach the
 * print port. The fixture's three members stand on different formations, so their sheets differ.
 */
#include "listviews/drill_sheet_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listviews/printouts.h"
#include "listviews/tests/page_device_fake.h"
#include "model/document.h"
#include "model/testing/small_shows.h"
#include "platform/base/testing_ports.h"

namespace ko {
namespace {

using test::AddMember;
using test::RecordingPage;

// Numbered lines ending in CR LF, so only the count n matters to the paging; n of 0 gives an empty
// text.
std::string Lines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "sheet line " + std::to_string(i) + "\r\n";
    return text;
}

// In the first case 10 lines take page 1, 60 lines pages 2 and 3, and 130 lines pages 4 to 6; the
// table then holds 7, the page after the last, and 106, that page plus 99. A member with no lines
// still takes a page of its own.
TEST(DrillSheetPrint, EveryMemberStartsOnAPageOfItsOwn) {
    struct Case {
        std::vector<int> lines;
        std::vector<int> firstPages;
        int pages;
    } cases[] = {
        {{10, 60, 130}, {1, 2, 4, 7, 106}, 6},
        {{61}, {1, 3, 102}, 2},
        {{0, 0}, {1, 2, 3, 102}, 2},
        {{}, {1, 100}, 1},  // no members: one page all the same
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        for (int n : c.lines) texts.push_back(Lines(n));
        RecordingPage device;
        int pages = 0;
        EXPECT_EQ(CDrillSheetPrint::FirstPagesOf(texts, device, pages), c.firstPages);
        EXPECT_EQ(pages, c.pages);
    }
}

// Three members on formations at steps 0, 8 and 16; the second one is on only one of them.
class DrillSheets : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetTitle("Fall Show");
        CFormation* a = line(0, 1080);
        CFormation* b = line(8, 1620);
        CFormation* c = line(16, 2160);
        ann = AddMember(doc, 1, {a, b, c});
        bob = AddMember(doc, 2, {b});
        cy = AddMember(doc, 3, {a, c});
        ann->m_strName = "Ann";
        bob->m_strName = "Bob";
        cy->m_strName = "Cy";
        doc.RecalcLastStep();
    }
    // A line formation of zero height from x 1440 to 2880 at height y, added at `step` before its
    // outline is recalculated.
    CFormation* line(int step, int y) {
        auto* f = new CDrawRect(CRect(1440, y, 2880, y));
        f->m_nKind = kindLine;
        doc.AddFormationAtStep(f, step);
        f->RecalcOutline();
        return f;
    }

    // Every body line drawn over pages 1..pages and the header of each page.
    struct Printed {
        std::vector<std::string> body;
        std::vector<std::string> headers;
    };
    // A new device for each page, so each page's body and header are read alone; a page with other
    // than one header fails the test.
    static Printed PrintAll(CDrillSheetPrint& job, CSize page) {
        Printed out;
        for (int p = 1; p <= job.GetPages(); ++p) {
            RecordingPage device(page);
            job.PrintPage(device, p);
            const auto body = device.Body();
            out.body.insert(out.body.end(), body.begin(), body.end());
            const auto headers = device.Headers();
            EXPECT_EQ(headers.size(), 1u) << "page " << p;
            out.headers.insert(out.headers.end(), headers.begin(), headers.end());
        }
        return out;
    }
    // What the sheet's lines print as on the page, wrapped.
    static std::vector<std::string> Expected(const std::string& text, CSize page) {
        // Wraps on a device of the page's size so that lines break where the job's do; trailing
        // spaces and lines left empty are dropped before comparing.
        RecordingPage device(page);
        CPagePrinter printer("", &device, 1);
        std::vector<std::string> out;
        for (const std::string& line : CPagePrinter::SplitLines(text))
            for (std::string printed : printer.WrapLine(line)) {
                while (!printed.empty() && printed.back() == ' ') printed.pop_back();
                if (!printed.empty()) out.push_back(printed);
            }
        return out;
    }

    CKoDoc doc;
    CPerson* ann = nullptr;
    CPerson* bob = nullptr;
    CPerson* cy = nullptr;
};

TEST_F(DrillSheets, AllPeoplePrintsThePagesItsTableCounts) {
    // On a narrow page the sheets' long lines wrap and take more pages than their lines.
    for (CSize page : {CSize(1000, 1400), CSize(500, 1400), CSize(300, 700)}) {
        CDrillSheetPrint job;
        RecordingPage device(page);
        // False covers every member; the table holds the three first pages, then the page after
        // the last and that page plus 99.
        job.Prepare(doc, ann, false, device);
        const std::vector<int>& first = job.FirstPages();
        ASSERT_EQ(first.size(), 5u);
        EXPECT_EQ(first[0], 1);
        EXPECT_EQ(first[3], job.GetPages() + 1);
        EXPECT_EQ(first[4], job.GetPages() + 100);

        const Printed printed = PrintAll(job, page);
        std::vector<std::string> expectedBody, expectedHeaders;
        CPerson* members[] = {ann, bob, cy};
        for (int i = 0; i < 3; ++i) {
            const auto lines = Expected(job.Texts()[static_cast<size_t>(i)], page);
            expectedBody.insert(expectedBody.end(), lines.begin(), lines.end());
            // Headers number the pages within each member's sheet: a sheet that starts on page 4
            // and runs to 6 gets its member's label followed by 1, 2 and 3.
            for (int p = first[static_cast<size_t>(i)]; p < first[static_cast<size_t>(i) + 1]; ++p)
                expectedHeaders.push_back(CDrillSheetPrint::SheetHeaderLabel(*members[i]) +
                                          std::to_string(p - first[static_cast<size_t>(i)] + 1));
        }
        EXPECT_EQ(printed.body, expectedBody) << page.cx;
        EXPECT_EQ(printed.headers, expectedHeaders) << page.cx;
        if (page.cx == 300) {
            EXPECT_GT(job.GetPages(), 3);
        }
    }
    EXPECT_EQ(CDrillSheetPrint::SheetHeaderLabel(*bob), "Steps for person 2 (Bob) -- Page ");
}

TEST_F(DrillSheets, ThisPersonPrintsOneSheetWithItsTitle) {
    for (CSize page : {CSize(1000, 1400), CSize(300, 700)}) {
        CDrillSheetPrint job;
        RecordingPage device(page);
        // True limits the job to Cy: one text built by the member itself, paged as CountTextPages
        // pages it on an unused device, with a plain page header.
        job.Prepare(doc, cy, true, device);
        ASSERT_EQ(job.Texts().size(), 1u);
        int lines = 0;
        EXPECT_EQ(job.Texts()[0], cy->BuildDrillSheet(lines));
        RecordingPage counter(page);
        EXPECT_EQ(job.GetPages(), CountTextPages(counter, job.Texts()[0]));
        const Printed printed = PrintAll(job, page);
        EXPECT_EQ(printed.body, Expected(job.Texts()[0], page));
        EXPECT_EQ(printed.headers.front(), "Page: 1");
    }
    EXPECT_EQ(CDrillSheetPrint::SheetTitle(doc, *cy), "Fall Show Steps for person 3 (Cy)");
}

TEST_F(DrillSheets, PrintingThroughThePrintPortCountsOnItsPage) {
    testing::RecordingPrinter printer;
    // No member and false print every member's sheet, at least one page each, so the job has three
    // or more pages.
    CDrillSheetPrintout all(doc, nullptr, false);
    EXPECT_TRUE(Printing().Print(all, "Fall Show"));
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].pages, all.Job().GetPages());
    EXPECT_GE(printer.jobs[0].pages, 3);

    CListingPrintout listing(PrintoutKind::kFormationList,
                             [] { return std::string("Fall Show List"); },
                             [] { return Lines(61); });
    Printing().PrintPreview(listing, "Fall Show");
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs[1].pages, 2);
}

}  // namespace
}  // namespace ko
