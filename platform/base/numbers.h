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

// MulDiv(a, k, c) for k = k0, k0 + 1, k0 + 2 ... in turn, each exactly as MulDiv gives it, with
// one division for the whole run instead of one a value. A run where c <= 0 or k0 < 0 divides
// for each value.
class MulDivRun {
public:
    MulDivRun(int a, int k0, int c) : m_a(a), m_k(k0), m_c(c), m_negative(a < 0) {
        if (c <= 0 || k0 < 0) return;
        // |a| * k = q * c + r, 0 <= r < c, kept as k rises by |a| a value.
        const int64_t m = a < 0 ? -static_cast<int64_t>(a) : a;
        m_stepQuotient = m / c;
        m_stepRemainder = m % c;
        const int64_t p = m * k0;
        m_quotient = p / c;
        m_remainder = p % c;
        m_exact = true;
    }

    // The value for the current k; the next call gives the one for k + 1.
    int Next() {
        if (!m_exact) return MulDiv(m_a, m_k++, m_c);
        // Rounding half away from zero, on |a| * k, then the sign of a.
        int64_t v = m_quotient + (2 * m_remainder >= m_c ? 1 : 0);
        if (m_negative) v = -v;
        m_quotient += m_stepQuotient;
        m_remainder += m_stepRemainder;
        if (m_remainder >= m_c) {
            m_remainder -= m_c;
            ++m_quotient;
        }
        return v > INT_MAX || v < INT_MIN ? -1 : static_cast<int>(v);
    }

private:
    int m_a, m_k, m_c;
    bool m_negative;
    bool m_exact = false;
    int64_t m_stepQuotient = 0, m_stepRemainder = 0, m_quotient = 0, m_remainder = 0;
};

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
