/*
 * Lays a text out from its start, counting lines and pages, and draws only while the current page
 * is the page asked for. PrintText cuts the text at line breaks and wraps each line, through the
 * CWrapCache when one is set. It hands each printed line to PrintLine, which advances the line
 * counter; at the lines-per-page limit, PrintLine calls PrintHeaderFooter to close the page. The
 * first true return stops the remaining layout. CountTextPages runs the same pass with an
 * unreachable page, and PrintTextPage closes the final page explicitly.
 */
#include "listviews/page_printer.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

namespace ko {

namespace {

// An empty function in the slot means Now falls back to std::time.
std::function<std::time_t()>& ClockSlot() {
    static std::function<std::time_t()> clock;
    return clock;
}

std::time_t Now() {
    const auto& clock = ClockSlot();
    return clock ? clock() : std::time(nullptr);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsBreak(char c) { return c == '\r' || c == '\n'; }

std::string TrimLeadingBlanks(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return s.substr(i);
}

std::string TrimTrailingBlanks(std::string s) {
    while (!s.empty() && IsBlank(s.back())) s.pop_back();
    return s;
}

}  // namespace

int DcPageDevice::TextWidth(const FontSpec& font, const std::string& text) {
    FontScope scope(*m_dc, &font);
    return m_dc->GetTextExtent(text).cx;
}

void DcPageDevice::DrawText(const FontSpec& font, int x, int y, const std::string& text) {
    FontScope scope(*m_dc, &font);
    // The background mode is put back by hand after drawing, as the scopes put back the font and
    // colour.
    TextColorScope color(*m_dc, RGB(0, 0, 0));
    const int oldMode = m_dc->SetBkMode(TRANSPARENT);
    m_dc->TextOut(x, y, text);
    m_dc->SetBkMode(oldMode);
}

void SetPrintClock(std::function<std::time_t()> clock) { ClockSlot() = std::move(clock); }

CPagePrinter::CPagePrinter(std::string title, IPageDevice* pDC, int pageToPrint)
    : m_pDC(pDC), m_strTitle(std::move(title)), m_nPageToPrint(pageToPrint) {
    if (m_pDC) {
        const CSize size = m_pDC->PageSize();
        m_nPageWidth = size.cx;
        m_nPageHeight = size.cy;
    }
    // Example: a 5100 by 6600 page gives header and footer fonts 94 high, margins 510, lines (6600
    // - 1020) / 60 = 93 high and a tab step of (5100 - 1020) / 10 = 408.
    m_nHeaderFontHeight = m_nPageHeight / 70;
    m_nFooterFontHeight = m_nPageHeight / 70;
    m_nMarginLeft = m_nMarginRight = m_nMarginTop = m_nMarginBottom = m_nPageWidth / 10;
    // A page far wider than high would leave no room for lines: they get one pixel each.
    m_nLineHeight =
        std::max(1, (m_nPageHeight - m_nMarginTop - m_nMarginBottom) / m_nLinesPerPage);
    m_nTabStep = (m_nPageWidth - m_nMarginRight - m_nMarginLeft) / 10;
}

FontSpec CPagePrinter::MakeFont(int height) const {
    FontSpec font;
    font.height = height;
    font.width = 0;
    font.weight = FW_NORMAL;
    font.italic = false;
    font.face = m_strFontFace;
    return font;
}

// Offsets from the column's left: stop 0 is at 408 and stop 1 at 816 with the example step.
int CPagePrinter::GetTabStop(int k) const { return (k + 1) * m_nTabStep; }

int CPagePrinter::GetTextWidth(const FontSpec& font, const std::string& text) const {
    return m_pDC ? m_pDC->TextWidth(font, text) : 0;
}

// Blank lines are " " rather than empty because WrapLine drops an empty line; a single space fits,
// prints nothing and still takes a line.
std::vector<std::string> CPagePrinter::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        while (end < text.size() && !IsBreak(text[end])) ++end;
        if (end > i) lines.emplace_back(text.substr(i, end - i));
        size_t runEnd = end;
        while (runEnd < text.size() && IsBreak(text[runEnd])) ++runEnd;
        // Example: "a\r\n\r\nb" has two counted feeds, giving "a", " ", "b"; "a\n\nb" counts one
        // feed and gives "a", "b".
        const int feeds = CountLineBreaks(text.substr(end, runEnd - end));
        for (int k = 1; k < feeds; ++k) lines.emplace_back(" ");
        i = runEnd;
    }
    return lines;
}

