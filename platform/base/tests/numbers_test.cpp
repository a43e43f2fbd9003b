/*
 * Tests integer and decimal helpers. MulDiv rounds halves away from zero and returns -1 for a zero
 * divisor or overflow. MulDivRun steps through MulDiv(a, k, c) for consecutive k. TruncToInt
 * returns INT_MIN for out-of-range or non-finite values. FormatFixed rounds the exact binary value
 * half away from zero. ParseDouble and ParseInt read a C-locale prefix.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/base/numbers.h"

namespace ko {
namespace {

TEST(MulDiv, RoundsHalvesAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {10, 1, 4, 3},      // 2.5 -> 3
        {-10, 1, 4, -3},    // -2.5 -> -3
        {10, 1, -4, -3},
        {-10, -1, -4, -3},
        {9, 1, 4, 2},       // 2.25 -> 2
        {11, 1, 4, 3},      // 2.75 -> 3
        {7, 3, 1, 21},
        {0, 5, 7, 0},
        {65536, 65536, 65536, 65536},  // product needs 64 bits
        {INT_MAX, 2, 2, INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
    }
}

TEST(MulDiv, DivisorZeroOrOverflowGivesMinusOne) {
    EXPECT_EQ(MulDiv(5, 5, 0), -1);
    EXPECT_EQ(MulDiv(INT_MAX, 4, 1), -1);
    EXPECT_EQ(MulDiv(INT_MIN, 2, 1), -1);
    // INT_MIN × 1 / 1 fits in an int, so it is returned as it is, unlike INT_MIN × 2, which gives
    // -1.
    EXPECT_EQ(MulDiv(INT_MIN, 1, 1), INT_MIN);
}

TEST(MulDivRun, GivesMulDivOfEveryValueInTurn) {
    struct Case {
        int a, k0, c;
    } cases[] = {
        {10, 0, 4},        {-10, 1, 4},        {7, 1, 2},          {-7, 1, 2},
        {0, 3, 9},         {1, 0, 1},          {-1, 5, 3},         {1439, 1, 15},
        {-2520, 1, 16},    {INT_MAX, 0, 1},    {INT_MIN, 0, 1},    {INT_MIN, 1, 7},
        {INT_MAX, 1, INT_MAX}, {-INT_MAX, 3, 65535}, {12345, 1000, 4096},
        {5, -2, 3},        {5, 1, 0},          {5, 1, -4},         {-9, 2, -5},
    };
    // Each run is checked against 60 direct MulDiv calls. The cases include a negative start
    // factor, a zero divisor (where MulDiv gives -1) and negative divisors.
    for (const auto& c : cases) {
        MulDivRun run(c.a, c.k0, c.c);
        for (int i = 0; i < 60; ++i) {
            const int k = c.k0 + i;
            ASSERT_EQ(run.Next(), MulDiv(c.a, k, c.c)) << c.a << "*" << k << "/" << c.c;
        }
    }
}

TEST(TruncToInt, TruncatesTowardZeroAndFlagsBadValues) {
    EXPECT_EQ(TruncToInt(2.9), 2);
    EXPECT_EQ(TruncToInt(-2.9), -2);
    EXPECT_EQ(TruncToInt(-0.5), 0);
    EXPECT_EQ(TruncToInt(2147483647.9), INT_MAX);
    EXPECT_EQ(TruncToInt(-2147483648.9), INT_MIN);
    // 2147483648.0 is one past INT_MAX, so it counts as a bad value and gives INT_MIN, while
    // 2147483647.9 truncates to INT_MAX.
    EXPECT_EQ(TruncToInt(2147483648.0), INT_MIN);
    EXPECT_EQ(TruncToInt(std::nan("")), INT_MIN);
    EXPECT_EQ(TruncToInt(std::numeric_limits<double>::infinity()), INT_MIN);
    EXPECT_EQ(TruncToInt(-1e300), INT_MIN);
}

// 1e15 + 0.5 is exactly representable, since doubles near 1e15 are spaced 0.125 apart, so its half
// rounds up. 0.00390625 is 2^-8 exactly, so the 5 in its eighth decimal place is a true half and
// the seventh digit rounds up.
TEST(FormatFixed, ExactHalvesRoundAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {0.125, 2, "0.13"},   {22.625, 2, "22.63"}, {22.5, 0, "23"},     {-22.5, 0, "-23"},
        {-0.125, 2, "-0.13"}, {0.5, 0, "1"},        {1.5, 0, "2"},       {2.5, 0, "3"},
        {9.995, 2, "9.99"},   // 9.995 is below the half in binary
        {99.995, 2, "100.00"},  // just above
        {0.0, 2, "0.00"},     {-0.0, 2, "-0.00"},   {1.0 / 3, 2, "0.33"}, {2.0 / 3, 2, "0.67"},
        {9.5, 0, "10"},       {99.875, 2, "99.88"}, {999.5, 0, "1000"},  {-999.5, 0, "-1000"},
        {1e15 + 0.5, 0, "1000000000000001"},        {123456.0, 2, "123456.00"},
        {0.00390625, 7, "0.0039063"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected) << c.value;
    }
    EXPECT_EQ(FormatDouble(22.625), "22.63");
}

TEST(ParseDouble, LongestDecimalPrefixInCLocale) {
    // consumed counts the characters read, leading whitespace included. An exponent without digits
    // is left unread, hex stops after the 0, and inf and nan are not accepted. 1e999 yields 0 but
    // still consumes all five characters.
    struct Case {
        const char* text;
        double expected;
        size_t consumed;
    } cases[] = {
        {"", 0.0, 0},          {"   12.5", 12.5, 7},  {"-3", -3.0, 2},     {"+4.25x", 4.25, 5},
        {".5", 0.5, 2},        {"5.", 5.0, 2},        {"1e3", 1000.0, 3},  {"1e", 1.0, 1},
        {"1e+", 1.0, 1},       {"2E-1z", 0.2, 4},     {"abc", 0.0, 0},     {"inf", 0.0, 0},
        {"nan", 0.0, 0},       {"0x10", 0.0, 1},      {"1e999", 0.0, 5},   {"-", 0.0, 0},
        {".", 0.0, 0},         {"3,5", 3.0, 1},       {"\t\n7", 7.0, 3},
    };
    for (const auto& c : cases) {
        // used starts at 99, so a call that never writes it fails the check.
        size_t used = 99;
        EXPECT_EQ(ParseDouble(c.text, &used), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(used, c.consumed) << '"' << c.text << '"';
    }
}

TEST(ParseInt, SaturatesAndReadsThePrefix) {
    EXPECT_EQ(ParseInt("  42abc"), 42);
    EXPECT_EQ(ParseInt("-17"), -17);
    EXPECT_EQ(ParseInt("x"), 0);
    // Out-of-range text saturates to INT_MAX or INT_MIN instead of wrapping.
    EXPECT_EQ(ParseInt("2147483648"), INT_MAX);
    EXPECT_EQ(ParseInt("-2147483648"), INT_MIN);
    EXPECT_EQ(ParseInt("-99999999999999999999"), INT_MIN);
    int out = 5;
    // Whitespace alone is not a number, so TryParseInt returns false.
    EXPECT_FALSE(TryParseInt("  ", out));
    EXPECT_TRUE(TryParseInt("0", out));
    EXPECT_EQ(out, 0);
}

}  // namespace
}  // namespace ko
