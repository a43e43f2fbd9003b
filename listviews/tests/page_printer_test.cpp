/*
 * Tests for the page printer behind the list views' printed listings. They check the page geometry
 * taken from the page size, how text is split into lines, columns and words, and how lines wrap
 * against the 800-pixel text area. They also check that a page breaks every 60 printed lines, that
 * CountTextPages agrees with what PrintTextPage draws page by page, where the header and footer go
 * and what they say, and how drawing behaves through DcPageDevice on a recording drawing context.
 * Most cases run CPagePrinter over RecordingPage, where every character is 10 pixels wide, so each
 * expected position and break can be worked out by hand.
 */
#include "listviews/page_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listviews/tests/page_device_fake.h"
#include "platform/base/recording_dc.h"

namespace ko {
namespace {

using test::RecordingPage;
using Lines = std::vector<std::string>;

// Builds strings of exact width: n characters measure 10 × n pixels on the recording page.
std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// n lines "line 1" .. "line n", each ended by a line break.
std::string NumberedLines(int n) {
    std::string text;
    // Every line ends in a line break, so SplitLines gives exactly n lines.
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// Everything one page of a text draws, as a listing prints it.
RecordingPage PrintPage(const std::string& text, int page, const std::string& label = "") {
    RecordingPage device;
    // Passes "Show" as the title, which the footer ends with.
    PrintTextPage(device, text, page, "Show", label);
    return device;
}

TEST(PagePrinter, PageGeometryFromThePageSize) {
    RecordingPage device;
    // Everything follows from the 1000 × 1400 page: margins of 100 put the column at 100 to 900
    // with its centre at 500. GetLineY(59) is 100 + 59 × 20 = 1280, and tab stop i lies at (i + 1)
    // × 80, so stop 99 is 8000.
    CPagePrinter printer("T", &device, 1);
    EXPECT_EQ(printer.GetColumnLeft(), 100);
    EXPECT_EQ(printer.GetColumnRight(), 900);
    EXPECT_EQ(printer.GetColumnCenter(), 500);
    EXPECT_EQ(printer.GetLineHeight(), 20);
    EXPECT_EQ(printer.GetLineY(59), 1280);
    EXPECT_EQ(printer.GetTabStop(0), 80);
    EXPECT_EQ(printer.GetTabStop(99), 8000);
    EXPECT_EQ(printer.BodyFont().face, "Courier");
    EXPECT_EQ(printer.BodyFont().height, 20);
    EXPECT_EQ(printer.HeaderFont().height, 20);  // 1400 / 70
    EXPECT_EQ(printer.GetPage(), 1);
}

// A bare carriage return ends a line without adding a blank line, and a run of line feeds counts
// once. Each further run between two lines adds a blank line made of one space, and an empty start
// is dropped.
TEST(PagePrinter, SplitLinesTurnsEveryFurtherLineFeedIntoABlankLine) {
    struct Case {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\r\n\r\ntwo", {"one", " ", "two"}},
        {"one\r\n\r\n\r\ntwo", {"one", " ", " ", "two"}},
        {"one\rtwo", {"one", "two"}},          // no line feed: no blank line
        {"one\n\ntwo", {"one", "two"}},        // one run of line feeds counts once
        {"one\n\r\ntwo", {"one", " ", "two"}},  // two runs
        {"\r\none", {"one"}},                  // the empty start is dropped
        {"one\r\n\r\n", {"one", " "}},
    };
    for (const Case& c : cases) EXPECT_EQ(CPagePrinter::SplitLines(c.text), c.lines) << c.text;
}

// Two tabs in a row make an empty column and a leading tab an empty first column, but a trailing
// tab adds nothing.
TEST(PagePrinter, SplitColumnsAtEveryTab) {
    struct Case {
        const char* line;
        Lines columns;
    } cases[] = {
        {"a", {"a"}},
        {"a\tb", {"a", "b"}},
        {"a\t\tb", {"a", "", "b"}},
        {"a\t", {"a"}},
        {"\tb", {"", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(CPagePrinter::SplitColumns(c.line), c.columns) << c.line;
}

// The leading blanks of the first line are kept, while the blanks at a break are dropped. For
// example, two blanks plus 70 a's is 720 pixels, and adding the three blanks and 20 b's would pass
// 800, so the b's start the next line.
TEST(PagePrinter, WrapLineKeepsTheFirstIndentAndLetsWideWordsStandAlone) {
    const std::string wide = Repeat('W', 90);  // 900 pixels: wider than the text area
    struct Case {
        std::string line;
        Lines wrapped;
    } cases[] = {
        {"", {}},
        {" ", {" "}},
        {"   indented", {"   indented"}},
        // Two words exactly as wide as the text area stay on one line.
        {Repeat('a', 40) + " " + Repeat('b', 39), {Repeat('a', 40) + " " + Repeat('b', 39)}},
        // One character more and the second word goes to a line of its own, without its blank.
        {Repeat('a', 40) + " " + Repeat('b', 40), {Repeat('a', 40), Repeat('b', 40)}},
        {"  " + Repeat('a', 70) + "   " + Repeat('b', 20) + " c",
         {"  " + Repeat('a', 70), Repeat('b', 20) + " c"}},
        {wide, {wide}},
        {wide + " x", {wide, "x"}},
        {"x " + wide + " y", {"x", wide, "y"}},
        // A full line ends at once; what follows starts the next.
        {Repeat('a', 80) + " b", {Repeat('a', 80), "b"}},
    };
    RecordingPage device;
    CPagePrinter printer("T", &device, 1);
    for (const Case& c : cases) EXPECT_EQ(printer.WrapLine(c.line), c.wrapped) << c.line;
}

// With no device, nothing can be measured, so SplitWords gives nothing, PrintLine fails and the
// line count stays 0. PrintHeaderFooter still closes the page and counts it.
TEST(PagePrinter, WithoutADeviceNothingIsMeasuredOrDrawnButPagesAreCounted) {
    CPagePrinter printer("T", nullptr, 1);
    EXPECT_TRUE(printer.SplitWords("a b").empty());
    EXPECT_FALSE(printer.PrintLine("a"));
    EXPECT_EQ(printer.GetLine(), 0);
    EXPECT_TRUE(printer.PrintHeaderFooter());  // page 1 is done: the counter moved to 2
    EXPECT_EQ(printer.GetPage(), 2);
}

// Column k is drawn at the left margin plus k × 80. For example, "b" after two tabs is at 100 +
// 160 = 260, and 101 tabs put "z" at 100 + 8080. Empty columns and trailing blanks draw nothing.
TEST(PagePrinter, TabColumnsStartAtTheTabStops) {
    struct Case {
        std::string line;
        std::vector<std::pair<int, std::string>> drawn;  // x, text
    } cases[] = {
        {"a\t\tb", {{100, "a"}, {260, "b"}}},
        {"\tx  ", {{180, "x"}}},
        {"name\t12\tBrass", {{100, "name"}, {180, "12"}, {260, "Brass"}}},
        // Past the hundredth stop the columns go on at the same spacing.
        {Repeat('\t', 101) + "z", {{100 + 101 * 80, "z"}}},
        {"plain line   ", {{100, "plain line"}}},
    };
    for (const Case& c : cases) {
        RecordingPage device;
        CPagePrinter printer("T", &device, 1);
        printer.PrintLine(c.line);
        ASSERT_EQ(device.texts.size(), c.drawn.size()) << c.line;
        for (size_t i = 0; i < c.drawn.size(); ++i) {
            EXPECT_EQ(device.texts[i].x, c.drawn[i].first) << c.line;
            EXPECT_EQ(device.texts[i].text, c.drawn[i].second) << c.line;
            // The first line of a page sits on the top margin, at y 100.
            EXPECT_EQ(device.texts[i].y, 100);
        }
    }
}

TEST(PagePrinter, PageBreaksEverySixtyPrintedLines) {
    const std::string longLine = Repeat('a', 50) + " " + Repeat('b', 50);  // wraps in two
    struct Case {
        std::string text;
        int page;
        int pages;               // what the listing is counted at
        size_t bodyLines;        // lines the page draws
        std::string firstLine;   // its top line
        std::string lastLine;
    } cases[] = {
        {NumberedLines(60), 1, 1, 60, "line 1", "line 60"},
        {NumberedLines(61), 1, 2, 60, "line 1", "line 60"},
        {NumberedLines(61), 2, 2, 1, "line 61", "line 61"},
        {NumberedLines(130), 3, 3, 10, "line 121", "line 130"},
        // The wrapped line's second half is the first line of page 2.
        {NumberedLines(59) + longLine + "\r\n", 2, 2, 1, Repeat('b', 50), Repeat('b', 50)},
        // A blank line takes a line of its own and draws nothing.
        {NumberedLines(59) + "\r\nlast\r\n", 2, 2, 1, "last", "last"},
        {"", 1, 1, 0, "", ""},
    };
    for (const Case& c : cases) {
        RecordingPage counter;
        // Counted with its own device, apart from the page that is printed, so the count is
        // checked independently of the drawing.
        EXPECT_EQ(CountTextPages(counter, c.text), c.pages) << c.text.size();
        const Lines body = PrintPage(c.text, c.page).Body();
        ASSERT_EQ(body.size(), c.bodyLines) << c.text.size() << " page " << c.page;
        if (body.empty()) continue;
        EXPECT_EQ(body.front(), c.firstLine);
        EXPECT_EQ(body.back(), c.lastLine);
    }
}

// Builds the expected body by splitting and wrapping the whole text, then trimming trailing blanks
// and dropping empty tab columns, as the drawing does. It then requires the counted pages, printed
// in order, to draw exactly that body, with no counted page left empty.
TEST(PagePrinter, TheCountedPagesAreThePagesThatPrint) {
    const std::string wide = Repeat('W', 90);
    std::string wrapping;
    for (int i = 0; i < 45; ++i) wrapping += Repeat('x', 60) + " " + Repeat('y', 30) + "\r\n";
    const std::string texts[] = {
        "",
        NumberedLines(1),
        NumberedLines(120),
        NumberedLines(121),
        wrapping,                                    // 45 text lines print as 90
        NumberedLines(59) + wide + " " + wide + "\r\n",
        "a\r\n\r\n\r\n\r\nb\t\tc\r\n" + NumberedLines(58),
    };
    for (const std::string& text : texts) {
        RecordingPage counter;
        const int pages = CountTextPages(counter, text);
        RecordingPage layout;
        CPagePrinter all("T", &layout, 1);
        Lines expected;
        for (const std::string& line : CPagePrinter::SplitLines(text))
            for (const std::string& printed : all.WrapLine(line)) {
                std::string trimmed = printed;
                while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
                if (trimmed.find('\t') != std::string::npos) {
                    for (const std::string& column : CPagePrinter::SplitColumns(trimmed))
                        if (!column.empty()) expected.push_back(column);
                } else if (!trimmed.empty()) {
                    expected.push_back(trimmed);
                }
            }
        Lines printed;
        for (int page = 1; page <= pages; ++page) {
            const RecordingPage device = PrintPage(text, page);
            const Lines body = device.Body();
            printed.insert(printed.end(), body.begin(), body.end());
            // An empty body on a counted page would mean the count is higher than what actually
            // prints.
            if (!expected.empty()) {
                EXPECT_FALSE(body.empty()) << "page " << page << " of " << pages;
            }
        }
        EXPECT_EQ(printed, expected) << text.size();
        // The page after the last holds no line of the text.
        EXPECT_TRUE(PrintPage(text, pages + 1).Body().empty()) << text.size();
    }
}

// The time comes from the injected print clock, and tm_isdst -1 leaves daylight saving to mktime.
// The footer uses a 12-hour clock, so hour 0 prints as 12 AM and hour 12 as 12 PM.
TEST(PagePrinter, HeaderNamesThePageAndTheFooterTheDateTimeAndTitle) {
    std::tm at{};
    at.tm_year = 2026 - 1900;
    at.tm_mon = 11;
    at.tm_mday = 16;
    at.tm_isdst = -1;
    struct Case {
        int hour, minute;
        const char* footer;
    } cases[] = {
        {15, 5, "12/16/2026 03:05PM Show"},
        {0, 30, "12/16/2026 12:30AM Show"},
        {12, 0, "12/16/2026 12:00PM Show"},
        {9, 59, "12/16/2026 09:59AM Show"},
    };
    for (const Case& c : cases) {
        at.tm_hour = c.hour;
        at.tm_min = c.minute;
        const std::time_t now = std::mktime(&at);
        // The injected clock is cleared as soon as the page is printed, so it does not outlast the
        // case.
        SetPrintClock([now] { return now; });
        const RecordingPage device = PrintPage(NumberedLines(150), 3);
        SetPrintClock(nullptr);
        ASSERT_EQ(device.texts.size(), 32u);  // 30 lines, header, footer
        const auto& header = device.texts[30];
        EXPECT_EQ(header.text, "Page: 3");
        // "Page: 3" is 7 characters, 70 pixels, centred on 500. The header sits halfway into the
        // top margin at 50, and the footer as far into the bottom one, at 1350.
        EXPECT_EQ(header.x, 500 - 35);
        EXPECT_EQ(header.y, 50);
        const auto& footer = device.texts[31];
        EXPECT_EQ(footer.text, c.footer);
        EXPECT_EQ(footer.x, 500 - static_cast<int>(footer.text.size()) * 5);
        EXPECT_EQ(footer.y, 1350);
        EXPECT_EQ(footer.fontHeight, 20);
    }
    // A label replaces the header's default wording, and the page number is appended to it.
    const RecordingPage labelled = PrintPage(NumberedLines(150), 3, "Steps for person 4 (Al) -- Page ");
    EXPECT_EQ(labelled.texts[30].text, "Steps for person 4 (Al) -- Page 3");
}

// With the header on, a text that ends partway through a page leaves the header undrawn. Only the
// closing PrintHeaderFooter call draws it and reports true.
TEST(PagePrinter, APageThatTheTextEndsOnGetsItsHeaderFromTheClosingCall) {
    RecordingPage device;
    CPagePrinter printer("T", &device, 1);
    printer.SetHeaderOn(true);
    printer.PrintText("only line\r\n");
    EXPECT_EQ(device.texts.size(), 1u);
    EXPECT_TRUE(printer.PrintHeaderFooter());
    ASSERT_EQ(device.texts.size(), 2u);
    EXPECT_EQ(device.texts[1].text, "Page: 1");
}

// The text colour is set to red first, so the checks show that DcPageDevice draws in black on a
// transparent background. They also show that it puts back the context's colour, font and
// background mode afterwards.
TEST(PagePrinter, OverADrawingContextInBlackOnTransparentAndSelectionsKept) {
    RecordingDC dc({1000, 1400});
    const FontSpec before = dc.EffectiveFont();
    dc.SetTextColor(RGB(255, 0, 0));
    DcPageDevice device(&dc);
    PrintTextPage(device, "hello\r\n", 1, "Show");
    const auto* hello = dc.FindText("hello");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->points[0], CPoint(100, 100));
    EXPECT_EQ(hello->font.face, "Courier");
    EXPECT_EQ(hello->font.height, 20);
    EXPECT_EQ(hello->color, RGB(0, 0, 0));
    EXPECT_EQ(hello->bkMode, TRANSPARENT);
    EXPECT_NE(dc.FindText("Page: 1"), nullptr);
    EXPECT_EQ(dc.GetTextColor(), RGB(255, 0, 0));
    EXPECT_EQ(dc.EffectiveFont(), before);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
}

}  // namespace
}  // namespace ko
