// Texts of the drill sheet that stand apart from the records: formation kind names and the
// line count of a text (the CPlace, CStepInst and CPerson texts are members of those classes).
#pragma once

#include <string>
#include <string_view>

namespace ko {

// "Rectangle", "Ellipse", ... "Flag" for kinds 0 .. 10; empty for any other value.
std::string GetKindName(int kind);

// The number of carriage returns in the text: its printed lines when every line ends in
// "\r\n".
int CountTextLines(std::string_view text);

}  // namespace ko
