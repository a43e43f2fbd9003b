// Integer arithmetic and C-locale number text, as the show model and its texts use them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ko {

// a * b / c with a 64-bit product, rounded to nearest with halves away from zero.
// c == 0, or a result outside 32 bits, gives -1.
int MulDiv(int a, int b, int c);

// Double to int, truncating toward zero. NaN and values outside int give INT_MIN.
int TruncToInt(double value);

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
