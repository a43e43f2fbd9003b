/*
 * Rounds doubles to int, formats them with fixed decimals and parses decimal text. FormatFixed
 * leaves the digits to std::to_chars except when IsExactDecimalTie finds the value exactly halfway
 * at the last kept place. In that case it prints one decimal more, drops that 5 and carries one
 * into the magnitude. The parsers scan the syntax by hand, apply the sign themselves and report
 * through `consumed` how far they read, which the TryParse forms turn into their result.
 */
#include "platform/base/numbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace ko {

// std::round takes halves away from zero (2.5 gives 3, -2.5 gives -3); TruncToInt maps anything
// outside int to INT_MIN.
int RoundToInt(double value) {
    if (std::isnan(value)) return INT_MIN;
    return TruncToInt(std::round(value));
}

namespace {

// True when value * 10^decimals lies exactly halfway between two integers.
bool IsExactDecimalTie(double value, int decimals) {
    if (!std::isfinite(value) || value == 0.0) return false;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);  // value = f * 2^e, f in [0.5,1)
    // Mantissa as a 53-bit integer: value = mant * 2^(exponent - 53).
    unsigned __int128 mant = static_cast<unsigned __int128>(std::ldexp(fraction, 53));
    const int q = 53 - exponent;  // value = mant / 2^q
    if (q <= 0) return false;      // an integer: never a tie
    // value * 10^d = mant * 5^d * 2^d / 2^q. A tie means the remainder is exactly 2^(q-1).
    for (int i = 0; i < decimals; ++i) {
        mant *= 5;
        if (mant >> 120) return false;  // beyond what any tie of a double can need
    }
    // For 0.125 and 2 decimals: exponent -2, mant 2^52, q 55; the loop leaves 25 * 2^52 and shift
    // 53, whose low 53 bits are exactly 2^52, so 12.5 is a tie.
    const int shift = q - decimals;  // value * 10^d = mant / 2^shift
    if (shift <= 0) return false;
    // Before each multiply mant is below 2^120, so it never overflows 128 bits, and a mant below
    // 2^120 cannot hold 2^(shift - 1) once shift exceeds 120.
    if (shift > 120) return false;
    const unsigned __int128 one = 1;
    const unsigned __int128 mask = (one << shift) - 1;
    return (mant & mask) == (one << (shift - 1));
}

std::string ToCharsFixed(double value, int decimals) {
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                decimals);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

// Adds one unit in the last place to the magnitude of a decimal text such as "-12.34".
std::string IncrementMagnitude(std::string text) {
    int i = static_cast<int>(text.size()) - 1;
    for (; i >= 0; --i) {
        char& c = text[static_cast<size_t>(i)];
        if (c == '.') continue;
        if (c == '-') break;
        if (c == '9') {
            c = '0';
        } else {
            ++c;
            return text;
        }
    }
    // Carried past the first digit.
    const size_t insertAt = (!text.empty() && text[0] == '-') ? 1 : 0;
    // A carry through every digit adds a leading 1 after any sign: "-9.99" becomes "-10.00".
    text.insert(insertAt, 1, '1');
    return text;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (!IsExactDecimalTie(value, decimals)) {
        std::string text = ToCharsFixed(value, decimals);
        return text;
    }
    // The exact value ends in a 5 at decimals + 1: drop it and round the magnitude up.
    std::string longer = ToCharsFixed(value, decimals + 1);
    longer.pop_back();
    // With 0 decimals only the point is left at the end: "2.5" becomes "2", then "3".
    if (!longer.empty() && longer.back() == '.') longer.pop_back();
    return IncrementMagnitude(longer);
}

std::string FormatDouble(double value) { return FormatFixed(value, 2); }

std::string IntToStr(long long value) { return std::to_string(value); }

namespace {

size_t SkipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f')) {
        ++i;
    }
    return i;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double ParseDouble(std::string_view text, size_t* consumed) {
    double value = 0.0;
    size_t start = SkipBlanks(text);
    size_t i = start;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t digitsStart = i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++intDigits;
    if (i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        while (j < text.size() && IsDigit(text[j])) ++j, ++fracDigits;
        // The point is read only beside a digit, so "." alone is no number.
        if (intDigits > 0 || fracDigits > 0) i = j;
    }
    if (intDigits == 0 && fracDigits == 0) {
        if (consumed) *consumed = 0;
        return 0.0;
    }
    // Exponent only when it has digits.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    const char* first = text.data() + digitsStart;
    const char* last = text.data() + i;
    // from_chars sees only the unsigned part: "  -1.5e3x" reads 8 characters, blanks and sign
    // included, and gives -1500.
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (consumed) *consumed = i;
    // An overflowing "1e999" gives 0.0 yet still reports 5 characters read.
    if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
    return negative ? -value : value;
}

int ParseInt(std::string_view text, size_t* consumed) {
    size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !IsDigit(text[i])) {
        if (consumed) *consumed = 0;
        return 0;
    }
    int64_t value = 0;
    bool overflow = false;
    while (i < text.size() && IsDigit(text[i])) {
        if (!overflow) {
            value = value * 10 + (text[i] - '0');
            // Past 2147483648 accumulation stops; later digits are still consumed.
            if (value > static_cast<int64_t>(INT_MAX) + 1) overflow = true;
        }
        ++i;
    }
    if (consumed) *consumed = i;
    if (negative) value = -value;
    // "2147483648" saturates to INT_MAX, while "-2147483648" fits exactly as INT_MIN.
    if (overflow || value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool TryParseDouble(std::string_view text, double& out) {
    size_t used = 0;
    out = ParseDouble(text, &used);
    return used > 0;
}

bool TryParseInt(std::string_view text, int& out) {
    size_t used = 0;
    out = ParseInt(text, &used);
    return used > 0;
}

}  // namespace ko
