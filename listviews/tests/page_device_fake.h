// A page that writes down every text drawn on it; every character is 10 pixels wide. The page
// of 1000 x 1400 pixels has margins of 100, lines 20 high, the text area 800 wide and tab stops
// every 80.
#pragma once

#include <string>
#include <vector>

#include "listviews/page_printer.h"

namespace ko::test {

class RecordingPage : public IPageDevice {
public:
    struct Text {
        int x, y;
        std::string text;
        int fontHeight;
        std::string face;
    };

    explicit RecordingPage(CSize size = {1000, 1400}) : m_size(size) {}

    CSize PageSize() const override { return m_size; }
    int TextWidth(const FontSpec& font, const std::string& text) override {
        ++measured;
        return static_cast<int>(text.size()) * 10;
    }
    void DrawText(const FontSpec& font, int x, int y, const std::string& text) override {
        texts.push_back({x, y, text, font.height, font.face});
    }

    // The body lines drawn (the texts between the top and bottom margins), in order.
    std::vector<std::string> Body() const {
        const int margin = m_size.cx / 10;
        std::vector<std::string> out;
        for (const Text& t : texts)
            if (t.y >= margin && t.y < m_size.cy - margin) out.push_back(t.text);
        return out;
    }
    // The texts drawn at the height of the header.
    std::vector<std::string> Headers() const {
        std::vector<std::string> out;
        for (const Text& t : texts)
            if (t.y == m_size.cx / 20) out.push_back(t.text);
        return out;
    }

    std::vector<Text> texts;
    int measured = 0;

private:
    CSize m_size;
};

}  // namespace ko::test
