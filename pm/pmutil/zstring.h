// ZString: the utility library's byte string (Windows-1252 text), a std::string with the extra
// constructors the library uses. Concatenation is std::string's; its results convert back.
#pragma once

#include <cstddef>
#include <string>

class ZString : public std::string {
public:
    ZString() = default;
    // A null C string gives an empty string.
    ZString(const char* text) : std::string(text ? text : "") {}
    ZString(const char* text, size_t length) : std::string(text ? text : "", text ? length : 0) {}
    ZString(const std::string& text) : std::string(text) {}
    ZString(std::string&& text) : std::string(std::move(text)) {}
    // A character repeated: ZString('*', 25).
    ZString(char c, size_t count) : std::string(count, c) {}
    // An integer through an integer printf format: "%i" or "%d", with an optional '0' flag and
    // width ("%02i", "%03i"); any other format fails an assertion.
    ZString(int value, const char* format);

    struct UpperCaseTag {};
    static constexpr UpperCaseTag UpperCase{};
    // An upper-cased (ASCII) copy of a C string.
    ZString(UpperCaseTag, const char* text);

    bool IsEmpty() const { return empty(); }
    // Upper-cases in place (ASCII letters only) and returns the string.
    ZString& MakeUpper();
    const char* c() const { return c_str(); }
};
