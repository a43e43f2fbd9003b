// The page printer: plain text laid out on printed pages in a monospaced font, 60 lines a page,
// margins of a tenth of the page width, word wrapping, 100 tab columns, a header with the page
// number and a footer with the date, the time and a title. A printer is made for one page: it
// lays the whole text out from its first line and draws only the lines, header and footer of
// the page it was asked for. The list views and the drill sheets print through it.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/dc.h"
#include "platform/base/geometry.h"

namespace ko {

// What the page printer prints on: the page's size in pixels, and text measured and drawn in a
// font with its cell's top-left corner at the point.
class IPageDevice {
public:
    virtual ~IPageDevice() = default;
    virtual CSize PageSize() const = 0;
    virtual int TextWidth(const FontSpec& font, const std::string& text) = 0;
    virtual void DrawText(const FontSpec& font, int x, int y, const std::string& text) = 0;
};

// A page device over a drawing context in its default mapping (one unit a device pixel). The
// text is drawn in black on a transparent background; the context's selections are restored.
class DcPageDevice : public IPageDevice {
public:
    explicit DcPageDevice(DrawContext* dc) : m_dc(dc) {}
    CSize PageSize() const override { return m_dc->GetDeviceSize(); }
    int TextWidth(const FontSpec& font, const std::string& text) override;
    void DrawText(const FontSpec& font, int x, int y, const std::string& text) override;

private:
    DrawContext* m_dc;
};

// The time the footers show; null restores the system clock (tests set a fixed one).
void SetPrintClock(std::function<std::time_t()> clock);

// The wrapped form of the lines a print job has laid out, so the job's later pages, each laid
// out from the text's start, measure every line only once. Valid for one page size and font.
class CWrapCache {
public:
    // The lines wrapped for a text area `width` wide with a body font `height` high; forgets
    // what it held when either changed.
    std::unordered_map<std::string, std::vector<std::string>>& For(int width, int height) {
        if (width != m_nWidth || height != m_nHeight) {
            m_lines.clear();
            m_nWidth = width;
            m_nHeight = height;
        }
        return m_lines;
    }

private:
    int m_nWidth = -1;
    int m_nHeight = -1;
    std::unordered_map<std::string, std::vector<std::string>> m_lines;
};

class CPagePrinter {
public:
    static constexpr int kLinesPerPage = 60;
    static constexpr int kTabStops = 100;

    // Without a device nothing is measured or drawn, and only pages are counted. `pageToPrint`
    // is the one page (from 1) whose lines, header and footer are drawn.
    CPagePrinter(std::string title, IPageDevice* pDC, int pageToPrint);
    virtual ~CPagePrinter() = default;
    CPagePrinter(const CPagePrinter&) = delete;
    CPagePrinter& operator=(const CPagePrinter&) = delete;

    void SetHeaderOn(bool on) { m_bHeaderOn = on; }
    void SetFooterOn(bool on) { m_bFooterOn = on; }
    void SetTitle(std::string title) { m_strTitle = std::move(title); }
    void SetHeaderLabel(std::string label) { m_strHeaderLabel = std::move(label); }
    // PrintText takes the wrapped lines from the cache and keeps them there.
    void SetWrapCache(CWrapCache* cache) { m_pWrapCache = cache; }

    // Prints a whole text: its lines wrapped, each printed until the page to print is done.
    void PrintText(std::string_view text);
    // Prints one line (cut into columns at its tabs); true when the page to print is done.
    bool PrintLine(const std::string& line);
    // Ends the current page, drawing its header and footer when it is the page to print; true
    // when the page to print is done.
    bool PrintHeaderFooter();

    // The lines of a text: cut at every run of carriage returns and line feeds, a run of k line
    // feeds adding k - 1 lines of one blank.
    static std::vector<std::string> SplitLines(std::string_view text);
    // The line feeds of a run of line breaks, each run of line feeds counted once.
    static int CountLineBreaks(std::string_view run);
    // The line cut into printed lines no wider than the text area; a word wider than the area
    // stands alone. Continuation lines lose their leading blanks.
    std::vector<std::string> WrapLine(const std::string& line);
    // The pieces of a line, each a run of blanks and tabs and the word after it.
    std::vector<std::string> SplitWords(std::string_view line) const;
    // The columns of a line between its tabs; a tab at the end adds none.
    static std::vector<std::string> SplitColumns(std::string_view line);

    int GetColumnLeft() const { return m_nMarginLeft; }
    int GetColumnRight() const { return m_nPageWidth - m_nMarginRight; }
    int GetColumnCenter() const { return GetColumnLeft() + (GetColumnRight() - GetColumnLeft()) / 2; }
    int GetLineY(int line) const { return line * m_nLineHeight + m_nMarginTop; }
    // Tab stop k (from 0); stops past the hundredth go on at the same spacing.
    int GetTabStop(int k) const;
    int GetTextWidth(const FontSpec& font, const std::string& text) const;

    int GetPage() const { return m_nPage; }
    int GetLine() const { return m_nLine; }
    int GetLineHeight() const { return m_nLineHeight; }
    // The pages the lines printed so far fill: the page counter, less the page just begun when
    // no line is on it yet.
    int GetPagesUsed() const { return m_nLine > 0 ? m_nPage : m_nPage - 1; }

    FontSpec BodyFont() const { return MakeFont(m_nLineHeight); }
    FontSpec HeaderFont() const { return MakeFont(m_nHeaderFontHeight); }
    FontSpec FooterFont() const { return MakeFont(m_nFooterFontHeight); }

    // The footer's text at the time given.
    std::string FooterText(std::time_t now) const;

private:
    FontSpec MakeFont(int height) const;
    bool Drawing() const { return m_pDC && m_nPage == m_nPageToPrint; }
    void DrawCentred(const FontSpec& font, int y, const std::string& text);

    IPageDevice* m_pDC;
    int m_nPageWidth = 0;
    int m_nPageHeight = 0;
    int m_nLinesPerPage = kLinesPerPage;
    int m_nLineHeight = 0;
    int m_nPage = 1;
    int m_nLine = 0;
    bool m_bShowTime = true;
    bool m_bShowDate = true;
    bool m_bFooterOn = false;
    bool m_bHeaderOn = false;
    int m_nHeaderFontHeight = 0;
    int m_nFooterFontHeight = 0;
    std::string m_strFontFace = "Courier";
    std::string m_strTitle;
    std::string m_strHeaderLabel = "Page: ";
    int m_nMarginLeft = 0;
    int m_nMarginRight = 0;
    int m_nMarginTop = 0;
    int m_nMarginBottom = 0;
    int m_nPageToPrint;
    int m_nTabStep = 0;  // tab stop k is (k + 1) times this
    CWrapCache* m_pWrapCache = nullptr;
};

// The pages a text takes as a listing (wrapped lines included), at least 1: nothing is ever
// printed as no pages at all.
int CountTextPages(IPageDevice& device, std::string_view text, CWrapCache* cache = nullptr);

// Prints page `page` of a text as every listing prints: header and footer on, the footer's
// title, the header's label before the page number (empty: "Page: "); the text is laid out from
// its start and only that page is drawn.
void PrintTextPage(IPageDevice& device, std::string_view text, int page, const std::string& title,
                   const std::string& headerLabel = std::string(), CWrapCache* cache = nullptr);

}  // namespace ko
