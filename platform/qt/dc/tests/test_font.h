// A TrueType font whose metrics a test sets, for tests of text that must not depend on the
// fonts of the machine: units of 1000 to the em, `ascent` above the baseline and `descent`
// below it (in every table that gives them), and 'H' a block from the baseline to the em's
// top, 600 units wide with 50 to either side; the space is blank.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace ko::testing {

std::vector<uint8_t> MakeTestFont(const std::string& family, int ascent, int descent);

// Adds the font to the application's fonts; returns the family Qt knows it by (empty when it
// was refused).
QString AddTestFont(const std::string& family, int ascent, int descent);

}  // namespace ko::testing
