/*
 * Implements ZString's integer-format and upper-casing constructors.
 */
#include "pm/pmutil/zstring.h"

#include "platform/base/numbers.h"
#include "pm/pmutil/zexcept.h"

ZString::ZString(int value, const char* format) {
    // The integer conversions the library uses: "%i" or "%d" with an optional '0' flag and width.
    const char* p = format ? format : "%i";
    ZASSERT( *p == '%' );
    ++p;
    const bool zeroPad = *p == '0';
    if (zeroPad) ++p;
    size_t width = 0;
    while (*p >= '0' && *p <= '9') width = width * 10 + static_cast<size_t>(*p++ - '0');
    ZASSERT( (*p == 'i' || *p == 'd') && p[1] == '\0' );
    std::string digits = ko::IntToStr(value);
    if (digits.size() < width) {
        const size_t fill = width - digits.size();
        if (zeroPad) {
            // A zero fill goes after a minus sign: -5 with "%04i" has width 4 and fill 2, giving
            // "-005"; with "%4i" it gives "  -5". Digits already at least as wide are left
            // unchanged.
            digits.insert(digits[0] == '-' ? 1 : 0, fill, '0');
        } else {
            digits.insert(0, fill, ' ');
        }
    }
    assign(digits);
}

ZString::ZString(UpperCaseTag, const char* text) : std::string(text ? text : "") { MakeUpper(); }

ZString& ZString::MakeUpper() {
    for (char& ch : *this) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return *this;
}
