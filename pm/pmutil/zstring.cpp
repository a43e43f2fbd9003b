#include "pm/pmutil/zstring.h"

#include <cstdio>

ZString::ZString(int value, const char* format) {
    char text[64];
    int n = std::snprintf(text, sizeof text, format ? format : "%i", value);
    if (n > 0) {
        assign(text, static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
    }
}

ZString::ZString(UpperCaseTag, const char* text) : std::string(text ? text : "") { MakeUpper(); }

ZString& ZString::MakeUpper() {
    for (char& ch : *this) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return *this;
}
