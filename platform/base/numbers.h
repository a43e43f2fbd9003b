// Integer arithmetic and C-locale number text, as the show model and its texts use them.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace ko {

// a * b / c with a 64-bit product, rounded to nearest with halves away from zero.
// c == 0, or a result outside 32 bits, gives -1.
inline int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const int64_t product = static_cast<int64_t>(a) * static_cast<int64_t>(b);
    int64_t quotient = product / c;
    const int64_t remainder = product % c;
    // Round half away from zero: compare 2|r| with |c|.
    const uint64_t twiceRem = static_cast<uint64_t>(remainder < 0 ? -remainder : remainder) * 2;
    const uint64_t absC = static_cast<uint64_t>(c < 0 ? -static_cast<int64_t>(c) : c);
    if (twiceRem >= absC) {
        const bool negative = (product < 0) != (c < 0);
        quotient += negative ? -1 : 1;
    }
    if (quotient > INT_MAX || quotient < INT_MIN) return -1;
    return static_cast<int>(quotient);
}

// Double to int, truncating toward zero. NaN and values outside int give INT_MIN.
inline int TruncToInt(double value) {
    if (std::isnan(value)) return INT_MIN;
    // Every int is exact in a double, so these bounds are exact too.
    if (value >= 2147483648.0 || value <= -2147483649.0) return INT_MIN;
    return static_cast<int>(value);
}

// Rounds to nearest, halves away from zero; NaN and out-of-range give INT_MIN.
int RoundToInt(double value);

// "%.Nf" in the C locale, exact halves rounded away from zero: FormatFixed(0.125, 2) == "0.13".
std::string FormatFixed(double value, int decimals);

// "%.2lf": a double with two decimals.
std::string FormatDouble(double value);

// "%d".
std::string IntToStr(long long value);

// Text to a double: leading blanks skipped, the longest decimal prefix (sign, digits, point,
// exponent) is read; no inf, nan or hex. No number, or a result that is not finite, gives 0.0.
// When `consumed` is given it receives the number of characters read (0 for no number).
double ParseDouble(std::string_view text, size_t* consumed = nullptr);

// Text to an int: leading blanks skipped, optional sign, decimal digits. No number gives 0;
// overflow saturates at INT_MIN / INT_MAX.
int ParseInt(std::string_view text, size_t* consumed = nullptr);

// Both parse forms report whether any number was read.
bool TryParseDouble(std::string_view text, double& out);
bool TryParseInt(std::string_view text, int& out);

}  // namespace ko