// A carriage return ends a run of feeds, so "\n\r\n" counts 2 while "\n\n" counts 1.
int CPagePrinter::CountLineBreaks(std::string_view run) {
    int count = 0;
    bool inFeeds = false;
    for (char c : run) {
        if (c == '\n') {
            if (!inFeeds) ++count;
            inFeeds = true;
        } else {
            inFeeds = false;
        }
    }
    return count;
}

// Concatenating the pieces gives the line back: "  ab cd" splits into "  ab" and " cd".
std::vector<std::string> CPagePrinter::SplitWords(std::string_view line) const {
    std::vector<std::string> pieces;
    if (!m_pDC) return pieces;
    size_t i = 0;
    while (i < line.size()) {
        size_t end = i;
        while (end < line.size() && IsBlank(line[end])) ++end;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        pieces.emplace_back(line.substr(i, end - i));
        i = end;
    }
    return pieces;
}

std::vector<std::string> CPagePrinter::WrapLine(const std::string& line) {
    const int width = GetColumnRight() - GetColumnLeft();
    const FontSpec font = BodyFont();
    std::vector<std::string> out;
    auto append = [&out](const std::string& s) {
        out.push_back(out.empty() ? s : TrimLeadingBlanks(s));
    };
    if (!m_pDC) return out;
    // Widths grow with the text: a line that fits as a whole is its only printed line.
    if (GetTextWidth(font, line) <= width) {
        if (!line.empty()) out.push_back(line);
        return out;
    }
    std::string current;
    // Pieces accumulate until the width is reached exactly (emitted at once) or passed. The last
    // piece then goes back out, what came before is emitted, and that piece starts the next line.
    // A piece wider than the area is emitted alone when the next piece is added.
    for (const std::string& piece : SplitWords(line)) {
        const size_t before = current.size();
        current += piece;
        const int w = GetTextWidth(font, current);
        if (w == width) {
            append(current);
            current.clear();
        } else if (w > width) {
            current.resize(before);
            if (!current.empty()) append(current);
            current = piece;
        }
    }
    if (!current.empty()) append(current);
    return out;
}

// Empty columns are kept so later columns stay at their tab stops: "\tb" gives "" and "b";
// "a\tb\t" gives "a" and "b".
std::vector<std::string> CPagePrinter::SplitColumns(std::string_view line) {
    std::vector<std::string> columns;
    size_t i = 0;
    while (i < line.size()) {
        const size_t tab = line.find('\t', i);
        if (tab == std::string_view::npos) {
            columns.emplace_back(line.substr(i));
            break;
        }
        columns.emplace_back(line.substr(i, tab - i));
        i = tab + 1;
    }
    return columns;
}

void CPagePrinter::PrintText(std::string_view text) {
    if (!m_pDC) return;
    for (const std::string& line : SplitLines(text)) {
        if (!m_pWrapCache) {
            for (const std::string& printed : WrapLine(line))
                if (PrintLine(printed)) return;
            continue;
        }
        // Entries are keyed by the line's text within one area width and line height, so each
        // later page's pass reuses the wrapping.
        auto& lines = m_pWrapCache->For(GetColumnRight() - GetColumnLeft(), m_nLineHeight);
        auto it = lines.find(line);
        if (it == lines.end()) it = lines.emplace(line, WrapLine(line)).first;
        for (const std::string& printed : it->second)
            if (PrintLine(printed)) return;
    }
}

