/*
 * Checks the JSON writer used by the dump tools: how nested objects and arrays are laid out with
 * commas and two-space indentation, how Quote escapes text, and how DoubleText spells doubles.
 */
#include "tools/json_writer.h"

#include <gtest/gtest.h>

#include <limits>

namespace ko::tools {
namespace {

TEST(JsonWriter, NestsObjectsAndArraysWithCommasAndIndentation) {
    JsonWriter w;
    w.BeginObject();
    w.Int("a", -3);
    w.BeginArray("list");
    w.Int(1);
    w.String("x");
    w.EndArray();
    w.BeginArray("empty");
    w.EndArray();
    w.BeginObject("o");
    w.Bool("b", true);
    w.EndObject();
    w.EndObject();
    // An empty array is written as "[]" with no line break inside, and the whole text ends with a
    // newline.
    EXPECT_EQ(w.Text(),
              "{\n  \"a\": -3,\n  \"list\": [\n    1,\n    \"x\"\n  ],\n  \"empty\": [],\n"
              "  \"o\": {\n    \"b\": true\n  }\n}\n");
}

TEST(JsonWriter, EscapesQuotesBackslashesAndControlCharacters) {
    EXPECT_EQ(JsonWriter::Quote("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(JsonWriter::Quote("\r\n\t"), "\"\\r\\n\\t\"");
    EXPECT_EQ(JsonWriter::Quote(std::string("\x01\x1f", 2)), "\"\\u0001\\u001f\"");
    // Multibyte UTF-8 is not escaped, so showdump converts its CP1252 text before writing it.
    EXPECT_EQ(JsonWriter::Quote("caf\xC3\xA9"), "\"caf\xC3\xA9\"");  // UTF-8 passes through
}

TEST(JsonWriter, DoublesReadBackExactly) {
    // A whole number keeps ".0", so it still reads as a double.
    EXPECT_EQ(JsonWriter::DoubleText(90.0), "90.0");
    EXPECT_EQ(JsonWriter::DoubleText(0.1), "0.1");
    EXPECT_EQ(JsonWriter::DoubleText(3.141592653589793), "3.141592653589793");
    EXPECT_EQ(JsonWriter::DoubleText(1e300), "1e+300");
    // NaN and the infinities have no JSON number form, so they are written as quoted strings.
    EXPECT_EQ(JsonWriter::DoubleText(std::numeric_limits<double>::quiet_NaN()), "\"NaN\"");
    EXPECT_EQ(JsonWriter::DoubleText(-std::numeric_limits<double>::infinity()),
              "\"-Infinity\"");
}

}  // namespace
}  // namespace ko::tools
