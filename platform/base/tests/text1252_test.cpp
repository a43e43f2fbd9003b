/*
 * Round-trips every nonzero byte through UTF-8 and UTF-16, checks a few known conversions, and
 * checks that text with no Windows-1252 form or broken encoding turns into '?'.
 */
#include <gtest/gtest.h>

#include "platform/base/text1252.h"

namespace ko {
namespace {

TEST(Text1252, RoundTripsEveryByteThroughUtf8) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(Utf16ToCp1252(Cp1252ToUtf16(all)), all);
}

TEST(Text1252, KnownCharacters) {
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");         // euro sign
    EXPECT_EQ(Cp1252ToUtf8("caf\xE9"), "caf\xC3\xA9");       // e acute
    EXPECT_EQ(Utf8ToCp1252("\xE2\x80\x9Cq\xE2\x80\x9D"), "\x93q\x94");
}

TEST(Text1252, UnmappableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");     // a CJK character
    // A two-byte lead with nothing after it is cut short, so it gives a single '?'.
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");            // cut short
    EXPECT_EQ(Utf8ToCp1252("\xFFz"), "?z");
    EXPECT_EQ(Utf16ToCp1252(u"\xD83D\xDE00!"), "?!");  // outside the basic plane
    // A lone low surrogate with no high surrogate before it.
    EXPECT_EQ(Utf16ToCp1252(std::u16string(1, char16_t(0xDC00))), "?");
}

}  // namespace
}  // namespace ko
