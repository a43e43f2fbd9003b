// A small streaming JSON writer for the developer tools: objects, arrays, numbers and strings,
// indented two spaces a level. Strings are UTF-8 and are escaped as JSON requires.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ko::tools {

class JsonWriter {
public:
    void BeginObject(std::string_view key = {}) { Open(key, '{'); }
    void EndObject() { Close('}'); }
    void BeginArray(std::string_view key = {}) { Open(key, '['); }
    void EndArray() { Close(']'); }

    void Int(std::string_view key, long long v) { Raw(key, IntText(v)); }
    void Int(long long v) { Raw({}, IntText(v)); }
    void Double(std::string_view key, double v) { Raw(key, DoubleText(v)); }
    void Bool(std::string_view key, bool v) { Raw(key, v ? "true" : "false"); }
    void String(std::string_view key, std::string_view utf8) { Raw(key, Quote(utf8)); }
    void String(std::string_view utf8) { Raw({}, Quote(utf8)); }

    // The text so far, with a final newline once every object and array is closed.
    const std::string& Text() const { return out_; }

    static std::string Quote(std::string_view utf8) {
        std::string q = "\"";
        for (const char ch : utf8) {
            const auto c = static_cast<unsigned char>(ch);
            switch (c) {
            case '"': q += "\\\""; break;
            case '\\': q += "\\\\"; break;
            case '\b': q += "\\b"; break;
            case '\f': q += "\\f"; break;
            case '\n': q += "\\n"; break;
            case '\r': q += "\\r"; break;
            case '\t': q += "\\t"; break;
            default:
                if (c < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    q += "\\u00";
                    q += kHex[c >> 4];
                    q += kHex[c & 15];
                } else {
                    q += ch;
                }
            }
        }
        q += '"';
        return q;
    }

    // The shortest text that reads back as the same double; NaN and infinities, which JSON
    // cannot hold as numbers, as the strings "NaN", "Infinity" and "-Infinity".
    static std::string DoubleText(double v) {
        if (std::isnan(v)) return "\"NaN\"";
        if (std::isinf(v)) return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        std::string text(buf, res.ptr);
        if (text.find_first_of(".eE") == std::string::npos) text += ".0";
        return text;
    }

    static std::string IntText(long long v) {
        char buf[32];
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, res.ptr);
    }

private:
    void Item(std::string_view key) {
        if (!first_.empty()) {
            if (!first_.back()) out_ += ',';
            first_.back() = false;
            out_ += '\n';
            out_.append(first_.size() * 2, ' ');
        }
        if (!key.empty()) {
            out_ += Quote(key);
            out_ += ": ";
        }
    }
    void Raw(std::string_view key, const std::string& text) {
        Item(key);
        out_ += text;
    }
    void Open(std::string_view key, char bracket) {
        Item(key);
        out_ += bracket;
        first_.push_back(true);
    }
    void Close(char bracket) {
        const bool empty = first_.back();
        first_.pop_back();
        if (!empty) {
            out_ += '\n';
            out_.append(first_.size() * 2, ' ');
        }
        out_ += bracket;
        if (first_.empty()) out_ += '\n';
    }

    std::string out_;
    std::vector<bool> first_;
};

}  // namespace ko::tools