bool CPagePrinter::PrintLine(const std::string& line) {
    if (!m_pDC) return false;
    // The counter advances even when nothing is drawn, so pages before the one asked for are laid
    // out only to find where it starts.
    if (Drawing()) {
        const FontSpec font = BodyFont();
        const int y = GetLineY(m_nLine);
        if (line.find('\t') != std::string::npos) {
            const std::vector<std::string> columns = SplitColumns(line);
            for (size_t k = 0; k < columns.size(); ++k) {
                const std::string text = TrimTrailingBlanks(columns[k]);
                if (text.empty()) continue;
                // Column k after the first starts at tab stop k - 1, so column 1 sits one tab step
                // right of the column's left.
                const int x = GetColumnLeft() + (k == 0 ? 0 : GetTabStop(static_cast<int>(k) - 1));
                m_pDC->DrawText(font, x, y, text);
            }
        } else {
            const std::string text = TrimTrailingBlanks(line);
            if (!text.empty()) m_pDC->DrawText(font, GetColumnLeft(), y, text);
        }
    }
    // The line that fills a page closes it, so PrintText stops once the page asked for is done.
    if (++m_nLine >= m_nLinesPerPage) return PrintHeaderFooter();
    return false;
}

void CPagePrinter::DrawCentred(const FontSpec& font, int y, const std::string& text) {
    // Centred on the whole page width; with equal left and right margins that is also the text
    // area's centre.
    const int x = m_nPageWidth / 2 - GetTextWidth(font, text) / 2;
    m_pDC->DrawText(font, x, y, text);
}

std::string CPagePrinter::FooterText(std::time_t now) const {
    std::tm local{};
    localtime_r(&now, &local);
    std::string text;
    char buffer[32];
    if (m_bShowDate && std::strftime(buffer, sizeof buffer, "%m/%d/%Y", &local) > 0)
        text += std::string(buffer) + " ";
    if (m_bShowTime) {
        // Twelve-hour time with AM or PM, as the C locale writes it.
        const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
        std::snprintf(buffer, sizeof buffer, "%02d:%02d%s", hour, local.tm_min,
                      local.tm_hour < 12 ? "AM" : "PM");
        text += std::string(buffer) + " ";
    }
    return text + m_strTitle;
}

bool CPagePrinter::PrintHeaderFooter() {
    if (Drawing()) {
        // The header sits half the top margin down, and the footer half the bottom margin above
        // the page's bottom edge.
        if (m_bHeaderOn)
            DrawCentred(HeaderFont(), m_nMarginTop / 2,
                        m_strHeaderLabel + std::to_string(m_nPage));
        if (m_bFooterOn)
            DrawCentred(FooterFont(), m_nPageHeight - m_nMarginBottom / 2, FooterText(Now()));
    }
    ++m_nPage;
    m_nLine = 0;
    // True once the counter passes the page asked for: after page 2 closes, the page counter is 3.
    return m_nPageToPrint < m_nPage;
}

int CountTextPages(IPageDevice& device, std::string_view text, CWrapCache* cache) {
    // A page beyond any text: every line is laid out and nothing is drawn.
    CPagePrinter printer(std::string(), &device, std::numeric_limits<int>::max());
    printer.SetWrapCache(cache);
    printer.PrintText(text);
    // Exactly 60 lines leave the counter at page 2 with no line on it, so 1 page is used; 61 lines
    // give 2; an empty text gives 0, raised to 1.
    return std::max(1, printer.GetPagesUsed());
}

void PrintTextPage(IPageDevice& device, std::string_view text, int page, const std::string& title,
                   const std::string& headerLabel, CWrapCache* cache) {
    CPagePrinter printer(title, &device, page);
    printer.SetWrapCache(cache);
    printer.SetHeaderOn(true);
    printer.SetFooterOn(true);
    if (!headerLabel.empty()) printer.SetHeaderLabel(headerLabel);
    printer.PrintText(text);
    // If PrintText stopped early, the page counter is already past the page asked for and this
    // call draws nothing.
    printer.PrintHeaderFooter();  // the page the text ends on
}

}  // namespace ko
